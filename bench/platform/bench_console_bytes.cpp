// Bytes the terminal console sends for typical screen changes.
#include <cstdio>
#include <functional>

#include "console_bytes.h"
#include "platform/video.h"

namespace {

using platform::Cell;
using platform::videoCell;

// Draws typical screen changes straight into video memory and prints how many bytes the console
// sends for each. The helpers only set cells; nothing is sent until PtyConsole::bytesFor has run a
// scenario's change and calls present. All scenarios share one console and run in table order, so
// each is measured against the screen its predecessor left, and moving one changes the figures of
// others.
void fill(int left, int top, int right, int bottom, uint8_t ch, uint8_t attribute) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) videoCell(x, y) = Cell{ch, attribute};
}

// Neither wraps nor clips, so the caller must choose a start that keeps the text on the row.
void text(int x, int y, const char* s, uint8_t attribute) {
    for (; *s; ++s) videoCell(x++, y) = Cell{uint8_t(*s), attribute};
}

// A framed window in the system's style: double frame, title, shadow.
void window(int left, int top, int right, int bottom, uint8_t attribute) {
    // The fill comes first because the frame then overwrites its edge.
    fill(left, top, right, bottom, ' ', attribute);
    for (int x = left + 1; x < right; ++x) videoCell(x, top) = videoCell(x, bottom) = Cell{0xCD, attribute};
    for (int y = top + 1; y < bottom; ++y) videoCell(left, y) = videoCell(right, y) = Cell{0xBA, attribute};
    videoCell(left, top) = Cell{0xC9, attribute};
    videoCell(right, top) = Cell{0xBB, attribute};
    videoCell(left, bottom) = Cell{0xC8, attribute};
    videoCell(right, bottom) = Cell{0xBC, attribute};
    // The shadow lies outside the given rectangle, one row below and one column to the right: the
    // alert box ending at 59, 15 also touches column 60 and row 16.
    for (int x = left + 1; x <= right + 1; ++x) videoCell(x, bottom + 1) = Cell{0xDB, 0x70};
    for (int y = top + 1; y <= bottom; ++y) videoCell(right + 1, y) = Cell{0xDB, 0x70};
}

}  // namespace

int main() {
    bench::PtyConsole pty;
    if (!pty.ok()) {
        std::fprintf(stderr, "bench_console_bytes: %s\n", pty.error().c_str());
        return 1;
    }
    struct Scenario {
        const char* name;
        std::function<void()> change;
    };
    const Scenario scenarios[] = {
        {"nothing changed", [] {}},
        {"one cell", [] { videoCell(40, 12).character = 'X'; }},
        {"cursor moved", [] { platform::setCursorPosition(10, 10); }},
        {"desktop (blue, full screen)", [] { fill(0, 0, 79, 24, 0xB0, 0x17); }},
        {"menu bar moved one row", [] {
             // Only attributes change; the characters of these 40 cells stay.
             for (int x = 30; x < 50; ++x) videoCell(x, 8).attribute = 0x1F;
             for (int x = 30; x < 50; ++x) videoCell(x, 9).attribute = 0x70;
         }},
        {"alert box 40 x 8", [] {
             window(20, 8, 59, 15, 0x4F);
             text(25, 11, "Write fault.  Check disk space.", 0x4F);
         }},
        {"pick list scrolled one row", [] {
             static int n = 0;
             ++n;
             for (int y = 3; y < 20; ++y) {
                 char line[64];
                 // Makes 38 characters, covering columns 5 to 42.
                 std::snprintf(line, sizeof line, " %-4d %-20s %6d.%03d ", y + n, "Player Name",
                               (y * 37 + n) % 1000, (y * 11) % 1000);
                 text(5, y, line, y == 10 ? 0x70 : 0x1E);
             }
         }},
        {"full screen of text", [] {
             for (int y = 0; y < 25; ++y)
                 for (int x = 0; x < 80; ++x)
                     videoCell(x, y) = Cell{uint8_t('A' + (x + y) % 26), uint8_t(0x10 | ((x / 10) % 8))};
         }},
        {"blink switched off (full repaint)", [] { platform::setBlink(false); }},
    };
    std::printf("%-36s %8s\n", "screen change", "bytes");
    for (const Scenario& s : scenarios) std::printf("%-36s %8lld\n", s.name, pty.bytesFor(s.change));
    return 0;
}
