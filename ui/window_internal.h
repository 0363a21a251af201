// Pieces of the window core shared by the core, the line drawing and the
// opening and closing effects. Not for use outside ui/.
#pragma once
#include "ui/window.h"

namespace ui_detail {

// 1 with WIN_BORDER (interior coordinates are one in from the edge), else 0.
inline int borderOffset(const Window* w) { return (w->flags & WIN_BORDER) ? 1 : 0; }

// True when (column, row) is an interior position of the window.
bool insideInterior(const Window* w, int column, int row);

// Number of shadow cells after the picture (0 without a shadow).
int shadowCellCount(const Window* w);

// The buffer cell at window (not interior) coordinates.
inline Cell& bufferCell(Window* w, int x, int y) { return w->cells[y * w->width + x]; }

// Copy cells of the window's current buffer to the screen.
void copyCell(Window* w, int x, int y);
void copyRow(Window* w, int y);
void copyColumn(Window* w, int x);
// Copy the shadow cells to the screen and set WIN_SHADOW_DRAWN.
void drawShadow(Window* w);
// Copy the dirty rows (bottom up), the shadow if it is not drawn yet, and
// clear the dirty bytes.
void refresh(Window* w);
void markAllDirty(Window* w);
void clearDirty(Window* w);

// Effects (ui/effects.cpp).
void wipeOpen(Window* w);
void wipeClose(Window* w);
void explodeOpen(Window* w);
void zoomOpen(Window* w);
void zoomClose(Window* w);

// The column wipe is shown step by step, one screen refresh a step, with a
// millisecond's pause every few steps: the sweep shows, yet opening the
// desktop or the viewer (80 columns, 40 steps) costs only about 10 ms, so the
// program starts and opens its windows without a noticeable wait.
constexpr int kWipeStepsPerMs = 4;

}  // namespace ui_detail
