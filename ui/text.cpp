// Text and number routines. Every write is bounded by the buffer size the
// caller gives; a text cut by the bound stays terminated.
#include "ui/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Edits and converts NUL-terminated texts in place or in buffers the caller owns, with no state
// between calls. The writers that take a size reserve its last byte for the terminator; copyText
// and appendText do this for plain copies, and realToText builds its result in a work array before
// handing it to copyText. Number parsing shares readSign and stops at the first unexpected
// character without reporting an error. setDecimals combines stripLeading, appendText and padText
// to reshape a number text within its old width where it can.
std::size_t boundedLength(const char* text, std::size_t size) {
    std::size_t n = 0;
    while (n < size && text[n]) ++n;
    return n;
}

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\t'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Skip blanks, newlines and tabs and an optional sign; true when negative.
bool readSign(const char*& p) {
    while (isSpace(*p)) ++p;
    bool negative = false;
    // One sign is taken and digits must follow it at once, so "--5" and "- 5" both parse as 0.
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    return negative;
}

}  // namespace

int textLength(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

void copyText(char* target, const char* source, std::size_t size) {
    if (!target || size == 0) return;
    std::size_t n = 0;
    if (source)
        for (; n + 1 < size && source[n]; ++n) target[n] = source[n];
    target[n] = '\0';
}

void appendText(char* target, const char* source, std::size_t size) {
    if (!target || size == 0) return;
    const std::size_t length = boundedLength(target, size);
    // No terminator was found within size bytes, so there is no end to append at; the last byte is
    // given up to terminate the text.
    if (length >= size) {
        target[size - 1] = '\0';
        return;
    }
    copyText(target + length, source, size - length);
}

// Both texts must be non-null. A shorter text that is a prefix sorts first, since its terminator
// is compared with a character: "ab" against "abc" gives 0 - 99 = -99. Bytes from 128 up count as
// negative and sort before ASCII.
int compareText(const char* a, const char* b) {
    for (;; ++a, ++b) {
        if (*a != *b) return static_cast<signed char>(*a) - static_cast<signed char>(*b);
        if (!*a) return 0;
    }
}

void padText(char* text, char fill, int width, int leftAlign, std::size_t size) {
    if (!text || size == 0) return;
    // The cap leaves a byte for the terminator written at text[width].
    if (width > static_cast<int>(size) - 1) width = static_cast<int>(size) - 1;
    const int length = static_cast<int>(std::strlen(text));
    if (length >= width) return;
    if (leftAlign) {
        std::memset(text + length, fill, static_cast<std::size_t>(width - length));
    } else {
        // The old and new places can overlap, hence memmove. "7" padded to width 3 with '0' on the
        // left moves to index 2 and becomes "007".
        std::memmove(text + (width - length), text, static_cast<std::size_t>(length));
        std::memset(text, fill, static_cast<std::size_t>(width - length));
    }
    text[width] = '\0';
}

void trimChar(char* text, char c) {
    if (!text) return;
    std::size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == c) text[--n] = '\0';
}

void trimRight(char* text) { trimChar(text, ' '); }

void replaceChar(char* text, char from, char to) {
    if (!text || from == '\0') return;
    for (char* p = text; *p; ++p) {
        if (*p != from) continue;
        // The text now ends here; going on would just walk through the tail that was cut off.
        if (to == '\0') {
            *p = '\0';
            return;
        }
        *p = to;
    }
}

void upperCase(char* text) {
    if (!text) return;
    for (char* p = text; *p; ++p)
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
}

char* longToText(int32_t value, char* text, std::size_t size) {
    if (!text || size == 0) return text;
    // As "%ld" would print it, cut to the room there is: the stores format
    // thousands of numbers a period, and a formatted print costs far more.
    char digits[12];
    // Digits are filled in from the end of the array backwards: -45 puts '5' at index 11, '4' at
    // 10 and '-' at 9, leaving 3 characters to copy. The longest value, -2147483648, needs 11.
    std::size_t n = sizeof digits;
    // Widening before the negation matters for -2147483648, whose positive counterpart does not
    // fit in 32 bits.
    int64_t rest = value < 0 ? -int64_t(value) : int64_t(value);
    // The test comes after the first digit so that 0 yields "0" and not an empty text.
    do {
        digits[--n] = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0) digits[--n] = '-';
    const std::size_t length = std::min(sizeof digits - n, size - 1);
    std::memcpy(text, digits + n, length);
    text[length] = '\0';
    return text;
}

char* intToText(int16_t value, char* text, std::size_t size) { return longToText(value, text, size); }

char* realToText(double value, char* text, int decimals, std::size_t size) {
    if (!text || size == 0) return text;
    // Infinities and NaN have no digits to extract and are written as zero.
    if (!std::isfinite(value)) value = 0.0;
    if (decimals < 0) decimals = 0;
    if (decimals > 80) decimals = 80;
    char work[16 + 80 + 2] = "";
    std::size_t n = 0;
    // The sign is settled before truncation, so -0.004 with 2 decimals gives "-0.00".
    if (value < 0) {
        work[n++] = '-';
        value = -value;
    }
    // Truncating the binary fraction alone would show 1.15 as 1.14 (and a
    // value passed through a field would shrink each time); truncate the
    // shortest decimal form instead, which a relative nudge gives.
    value += value * 1e-9;
    const double whole = std::trunc(value);
    // Converting a double beyond the int32_t range is undefined, so larger whole parts are held at
    // 2147483647.
    const int32_t integer = whole >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(whole);
    longToText(integer, work + n, sizeof work - n);
    n = std::strlen(work);
    // The point is written even for 0 decimals: 5 becomes "5.".
    work[n++] = '.';
    double fraction = value - whole;
    for (int i = 0; i < decimals; ++i) {
        fraction *= 10.0;
        int digit = static_cast<int>(fraction);
        if (digit < 0) digit = 0;
        if (digit > 9) digit = 9;
        work[n++] = static_cast<char>('0' + digit);
        fraction -= digit;
    }
    work[n] = '\0';
    copyText(text, work, size);
    return text;
}

// Arithmetic is modulo 65536, then read as signed: "40000" gives -25536 and "70000" gives 4464.
int16_t textToInt(const char* text) {
    if (!text) return 0;
    const char* p = text;
    const bool negative = readSign(p);
    uint16_t value = 0;
    for (; isDigit(*p); ++p) value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(*p - '0'));
    if (negative) value = static_cast<uint16_t>(0u - value);
    return static_cast<int16_t>(value);
}

int32_t textToLong(const char* text) {
    if (!text) return 0;
    const char* p = text;
    const bool negative = readSign(p);
    // Unsigned arithmetic gives overflow a defined result; a signed accumulator would not.
    // "4294967295" comes out as -1.
    uint32_t value = 0;
    for (; isDigit(*p); ++p) value = value * 10u + static_cast<uint32_t>(*p - '0');
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}

double textToReal(const char* text) {
    if (!text) return 0.0;
    const char* p = text;
    const bool negative = readSign(p);
    // Digits on both sides of the point build one number and a single division places the point:
    // "12.34" is 1234 / 100. There is no exponent form, so "1e3" reads as 1.
    double digits = 0.0;
    int afterPoint = 0;
    for (; isDigit(*p); ++p) digits = digits * 10.0 + (*p - '0');
    if (*p == '.') {
        for (++p; isDigit(*p); ++p) {
            digits = digits * 10.0 + (*p - '0');
            ++afterPoint;
        }
    }
    const double value = digits / std::pow(10.0, afterPoint);
    return negative ? -value : value;
}

void stripLeading(char* text) {
    if (!text) return;
    // Moving strlen(text) bytes from the second character on brings the terminator along.
    auto dropFirst = [text] { std::memmove(text, text + 1, std::strlen(text)); };
    while ((text[0] == ' ' && text[1] == ' ') || (text[0] == '0' && text[1] == '0')) dropFirst();
    // The loop leaves one character of the run, and this decides whether it goes: "007" becomes
    // "7", while "0.5" and a lone "0" keep their zero.
    if (text[0] == ' ')
        dropFirst();
    else if (text[0] == '0' && text[1] != '.' && text[1] != '\0')
        dropFirst();
}

void setDecimals(char* text, int decimals, std::size_t size) {
    if (!text || size == 0) return;
    const int width = static_cast<int>(std::strlen(text));
    if (width < decimals) return;
    char* point = std::strchr(text, '.');
    if (decimals <= 0) {
        if (point) *point = '\0';
        padText(text, '0', width, 0, size);
        return;
    }
    // A text without a point counts as -1, which differs from any wanted count and leads to the
    // lengthening branch below.
    const int after = point ? static_cast<int>(std::strlen(point + 1)) : -1;
    if (after == decimals) return;
    // Cutting makes the text shorter, and zeros on the left restore the width: "3.14159" with 2
    // decimals becomes "0003.14".
    if (after > decimals) {
        point[1 + decimals] = '\0';
        padText(text, '0', width, 0, size);
        return;
    }
    // Dropping leading fill makes room for the new zeros, so the text widens no more than needed:
    // "0012.5" with 2 decimals goes to "12.5", "12.50" and then "012.50".
    stripLeading(text);
    // A text without a point gains the point and then its zeros (the
    // same decimals + 1 characters), so that 5 becomes 5.00, not 5000.
    if (!std::strchr(text, '.')) appendText(text, ".", size);
    point = std::strchr(text, '.');
    padText(text, '0', textLength(text) + (decimals - static_cast<int>(std::strlen(point + 1))), 1, size);
    padText(text, '0', width, 0, size);
}

char* nthField(const char* text, char* out, int n, char separator, std::size_t outSize) {
    if (!out || outSize == 0) return out;
    // Emptying out first makes each early return below yield an empty text. It also means out must
    // not be the buffer that holds text.
    out[0] = '\0';
    if (!text || n < 0) return out;
    const char* p = text;
    for (int field = 0; field < n; ++field) {
        p = std::strchr(p, separator);
        // strchr finds the terminator when asked for '\0', and stepping past that would leave the
        // text.
        if (!p || separator == '\0') return out;
        ++p;
    }
    std::size_t k = 0;
    for (; p[k] && p[k] != separator && k + 1 < outSize; ++k) out[k] = p[k];
    out[k] = '\0';
    return out;
}

void copySlice(char* target, const char* source, int position, int start, int count,
               std::size_t targetSize) {
    if (!target || !source || targetSize == 0) return;
    if (position < 0) position = 0;
    if (start < 0) start = 0;
    if (count < 0) count = 0;
    const int limit = static_cast<int>(targetSize) - 1;
    if (textLength(source) < start) {
        if (position == 0) target[0] = '\0';
        return;
    }
    if (position > limit) position = limit;
    // The target must hold a text on entry, because its length decides the blank fill. "AB" with
    // position 4, and "hello" from start 1 with count 3, gives "AB  ell"; whatever the target had
    // after the copied part is cut off.
    int length = static_cast<int>(boundedLength(target, targetSize));
    if (length > limit) length = limit;
    while (length < position) target[length++] = ' ';
    int k = 0;
    for (; k < count && source[start + k] && position + k < limit; ++k) target[position + k] = source[start + k];
    target[position + k] = '\0';
}
