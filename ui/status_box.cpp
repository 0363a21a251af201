// The status box and the progress box of long work.
#include "ui/status_box.h"

#include "ui/standard_windows.h"
#include "ui/window.h"

namespace {

constexpr int kBoxHeight = 5;
constexpr int kBoxTop = (25 - kBoxHeight) / 2 - 1;

// Whether formWindow is up as the progress box, so that a later line
// reuses it and hiding it takes down only this box.
bool progressUp = false;

}  // namespace

void showStatusBox(const char* text) {
    Window* w = standardWindow(formWindow);
    if (w == nullptr) return;
    if ((w->flags & WIN_SHOWN) != 0) {
        windowClear(w, ' ');
    } else {
        prepareWindow(formWindow, kBoxTop, kBoxHeight, nullptr);
    }
    writeCentred(w, 1, text);
    windowShow(w);
}

void hideStatusBox() {
    Window* w = standardWindow(formWindow);
    if (w != nullptr && (w->flags & WIN_SHOWN) != 0) windowClose(w);
}

void showProgressBox(const char* title, const char* line) {
    Window* w = standardWindow(formWindow);
    if (w == nullptr) return;
    if (!progressUp || !(w->flags & WIN_SHOWN)) {
        windowClose(w);
        prepareWindow(formWindow, kBoxTop, kBoxHeight, title);
        progressUp = true;
    }
    windowFillRect(w, 0, 1, w->width - 3, 1, ' ');
    writeCentred(w, 1, line);
    windowShow(w);
}

void hideProgressBox() {
    Window* w = standardWindow(formWindow);
    if (w != nullptr && progressUp) windowClose(w);
    progressUp = false;
}
