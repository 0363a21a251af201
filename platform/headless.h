// The headless console: scripted input and a readable screen, for tests.
//
// start() replaces whatever console is active with a fresh headless one:
// a cleared screen, an empty script, the clock set to a fixed date
// (1 April 1993, 09:00:00) and run only by the script, a mouse driver
// present (unless told otherwise), no faults injected.
//
// The program's input waits take items from the script in order: a key is
// returned, a mouse event updates the driver (and wakes waitInput), a clock
// step moves the clock on (a wait whose deadline passes returns
// kInputTimeout), and a callback runs (to read the screen mid-dialog).
// Waits and sleeps never block: sleeping moves the clock on.
// The script is a time line: a clock step is a pause before the items after
// it. A wait with a deadline inside a step moves the clock to the deadline
// and leaves the rest of the step in the script; a sleep uses up steps.
// keyAvailable takes the items up to the next key or step (so polling loops
// see keys); keyFlush drops only keys already taken, never script items.
// When the script is exhausted every key wait returns Esc; after 1000 such
// reads the process aborts with a message, so a test never hangs.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform::headless {

struct Options {
    bool colour = true;
    bool mouse = true;
};

void start(Options options = {});
void stop();

// Script.
void key(int code);
void keys(std::string_view text);          // each character as its key
void mouseMoveTo(int column, int row);     // pointer to a text cell
void mouseMoveBy(int columns, int rows);
void mousePress(int button);               // 0 left, 1 right, 2 middle
void mouseRelease(int button);
void mouseClick(int button);
void mouseWheel(int notches);              // positive: down
void advance(int64_t ms);                  // move the clock on
void call(std::function<void()> callback);
void quitSignal();                         // as if HUP or TERM arrived
std::size_t pending();                     // script items not yet taken
bool exhausted();                          // a wait found the script empty

// Clock.
void setTime(int year, int month, int day, int hour, int minute, int second);

// Screen, as last presented.
char charAt(int column, int row);          // CP437 byte
uint8_t attributeAt(int column, int row);
std::string rowText(int row);              // 80 bytes
std::string screenText();                  // 25 rows joined with '\n'
bool screenContains(std::string_view text);
void cursor(int& column, int& row, bool& visible, uint16_t& shape);
int beepCount();

// What the command interpreter's line reading showed (readCommandLine: its
// prompts and the lines typed, each line ending in '\n'). Its lines come
// from the script's keys up to Enter; an empty script is end of input.
std::string cookedOutput();

}  // namespace platform::headless
