// The DOS shell.
#include "shell/dos_shell.h"

#include <cstring>
#include <string>

#include "platform/command.h"
#include "platform/dosfs.h"
#include "shell/desktop.h"
#include "ui/alert.h"
#include "ui/standard_windows.h"
#include "ui/text.h"
#include "ui/window.h"

namespace {

const char* const kPrompt = " Please type 'EXIT' to return to QUILLOR ";
const char* const kPromptLine = " Please type 'EXIT' to return to QUILLOR \n";
const char* const kHitAnyKey = "Hit any key...";
const char* const kTooLongHitAnyKey =
    "The line is longer than 80 characters and was not run.\nHit any key...";

bool isExit(const char* line) {
    char upper[kCommandLineLength + 1];
    copyText(upper, line);
    upperCase(upper);
    return std::strcmp(upper, "EXIT") == 0 || std::strcmp(upper, "X") == 0 ||
           std::strcmp(upper, "EX") == 0;
}

}  // namespace

void dosShell(int left, int top, int right, int bottom) {
    if (!platform::commandInterpreterAvailable()) {
        alert(kNoHelpMessage, "[Your computer does NOT support|the DOS interface!][Sorry]");
        return;
    }
    const bool pointerShown = screenState.mouseState == 1;
    mouseHide();
    const int drive = platform::dosCurrentDrive();
    const std::string directory = platform::dosCurrentDirectory(drive);

    Window* w = standardWindow(desktopWindow);
    if (w == nullptr) return;
    const uint16_t cursor = w->flags & WIN_CURSOR_BITS;
    const uint16_t border = w->flags & WIN_BORDER;
    windowSetCursor(w, WIN_CURSOR_BLOCK);
    w->flags &= uint16_t(~WIN_BORDER);
    w->attribute = 0x0F;
    windowClear(w, ' ');
    w->attribute = 0x70;

    // One more than the longest line, so that a longer one is seen as such.
    char line[kCommandLineLength + 2] = {};
    for (;;) {
        windowGoto(w, (w->width - textLength(kPrompt)) / 2, 24);
        windowPrint(w, kPrompt);
        windowGoto(w, 0, 24);
        windowShow(w);

        // The line is read, and the commands run, on the terminal's own
        // screen, so the notice goes there as the prompt. End of input
        // counts as EXIT.
        if (!platform::readCommandLine(kPromptLine, line, int(sizeof line))) break;
        char* feed = std::strchr(line, '\n');
        if (feed != nullptr) *feed = 0;
        if (isExit(line)) break;
        if (line[0] == 0) continue;
        const char* hitAnyKey = kHitAnyKey;
        if (textLength(line) > kCommandLineLength) {
            // Its cut-off tail must not run as a command of its own, and a
            // cut command could do something else than the one typed.
            hitAnyKey = kTooLongHitAnyKey;
        } else {
            platform::runCommandLine(line);
        }
        // The key is read on the terminal's screen too, so that the
        // command's output stays in view until the user has seen it.
        int answer = platform::readCommandKey(hitAnyKey);
        if (answer < 0 || answer == key::Esc) break;
    }

    w->flags |= border;
    windowSetCursor(w, cursor);
    platform::dosSetDrive(drive);
    platform::dosChangeDirectory(directory.c_str());

    mouseSetRange(left, top, right, bottom);
    if (pointerShown) mouseShow();
    drawDesktop();
}
