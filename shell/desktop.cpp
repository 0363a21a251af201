/*
 * Repaints the desktop window with the mouse pointer hidden: it clears and frames the window,
 * writes the title and the key notice over the frame, and shows the result.
 */
#include "shell/desktop.h"

#include <cstdint>

#include "platform/video.h"
#include "ui/standard_windows.h"
#include "ui/text.h"
#include "ui/window.h"

namespace {

const char* const kDesktopNotice = " F1 Help   F2 Calendar   F3 Notepad   F9 Environment ";

// Write a text centred on a frame row of a framed window.
void frameText(Window* w, int row, const char* text) {
    // With WIN_BORDER off, row 0 and row height - 1 are the frame itself; only a flag that was set
    // is put back.
    uint16_t border = w->flags & WIN_BORDER;
    w->flags &= uint16_t(~WIN_BORDER);
    windowGoto(w, w->width / 2 - textLength(text) / 2, row);
    windowPrint(w, text);
    w->flags |= border;
}

}  // namespace

void drawDesktop() {
    Window* w = standardWindow(desktopWindow);
    if (w == nullptr) return;
    // The pointer comes back only if it was on.
    const bool pointerShown = screenState.mouseState == 1;
    mouseHide();
    w->attribute = windowAttribute(desktopWindow);
    uint16_t border = w->flags & WIN_BORDER;
    w->flags &= uint16_t(~WIN_BORDER);
    windowClear(w, ' ');
    w->flags |= border;
    windowBorder(w);
    char title[kTitleTextSize + 2];
    copyText(title, " ");
    appendText(title, titleText());
    appendText(title, " ");
    frameText(w, 0, title);
    frameText(w, w->height - 1, kDesktopNotice);
    windowShow(w);
    if (pointerShown) mouseShow();
}
