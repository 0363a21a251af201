// The opening and closing effects of windows: the column wipe, the explode
// from the centre and the zoom of growing and shrinking frames.
#include "platform/clock.h"
#include "ui/window.h"
#include "ui/window_internal.h"

namespace ui_detail {

namespace {

// One step of the wipe. The DOS program relied on the slowness of the BIOS
// output path; here each step is a refresh of its own, paced lightly.
void wipeStep(int step) {
    // Called once for each pair of columns. One step in kWipeStepsPerMs sleeps for a millisecond,
    // the others just present the screen.
    pauseFor(0, 0, 0);
    if (step % kWipeStepsPerMs == kWipeStepsPerMs - 1)
        platform::sleepMs(1);
    else
        platform::present();
}

// A scratch window over a screen area, its cells loaded from the screen.
bool scratchOver(Window& scratch, int left, int top, int right, int bottom, uint8_t attribute) {
    // WIN_SAVE_UNDER lets windowRelease restore the area later. When the window cannot be made,
    // both zooms return without drawing.
    if (windowCreate(&scratch, left, top, right, bottom, WIN_SAVE_UNDER, nullptr, attribute) != UI_OK)
        return false;
    // Starting from the screen's own cells keeps the area around the moving frame looking
    // unchanged when scratch is shown.
    for (int y = 0; y < scratch.height; ++y)
        for (int x = 0; x < scratch.width; ++x)
            readScreenCell(left + x, top + y, scratch.cells[y * scratch.width + x].character,
                           scratch.cells[y * scratch.width + x].attribute);
    return true;
}

// The cells are written directly, so the rows must be marked dirty here as well. The blanks take
// the attribute the window has at the moment of the call.
void blankRing(Window& w, int x1, int y1, int x2, int y2) {
    for (int x = x1; x <= x2; ++x) {
        w.cells[y1 * w.width + x] = Cell{' ', w.attribute};
        w.cells[y2 * w.width + x] = Cell{' ', w.attribute};
    }
    for (int y = y1; y <= y2; ++y) {
        w.cells[y * w.width + x1] = Cell{' ', w.attribute};
        w.cells[y * w.width + x2] = Cell{' ', w.attribute};
    }
    for (int y = y1; y <= y2; ++y) w.dirtyRows[y] = 1;
}

}  // namespace

// Copies columns from both edges towards the middle. The border flag is off meanwhile, so that
// column 0 is the window's outer edge and the frame is wiped in with the rest; it is put back at
// the end.
void wipeOpen(Window* w) {
    const uint16_t border = w->flags & WIN_BORDER;
    w->flags &= ~WIN_BORDER;
    int a = w->width - 1;
    const int m = a / 2;
    int i = 0;
    for (;;) {
        if (i < m) copyColumn(w, i);
        if (m < a) copyColumn(w, a);
        wipeStep(i);
        if (i + 1 >= m || m >= a - 1) break;
        --a;
        ++i;
    }
    // Closes the gap in the middle: with width 10 the loop stops at i = 3 and a = 6, and columns 3
    // to 6 are copied here.
    for (int x = i; x <= a; ++x) copyColumn(w, x);
    if (w->flags & WIN_SHADOW) drawShadow(w);
    clearDirty(w);
    w->flags |= border;
}

// Runs the other way, from the middle to both edges, again with the border flag off so that the
// frame's columns count.
void wipeClose(Window* w) {
    const uint16_t border = w->flags & WIN_BORDER;
    w->flags &= ~WIN_BORDER;
    if (w->flags & WIN_SHADOW) drawShadow(w);
    int i = (w->width - 1) / 2;
    int j = i;
    do {
        // The sides may run out at different steps: with width 10 both start at column 4, and
        // column 9 is copied when j is already -1.
        if (j >= 0) copyColumn(w, j);
        if (i <= w->width - 1) copyColumn(w, i);
        wipeStep(i);
        --j;
        ++i;
    } while (!(j < 0 && i > w->width - 1));
    w->flags |= border;
}

// The cursor is hidden before the first copy and marked pending.
void explodeOpen(Window* w) {
    const uint16_t border = w->flags & WIN_BORDER;
    w->flags &= ~WIN_BORDER;
    w->flags |= WIN_CURSOR_PENDING;
    setCursorShape(screenState.cursorHidden);
    // An even height starts with two rows and an odd one with one: height 10 gives 4 and 5, height
    // 9 gives 4 and 4.
    int top = (w->height - 1) / 2;
    int bottom = w->height / 2;
    // Each pass copies the full width of the current rows from the centre outwards, then takes in
    // one more row above and below until both edges are reached.
    for (;;) {
        for (int c1 = (w->width - 1) / 2, c2 = w->width / 2; c1 >= 0; --c1, ++c2)
            for (int y = top; y <= bottom; ++y) {
                copyCell(w, c1, y);
                if (c2 < w->width) copyCell(w, c2, y);
            }
        if (top == 0 && bottom == w->height - 1) break;
        if (top > 0) --top;
        if (bottom < w->height - 1) ++bottom;
    }
    if (w->flags & WIN_SHADOW) drawShadow(w);
    clearDirty(w);
    w->flags |= border;
}

// Animates growing frames and leaves the window itself undrawn. The scratch area includes the
// shadow's extra column and row.
void zoomOpen(Window* w) {
    const int extra = (w->flags & WIN_SHADOW) ? 1 : 0;
    Window scratch;
    if (!scratchOver(scratch, w->left, w->top, w->left + w->width - 1 + extra,
                     w->top + w->height - 1 + extra, w->attribute))
        return;
    int x1 = (scratch.width - 1) / 2, x2 = x1;
    int y1 = (scratch.height - 1) / 2, y2 = y1;
    // The shorter side ends the zoom: an area 11 wide and 5 high shows three frames, 1x1, 3x3 and
    // 5x5, before y1 falls below 0.
    while (x1 >= 0 && y1 >= 0 && x2 < scratch.width && y2 < scratch.height) {
        windowFillRect(&scratch, x1, y1, x2, y2, ' ');
        windowBox(&scratch, x1, y1, x2, y2);
        windowShow(&scratch);
        delayTicks(2);
        --x1;
        --y1;
        ++x2;
        ++y2;
    }
    windowRelease(&scratch);  // puts the screen back as it was
}

void zoomClose(Window* w) {
    const bool shadow = w->flags & WIN_SHADOW;
    const int extra = shadow ? 1 : 0;
    uint8_t belowChar = 0, belowAttr = 0, rightChar = 0, rightAttr = 0;
    // These two corners lie in the enlarged area but beside the shadow. The shrinking blanks run
    // over them, so they are read now and written back at the end.
    if (shadow) {
        readScreenCell(w->left, w->top + w->height, belowChar, belowAttr);
        readScreenCell(w->left + w->width, w->top, rightChar, rightAttr);
    }
    // The cleared rings take the colour of the first cell saved from under the window, or the
    // window's own when nothing was saved.
    const uint8_t background = w->saveBuffer ? w->saveBuffer[0].attribute : w->attribute;
    Window scratch;
    if (!scratchOver(scratch, w->left, w->top, w->left + w->width - 1 + extra,
                     w->top + w->height - 1 + extra, background))
        return;
    int x1 = 0, y1 = 0, x2 = scratch.width - 1, y2 = scratch.height - 1;
    for (;;) {
        // The attribute changes twice in each round, the background for the cleared ring and the
        // window's own for the frame one cell further in. One windowShow then brings both to the
        // screen.
        scratch.attribute = background;
        blankRing(scratch, x1, y1, x2, y2);
        ++x1;
        ++y1;
        --x2;
        --y2;
        // Sides of even length end here: 4-5 is cleared and the next pair would be 5-4.
        if (x1 > x2 || y1 > y2) break;
        scratch.attribute = w->attribute;
        windowBox(&scratch, x1, y1, x2, y2);
        windowShow(&scratch);
        delayTicks(2);
        if (x1 >= x2 || y1 >= y2) break;
    }
    if (shadow) {
        writeScreenCell(w->left, w->top + w->height, belowChar, belowAttr);
        writeScreenCell(w->left + w->width, w->top, rightChar, rightAttr);
    }
    scratch.flags &= ~WIN_SAVE_UNDER;  // closing must not put anything back
    windowRelease(&scratch);
}

}  // namespace ui_detail
