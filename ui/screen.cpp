// Start-up of the toolkit, single screen cells, the cursor, the video mode,
// the keyboard and the mouse driver.
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/video.h"
#include "ui/window.h"

ScreenState screenState;

namespace {

// Display codes the detection gives on this platform: a VGA with a colour
// analogue display, or one with a monochrome analogue display.
constexpr uint16_t kDisplayColourVga = 0x2060;
// The monochrome code contains the 0x10 bit (0x2050 & 0x10 is 0x10) and the colour code does not,
// which is what uiInit tests. Neither contains 0x400, so snowCheck comes out 0 for both.
constexpr uint16_t kDisplayMonoVga = 0x2050;
constexpr uint16_t kDisplayMonochrome = 0x10;
constexpr uint16_t kDisplayPlainColourAdapter = 0x400;

// Equipment-word video bits: 0x20 an 80-column colour adapter, 0x30 mono.
uint16_t equipmentVideoBits() { return platform::colourDisplay() ? 0x20 : 0x30; }

// The EGA information service answers on every adapter this platform shows.
bool egaPresent() { return true; }

uint16_t detectDisplay() {
    return platform::colourDisplay() ? kDisplayColourVga : kDisplayMonoVga;
}

bool textMode(uint8_t mode) { return mode == 2 || mode == 3 || mode == 7; }

}  // namespace

void uiInit() {
    ScreenState& s = screenState;
    // Later calls change nothing, which keeps the saved start mode and cursor shape as they were
    // before the toolkit touched them.
    if (s.initialised) return;
    s.initialised = 1;

    s.mouseState = static_cast<int16_t>(mouseReset());
    // An invisible software pointer: the mouse is used through its counters
    // and buttons only.
    if (s.mouseState >= 0) mouseSetTextPointer(0, 0xFFFF, 0x0000);

    int column = 0, row = 0;
    // Read before the end of this function hides the cursor, so that startCursorShape holds the
    // shape found at start-up.
    getCursor(column, row, s.startCursorShape);

    s.displayCode = detectDisplay();
    s.adapterClass = static_cast<int16_t>(equipmentVideoBits() & 0x30);
    s.videoMode = s.startVideoMode = getVideoMode();

    if (s.displayCode & kDisplayMonochrome) s.adapterClass = 0x30;
    // A mode of 2 or 3 outweighs the display code: a monochrome display found in mode 3 gets class
    // 0x30 first and is then set to 0x20, with the cursor shapes of that class.
    if ((s.videoMode == 2 || s.videoMode == 3) && s.adapterClass != 0x20) s.adapterClass = 0x20;

    if (s.adapterClass == 0x30) {
        s.cursorNormal = 0x0C0D;
        s.cursorBlock = 0x040D;
    } else {
        s.cursorNormal = 0x0607;
        s.cursorBlock = 0x0207;
    }
    s.cursorHidden = 0x2000;

    if (!textMode(s.videoMode)) {
        if (s.adapterClass == 0x30) {
            s.videoMode = 7;
        } else {
            s.adapterClass = 0x20;
            s.videoMode = 3;
        }
        setVideoMode(s.videoMode);
    }
    // Left until here because the steps above tell the classes apart by 0x20 and 0x30. Afterwards
    // class 0 stands for a colour adapter with the EGA service present.
    if (s.adapterClass == 0x20 && egaPresent()) s.adapterClass = 0;
    s.snowCheck = (s.displayCode & kDisplayPlainColourAdapter) ? 1 : 0;
    setCursorShape(s.cursorHidden);
}

void uiResetForTests() { screenState = ScreenState{}; }

void setBlink(int blink) { platform::setBlink(blink != 0); }

namespace {
bool onScreen(int column, int row) {
    return column >= 0 && column < platform::kScreenColumns && row >= 0 &&
           row < platform::kScreenRows;
}
}  // namespace

int readScreenCell(int column, int row, uint8_t& character, uint8_t& attribute) {
    // Both outputs are filled even off the screen, so a caller that ignores the result still gets
    // a blank in attribute 0x07.
    if (!onScreen(column, row)) {
        character = ' ';
        attribute = 0x07;
        return UI_OUT_OF_RANGE;
    }
    const Cell& cell = platform::videoCell(column, row);
    character = cell.character;
    attribute = cell.attribute;
    return UI_OK;
}

int writeScreenCell(int column, int row, uint8_t character, uint8_t attribute) {
    if (!onScreen(column, row)) return UI_OUT_OF_RANGE;
    platform::videoCell(column, row) = Cell{character, attribute};
    return UI_OK;
}

void setCursorPosition(int column, int row) {
    // A window's output position may stand one past its last column; the
    // hardware cursor stays on the screen.
    if (column < 0) column = 0;
    if (column >= platform::kScreenColumns) column = platform::kScreenColumns - 1;
    if (row < 0) row = 0;
    if (row >= platform::kScreenRows) row = platform::kScreenRows - 1;
    platform::setCursorPosition(column, row);
}

void setCursorShape(uint16_t shape) { platform::setCursorShape(shape); }

void getCursor(int& column, int& row, uint16_t& shape) { platform::getCursor(column, row, shape); }

uint8_t getVideoMode() { return platform::getVideoMode(); }

void setVideoMode(uint8_t mode) { platform::setVideoMode(mode); }

// ---------------------------------------------------------------- keyboard

int keyRead() { return platform::keyRead(); }

int keyAvailable() { return platform::keyAvailable(); }

void keyFlush() { platform::keyFlush(); }

// ------------------------------------------------------------------- mouse

namespace {
bool noMouse() { return screenState.mouseState == -1; }
}  // namespace

// The result fits mouseState directly: 0 is a mouse whose pointer is hidden, -1 is no mouse, which
// makes the functions guarded by noMouse leave the driver alone.
int mouseReset() { return platform::mouseDriverReset() != 0 ? 0 : -1; }

void mouseShow() {
    if (noMouse()) return;
    // The driver is called only on a change of state, which keeps its show and hide calls paired
    // however often mouseShow is repeated.
    if (screenState.mouseState != 1) platform::mouseDriverShow();
    screenState.mouseState = 1;
}

void mouseHide() {
    if (noMouse()) return;
    if (screenState.mouseState >= 1) {
        platform::mouseDriverHide();
        screenState.mouseState = 0;
    }
}

int mouseStatus(int& x, int& y) {
    x = 0;
    y = 0;
    if (noMouse()) return 0;
    // Asking for the status also shows the pointer; a caller that wants it hidden must hide it
    // again, as mouseSaveAndHide does. The middle button counts as left and right together.
    mouseShow();
    const int buttons = platform::mouseDriverStatus(x, y);
    const bool left = buttons & 1, right = buttons & 2, middle = buttons & 4;
    if ((left && right) || middle) return 3;
    if (left) return 2;
    if (right) return 1;
    return 0;
}

void mouseSetPosition(int x, int y) {
    if (noMouse()) return;
    platform::mouseDriverSetPosition(x, y);
}

// Left alone gives 1, right alone 2 and both 3. The single buttons are the other way round from
// mouseStatus, where left is 2 and right is 1.
int mousePressed() {
    if (noMouse()) return 0;
    int result = 0;
    if (platform::mouseDriverPresses(0) > 0) result |= 1;
    if (platform::mouseDriverPresses(1) > 0) result |= 2;
    return result;
}

bool mouseClickCell(int& column, int& row) {
    column = row = -1;
    if (noMouse()) return false;
    return platform::mouseDriverPressCell(0, column, row);
}

void mouseSetRange(int xMin, int yMin, int xMax, int yMax) {
    if (noMouse()) return;
    platform::mouseDriverSetRangeX(xMin, xMax);
    platform::mouseDriverSetRangeY(yMin, yMax);
}

void mouseMotion(int& dx, int& dy) {
    dx = 0;
    dy = 0;
    if (noMouse()) return;
    platform::mouseDriverMotion(dx, dy);
}

void mouseSetTextPointer(int type, unsigned screenMask, unsigned pointerMask) {
    if (noMouse()) return;
    platform::mouseDriverSetTextPointer(type, screenMask, pointerMask);
}

SavedMouse mouseSaveAndHide() {
    SavedMouse m;
    m.present = screenState.mouseState >= 0;
    // Must be noted before mouseStatus, which shows the pointer and would make a hidden one look
    // shown.
    m.shown = screenState.mouseState == 1;
    if (m.present) {
        mouseStatus(m.x, m.y);
        mouseHide();
    }
    return m;
}

void mouseRestore(const SavedMouse& saved) {
    if (!saved.present) return;
    // Moved before it is shown, so that the pointer does not appear at its old place first. A
    // pointer saved as hidden is moved but not shown.
    mouseSetPosition(saved.x, saved.y);
    if (saved.shown) mouseShow();
}
