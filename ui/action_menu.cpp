// The subsystem menu loop.
#include "ui/action_menu.h"

#include "platform/mouse.h"
#include "ui/menu.h"
#include "ui/standard_windows.h"
#include "ui/window.h"

// Redraws the menu, runs it and calls the chosen action, over and over until something ends the
// loop. The window is closed before an action runs, because the action may use menuWindow itself,
// as the trade's banner does; each pass therefore prepares and fills it anew. The mouse state is
// saved once before the loop and restored once after it, so every exit inside the loop must be a
// break.
int16_t runActionMenu(const ActionMenu& menu, uint8_t options) {
    Window* w = standardWindow(menuWindow);
    if (w == nullptr || menu.count < 1 || menu.count > kActionMenuMaxItems) return 0;

    int pointerX = 0, pointerY = 0;
    const bool pointerShown = screenState.mouseState == 1;
    if (screenState.mouseState >= 0) platform::mouseDriverStatus(pointerX, pointerY);

    int16_t rows[kActionMenuMaxItems + 1];
    for (int i = 0; i < menu.count; ++i) rows[i] = int16_t(i + 1);
    rows[menu.count] = -1;
    // Twelve items give 16 rows, with the top at (25 - 16) / 2 - 1 = 3.
    const int height = menu.count + 4;
    const int top = (25 - height) / 2 - 1;

    MenuSpec spec =
        MenuBuilder(rows).hotKeys(menu.hotKeys).helpTopic(menu.helpTopic).escapeEnds().build();
    spec.options |= options;

    int16_t result = 0;
    for (;;) {
        prepareWindow(menuWindow, top, height, menu.title);
        for (int i = 0; i < menu.count; ++i) writeCentred(w, i + 1, menu.items[i]);
        mouseSetRange(8 * (w->left + 1), 8 * (w->top + 1), 8 * (w->left + 1),
                      8 * (w->top + w->height - 2));
        result = runMenu(w, spec);
        windowClose(w);
        if (spec.key == key::Esc || result == REPAINT_DESKTOP || fatalCode() == kFatalAbort) break;
        if (result < 0 || result >= menu.count - 1) break;
        if (menu.actions[result] != nullptr) menu.actions[result]();
        if (fatalCode() == kFatalAbort) break;
    }

    mouseSetRange(0, 0, 640, 400);
    mouseSetPosition(pointerX, pointerY);
    if (pointerShown)
        mouseShow();
    else
        mouseHide();
    return result == REPAINT_DESKTOP ? REPAINT_DESKTOP : 0;
}
