// The main menu.
#include "shell/main_menu.h"

#include "league/fantasy_team_screens.h"
#include "league/league_screens.h"
#include "league/pro_team_screens.h"
#include "platform/mouse.h"
#include "reports/reports_menu.h"
#include "shell/desktop.h"
#include "shell/dos_shell.h"
#include "trans/transactions_menu.h"
#include "ui/menu.h"
#include "ui/standard_windows.h"
#include "ui/window.h"
#include "update/update_menu.h"

namespace {

// Shows the menu, runs it and calls the function hooked to the chosen item, round after round
// until the exit item, Esc or a fatal code. The texts, rows and hot keys are parallel arrays: one
// position describes one item, and runMenu's result is read as that position, counted from 0. The
// first six positions also index the hook table, which must be filled beforehand for those items
// to do anything.
const char* const kItems[8] = {
    "1. Update Player Database",   "2. Update Transactions",
    "3. Print Reports",            "4. Fantasy Team Maintenance",
    "5. Fantasy League Maintenance", "6. Pro Team Maintenance",
    "7. Go to the DOS Interface",  "X. Exit QUILLOR",
};
const int16_t kItemRows[9] = {1, 2, 3, 4, 5, 6, 7, 8, -1};
const int16_t kHotKeys[9] = {'1', '2', '3', '4', '5', '6', '7', 'X', -1};
constexpr int kMainMenuHelpTopic = 4;
constexpr int kDosShellItem = 6;
constexpr int kExitItem = 7;

MainMenuEntries entries;

}  // namespace

MainMenuEntries& mainMenuEntries() { return entries; }

// One line per subsystem menu, as each arrives: the update menu (1), the
// transactions menu (2), the reports menu (3), fantasy team (4), fantasy
// league (5) and professional team maintenance (6).
void installMainMenuEntries() {
    entries = MainMenuEntries{};
    entries.entry[0] = updateMenu;
    entries.entry[1] = transactionsMenu;
    entries.entry[2] = reportsMenu;
    entries.entry[3] = teamMenu;
    entries.entry[4] = leagueMenu;
    entries.entry[5] = proTeamMenu;
}

void mainMenu() {
    int pointerX = 0, pointerY = 0;
    const bool pointerShown = screenState.mouseState == 1;
    // Read before the loop confines and hides the pointer; with a negative mouseState the saved
    // place stays 0, 0.
    if (screenState.mouseState >= 0) platform::mouseDriverStatus(pointerX, pointerY);

    Window* w = standardWindow(menuWindow);
    if (w == nullptr) return;
    MenuSpec spec =
        MenuBuilder(kItemRows).hotKeys(kHotKeys).helpTopic(kMainMenuHelpTopic).escapeEnds().build();

    int result = 0;
    do {
        prepareWindow(menuWindow, 5, 12, " Main Menu ");
        for (int i = 0; i < 8; ++i) {
            windowGoto(w, 1, i + 1);
            windowPrint(w, kItems[i]);
        }
        // Cells become pixels at 8 to a cell. Equal left and right let the pointer move only up
        // and down: a window at left 12 pins it to x = 104.
        const int left = 8 * (w->left + 1), right = left;
        const int top = 8 * (w->top + 1), bottom = 8 * (w->top + w->height - 2);
        mouseSetRange(left, top, right, bottom);
        mouseHide();

        result = runMenu(w, spec);
        windowClose(w);
        if (fatalCode() != kFatalNone || spec.key == key::Esc) break;

        if (result >= 0 && result < kDosShellItem) {
            // The entry's return value replaces the item number and meets the tests below, so an
            // entry must not return 7, which would leave the menu.
            result = entries.entry[result] != nullptr ? entries.entry[result]() : 0;
        } else if (result == kDosShellItem) {
            dosShell(left, top, right, bottom);
        }
        if (fatalCode() != kFatalNone) break;
        if (result == REPAINT_DESKTOP) drawDesktop();
    } while (result != kExitItem);

    // The range is widened first, as the saved position may lie outside the menu's column.
    mouseSetRange(0, 0, 640, 400);
    mouseSetPosition(pointerX, pointerY);
    if (pointerShown) mouseShow();
}
