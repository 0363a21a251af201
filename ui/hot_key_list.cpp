// The hot-key list, shown when a menu gets a key it does not know.
#include "platform/keyboard.h"
#include "ui/menu.h"
#include "ui/standard_windows.h"

namespace {

const char* const kHotKeyLines[4] = {
    "Help     <F1> or <ALT h>",
    "Calendar <F2> or <ALT c>",
    "Notepad  <F3> or <ALT n>",
    "Environ  <F9> or <ALT e>",
};

}  // namespace

void showHotKeys() {
    Window* w = standardWindow(hotKeyWindow);
    if (w == nullptr || (w->flags & WIN_SHOWN)) {
        waitKey();
        keyFlush();
        return;
    }
    // The list keeps its own shadow whatever the environment says.
    windowSetShadow(w, 177, 15);
    w->attribute = windowAttribute(hotKeyWindow);
    windowClear(w, ' ');
    windowBorder(w);
    for (int i = 0; i < 4; ++i) {
        windowGoto(w, 1, i + 1);
        windowPrint(w, kHotKeyLines[i]);
    }
    windowShow(w);
    waitKey();
    keyFlush();
    windowClose(w);
}
