// Code page 437, the PC's character set, as the terminal shows it.
// Internal to platform/.
#pragma once
#include <cstdint>
#include <string>

namespace platform::detail {

// The Unicode character shown for a CP437 code. All 256 codes have a glyph:
// the control range shows its pictures (☺ ☻ ♥ ...), 127 is ⌂, NUL is a blank.
char32_t cp437ToUnicode(uint8_t code);

// Append the UTF-8 form of a CP437 code to `out`.
void appendCp437Utf8(uint8_t code, std::string& out);

}  // namespace platform::detail
