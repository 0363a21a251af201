// Frames and lines in a window, merged with the lines already there into
// tees and crosses.
#include <utility>

#include "ui/window.h"
#include "ui/window_internal.h"

using namespace ui_detail;

const uint8_t kLineSets[5][11] = {
    {0xCD, 0xBA, 0xBB, 0xC9, 0xBC, 0xC8, 0xCC, 0xB9, 0xCB, 0xCA, 0xCE},  // double
    {0xC4, 0xB3, 0xBF, 0xDA, 0xD9, 0xC0, 0xC3, 0xB4, 0xC2, 0xC1, 0xC5},  // single
    {0xCD, 0xB3, 0xB8, 0xD5, 0xBE, 0xD4, 0xC6, 0xB5, 0xD1, 0xCF, 0xD8},  // double across, single down
    {0xC4, 0xBA, 0xB7, 0xD6, 0xBD, 0xD3, 0xC7, 0xB6, 0xD2, 0xD0, 0xD7},  // single across, double down
    {0xDF, 0xDB, 0xDB, 0xDB, 0xDF, 0xDF, 0xDB, 0xDB, 0xDB, 0xDF, 0xDB},  // blocks
};

namespace {

// Junction sets: [set of the character already there][lineStyle]. A
// horizontal line keeps the vertical strokes it crosses: sets 0 and 3 have
// double ones, sets 1 and 2 single ones. (Rows 2 and 3 follow that rule;
// with them the other way round a plain line, which is drawn twice, would
// turn its own mixed crossing over a single line into a double cross.)
constexpr int kHorizontalJunction[5][5] = {
    {0, 3, 0, 3, 4}, {2, 1, 2, 1, 4}, {2, 1, 2, 1, 4}, {0, 3, 0, 3, 4}, {4, 4, 4, 4, 4}};
constexpr int kVerticalJunction[5][5] = {
    {0, 2, 2, 0, 4}, {3, 1, 1, 3, 4}, {0, 2, 2, 0, 4}, {3, 1, 1, 3, 4}, {4, 4, 4, 4, 4}};

// The parts a line of the other direction may meet, in search order.
constexpr LinePart kMetByHorizontal[] = {LINE_VERTICAL, LINE_LEFT_TEE, LINE_RIGHT_TEE,
                                         LINE_CROSS, LINE_TOP_TEE, LINE_BOTTOM_TEE};
constexpr LinePart kMetByVertical[] = {LINE_HORIZONTAL, LINE_TOP_TEE, LINE_BOTTOM_TEE,
                                       LINE_CROSS, LINE_LEFT_TEE, LINE_RIGHT_TEE};

int style() {
    const int s = screenState.lineStyle;
    return (s >= 0 && s <= 4) ? s : 0;
}

// The first set (0-4) holding `c` among `parts`, or -1.
template <std::size_t N>
int matchSet(uint8_t c, const LinePart (&parts)[N]) {
    for (int set = 0; set < 5; ++set)
        for (LinePart part : parts)
            if (kLineSets[set][part] == c) return set;
    return -1;
}

void put(Window* w, int x, int y, uint8_t c) {
    const int b = borderOffset(w);
    bufferCell(w, x + b, y + b) = Cell{c, w->attribute};
    w->dirtyRows[y + b] = 1;
}

uint8_t at(Window* w, int x, int y) {
    const int b = borderOffset(w);
    return bufferCell(w, x + b, y + b).character;
}

void horizontalLine(Window* w, int y, int x1, int x2) {
    if (x2 < x1) std::swap(x1, x2);
    const int s = style();
    for (int x = x1; x <= x2; ++x) {
        const uint8_t old = at(w, x, y);
        const int matched = matchSet(old, kMetByHorizontal);
        if (matched < 0 || (matched == 4 && s != 4)) {
            put(w, x, y, kLineSets[s][LINE_HORIZONTAL]);
            continue;
        }
        const uint8_t* f = kLineSets[kHorizontalJunction[matched][s]];
        LinePart part = LINE_CROSS;
        if (old == kLineSets[matched][LINE_TOP_TEE]) part = LINE_TOP_TEE;
        else if (old == kLineSets[matched][LINE_BOTTOM_TEE]) part = LINE_BOTTOM_TEE;
        else if (x == x1) part = LINE_LEFT_TEE;
        else if (x == x2) part = LINE_RIGHT_TEE;
        put(w, x, y, f[part]);
    }
}

void verticalLine(Window* w, int x, int y1, int y2) {
    if (y2 < y1) std::swap(y1, y2);
    const int s = style();
    for (int y = y1; y <= y2; ++y) {
        const uint8_t old = at(w, x, y);
        const int matched = matchSet(old, kMetByVertical);
        if (matched < 0 || (matched == 4 && s != 4)) {
            put(w, x, y, kLineSets[s][LINE_VERTICAL]);
            continue;
        }
        const uint8_t* f = kLineSets[kVerticalJunction[matched][s]];
        LinePart part = LINE_CROSS;
        if (old == kLineSets[matched][LINE_LEFT_TEE]) part = LINE_LEFT_TEE;
        else if (old == kLineSets[matched][LINE_RIGHT_TEE]) part = LINE_RIGHT_TEE;
        else if (y == y1) part = LINE_TOP_TEE;
        else if (y == y2) part = LINE_BOTTOM_TEE;
        put(w, x, y, f[part]);
    }
}

}  // namespace

int windowBox(Window* window, int x1, int y1, int x2, int y2) {
    if (!window || !window->cells) return UI_NO_WINDOW;
    if (!insideInterior(window, x1, y1) || !insideInterior(window, x2, y2)) return UI_OUT_OF_RANGE;
    if (x1 != x2) horizontalLine(window, y1, x1, x2);
    if (y1 != y2) {
        verticalLine(window, x1, y1, y2);
        verticalLine(window, x2, y1, y2);
    }
    if (x1 != x2) horizontalLine(window, y2, x1, x2);
    if (x1 == x2 || y1 == y2) return UI_OK;
    const uint8_t* set = kLineSets[style()];
    put(window, x1, y2, set[LINE_BOTTOM_LEFT]);
    put(window, x1, y1, set[LINE_TOP_LEFT]);
    put(window, x2, y1, set[LINE_TOP_RIGHT]);
    put(window, x2, y2, set[LINE_BOTTOM_RIGHT]);
    return UI_OK;
}

int windowBorder(Window* window) {
    if (!window || !window->cells) return UI_NO_WINDOW;
    const uint16_t border = window->flags & WIN_BORDER;
    window->flags &= ~WIN_BORDER;
    const int status = windowBox(window, 0, 0, window->width - 1, window->height - 1);
    window->flags |= border;
    return status;
}
