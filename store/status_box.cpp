// The status box of long database work.
#include "store/status_box.h"

#include "shell/standard_windows.h"
#include "ui/window.h"

void showStatusBox(const char* text) {
    Window* w = standardWindow(formWindow);
    if (w == nullptr) return;
    if ((w->flags & WIN_SHOWN) != 0) {
        // Clearing first keeps the ends of a longer old text from showing beside a shorter new
        // one.
        windowClear(w, ' ');
    } else {
        // Top row for 25 rows and a height of 5: 20 / 2 - 1 = 9.
        prepareWindow(formWindow, (25 - 5) / 2 - 1, 5, nullptr);
    }
    writeCentred(w, 1, text);
    windowShow(w);
}

void hideStatusBox() {
    Window* w = standardWindow(formWindow);
    if (w != nullptr && (w->flags & WIN_SHOWN) != 0) windowClose(w);
}
