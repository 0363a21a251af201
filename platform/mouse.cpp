// The emulated mouse driver: the interrupt 33h functions the program calls
// and the reports the console feeds in.
#include "platform/mouse.h"

#include <algorithm>

#include "platform/internal/mouse_input.h"
#include "platform/internal/state.h"

namespace platform {

namespace {

// Shorthand for the single MouseState inside the shared platform state. The program's driver calls
// and the console's reports both work on it, and waitInput reads and clears its changed flag.
detail::MouseState& mouse() { return detail::state().mouse; }

// Needs minX <= maxX and minY <= maxY, since std::clamp is undefined for reversed bounds; the
// range setters sort their arguments for this reason.
void confine(detail::MouseState& m) {
    m.x = std::clamp(m.x, m.minX, m.maxX);
    m.y = std::clamp(m.y, m.minY, m.maxY);
}

void resetDriver(detail::MouseState& m) {
    // As the driver's function 0: pointer hidden in the middle of the
    // screen, full range, counters cleared. The buttons held stay held.
    m.shown = -1;
    m.x = 320;
    m.y = 100;
    m.minX = 0;
    m.maxX = 639;
    m.minY = 0;
    m.maxY = 199;
    m.presses[0] = m.presses[1] = m.presses[2] = 0;
    // A column of -1 means no press since the reset; mouseDriverPressCell tests for it.
    for (int b = 0; b < 3; ++b) m.pressColumn[b] = m.pressRow[b] = -1;
    m.mickeyX = m.mickeyY = 0;
}

}  // namespace

int mouseDriverReset() {
    auto& m = mouse();
    if (!m.present) return 0;
    resetDriver(m);
    return 0xFFFF;
}

// The counter stops at 0, so extra shows do not pile up, while hides nest: after two hides from 0
// it takes two shows to get back to 0.
void mouseDriverShow() {
    auto& m = mouse();
    if (m.present && m.shown < 0) ++m.shown;
}

void mouseDriverHide() {
    auto& m = mouse();
    if (m.present) --m.shown;
}

int mouseDriverStatus(int& x, int& y) {
    auto& m = mouse();
    if (!m.present) {
        x = y = 0;
        return 0;
    }
    x = m.x;
    y = m.y;
    return m.buttons;
}

void mouseDriverSetPosition(int x, int y) {
    auto& m = mouse();
    if (!m.present) return;
    m.x = x;
    m.y = y;
    confine(m);
}

int mouseDriverPresses(int button) {
    auto& m = mouse();
    if (!m.present || button < 0 || button > 2) return 0;
    int n = m.presses[button];
    m.presses[button] = 0;
    return n;
}

bool mouseDriverPressCell(int button, int& column, int& row) {
    auto& m = mouse();
    // Set before any check, so every false return leaves -1 in both.
    column = row = -1;
    if (!m.present || button < 0 || button > 2 || m.pressColumn[button] < 0) return false;
    column = m.pressColumn[button];
    row = m.pressRow[button];
    return true;
}

void mouseDriverSetRangeX(int minX, int maxX) {
    auto& m = mouse();
    if (!m.present) return;
    m.minX = std::min(minX, maxX);
    m.maxX = std::max(minX, maxX);
    confine(m);
}

void mouseDriverSetRangeY(int minY, int maxY) {
    auto& m = mouse();
    if (!m.present) return;
    m.minY = std::min(minY, maxY);
    m.maxY = std::max(minY, maxY);
    confine(m);
}

void mouseDriverSetTextPointer(int, unsigned, unsigned) {}

void mouseDriverMotion(int& dx, int& dy) {
    auto& m = mouse();
    dx = m.present ? m.mickeyX : 0;
    dy = m.present ? m.mickeyY : 0;
    m.mickeyX = m.mickeyY = 0;
}

namespace detail {

// Replaces the whole state, so unlike resetDriver it also drops held buttons and the last reported
// cell.
void mouseInstall(bool present) {
    auto& m = mouse();
    m = MouseState{};
    m.present = present;
}

// Motion is the distance from the last reported cell, not from the pointer, which the range or the
// program may have put elsewhere. Going from column 8 to 10 in one row adds 2 * 8 = 16 to mickeyX
// and puts x at 80, before confine. A repeat of the same cell returns early and wakes no waiting
// caller.
void mouseReportCell(int column, int row) {
    auto& m = mouse();
    if (!m.present) return;
    int dc = column - m.reportColumn;
    int dr = row - m.reportRow;
    if (dc == 0 && dr == 0) return;
    m.reportColumn = column;
    m.reportRow = row;
    // Motion counts in full even where the range stops the pointer.
    m.mickeyX += dc * 8;
    m.mickeyY += dr * 16;
    m.x = column * 8;
    m.y = row * 8;
    confine(m);
    m.changed = true;
}

// The press is placed at the last cell given to mouseReportCell, so the position must be reported
// before the button.
void mouseReportPress(int button) {
    auto& m = mouse();
    if (!m.present || button < 0 || button > 2) return;
    ++m.presses[button];
    m.pressColumn[button] = m.reportColumn;
    m.pressRow[button] = m.reportRow;
    m.buttons |= 1 << button;
    m.changed = true;
}

void mouseReportRelease(int button) {
    auto& m = mouse();
    if (!m.present || button < 0 || button > 2) return;
    m.buttons &= ~(1 << button);
    m.changed = true;
}

void mouseReportWheel(int notches) {
    auto& m = mouse();
    if (!m.present || notches == 0) return;
    m.mickeyY += notches * 16;  // one row of motion; the pointer stays
    m.changed = true;
}

}  // namespace detail

}  // namespace platform
