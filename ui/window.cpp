// The window core: layout and buffers, showing and closing with the saved
// screen underneath and the shadow, the cursor, and character output.
#include <cstring>
#include <new>

#include "platform/mouse.h"
#include "platform/video.h"
#include "ui/window.h"
#include "ui/window_internal.h"

using namespace ui_detail;

namespace {

// Draws windows into memory and copies them to the screen on request. windowCreate gives a Window
// one block with its cells, its shadow cells and, with WIN_SAVE_UNDER, an equally laid out copy of
// the screen beneath. Output routines change cells and mark rows in dirtyRows; windowShow saves
// the screen the first time and has refresh copy the marked rows. windowClose runs the same
// refresh with the cell pointer turned to the saved copy. Overlapping windows must therefore close
// in reverse order of showing, and a shown window must keep its geometry.
int failingAllocations = 0;

// Each call uses up one of the failures set by uiFailAllocations. windowAllocate asks once, and
// windowCreate asks once for its two buffers together.
bool allocationFails() {
    if (failingAllocations > 0) {
        --failingAllocations;
        return true;
    }
    return false;
}

bool started() { return screenState.adapterClass != -1; }

// Showing and closing hide the mouse pointer meanwhile and put it back
// where it was, shown again if it was shown.
struct PointerKeeper {
    int x = 0, y = 0;
    int16_t state = -1;
    PointerKeeper() {
        state = screenState.mouseState;
        // A negative state means there is no pointer to hide, and restore then does nothing
        // either.
        if (state < 0) return;
        platform::mouseDriverStatus(x, y);
        mouseHide();
    }
    // There is no destructor doing this, so a return added between construction and restore would
    // leave the pointer hidden.
    void restore() {
        if (state < 0) return;
        mouseSetPosition(x, y);
        if (state == 1) mouseShow();
    }
};

void putScreen(int column, int row, const Cell& cell) {
    // Cells off the screen are dropped silently, so the copying loops need no clipping of their
    // own.
    if (column < 0 || column >= platform::kScreenColumns || row < 0 ||
        row >= platform::kScreenRows)
        return;
    platform::videoCell(column, row) = cell;
}

Cell getScreen(int column, int row) {
    if (column < 0 || column >= platform::kScreenColumns || row < 0 ||
        row >= platform::kScreenRows)
        return Cell{};
    return platform::videoCell(column, row);
}

// Screen positions of the shadow cells, in their buffer order.
void shadowPosition(const Window* w, int k, int& column, int& row) {
    // The first width cells run left to right below the window, one column in; the rest climb its
    // right side and stop one row below the top. For left 1, top 1, width 46 and height 23, cells
    // 0-45 lie on row 24 in columns 2-47 and cells 46-67 in column 47 from row 23 up to row 2.
    if (k < w->width) {
        column = w->left + 1 + k;
        row = w->top + w->height;
    } else {
        column = w->left + w->width;
        row = w->top + w->height - 1 - (k - w->width);
    }
}

// Save the screen under the window (and its shadow) into saveBuffer.
void saveUnder(Window* w) {
    // The saved cells use the same order as the window's own, which lets windowClose draw them
    // with the ordinary refresh.
    for (int y = 0; y < w->height; ++y)
        for (int x = 0; x < w->width; ++x)
            w->saveBuffer[y * w->width + x] = getScreen(w->left + x, w->top + y);
    const int shadow = shadowCellCount(w);
    Cell* saved = w->saveBuffer + w->width * w->height;
    for (int k = 0; k < shadow; ++k) {
        int column = 0, row = 0;
        shadowPosition(w, k, column, row);
        saved[k] = getScreen(column, row);
    }
}

// A window (with its shadow) must lie on the screen and be no taller than
// its buffer; owners move and shorten windows by hand.
bool geometryFits(const Window* w) {
    // A shadow takes one more column on the right and one more row below, and these must fit on
    // the screen too.
    const int extra = (w->flags & WIN_SHADOW) ? 1 : 0;
    return w->left >= 0 && w->top >= 0 && w->width >= 1 && w->height >= 1 &&
           w->height <= w->createdHeight &&
           w->left + w->width + extra <= platform::kScreenColumns &&
           w->top + w->height + extra <= platform::kScreenRows;
}

uint16_t shapeFor(const Window* w) {
    if (w->flags & WIN_CURSOR_BLOCK) return screenState.cursorBlock;
    if (w->flags & WIN_CURSOR_UNDERLINE) return screenState.cursorNormal;
    return screenState.cursorHidden;
}

}  // namespace

namespace ui_detail {

// Columns and rows count from inside the frame. Clearing WIN_BORDER for a while widens this area
// to the whole window, which is how titles reach the frame row.
bool insideInterior(const Window* w, int column, int row) {
    const int b = borderOffset(w);
    return column >= 0 && row >= 0 && column < w->width - 2 * b && row < w->height - 2 * b;
}

// The bottom edge has width cells and the right edge height - 1, as the corner belongs to the
// bottom.
int shadowCellCount(const Window* w) {
    return (w->flags & WIN_SHADOW) ? w->width + w->height - 1 : 0;
}

void copyCell(Window* w, int x, int y) {
    putScreen(w->left + x, w->top + y, w->cells[y * w->width + x]);
}

void copyRow(Window* w, int y) {
    const Cell* source = w->cells + y * w->width;
    for (int x = 0; x < w->width; ++x) putScreen(w->left + x, w->top + y, source[x]);
}

void copyColumn(Window* w, int x) {
    for (int y = 0; y < w->height; ++y) putScreen(w->left + x, w->top + y, w->cells[y * w->width + x]);
}

void drawShadow(Window* w) {
    const int shadow = shadowCellCount(w);
    // The shadow follows the body cells in whichever buffer cells points to, so during a close
    // this puts the screen under the shadow back.
    const Cell* cells = w->cells + w->width * w->height;
    for (int k = 0; k < shadow; ++k) {
        int column = 0, row = 0;
        shadowPosition(w, k, column, row);
        putScreen(column, row, cells[k]);
    }
    w->flags |= WIN_SHADOW_DRAWN;
}

// Unmarked rows are not copied, so code that writes to cells directly must mark its rows. The
// shadow is drawn once and again after WIN_SHADOW_DRAWN has been cleared.
void refresh(Window* w) {
    for (int y = w->height - 1; y >= 0; --y)
        if (w->dirtyRows[y]) copyRow(w, y);
    if ((w->flags & WIN_SHADOW) && !(w->flags & WIN_SHADOW_DRAWN)) drawShadow(w);
    clearDirty(w);
}

void markAllDirty(Window* w) {
    for (int y = 0; y < w->height; ++y) w->dirtyRows[y] = 1;
}

void clearDirty(Window* w) {
    for (int y = 0; y < w->height; ++y) w->dirtyRows[y] = 0;
}

}  // namespace ui_detail

void uiFailAllocations(int count) { failingAllocations = count; }

Window* windowAllocate(int count) {
    if (count < 1 || allocationFails()) return nullptr;
    // The array form is used even for one window because windowFree releases with delete[].
    return new (std::nothrow) Window[count];
}

int windowCreate(Window* window, int left, int top, int right, int bottom, uint16_t flags,
                 const char* title, uint8_t attribute) {
    if (!started()) return UI_NOT_STARTED;
    if (!window) return UI_NO_WINDOW;
    if (left < 0 || right > 79 || top < 0 || bottom > 24 || right < left || bottom < top)
        return UI_OUT_OF_RANGE;
    // This must happen while the old geometry and saved screen are still there; the lines below
    // replace both.
    if (window->flags & WIN_SHOWN) windowClose(window);

    // At the right or bottom edge there is no room for a shadow. The bit has to go before the
    // buffer size is worked out, since shadowCellCount depends on it.
    if (bottom == 24 || right == 79) flags &= ~WIN_SHADOW;
    // The state bits are the window's own; the cursor starts hidden.
    flags &= ~(WIN_SHOWN | WIN_SHADOW_DRAWN | WIN_CURSOR_BITS);

    window->left = static_cast<int16_t>(left);
    window->top = static_cast<int16_t>(top);
    window->width = static_cast<int16_t>(right - left + 1);
    window->height = static_cast<int16_t>(bottom - top + 1);
    window->createdHeight = window->height;
    window->attribute = attribute;
    window->flags = flags | WIN_CURSOR_HIDDEN | WIN_CURSOR_PENDING;

    // A shadowed window of 54 by 14 needs 756 + 67 = 823 cells, and 1646 when it also saves the
    // screen beneath.
    const int area = window->width * window->height + shadowCellCount(window);
    const bool saving = flags & WIN_SAVE_UNDER;
    // With null pointers a failed layout leaves a window that the drawing routines answer with
    // UI_NO_WINDOW.
    window->cells = window->saveBuffer = nullptr;
    window->dirtyRows = nullptr;
    if (allocationFails()) {
        window->block.clear();
        window->dirtyBlock.clear();
        window->flags = 0;
        return UI_NO_MEMORY;
    }
    try {
        window->block.assign(static_cast<std::size_t>(saving ? 2 * area : area), Cell{' ', attribute});
        window->dirtyBlock.assign(static_cast<std::size_t>(window->height), 1);
    } catch (const std::bad_alloc&) {
        window->block.clear();
        window->dirtyBlock.clear();
        window->flags = 0;
        return UI_NO_MEMORY;
    }
    // The pointers lead into the vectors, so they are taken after assign, which may move the
    // storage. Resizing either block later would leave them dangling.
    window->cells = window->block.data();
    window->saveBuffer = saving ? window->block.data() + area : nullptr;
    window->dirtyRows = window->dirtyBlock.data();

    markAllDirty(window);
    const uint16_t border = window->flags & WIN_BORDER;
    // Without the border bit, windowClear covers the frame cells as well, and the title's cursor
    // position counts from the window's outer edge.
    window->flags &= ~WIN_BORDER;
    windowClear(window, ' ');
    const int titleLength = title ? static_cast<int>(std::strlen(title)) : 0;
    window->cursorColumn = static_cast<int16_t>(window->width / 2 - titleLength / 2);
    window->cursorRow = 0;
    window->flags |= border;
    if (border) {
        windowBorder(window);
        // windowBorder has drawn row 0 by now; the bit goes off again so that the title can be
        // printed over it.
        window->flags &= ~WIN_BORDER;
        if (title) windowPrint(window, title);
        window->flags |= WIN_BORDER;
    } else if (title) {
        windowPrint(window, title);
    }
    window->cursorColumn = 0;
    window->cursorRow = 0;
    // The shadow cells get a starting look here, which prepareWindow replaces with the
    // environment's.
    if (window->flags & WIN_SHADOW) windowSetShadow(window, 0xDB, 0x70);
    return UI_OK;
}

void windowRelease(Window* window) {
    if (!window) return;
    // Closing needs the saved screen, so it comes before the assignment that drops the buffers.
    windowClose(window);
    *window = Window{};
}

// For a window from windowAllocate, which must not be used afterwards. In an array just the first
// window is closed here, so the caller closes other shown ones beforehand.
void windowFree(Window* window) {
    if (!window) return;
    windowRelease(window);
    delete[] window;
}

// The first call saves the screen and opens the window with its effect; a call on a window already
// up copies just the changed rows. Printing therefore stays invisible until windowShow is called
// again.
int windowShow(Window* window) {
    if (!started()) return UI_NOT_STARTED;
    if (!window || !window->cells) return UI_NO_WINDOW;
    // Owners may have changed the geometry since creation, so it is checked before anything on the
    // screen is touched.
    if (!geometryFits(window)) return UI_OUT_OF_RANGE;

    PointerKeeper pointer;
    if (!(window->flags & WIN_SHOWN)) {
        window->flags |= WIN_SHOWN;
        int column = 0, row = 0;
        uint16_t shape = 0;
        // The cursor as it was before the window opened is kept for windowClose to put back.
        getCursor(column, row, shape);
        window->savedCursorColumn = static_cast<uint8_t>(column);
        window->savedCursorRow = static_cast<uint8_t>(row);
        window->savedCursorShape = shape;
        // Saving has to precede the opening effects, or their drawing would become part of the
        // saved screen.
        if (window->flags & WIN_SAVE_UNDER) saveUnder(window);
        if (window->flags & WIN_ZOOM) zoomOpen(window);
        if (window->flags & WIN_EXPLODE) {
            explodeOpen(window);
        } else if (window->flags & WIN_WIPE) {
            // The wipe runs with biosOutput set to 1, and the earlier setting returns afterwards.
            const uint16_t bios = screenState.biosOutput;
            screenState.biosOutput = 1;
            wipeOpen(window);
            screenState.biosOutput = bios;
        } else {
            refresh(window);
        }
    } else {
        refresh(window);
    }
    if (window->flags & WIN_CURSOR_PENDING) {
        setCursorShape(shapeFor(window));
        window->flags &= ~WIN_CURSOR_PENDING;
    }
    // A hidden cursor is not moved. The border offset turns interior coordinates into screen
    // coordinates.
    if (!(window->flags & WIN_CURSOR_HIDDEN)) {
        const int b = borderOffset(window);
        setCursorPosition(window->left + window->cursorColumn + b,
                          window->top + window->cursorRow + b);
    }
    pointer.restore();
    return UI_OK;
}

int windowClose(Window* window) {
    // A null or hidden window counts as success, so callers may close without asking whether it is
    // up.
    if (!window || !(window->flags & WIN_SHOWN)) return UI_OK;
    PointerKeeper pointer;
    // The marked rows and the cleared shadow bit make refresh put back the whole area, not just
    // rows changed since the last show.
    markAllDirty(window);
    window->flags &= ~WIN_SHADOW_DRAWN;
    if (window->flags & WIN_ZOOM) zoomClose(window);
    if ((window->flags & WIN_SAVE_UNDER) && window->saveBuffer) {
        // While cells points to the saved screen, refresh and wipeClose draw that instead of the
        // window. The own pointer must return before anything writes to the window again.
        Cell* own = window->cells;
        window->cells = window->saveBuffer;
        if (window->flags & WIN_WIPE) {
            const uint16_t bios = screenState.biosOutput;
            screenState.biosOutput = 1;
            wipeClose(window);
            screenState.biosOutput = bios;
        } else {
            refresh(window);
        }
        window->cells = own;
        // Drawing the saved screen cleared the marks, so they are set again to have the next show
        // paint every row.
        markAllDirty(window);
    }
    window->flags &= ~(WIN_SHADOW_DRAWN | WIN_SHOWN);
    // The shape goes back to the saved one below, so the window must apply its own again when next
    // shown.
    window->flags |= WIN_CURSOR_PENDING;
    setCursorPosition(window->savedCursorColumn, window->savedCursorRow);
    setCursorShape(window->savedCursorShape);
    pointer.restore();
    return UI_OK;
}

int windowGoto(Window* window, int column, int row) {
    if (!window || !window->cells) return UI_NO_WINDOW;
    if (!insideInterior(window, column, row)) return UI_OUT_OF_RANGE;
    window->cursorColumn = static_cast<int16_t>(column);
    window->cursorRow = static_cast<int16_t>(row);
    return UI_OK;
}

int windowPutChar(Window* window, int character) {
    if (!window || !window->cells) return UI_NO_WINDOW;
    if (!insideInterior(window, window->cursorColumn, window->cursorRow)) return UI_OUT_OF_RANGE;
    const int b = borderOffset(window);
    const int y = window->cursorRow + b;
    bufferCell(window, window->cursorColumn + b, y) =
        Cell{static_cast<uint8_t>(character), window->attribute};
    window->dirtyRows[y] = 1;
    // After the last column the cursor stands just outside the interior, and the next call fails.
    // windowPrint takes that failure as its signal to wrap.
    ++window->cursorColumn;
    return UI_OK;
}

int windowPrint(Window* window, const char* text) {
    if (!window || !window->cells) return UI_NO_WINDOW;
    if (!text) return UI_OK;
    // The starting column is the left margin for newlines and wrapped rows. With ten interior
    // columns and a start at 4, "ABCDEFGH" puts A-F in columns 4-9 and G and H in columns 4 and 5
    // of the next row.
    const int x0 = window->cursorColumn;
    int y = window->cursorRow;
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\n') {
            ++y;
            if (windowGoto(window, x0, y) != UI_OK) return UI_OUT_OF_RANGE;
            continue;
        }
        if (windowPutChar(window, c) == UI_OK) continue;
        ++y;
        // When the rows run out, what was printed so far stays in the buffer and the rest is
        // dropped.
        if (windowGoto(window, x0, y) != UI_OK) return UI_OUT_OF_RANGE;
        if (windowPutChar(window, c) != UI_OK) return UI_OUT_OF_RANGE;
    }
    return UI_OK;
}

// Fills just the interior, in the window's current attribute, so a colour change has to be made
// before the call. The cursor stays where it is.
int windowClear(Window* window, int character) {
    if (!window || !window->cells) return UI_NO_WINDOW;
    const int b = borderOffset(window);
    const Cell blank{static_cast<uint8_t>(character), window->attribute};
    for (int y = b; y < window->height - b; ++y) {
        for (int x = b; x < window->width - b; ++x) bufferCell(window, x, y) = blank;
        window->dirtyRows[y] = 1;
    }
    return UI_OK;
}

int windowSetAttributes(Window* window, int x1, int y1, int x2, int y2, uint8_t attribute) {
    if (!window || !window->cells) return UI_NO_WINDOW;
    // Both corners belong to the area and must lie in the interior; a rectangle reaching outside
    // is refused whole, not clipped.
    if (!insideInterior(window, x1, y1) || !insideInterior(window, x2, y2)) return UI_OUT_OF_RANGE;
    const int b = borderOffset(window);
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) bufferCell(window, x + b, y + b).attribute = attribute;
        window->dirtyRows[y + b] = 1;
    }
    return UI_OK;
}

int windowSetCursor(Window* window, uint16_t shape) {
    if (!window) return UI_NO_WINDOW;
    // An unknown shape hides the cursor. The pending bit delays the change on screen until the
    // next windowShow.
    if (shape != WIN_CURSOR_UNDERLINE && shape != WIN_CURSOR_BLOCK) shape = WIN_CURSOR_HIDDEN;
    window->flags = static_cast<uint16_t>((window->flags & ~WIN_CURSOR_BITS) | shape | WIN_CURSOR_PENDING);
    return UI_OK;
}

int windowSetShadow(Window* window, uint8_t character, uint8_t attribute) {
    if (!window || !window->cells || !(window->flags & WIN_SHADOW)) return UI_NO_WINDOW;
    // The place of the shadow cells depends on the current height, so a caller that changes the
    // height must fill them again.
    Cell* shadow = window->cells + window->width * window->height;
    const int count = shadowCellCount(window);
    for (int k = 0; k < count; ++k) shadow[k] = Cell{character, attribute};
    window->flags &= ~WIN_SHADOW_DRAWN;
    return UI_OK;
}

// Reads from the window's buffer, not the screen, and moves the cursor on as windowPutChar does.
// Characters come back as 0-255.
int windowReadChar(Window* window) {
    if (!window || !window->cells) return UI_NO_WINDOW;
    if (!insideInterior(window, window->cursorColumn, window->cursorRow)) return UI_OUT_OF_RANGE;
    const int b = borderOffset(window);
    const int c = bufferCell(window, window->cursorColumn + b, window->cursorRow + b).character;
    ++window->cursorColumn;
    return c;
}

// The buffer needs count + 1 bytes. Reading stops at the right edge without wrapping to the next
// row; the characters read so far are kept and terminated, and UI_OUT_OF_RANGE is returned.
int windowReadText(Window* window, char* buffer, int count) {
    if (!window || !window->cells) return UI_NO_WINDOW;
    if (!buffer) return UI_OK;
    int n = 0;
    int status = UI_OK;
    while (n < count) {
        const int c = windowReadChar(window);
        if (c < 0) {
            status = UI_OUT_OF_RANGE;
            break;
        }
        buffer[n++] = static_cast<char>(c);
    }
    buffer[n] = '\0';
    return status;
}
