// PC text attributes as terminal character styles. Internal to platform/.
#pragma once
#include <cstdint>

namespace platform::detail {

enum class ColourDepth { Monochrome, Eight, Sixteen };

struct CellStyle {
    int foreground = -1;  // ANSI colour 0-15 (8-15 bright); -1 the terminal's own
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool underline = false;
    bool invisible = false;  // the character is shown as a blank
    bool operator==(const CellStyle&) const = default;
};

// The ANSI number of a PC colour 0-7 (the PC puts blue at 1 and red at 4,
// ANSI the other way round).
int ansiColour(int pcColour);

// How a cell with this attribute looks. Colour: the low nibble is the
// foreground, the high nibble the background; with blink on, bit 7 blinks
// and the background has only 8 colours; with blink off bit 7 brightens the
// background. Eight colours: bold stands for a bright foreground and bright
// backgrounds lose their brightness. Monochrome follows the monochrome
// adapter: 0x70 reverse, foreground 1 underlined, bit 3 bold (intensity),
// foreground and background 0 invisible.
CellStyle styleForAttribute(uint8_t attribute, ColourDepth depth, bool blink);

}  // namespace platform::detail
