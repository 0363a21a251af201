/*
 * Checks the mapping of the 256 codes of code page 437 to Unicode, both as UTF-8 text and as
 * single code points.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/internal/cp437.h"

namespace {

using platform::detail::appendCp437Utf8;
using platform::detail::cp437ToUnicode;

// Appends to an empty string, so the result is the encoding of this one code, which may be several
// bytes long.
std::string utf8(int code) {
    std::string s;
    appendCp437Utf8(uint8_t(code), s);
    return s;
}

TEST(Cp437, ControlRangeShowsItsPictures) {
    std::string pictures;
    for (int c = 1; c < 32; ++c) pictures += utf8(c);
    EXPECT_EQ(pictures, "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼");
    EXPECT_EQ(utf8(0), " ");  // NUL is a blank
    EXPECT_EQ(utf8(127), "⌂");
}

TEST(Cp437, AsciiIsItself) {
    for (int c = 32; c < 127; ++c) EXPECT_EQ(utf8(c), std::string(1, char(c))) << c;
}

TEST(Cp437, UpperHalfIsTheCodePage) {
    std::string upper;
    for (int c = 128; c < 256; ++c) upper += utf8(c);
    EXPECT_EQ(upper,
              "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
              "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
              "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0");
}

// Starts at 1 because code 0 shares the blank with code 32. Code 255 is a no-break space, which
// counts as a character of its own, so 255 codes give 255 entries.
TEST(Cp437, EveryCodeHasItsOwnGlyphButNulAndSpace) {
    std::set<char32_t> seen;
    for (int c = 1; c < 256; ++c) seen.insert(cp437ToUnicode(uint8_t(c)));
    EXPECT_EQ(seen.size(), 255u);
    EXPECT_EQ(cp437ToUnicode(0), U' ');
    // The frame characters the windows draw.
    EXPECT_EQ(cp437ToUnicode(0xC9), U'╔');
    EXPECT_EQ(cp437ToUnicode(0xCD), U'═');
    EXPECT_EQ(cp437ToUnicode(0xDB), U'█');
}

}  // namespace
