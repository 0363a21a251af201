// The platform layer's one block of module state, and the console backend
// interface that the terminal and the headless console implement.
// Internal to platform/: nothing outside this folder includes it.
#pragma once
#include <csignal>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/video.h"

namespace platform::detail {

// A console shows video memory and turns its input into keys (the key
// queue) and mouse reports (the mouse driver).
class ConsoleBackend {
public:
    virtual ~ConsoleBackend() = default;
    // Bring the display up to date with video memory and the cursor;
    // `full` redraws every cell.
    virtual void present(bool full) = 0;
    virtual void beep() = 0;
    // Block until input arrived, the monotonic clock reached deadlineMs
    // (negative: no limit), or a signal interrupted the wait. May return
    // having delivered nothing; the caller looks at the queues and loops.
    virtual void wait(int64_t deadlineMs) = 0;
    // Deliver whatever input is ready, without blocking (key waiting).
    virtual void poll() = 0;
    // Discard the type-ahead that has reached the console.
    virtual void flushTypeAhead() = 0;
    // Let `ms` pass.
    virtual void sleep(int64_t ms) = 0;
    virtual bool colour() const = 0;
    virtual bool mouse() const = 0;
    virtual long long bytesSent() const { return 0; }
    // Read one line in the terminal's ordinary mode after writing `prompt`
    // (the command interpreter). False at end of input.
    virtual bool readCookedLine(const char* prompt, std::string& line) = 0;
    // One key on the terminal's ordinary screen, without echo: 27 for a lone
    // Esc, another code for any other key, -1 at end of input.
    virtual int readCookedKey(const char* prompt) = 0;
    // Give the display back (restore the terminal). Called once, before
    // the backend is destroyed.
    virtual void shutdown() {}
};

struct VideoState {
    Cell cells[kScreenColumns * kScreenRows];
    int cursorColumn = 0;
    int cursorRow = 0;
    uint16_t cursorShape = 0x0607;
    uint8_t mode = 3;
    bool blink = true;
    bool fullRedraw = true;
};

struct ClockState {
    bool driven = false;        // headless: the clock moves only when told
    int64_t drivenMs = 0;       // the monotonic reading while driven
    int64_t drivenBaseLocalMs = 0;  // local time (ms since 1970, no zone) ...
    int64_t drivenBaseMs = 0;       // ... at this monotonic reading
};

struct MouseState {
    bool present = false;
    int shown = -1;             // the driver's show counter (0 = shown)
    int x = 320, y = 100;       // pointer, pixels, confined to the range
    int minX = 0, maxX = 639, minY = 0, maxY = 199;
    int buttons = 0;            // bit 0 left, bit 1 right, bit 2 middle
    int presses[3] = {0, 0, 0};
    int mickeyX = 0, mickeyY = 0;
    int reportColumn = 40, reportRow = 12;  // last cell the terminal reported
    int pressColumn[3] = {-1, -1, -1};      // cell of each button's last press
    int pressRow[3] = {-1, -1, -1};
    bool changed = false;       // a report arrived since waitInput last said so
};

// An open DOS handle.
struct OpenFile {
    int drive = 2;
    bool writable = false;
    std::string hostPath;
};

struct DosState {
    int currentDrive = 2;  // C:
    // Each drive's current directory: its components below the drive's
    // root, spelled as on disk. Drive C: takes the host's at first use.
    std::vector<std::string> currentDirectory[26];
    bool currentDirectoryKnown[26] = {};
    int lastError = 0;
    std::map<int, OpenFile> files;  // by handle (the host descriptor)
    // Directories that gained a file since they were last synced: the next
    // commit of a file there syncs the directory too, so the new name
    // survives a crash. A file that was already there keeps its entry, and
    // its commit need not touch the directory.
    std::set<std::string> directoriesToSync;
};

struct PlatformState {
    VideoState video;
    ClockState clock;
    MouseState mouse;
    DosState dos;
    std::deque<uint8_t> keys;   // decoded PC key codes, oldest first
    volatile std::sig_atomic_t quit = 0;  // HUP or TERM arrived
    ConsoleBackend* console = nullptr;
};

PlatformState& state();

// Replace the active console (nullptr: none). The previous one is shut
// down and destroyed.
void installConsole(ConsoleBackend* console);

}  // namespace platform::detail
