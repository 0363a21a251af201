// Window services: scrolling part of a window, filling a rectangle, and the
// two waits.
#include "platform/clock.h"
#include "ui/window.h"
#include "ui/window_internal.h"

using namespace ui_detail;

namespace {

// x1..x2, y1..y2 must lie inside the interior, in order.
bool rectangleInside(const Window* w, int x1, int y1, int x2, int y2) {
    return x1 >= 0 && y1 >= 0 && x2 >= x1 && y2 >= y1 && insideInterior(w, x2, y2);
}

void moveRow(Window* w, int to, int from, int x1, int x2) {
    const int b = borderOffset(w);
    for (int x = x1; x <= x2; ++x) bufferCell(w, x + b, to + b) = bufferCell(w, x + b, from + b);
}

void blankRow(Window* w, int y, int x1, int x2) {
    const int b = borderOffset(w);
    for (int x = x1; x <= x2; ++x) bufferCell(w, x + b, y + b).character = ' ';
}

int rowsToMove(int y1, int y2, int n) {
    const int height = y2 - y1 + 1;
    return (n < 1 || n > height) ? height : n;
}

void markRows(Window* w, int y1, int y2) {
    const int b = borderOffset(w);
    for (int y = y1; y <= y2; ++y) w->dirtyRows[y + b] = 1;
}

}  // namespace

int windowScrollUp(Window* window, int x1, int y1, int x2, int y2, int n) {
    if (!window || !window->cells) return UI_NO_WINDOW;
    if (!rectangleInside(window, x1, y1, x2, y2)) return UI_OUT_OF_RANGE;
    n = rowsToMove(y1, y2, n);
    markRows(window, y1, y2);
    for (int r = y1; r <= y2 - n; ++r) moveRow(window, r, r + n, x1, x2);
    for (int r = y2 - n + 1; r <= y2; ++r) blankRow(window, r, x1, x2);
    return UI_OK;
}

int windowScrollDown(Window* window, int x1, int y1, int x2, int y2, int n) {
    if (!window || !window->cells) return UI_NO_WINDOW;
    if (!rectangleInside(window, x1, y1, x2, y2)) return UI_OUT_OF_RANGE;
    n = rowsToMove(y1, y2, n);
    markRows(window, y1, y2);
    for (int r = y2; r >= y1 + n; --r) moveRow(window, r, r - n, x1, x2);
    for (int r = y1; r < y1 + n; ++r) blankRow(window, r, x1, x2);
    return UI_OK;
}

int windowFillRect(Window* window, int x1, int y1, int x2, int y2, int character) {
    if (!window || !window->cells) return UI_NO_WINDOW;
    if (!insideInterior(window, x1, y1) || !insideInterior(window, x2, y2)) return UI_OUT_OF_RANGE;
    const int b = borderOffset(window);
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x)
            bufferCell(window, x + b, y + b) = Cell{static_cast<uint8_t>(character), window->attribute};
        window->dirtyRows[y + b] = 1;
    }
    return UI_OK;
}

namespace {

// Ticks come about every 55 ms; a wait for one looks again after this step.
constexpr int64_t kTickPollMs = 5;

// Wait until the tick count differs from `from`; the count never goes back
// here, but a count below `from` ends the wait all the same.
uint32_t nextTick(uint32_t from) {
    for (;;) {
        const uint32_t now = platform::biosTicks();
        if (now != from) return now;
        platform::sleepMs(kTickPollMs);
    }
}

}  // namespace

void delayTicks(int n) {
    const uint32_t start = nextTick(platform::biosTicks());
    if (n < 0) return;
    for (;;) {
        const uint32_t now = platform::biosTicks();
        if (now < start) return;  // the count went back (midnight on a PC)
        if (now - start > static_cast<uint32_t>(n)) return;
        platform::sleepMs(kTickPollMs);
    }
}

void pauseFor(int minutes, int seconds, int hundredths) {
    // The interval is measured on the monotonic clock, so that a wait never
    // depends on the time of day (midnight, a clock set back).
    const int64_t interval =
        (static_cast<int64_t>(minutes) * 60 + seconds) * 1000 + static_cast<int64_t>(hundredths) * 10;
    if (interval <= 0) return;
    const int64_t deadline = platform::monotonicMs() + interval;
    for (;;) {
        const int64_t now = platform::monotonicMs();
        if (now >= deadline) return;
        platform::sleepMs(deadline - now);
    }
}
