// Video memory, the hardware cursor, the video mode and the blink switch.
#include "platform/video.h"

#include <cassert>

#include "platform/internal/state.h"

namespace platform {

using detail::state;

// Keeps the screen as shared state: the setters for cells, cursor, mode and blink change only that
// state, and present passes control to the active console to show it. Cells lie row by row, so
// column 5 of row 2 is cell 2 * 80 + 5 = 165.
Cell& videoCell(int column, int row) {
    assert(column >= 0 && column < kScreenColumns && row >= 0 && row < kScreenRows);
    return state().video.cells[row * kScreenColumns + column];
}

Cell* videoMemory() { return state().video.cells; }

void setCursorPosition(int column, int row) {
    auto& v = state().video;
    v.cursorColumn = column;
    v.cursorRow = row;
}

void setCursorShape(uint16_t shape) { state().video.cursorShape = shape; }

void getCursor(int& column, int& row, uint16_t& shape) {
    const auto& v = state().video;
    column = v.cursorColumn;
    row = v.cursorRow;
    shape = v.cursorShape;
}

uint8_t getVideoMode() { return state().video.mode; }

void setVideoMode(uint8_t mode) {
    auto& v = state().video;
    v.mode = mode;
    for (Cell& c : v.cells) c = Cell{};
}

void setBlink(bool blink) {
    auto& v = state().video;
    if (v.blink != blink) v.fullRedraw = true;  // every bright background changes
    v.blink = blink;
}

bool blinkEnabled() { return state().video.blink; }

bool colourDisplay() {
    const auto* c = state().console;
    // Without a console the answer is true.
    return c == nullptr || c->colour();
}

void present() {
    auto& s = state();
    if (s.console == nullptr) return;
    // The flag is taken only when there is a console, so a full redraw requested without one stays
    // pending until a present that can carry it out.
    bool full = s.video.fullRedraw;
    s.video.fullRedraw = false;
    s.console->present(full);
}

void beep() {
    auto& s = state();
    if (s.console == nullptr) return;
    present();  // the bell follows what is on the screen
    s.console->beep();
}

}  // namespace platform
