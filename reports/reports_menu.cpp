// The reports menu.
#include "reports/reports_menu.h"

#include "platform/mouse.h"
#include "reports/report_output.h"
#include "shell/menu.h"
#include "shell/standard_windows.h"
#include "ui/window.h"

namespace {

const char* const kTitle = " Print Reports Menu ";
constexpr int kItemCount = 8;
const char* const kItems[kItemCount] = {
    "1. Fantasy Standings ", "2. Statistics Summary", "3. Player Statistics ",
    "4. Transaction Report", "5. Free Agent Report ", "6. Team Rosters      ",
    "7. Owner's Report    ", "X. Exit Reports      ",
};
const int16_t kItemRows[kItemCount + 1] = {1, 2, 3, 4, 5, 6, 7, 8, -1};
const int16_t kHotKeys[kItemCount + 1] = {'1', '2', '3', '4', '5', '6', '7', 'X', -1};
constexpr int kExitItem = kItemCount - 1;
constexpr int kTop = 5;
constexpr int kHeight = 12;
constexpr int kMenuHelpTopic = 9;

// The report generators, one per item; a null entry is a report not in
// the program yet, and its item returns at once.
void (*const kGenerators[kExitItem])() = {
    nullptr,  // 1. fantasy standings
    nullptr,  // 2. statistics summary
    nullptr,  // 3. player statistics
    nullptr,  // 4. transaction report
    nullptr,  // 5. free agent report
    nullptr,  // 6. team rosters
    nullptr,  // 7. owner's report
};

}  // namespace

int16_t reportsMenu() {
    setReportCancelled(false);
    Window* w = standardWindow(menuWindow);
    if (w == nullptr) return 0;

    int pointerX = 0, pointerY = 0;
    const bool pointerShown = screenState.mouseState == 1;
    if (screenState.mouseState >= 0) platform::mouseDriverStatus(pointerX, pointerY);

    MenuSpec spec;
    spec.itemRows = kItemRows;
    spec.hotKeys = kHotKeys;
    spec.helpTopic = kMenuHelpTopic;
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
        if (kGenerators[result] != nullptr) kGenerators[result]();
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
