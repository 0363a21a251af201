// The update menu.
#include "update/update_menu.h"

#include "platform/mouse.h"
#include "shell/menu.h"
#include "shell/standard_windows.h"
#include "ui/window.h"
#include "update/automatic_update.h"
#include "update/player_screens.h"

namespace {

const char* const kTitle = " Update Player DB Menu ";
constexpr int kItemCount = 9;
const char* const kItems[kItemCount] = {
    "1. Automatic Update       ", "2. Manual Update          ", "3. Add a player to DB     ",
    "4. Delete a player from DB", "5. Change Pro teams       ", "6. Set eligible positions ",
    "7. Remove the LAST update ", "8. Reset Database         ", "X. Exit to main menu      ",
};
const int16_t kItemRows[kItemCount + 1] = {1, 2, 3, 4, 5, 6, 7, 8, 9, -1};
const int16_t kHotKeys[kItemCount + 1] = {'1', '2', '3', '4', '5', '6', '7', '8', 'X', -1};
constexpr int kExitItem = kItemCount - 1;
constexpr int kTop = 5;
constexpr int kHeight = 13;

// The manual update, removing the last update and the reset are not part
// of the program yet: their entries return at once.
void notYetBuilt() {}

void (*const kActions[kExitItem])() = {
    automaticUpdate, notYetBuilt,  addPlayer,   deletePlayer,
    changeProTeam,   setEligiblePositions, notYetBuilt, notYetBuilt,
};

}  // namespace

int16_t updateMenu() {
    Window* w = standardWindow(menuWindow);
    if (w == nullptr) return 0;

    int pointerX = 0, pointerY = 0;
    const bool pointerShown = screenState.mouseState == 1;
    if (screenState.mouseState >= 0) platform::mouseDriverStatus(pointerX, pointerY);

    MenuSpec spec;
    spec.itemRows = kItemRows;
    spec.hotKeys = kHotKeys;
    spec.helpTopic = kUpdateHelpTopic;
    spec.flags = MENU_ESCAPE_ENDS | MENU_BRIGHT_BACKGROUND | MENU_ENV_HIGHLIGHT;

    int16_t result = 0;
    for (;;) {
        prepareWindow(menuWindow, kTop, kHeight, kTitle);
        for (int i = 0; i < kItemCount; ++i) writeCentred(w, i + 1, kItems[i]);
        spec.barWidth = int16_t(w->width - 2);
        mouseSetRange(8 * (w->left + 1), 8 * (w->top + 1), 8 * (w->left + 1),
                      8 * (w->top + w->height - 2));
        result = runMenu(w, spec);
        windowClose(w);
        if (spec.key == key::Esc || result == REPAINT_DESKTOP || fatalCode() == kFatalAbort) break;
        if (result < 0 || result >= kExitItem) break;
        kActions[result]();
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
