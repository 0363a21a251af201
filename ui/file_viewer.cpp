// The file viewer. It works on file byte offsets: every line of the file is
// lineLength characters plus CR LF, so moving one line is moving lineLength
// + 2 bytes, whatever the text mode reads make of the line ends.
#include "ui/file_viewer.h"

#include <cstring>

#include "platform/dosfs.h"
#include "ui/alert.h"
#include "ui/alert_text.h"
#include "ui/global_keys.h"
#include "ui/menu.h"
#include "ui/standard_windows.h"
#include "ui/text.h"
#include "ui/window.h"

namespace {

constexpr const char* kFooter =
    " Use <\x18> <\x19> keys to scroll the window. <ESC> to exit. ";
constexpr uint8_t kViewerAttribute = 0x0F;
// Room for the longest line a viewer reads (lines of up to 256 characters).
constexpr int kLineBuffer = 260;

// The path as it may appear in an alert line "'path'!" of at most 51 columns.
void fileAlert(const char* first, const char* path) {
    char shown[64];
    alertSafeText(path, 48, shown, sizeof shown);
    char text[160];
    copyText(text, first);
    appendText(text, shown);
    appendText(text, "'!][Sorry]");
    alert(HELP_NOTHING, text);
}

// The desktop attribute turned about, for the footer.
uint8_t turnedAbout(uint8_t attribute) {
    if (attribute == 0x70) return 0x0F;
    if (attribute == 0x0F) return 0x70;
    attribute = static_cast<uint8_t>(attribute & ~0x08);
    return static_cast<uint8_t>((attribute << 4) | (attribute >> 4));
}

// One line of text centred on an interior row, cut at the window's edge
// rather than carried onto the next row.
void writeLine(Window* window, int row, const char* text) {
    const int length = textLength(text);
    int column = (window->flags & WIN_BORDER) ? window->width / 2 - 1 - length / 2
                                              : window->width / 2 - length / 2;
    if (column < 0) column = 0;
    if (windowGoto(window, column, row) != 0) return;
    for (int i = 0; i < length; ++i) {
        if (windowPutChar(window, static_cast<unsigned char>(text[i])) != 0) break;
    }
}

// The next line of the file, cut at its line feed, with 0x17 shown as a blank.
bool readLine(platform::TextFile& file, char* line, int stride) {
    const int size = stride < kLineBuffer ? stride : kLineBuffer;
    if (!file.readLine(line, size)) return false;
    char* end = std::strchr(line, '\n');
    if (end != nullptr) *end = '\0';
    replaceChar(line, 0x17, ' ');
    return true;
}

}  // namespace

void viewFile(const char* path, long from, long to, int lineLength, int helpTopic, int which) {
    Window* window = standardWindow(which);
    if (window == nullptr || lineLength < 1) return;

    platform::TextFile file;
    if (!file.open(path, "r")) {
        fileAlert("[Can't open file|'", path);
        return;
    }
    const long stride = lineLength + 2;
    platform::EntryStatus status;
    const long length = platform::dosStatus(path, status) == 0 ? status.size : 0;
    if (to <= 0 || to > length) to = length;
    if (from < 0) from = 0;
    // A start beyond the end (a topic of a help.dat that is too short) has
    // nothing to show.
    if ((from > 0 && from >= length) || !file.seek(from)) {
        file.close();
        fileAlert("[Can't read file|'", path);
        return;
    }

    const SavedMouse mouse = mouseSaveAndHide();

    const uint16_t frame = window->flags & WIN_BORDER;
    const uint16_t shadow = window->flags & (WIN_SHADOW | WIN_SHADOW_DRAWN);
    window->flags &= static_cast<uint16_t>(~(WIN_BORDER | WIN_SHADOW | WIN_SHADOW_DRAWN));
    window->attribute = kViewerAttribute;
    windowClear(window, ' ');
    if (frame != 0) {
        windowBorder(window);
        window->flags |= WIN_BORDER;
    }

    const int lastRow = window->height - (frame != 0 ? 3 : 1);
    const int lastColumn = window->width - (frame != 0 ? 3 : 1);
    long further = (to - from) / stride;
    if (from == 0) --further;
    const bool scrolling = lastRow < further;
    int textRows = lastRow + 1;
    if (scrolling) {
        const uint8_t desktop = windowAttribute(desktopWindow);
        window->attribute = turnedAbout(desktop);
        writeLine(window, lastRow, kFooter);
        window->attribute = desktop;
        textRows = lastRow;
    }

    char line[kLineBuffer];
    long top = from;
    long bottom = from;
    for (int row = 0; row < textRows; ++row) {
        const long position = file.tell();
        if (position < 0 || position >= to) break;
        if (!readLine(file, line, static_cast<int>(stride))) break;
        writeLine(window, row, line);
        if (row == 0) top = position;
        bottom = position;
    }
    windowShow(window);

    for (;;) {
        const int k = waitKey();
        if (k == key::Esc || fatalCode() == kFatalAbort) break;
        if (k == key::F1 || k == key::AltH) {
            if (helpTopic >= 0) showHelpTopic(helpTopic);
        } else if ((k == key::Up || k == key::PgUp) && scrolling && top - stride >= from) {
            if (!file.seek(top - stride) || !readLine(file, line, static_cast<int>(stride))) {
                continue;
            }
            top -= stride;
            bottom -= stride;
            windowScrollDown(window, 0, 0, lastColumn, textRows - 1, 1);
            writeLine(window, 0, line);
            windowShow(window);
        } else if ((k == key::Down || k == key::PgDn) && scrolling && bottom + stride < to) {
            if (!file.seek(bottom + stride) || !readLine(file, line, static_cast<int>(stride))) {
                continue;
            }
            top += stride;
            bottom += stride;
            windowScrollUp(window, 0, 0, lastColumn, textRows - 1, 1);
            writeLine(window, textRows - 1, line);
            windowShow(window);
        }
    }

    file.close();
    windowClose(window);
    window->flags |= static_cast<uint16_t>(shadow & WIN_SHADOW);
    mouseRestore(mouse);
}
