// The header, progress and form windows of the player database updates.
#include "update/update_windows.h"

#include <cstdint>
#include <string>

#include "platform/clock.h"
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

// A file of a thousand players would draw each name; while one label stays
// on a row its line is drawn again only this often (and only when its text
// changed). A new window, or another label on the row, is drawn at once.
constexpr int64_t kProgressRedrawMs = 100;
constexpr int kProgressRows = 8;

struct ProgressLine {
    bool drawn = false;
    std::string label, text;
    int64_t drawnMs = 0;
};

ProgressLine progressLines[kProgressRows];

// Whether the row's line must be drawn now; notes it as drawn when so.
bool progressLineDue(const char* label, const char* text, int row) {
    if (row < 0 || row >= kProgressRows) return true;
    ProgressLine& line = progressLines[row];
    const int64_t now = platform::coarseMonotonicMs();
    if (line.drawn && line.label == label) {
        if (line.text == text) return false;
        if (now - line.drawnMs < kProgressRedrawMs && now >= line.drawnMs) return false;
    }
    line.drawn = true;
    line.label = label;
    line.text = text;
    line.drawnMs = now;
    return true;
}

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
        for (ProgressLine& line : progressLines) line = ProgressLine{};
    }
    if (label == nullptr) label = "";
    if (text == nullptr) text = "";
    if (!progressLineDue(label, text, row)) return;
    char line[80];
    copyText(line, label);
    appendText(line, ": ");
    appendText(line, text);
    windowFillRect(w, 0, row, w->width - 3, row, ' ');
    writeCentred(w, row, line);
    windowShow(w);
}

void closeUpdateWindow() {
    Window* w = standardWindow(formWindow);
    if (w != nullptr && updateState().progressWindowUp) windowClose(w);
    updateState().progressWindowUp = false;
}
