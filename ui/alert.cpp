// The alert box.
#include "ui/alert.h"

#include "platform/mouse.h"
#include "ui/menu.h"
#include "ui/standard_windows.h"
#include "ui/window.h"

namespace {

// Shows a message box described by one string and returns the row chosen in its button menu. The
// string is first split into lines and buttons, then measured; a text that does not fit is refused
// before anything is drawn. A second window lets one alert appear over another. A sink, when set,
// receives the text instead and the screen is left alone.
constexpr int kMaxParts = 24;  // more never fits a standard alert window
constexpr int kMaxPartLength = 80;

// The alert string taken apart: lines, then buttons.
struct AlertText {
    // The extra place stays zero from the initialiser, so a part filled to the limit is still
    // terminated.
    char part[kMaxParts][kMaxPartLength + 1] = {};
    int length[kMaxParts] = {};
    int lines = 0;
    int buttons = 0;
    bool tooMany = false;
    bool tooLong = false;
};

// Splits at '|' and at the first ']'; '[' is dropped wherever it stands. "[Too large!|Nothing
// written.][Ok]" gives two lines and one button, the buttons following the lines in the same
// array.
void parseAlert(const char* text, AlertText& a) {
    int count = 0;  // parts begun
    bool inButtons = false;
    auto begin = [&]() {
        // The count stays at the limit, so indexes remain inside the arrays; the flag makes the
        // loop drop the characters that follow.
        if (count == kMaxParts) {
            a.tooMany = true;
            return;
        }
        ++count;
        if (inButtons)
            ++a.buttons;
        else
            ++a.lines;
    };
    begin();
    for (const char* p = text; *p != 0; ++p) {
        char c = *p;
        if (c == '[') continue;
        if (c == ']' && p[1] == 0) break;
        if (c == ']' && !inButtons) {
            inButtons = true;
            // Text after the message part opens the first button.
            if (p[1] != 0) begin();
            continue;
        }
        if (c == '|') {
            begin();
            continue;
        }
        if (a.tooMany) continue;
        int k = count - 1;
        if (a.length[k] < kMaxPartLength)
            a.part[k][a.length[k]] = c;
        else
            a.tooLong = true;
        ++a.length[k];
    }
}

}  // namespace

namespace {
AlertSink alertSink = nullptr;
}  // namespace

void setAlertSink(AlertSink sink) { alertSink = sink; }

int16_t alert(int helpTopic, const char* text) {
    // Answers 0, the same value as the first button, without waiting for a key.
    if (alertSink != nullptr) {
        if (text != nullptr) alertSink(text);
        return 0;
    }
    Window* first = standardWindow(alertWindow);
    Window* second = standardWindow(alertWindow2);
    if (first == nullptr || second == nullptr || text == nullptr) return 0;
    int which = alertWindow;
    if (first->flags & WIN_SHOWN) {
        // There is no third alert window.
        if (second->flags & WIN_SHOWN) return 0;
        which = alertWindow2;
    }
    Window* w = standardWindow(which);

    AlertText a;
    parseAlert(text, a);

    // Measure against the creation geometry.
    const int createdHeight = w->createdHeight;
    const int n = a.lines + a.buttons;
    int widest = 0;
    for (int i = 0; i < a.lines + a.buttons && i < kMaxParts; ++i)
        if (a.length[i] > widest) widest = a.length[i];
    if (a.tooMany || a.tooLong || a.buttons == 0 || widest > w->width - 3 ||
        n > createdHeight - 3)
        return ALERT_DOES_NOT_FIT;

    // Two lines and one button give n = 3, a height of 8 and a top row of 8. The lines take rows 1
    // and 2, row 3 stays blank and the button is on row 4.
    const int height = n + 5;
    const int top = (25 - height) / 2;
    prepareWindow(which, top, height, nullptr);

    for (int k = 0; k < a.lines; ++k) {
        windowGoto(w, w->width / 2 - 1 - a.length[k] / 2, k + 1);
        windowPrint(w, a.part[k]);
    }
    // The buttons share one column, so the widest sets it; the first counts one more than its
    // length. A lone "Ok" gives m = 3.
    int m = a.length[a.lines] + 1;
    for (int j = 1; j < a.buttons; ++j)
        if (a.length[a.lines + j] > m) m = a.length[a.lines + j];
    const int column = (w->width - 3 - m) / 2 + 1;
    int16_t rows[kMaxParts + 1];
    for (int j = 0; j < a.buttons; ++j) {
        rows[j] = int16_t(a.lines + 2 + j);
        windowGoto(w, column, rows[j]);
        windowPrint(w, a.part[a.lines + j]);
    }
    rows[a.buttons] = -1;

    MenuSpec spec =
        MenuBuilder(rows).noEnvironment().escapeEnds(a.buttons == 1).helpTopic(helpTopic).build();

    int pointerX = 0, pointerY = 0;
    const bool pointerShown = screenState.mouseState == 1;
    if (screenState.mouseState >= 0) platform::mouseDriverStatus(pointerX, pointerY);
    mouseSetRange(8 * (w->left + 1), 8 * (w->top + a.lines + 2), 8 * (w->left + 1),
                  8 * (w->top + w->height - 2));

    int16_t result = runMenu(w, spec);
    // Esc therefore counts as the one button, whatever runMenu returned.
    if (spec.key == key::Esc) result = 0;

    mouseSetRange(0, 0, 640, 400);
    mouseSetPosition(pointerX, pointerY);
    // Hidden while the window comes down, and shown again only if it was visible before.
    mouseHide();
    windowClose(w);
    if (pointerShown) mouseShow();
    return result;
}
