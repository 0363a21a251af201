// The screen, the keyboard, the mouse and the Window: the bottom of the user
// interface.
//
// Everything the program shows is drawn into a Window (its own cell buffer,
// an optional double frame with a centred title, an optional shadow and an
// optional copy of the screen underneath) and then copied to the 80 x 25
// text screen. Output into a window changes only its buffer and dirty rows;
// the screen follows at the next windowShow. Windows are created once and
// shown and closed many times.
//
// Statuses: 0 success, UI_NO_MEMORY, UI_NO_WINDOW (also: a shadow operation on
// a window without WIN_SHADOW), UI_OUT_OF_RANGE, UI_NOT_STARTED.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/keyboard.h"
#include "platform/video.h"

// Key codes of the whole system (key::Esc, key::F1, key::AltX ...): a plain
// key's character code, or 128 plus the scan code of an extended key.
namespace key = platform::key;

// One screen cell: a code-page-437 character and a PC attribute.
using Cell = platform::Cell;

// ---------------------------------------------------------------- statuses
constexpr int UI_OK = 0;
constexpr int UI_NO_MEMORY = -1;
constexpr int UI_NO_WINDOW = -2;
constexpr int UI_OUT_OF_RANGE = -10;
constexpr int UI_NOT_STARTED = -12;

// ------------------------------------------------------------ screen state
// The toolkit's module state, filled by uiInit. The application may change
// snowCheck and biosOutput at any time; the rest is read-only for it.
struct ScreenState {
    uint8_t initialised = 0;         // set by the first uiInit
    uint16_t startCursorShape = 0;   // cursor shape found at start-up
    uint8_t startVideoMode = 0;      // video mode found at start-up
    int16_t mouseState = -1;         // -1 no driver, 0 pointer hidden, 1 shown
    int16_t adapterClass = -1;       // -1 not started, 0x30 mono, 0x20 snowy colour, 0 EGA+
    uint16_t displayCode = 0;        // display detection result
    uint8_t videoMode = 0;           // 2, 3 or 7
    uint16_t snowCheck = 0;          // retrace sync (acted on only for adapterClass 0x20)
    uint16_t biosOutput = 0;         // write through the BIOS service (cell by cell)
    uint16_t lineStyle = 0;          // line set for new lines, 0 = double
    uint16_t cursorNormal = 0x0607;
    uint16_t cursorBlock = 0x0207;
    uint16_t cursorHidden = 0x2000;
};

// The one screen state of the program.
extern ScreenState screenState;

// ------------------------------------------------------------- line sets
// Eleven characters per set: horizontal, vertical, top-right, top-left,
// bottom-right, bottom-left, left tee, right tee, top tee, bottom tee, cross.
enum LinePart {
    LINE_HORIZONTAL, LINE_VERTICAL, LINE_TOP_RIGHT, LINE_TOP_LEFT,
    LINE_BOTTOM_RIGHT, LINE_BOTTOM_LEFT, LINE_LEFT_TEE, LINE_RIGHT_TEE,
    LINE_TOP_TEE, LINE_BOTTOM_TEE, LINE_CROSS
};
// Sets: 0 double, 1 single, 2 double horizontal / single vertical,
// 3 single horizontal / double vertical, 4 blocks.
extern const uint8_t kLineSets[5][11];

// ----------------------------------------------------------------- windows
constexpr uint16_t WIN_SHOWN = 0x0001;
constexpr uint16_t WIN_BORDER = 0x0002;
constexpr uint16_t WIN_SHADOW = 0x0004;
constexpr uint16_t WIN_SAVE_UNDER = 0x0008;
constexpr uint16_t WIN_SHADOW_DRAWN = 0x0010;
constexpr uint16_t WIN_CURSOR_PENDING = 0x0020;
constexpr uint16_t WIN_CURSOR_UNDERLINE = 0x0040;
constexpr uint16_t WIN_CURSOR_HIDDEN = 0x0080;
constexpr uint16_t WIN_CURSOR_BLOCK = 0x0100;
constexpr uint16_t WIN_EXPLODE = 0x0200;
constexpr uint16_t WIN_ZOOM = 0x0400;
constexpr uint16_t WIN_WIPE = 0x0800;
constexpr uint16_t WIN_CURSOR_BITS = WIN_CURSOR_UNDERLINE | WIN_CURSOR_HIDDEN | WIN_CURSOR_BLOCK;

// A rectangular window. With WIN_BORDER the interior is columns 0 .. width-3
// and rows 0 .. height-3 (interior (x, y) is buffer cell (x+1, y+1));
// without it the whole window.
//
// The owner may move a closed window vertically and shorten it by rewriting
// `top` and `height`; `height` must never exceed the height given at
// creation. After such a change the owner refills the shadow
// (windowSetShadow), clears the window and draws its frame again.
struct Window {
    uint16_t flags = 0;
    uint8_t savedCursorColumn = 0;   // hardware cursor when the window was shown
    uint8_t savedCursorRow = 0;
    uint16_t savedCursorShape = 0;
    int16_t cursorColumn = 0;        // output position, interior coordinates
    int16_t cursorRow = 0;
    int16_t left = 0;                // screen column of the left edge
    int16_t top = 0;                 // screen row of the top edge
    int16_t width = 0;               // frame included
    int16_t height = 0;              // frame included
    uint8_t attribute = 0x07;        // given to every character written
    // Screen contents under the window and its shadow (same layout as
    // `cells`); null unless WIN_SAVE_UNDER.
    Cell* saveBuffer = nullptr;
    // `height` rows of `width` cells, then the shadow cells: the bottom shadow
    // row (width cells, screen columns left+1 .. left+width on row
    // top+height), then the right shadow column from the bottom up (height-1
    // cells, column left+width, rows top+height-1 .. top+1).
    Cell* cells = nullptr;
    uint8_t* dirtyRows = nullptr;    // one byte per row: 1 = changed since the last copy

    // The storage behind the pointers, laid out at creation.
    std::vector<Cell> block;
    std::vector<uint8_t> dirtyBlock;
    int16_t createdHeight = 0;
};

// ------------------------------------------------------ start-up and screen
// Start the toolkit: mouse, display detection, cursor shapes; hides the
// cursor. Later calls return at once.
void uiInit();
// Forget everything uiInit found, so that the next uiInit starts afresh
// (tests run it after starting a new headless console).
void uiResetForTests();
// Make the next `count` window allocations fail (out-of-memory paths).
void uiFailAllocations(int count);

// false: attribute bit 7 is a bright background; true: blinking.
void setBlink(int blink);
// Number of printer ports (0 or 1).
int printerCount();
// 1 when the printer is ready, else 0.
int printerStatusOk();
// One screen cell; the hardware cursor is kept. Positions outside the
// screen read as a blank 0x07 and are not written (UI_OUT_OF_RANGE).
int readScreenCell(int column, int row, uint8_t& character, uint8_t& attribute);
int writeScreenCell(int column, int row, uint8_t character, uint8_t attribute);
void setCursorPosition(int column, int row);
void setCursorShape(uint16_t shape);
void getCursor(int& column, int& row, uint16_t& shape);
uint8_t getVideoMode();
void setVideoMode(uint8_t mode);

// ---------------------------------------------------------------- keyboard
// Wait for a key: 0-255 (extended keys 128 + scan code).
int keyRead();
// 1 if a key is waiting, else 0.
int keyAvailable();
// Discard every waiting key.
void keyFlush();

// ------------------------------------------------------------------- mouse
// All do nothing and return 0 when screenState.mouseState is -1.
// Positions are pixels, 8 per text cell.
int mouseReset();                       // 0 when a driver answers, else -1
void mouseShow();
void mouseHide();
// 0 no button, 1 right only, 2 left only, 3 both or the middle button.
int mouseStatus(int& x, int& y);
void mouseSetPosition(int x, int y);
// Bit 0: left pressed since the last call; bit 1: right.
constexpr int MOUSE_LEFT = 1, MOUSE_RIGHT = 2, MOUSE_BOTH = MOUSE_LEFT | MOUSE_RIGHT;
int mousePressed();
// The screen cell (column, row) where the left button was last pressed,
// as the terminal reported it, whatever the range; false without one.
bool mouseClickCell(int& column, int& row);
void mouseSetRange(int xMin, int yMin, int xMax, int yMax);
void mouseMotion(int& dx, int& dy);
void mouseSetTextPointer(int type, unsigned screenMask, unsigned pointerMask);
// The pointer's place and whether it was shown, noted by mouseSaveAndHide
// for a screen that works without it.
struct SavedMouse {
    bool present = false;
    bool shown = false;
    int x = 0, y = 0;
};
// Note the pointer and hide it (nothing noted without a mouse).
SavedMouse mouseSaveAndHide();
// Put the pointer back where it was noted, shown again if it was shown.
void mouseRestore(const SavedMouse& saved);

// ----------------------------------------------------------------- windows
// `count` zeroed windows with attribute 0x07 (null when memory is short).
// windowFree on the returned pointer frees the whole allocation; with
// count > 1 release the other windows (windowRelease) first.
Window* windowAllocate(int count);
// Lay out, allocate and paint a window over screen columns left..right and
// rows top..bottom; no shadow when bottom is 24 or right is 79. title may be
// null. -12, -2, -10 (bad rectangle), -1.
int windowCreate(Window* window, int left, int top, int right, int bottom,
                 uint16_t flags, const char* title, uint8_t attribute);
// Close if shown and release the window's buffers, keeping the object
// (for windows the caller holds by value).
void windowRelease(Window* window);
// windowRelease, then delete what windowAllocate returned. Null is ignored.
void windowFree(Window* window);
// Put the window on the screen, or bring the screen up to date with it.
// -12, -2; -10 when the window (with its shadow) would leave the screen or
// is taller than at creation.
int windowShow(Window* window);
// Take a shown window off the screen (restoring what was under it with
// WIN_SAVE_UNDER); nothing if not shown.
int windowClose(Window* window);
// Set the output position; -10 outside the interior (position unchanged).
int windowGoto(Window* window, int column, int row);
// Write one character at the output position and advance; -10 (nothing
// written) outside the interior.
int windowPutChar(Window* window, int character);
// Write a text; a newline or the end of a row continues on the next row at
// the starting column. -10 when that leaves the interior (earlier
// characters stay).
int windowPrint(Window* window, const char* text);
// Fill the interior with the character; output position unchanged.
int windowClear(Window* window, int character);
// A frame, or a line when x1 = x2 or y1 = y2, merging junctions with lines
// already there. -10 unless both corners are valid output positions.
int windowBox(Window* window, int x1, int y1, int x2, int y2);
// A frame on the window's outer edge.
int windowBorder(Window* window);
// New attribute for the interior rectangle; -10 when a corner is outside.
int windowSetAttributes(Window* window, int x1, int y1, int x2, int y2, uint8_t attribute);
// WIN_CURSOR_UNDERLINE, WIN_CURSOR_BLOCK or (anything else) WIN_CURSOR_HIDDEN,
// taking effect at the next windowShow.
int windowSetCursor(Window* window, uint16_t shape);
// Fill the shadow cells; -2 without WIN_SHADOW.
int windowSetShadow(Window* window, uint8_t character, uint8_t attribute);
// The character at the output position (0-255), advancing; -10 outside.
int windowReadChar(Window* window);
// Read up to count characters from the output position into buffer (which
// holds count + 1 bytes), NUL-terminated; -10 when the row ended first.
int windowReadText(Window* window, char* buffer, int count);

// ---------------------------------------------------------- window services
// Scroll the interior rectangle by n rows (n < 1 or above its height: the
// whole height); uncovered rows get blanks and keep their attributes.
int windowScrollUp(Window* window, int x1, int y1, int x2, int y2, int n);
int windowScrollDown(Window* window, int x1, int y1, int x2, int y2, int n);
// Fill the interior rectangle with the character in the window's attribute.
int windowFillRect(Window* window, int x1, int y1, int x2, int y2, int character);
// Wait n + 1 to n + 2 clock ticks (18.2 per second); n < 0 waits for the
// next tick only.
void delayTicks(int n);
// Wait the given interval.
void pauseFor(int minutes, int seconds, int hundredths);
