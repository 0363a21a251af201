// Text and number routines on NUL-terminated 8-bit texts in caller buffers.
// They never allocate. Every routine that writes into a buffer takes its
// size (in bytes, the terminator included) and never writes past it; for a
// char array the size is taken from the array type. A text cut by the bound
// is still terminated. Case changes are ASCII-only.
#pragma once
#include <cstddef>
#include <cstdint>

// Characters before the terminator.
int textLength(const char* text);

// Copy source into target (at most size - 1 characters, then the terminator).
void copyText(char* target, const char* source, std::size_t size);
// Append source to target, within size.
void appendText(char* target, const char* source, std::size_t size);

// 0 when equal, else a's character minus b's (as signed chars) at the first
// difference.
int compareText(const char* a, const char* b);

// If the text is shorter than width: leftAlign nonzero appends fill up to
// width; leftAlign 0 moves it to the right end of width and fills the left.
// Longer texts are unchanged. width is bounded by size - 1.
void padText(char* text, char fill, int width, int leftAlign, std::size_t size);

void trimRight(char* text);                 // remove trailing blanks
void trimChar(char* text, char c);          // remove trailing c
// Replace every `from` by `to`; to = 0 cuts the text at the first `from`.
void replaceChar(char* text, char from, char to);
void upperCase(char* text);                 // a-z to A-Z

// Decimal, "-" before negatives, no fill. The buffer needs 7 bytes for a
// 16-bit value and 12 for a 32-bit one (shorter buffers get a cut text).
char* intToText(int16_t value, char* text, std::size_t size);
char* longToText(int32_t value, char* text, std::size_t size);
// "-"? integer part "." then `decimals` digits (at most 80), truncated, not
// rounded: 2.999 with 2 gives "2.99". The value is nudged by a relative 1e-9
// first so that a value that shows as 1.15 does not come out as 1.14.
char* realToText(double value, char* text, int decimals, std::size_t size);

// Leading blanks, newlines and tabs, optional sign, digits up to the first
// non-digit; no digits gives 0; arithmetic wraps.
int16_t textToInt(const char* text);
int32_t textToLong(const char* text);
// Sign, digits, optional "." and digits; all digits as one integer divided
// by 10 to the number of digits after the point.
double textToReal(const char* text);

// Make a number text show exactly `decimals` digits after its point while
// keeping at least its starting width.
void setDecimals(char* text, int decimals, std::size_t size);
// Remove a run of leading blanks or zeros, keeping a zero before the point.
void stripLeading(char* text);

// Copy field n (from 0) of a text divided by separator into out; past the
// end an empty text. Returns out.
char* nthField(const char* text, char* out, int n, char separator, std::size_t outSize);

// If source has at least `start` characters: pad target with blanks up to
// position, copy up to count characters of source from index start at
// position and terminate; otherwise, when position is 0, make target empty.
void copySlice(char* target, const char* source, int position, int start, int count,
               std::size_t targetSize);

// Array forms: the bound is the array's size.
template <std::size_t N> void copyText(char (&target)[N], const char* source) {
    copyText(target, source, N);
}
template <std::size_t N> void appendText(char (&target)[N], const char* source) {
    appendText(target, source, N);
}
template <std::size_t N> void padText(char (&text)[N], char fill, int width, int leftAlign) {
    padText(text, fill, width, leftAlign, N);
}
template <std::size_t N> char* intToText(int16_t value, char (&text)[N]) {
    return intToText(value, text, N);
}
template <std::size_t N> char* longToText(int32_t value, char (&text)[N]) {
    return longToText(value, text, N);
}
template <std::size_t N> char* realToText(double value, char (&text)[N], int decimals) {
    return realToText(value, text, decimals, N);
}
template <std::size_t N> void setDecimals(char (&text)[N], int decimals) {
    setDecimals(text, decimals, N);
}
template <std::size_t N> char* nthField(const char* text, char (&out)[N], int n, char separator) {
    return nthField(text, out, n, separator, N);
}
template <std::size_t N>
void copySlice(char (&target)[N], const char* source, int position, int start, int count) {
    copySlice(target, source, position, start, count, N);
}
