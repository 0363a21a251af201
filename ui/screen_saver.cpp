// The screen saver: the date and time on a black screen, moved on every
// minute, until a key is pressed.
#include <cstdio>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "ui/menu.h"
#include "ui/standard_windows.h"

namespace {

const char* const kWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// "Thu Apr 01 09:00:00 1993" and a line break.
void dateTimeText(char (&text)[32]) {
    platform::LocalTime t = platform::localTime();
    int weekday = t.weekday >= 0 && t.weekday < 7 ? t.weekday : 0;
    int month = t.month >= 1 && t.month <= 12 ? t.month - 1 : 0;
    std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%02d %04d\n", kWeekdays[weekday],
                  kMonths[month], t.day % 100, t.hour % 100, t.minute % 100, t.second % 100,
                  t.year % 10000);
}

void showTimeAt(Window* w, int column, int row) {
    char text[32];
    dateTimeText(text);
    w->attribute = windowAttribute(saverWindow);
    windowClear(w, ' ');
    windowGoto(w, column, row);
    windowPrint(w, text);
    windowShow(w);
}

}  // namespace

void screenSaver() {
    const bool pointerShown = screenState.mouseState == 1;
    mouseHide();
    Window* w = standardWindow(saverWindow);
    if (w != nullptr && !(w->flags & WIN_SHOWN)) {
        showTimeAt(w, 0, 0);
        int column = 1, row = 1;
        int64_t noted = platform::monotonicMs();
        for (;;) {
            int input = platform::waitInput(noted + kSaverStepMs);
            if (input >= 0 || input == platform::kInputQuit) break;
            if (platform::monotonicMs() - noted >= kSaverStepMs) {
                noted = platform::monotonicMs();
                showTimeAt(w, column, row);
                column = column + 1 > 50 ? 0 : column + 1;
                row = row + 1 > 22 ? 0 : row + 1;
            }
        }
        windowClose(w);
    } else {
        // No saver window (or it is already up): just wait for the key.
        platform::waitInput(-1);
    }
    if (pointerShown) mouseShow();
    keyFlush();
}
