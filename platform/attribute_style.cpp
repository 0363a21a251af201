// PC text attributes as terminal character styles.
#include "platform/internal/attribute_style.h"

namespace platform::detail {

// Translates a PC attribute byte into terminal colours or, on monochrome, into reverse, underline
// and bold. ansiColour swaps the red and blue bits, since the PC numbers blue 1 and ANSI numbers
// red 1. styleForAttribute uses it for the low three bits and treats the bright bit according to
// depth.
int ansiColour(int pcColour) {
    static const int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kAnsi[pcColour & 7];
}

CellStyle styleForAttribute(uint8_t attribute, ColourDepth depth, bool blink) {
    CellStyle s;
    int fg = attribute & 0x0F;
    int bg = (attribute >> 4) & 0x0F;
    if (blink) {
        // With blink on, 0x9E blinks on background 1; otherwise its background is 9.
        s.blink = (bg & 8) != 0;
        bg &= 7;
    }
    switch (depth) {
    case ColourDepth::Sixteen:
        s.foreground = ansiColour(fg) + (fg & 8);
        s.background = ansiColour(bg) + (bg & 8);
        break;
    case ColourDepth::Eight:
        s.foreground = ansiColour(fg);
        s.background = ansiColour(bg);
        s.bold = (fg & 8) != 0;
        break;
    case ColourDepth::Monochrome: {
        int f = fg & 7, b = bg & 7;
        if (b == 7) {
            s.reverse = true;
        } else if (f == 0 && b == 0) {
            s.invisible = true;
            s.blink = false;
            return s;
        } else if (f == 1) {
            s.underline = true;
        }
        s.bold = (fg & 8) != 0;
        break;
    }
    }
    return s;
}

}  // namespace platform::detail
