/*
 * Turns PC text attribute bytes into terminal styles at sixteen colours, eight colours and
 * monochrome, and compares each result with a complete expected style. The expected values are in
 * ANSI colour order, which the first test checks by itself because the colour rows of the table
 * depend on it.
 */
#include <gtest/gtest.h>

#include "platform/internal/attribute_style.h"

namespace {

using namespace platform::detail;

// The blink flag decides what the top bit of the attribute means: blinking text when set, a bright
// background when clear.
struct StyleCase {
    uint8_t attribute;
    ColourDepth depth;
    bool blink;
    CellStyle style;
};

CellStyle colours(int fg, int bg, bool bold = false, bool blink = false) {
    CellStyle s;
    s.foreground = fg;
    s.background = bg;
    s.bold = bold;
    s.blink = blink;
    return s;
}

// Leaves both colours at their defaults, so the comparison also fails if a monochrome style sets a
// colour.
CellStyle mono(bool bold, bool reverse, bool underline, bool invisible = false, bool blink = false) {
    CellStyle s;
    s.bold = bold;
    s.reverse = reverse;
    s.underline = underline;
    s.invisible = invisible;
    s.blink = blink;
    return s;
}

// The PC counts blue as 1 and red as 4, ANSI the other way round, so the outer two bits change
// places: 3 becomes 6.
TEST(AttributeStyle, PcColoursToAnsi) {
    const int expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // red and blue swap, cyan and brown too
    for (int pc = 0; pc < 8; ++pc) EXPECT_EQ(ansiColour(pc), expected[pc]) << pc;
}

TEST(AttributeStyle, AttributesToStyles) {
    using D = ColourDepth;
    // In 0x4E the background 4 becomes ANSI 1, and the foreground 14 is 6 plus 8 for bright, which
    // becomes 3 + 8 = 11.
    const StyleCase cases[] = {
        {0x07, D::Sixteen, false, colours(7, 0)},
        {0x1F, D::Sixteen, false, colours(15, 4)},      // bright white on blue
        {0x4E, D::Sixteen, false, colours(11, 1)},      // yellow on red
        {0x9C, D::Sixteen, false, colours(9, 12)},      // blink off: bright blue background
        {0x9C, D::Sixteen, true, colours(9, 4, false, true)},  // blink on: blue, blinking
        {0xF0, D::Sixteen, false, colours(0, 15)},
        {0x1F, D::Eight, false, colours(7, 4, true)},   // bold stands for bright
        {0x9C, D::Eight, false, colours(1, 4, true)},   // bright background lost
        {0x30, D::Eight, false, colours(0, 6)},
        {0x07, D::Monochrome, false, mono(false, false, false)},
        {0x0F, D::Monochrome, false, mono(true, false, false)},
        {0x70, D::Monochrome, false, mono(false, true, false)},
        {0x78, D::Monochrome, false, mono(true, true, false)},
        {0x01, D::Monochrome, false, mono(false, false, true)},
        {0x09, D::Monochrome, false, mono(true, false, true)},
        {0x00, D::Monochrome, false, mono(false, false, false, true)},
        {0x88, D::Monochrome, true, mono(false, false, false, true)},
        {0x87, D::Monochrome, true, mono(false, false, false, false, true)},
        {0xF0, D::Monochrome, true, mono(false, true, false, false, true)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(styleForAttribute(c.attribute, c.depth, c.blink), c.style)
            << std::hex << int(c.attribute) << " depth " << int(c.depth) << " blink " << c.blink;
}

}  // namespace
