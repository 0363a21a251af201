// The header, progress and form windows of the player database updates.
#include "update/update_windows.h"

#include "store/dates.h"
#include "ui/standard_windows.h"
#include "ui/text.h"
#include "update/update_state.h"

namespace {

const char* const kUpdatingTitle = " Updating Player DB ";
constexpr int kUpdatingRows = 3;
constexpr int kTitleTop = 2;
constexpr int kTitleHeight = 3;
constexpr int kTitleLeft = 6;

}  // namespace

Window* openUpdateForm(int rows, const char* title) {
    Window* w = standardWindow(formWindow);
    if (w == nullptr) return nullptr;
    updateState().progressWindowUp = false;
    prepareCentredWindow(formWindow, rows + 4, title);
    return w;
}

void showTitleLine(const char* text) {
    Window* w = standardWindow(menuWindow);
    if (w == nullptr) return;
    windowClose(w);
    w->left = kTitleLeft;
    prepareWindow(menuWindow, kTitleTop, kTitleHeight, text);
    windowShow(w);
}

void showTitleText(const char* label, const char* text) {
    Window* w = standardWindow(menuWindow);
    if (w == nullptr) return;
    char line[80];
    copyText(line, label);
    appendText(line, text);
    writeCentred(w, 0, line);
    windowShow(w);
}

const char* slashedDate(const char* date, char (&shown)[kShownDateSize]) {
    copyText(shown, shownDate(std::string(date).substr(0, 6)).c_str());
    return shown;
}

void closeTitleLine() {
    Window* w = standardWindow(menuWindow);
    if (w == nullptr) return;
    windowClose(w);
    w->left = kStandardWindowLayout[menuWindow].left;
}

void showUpdateLine(const char* label, const char* text, int row) {
    Window* w = standardWindow(formWindow);
    if (w == nullptr) return;
    if (!updateState().progressWindowUp || !(w->flags & WIN_SHOWN)) {
        openUpdateForm(kUpdatingRows, kUpdatingTitle);
        updateState().progressWindowUp = true;
    }
    char line[80];
    copyText(line, label != nullptr ? label : "");
    appendText(line, ": ");
    appendText(line, text != nullptr ? text : "");
    windowFillRect(w, 0, row, w->width - 3, row, ' ');
    writeCentred(w, row, line);
    windowShow(w);
}

void closeUpdateWindow() {
    Window* w = standardWindow(formWindow);
    if (w != nullptr && updateState().progressWindowUp) windowClose(w);
    updateState().progressWindowUp = false;
}
