// The program-wide state of the shell that every screen shares: the eleven
// standard windows with their attribute table, the program title, and
// fatalCode.
//
// The standard windows are laid out once at start-up and reused for the
// whole run; no screen creates a window of its own. Before each use a
// screen sets the window's top row and height (only menuWindow, formWindow,
// the alert windows and the pick list change geometry), fills the shadow from
// the environment, clears the window in the attribute from the table, draws
// the frame and writes its title: prepareWindow does exactly that.
#pragma once
#include <cstdint>

#include "ui/environment_settings.h"
#include "ui/fatal_code.h"
#include "ui/window.h"

// Which standard window (the index into the table below).
enum StandardWindow : int {
    alertWindow = 0,    // alert boxes
    alertWindow2 = 1,   // an alert raised while alertWindow is up
    viewerWindow = 2,   // text-file and help viewer
    formWindow = 3,     // data-entry forms
    pickWindow = 4,     // pick lists
    calendarWindow = 5, // calendar pop-up
    notepadWindow = 6,  // notepad
    menuWindow = 7,     // every menu; the start-up and exit boxes
    saverWindow = 8,    // screen saver
    hotKeyWindow = 9,   // hot-key list
    desktopWindow = 10, // desktop backdrop; the DOS-shell screen
};
constexpr int kStandardWindowCount = 11;

// Creation geometry of a standard window (screen cells, right and bottom
// inclusive), its window flags and its attribute at start-up.
struct StandardWindowLayout {
    int16_t left, top, right, bottom;
    uint16_t flags;
    uint8_t attribute;
};
extern const StandardWindowLayout kStandardWindowLayout[kStandardWindowCount];

// The windows and the attribute table. The colour configuration rewrites
// the attribute table; code that draws a standard window takes the
// attribute from the table, never from the window object.
struct StandardWindows {
    Window* window[kStandardWindowCount] = {};  // null before start-up and after shutdown
    uint8_t attribute[kStandardWindowCount] = {};
};
StandardWindows& standardWindows();

// The window (null when the windows do not exist) and its table attribute.
Window* standardWindow(int which);
uint8_t& windowAttribute(int which);
// True while the eleven windows exist.
bool standardWindowsReady();

// Allocate and lay out the eleven windows from the layout table with empty
// titles, reset the attribute table, and add WIN_WIPE to windows 0-5, 7 and
// 8 when `wipe` is set (the C switch). 0, or -1 when an allocation or a
// layout failed (what was made is freed again). The toolkit must be started.
int createStandardWindows(bool wipe);
// Close and free all eleven windows (nothing if they do not exist).
void freeStandardWindows();

// Get a standard window ready to draw in: set its top row and height (a
// height of 0 or above the creation height means the creation geometry),
// fill its shadow from the environment (shadowChar, shadowAttribute), give
// it its attribute from the table, clear it, draw its frame when it has one
// and write `title` (may be null) centred on the top frame row. The window
// is not shown. The window must not be on the screen.
void prepareWindow(int which, int top, int height, const char* title);
// Take the window off the screen if it is up and prepare it `height` rows
// high, centred at row (25 - height) / 2 - 1 but not above row 1, as the
// forms are.
void prepareCentredWindow(int which, int height, const char* title);
// Write `text` centred on interior row `row` of a window (columns counted
// as width / 2 - 1 - length / 2 for a framed window).
void writeCentred(Window* window, int row, const char* text);

// The environment settings the shell's own drawing reads (the shadow, the
// menu highlight, the snow wait): environment().
EnvironmentSettings& environmentSettings();

// The result by which a menu entry says the colours changed and the
// desktop must be painted again; every menu loop ends on it and passes it up.
constexpr int16_t REPAINT_DESKTOP = -999;

// "QUILLOR Fantasy Baseball, Version 2.17" once start-up has filled it (50
// bytes).
constexpr int kTitleTextSize = 50;
char* titleText();
