/*
 * Turns a stored field name into a type and size, cuts record data into fields, and orders two
 * stored values. The FieldDecl that fieldDeclFromName gives drives the rest: a string's extent
 * comes from its 0 byte, other values' from decl.size. Running out of bytes is handled in two
 * ways: storedSize and splitRecord report it, while compareValues reads the missing bytes as 0,
 * because a key may be cut short. No state is kept between calls.
 */
#include "db/table_fields.h"

#include <bit>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "db/little_endian.h"

namespace db {

FieldDecl fieldDeclFromName(const char* name) {
    FieldDecl decl;
    const char* comma = std::strchr(name, ',');
    // A name without a comma and a name that ends at its comma both give '\0' here, and so a
    // string.
    char letter = comma ? comma[1] : '\0';
    if (letter >= 'a' && letter <= 'z') letter = char(letter - 'a' + 'A');
    switch (letter) {
    case '\0':
    case 'S': decl = {FieldType::String, 1, 1}; break;
    case 'C': decl = {FieldType::CaseString, 1, 1}; break;
    case 'I': decl = {FieldType::Int16, 2, 2}; break;
    case 'U': decl = {FieldType::UInt16, 2, 2}; break;
    case 'L': decl = {FieldType::Int32, 4, 4}; break;
    case 'F': decl = {FieldType::Float, 4, 4}; break;
    case 'D': decl = {FieldType::Double, 8, 8}; break;
    case 'B': {
        long n = 0;
        if (comma[2] == ':') {
            for (const char* p = comma + 3; *p >= '0' && *p <= '9'; ++p) {
                n = n * 10 + (*p - '0');
                // The clamp sits inside the loop so that a long run of digits cannot overflow n,
                // and the result still fits the 16-bit size. "Blob,B:4" gives 4.
                if (n > kMaxRecordData) n = kMaxRecordData;
            }
        }
        if (n == 0) n = 1;
        decl = {FieldType::Binary, std::uint16_t(n), std::uint16_t(n)};
        break;
    }
    default: decl = {FieldType::String, 1, 0}; break;
    }
    return decl;
}

// 0 can stand for failure because a whole value takes at least one byte: even an empty string has
// its 0 byte, and fieldDeclFromName gives no size below 1.
std::size_t storedSize(const FieldDecl& decl, const std::uint8_t* data, std::size_t available) {
    if (isStringType(decl.type)) {
        if (available == 0) return 0;  // (data may then be null)
        const void* end = std::memchr(data, 0, available);
        if (end == nullptr) return 0;
        return static_cast<const std::uint8_t*>(end) - data + 1;
    }
    return decl.size <= available ? decl.size : 0;
}

namespace {

// Bit i: byte `from` + i of the data is 0 (bytes past its end are not).
std::uint64_t zerosAt(const std::uint8_t* data, std::size_t length, std::size_t from) {
    const std::uint8_t* bytes = data + from;
    std::uint8_t tail[64];
    // With fewer than 64 bytes left, they are copied into a block filled with 0xFF, so the scan
    // neither reads past the data nor finds a 0 that is not there.
    if (length - from < 64) {
        std::memset(tail, 0xFF, sizeof tail);
        if (length > from) std::memcpy(tail, bytes, length - from);
        bytes = tail;
    }
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    auto half = [&](int at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        // The 16 result bits are widened to 64 here, since the shifts below go up to 48.
        return std::uint64_t(std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero))) & 0xFFFFu);
    };
    return half(0) | half(16) << 16 | half(32) << 32 | half(48) << 48;
#else
    std::uint64_t mask = 0;
    for (int i = 0; i < 64; ++i) mask |= std::uint64_t(bytes[i] == 0) << i;
    return mask;
#endif
}

}  // namespace

// The 0 bytes are found 64 at a time and taken in turn, each ending the
// string field it meets: a record is mostly short strings, and one scan of
// its bytes costs less than a search per field.
int splitRecord(const FieldDecl* decls, int count, const std::uint8_t* data, std::size_t length,
                const std::uint8_t** fields, std::size_t* used) {
    // zeros: the 0 bytes of the 64 from base that are at or after `at`.
    std::size_t base = 0;
    std::uint64_t zeros = zerosAt(data, length, 0);
    std::size_t at = 0;
    int i = 0;
    for (; i < count; ++i) {
        std::size_t next;
        if (isStringType(decls[i].type)) {
            // The next 64 bytes are loaded only when this window has no 0 left, so a string may
            // span several windows.
            while (zeros == 0 && base + 64 < length) {
                base += 64;
                zeros = zerosAt(data, length, base);
            }
            // No 0 byte remains, so this string has no end and the count stops at the fields
            // before it.
            if (zeros == 0) break;
            next = base + std::size_t(std::countr_zero(zeros)) + 1;
            // Clears the lowest set bit, the 0 just used. For the data 37 00 53 6D 69 74 68 00 00
            // and three string fields, bits 1, 7 and 8 are taken in turn: the fields start at 0, 2
            // and 8, and 9 bytes are used.
            zeros &= zeros - 1;
        } else {
            // `at` never passes length, so the subtraction cannot wrap.
            if (length - at < decls[i].size) break;
            next = at + decls[i].size;
            if (next - base < 64) {
                // 0 bytes inside a number must not end a later string, so the bits below next are
                // dropped. A shift by 64 would be undefined, which is why a value reaching the
                // window's end goes to the other branch.
                zeros &= ~std::uint64_t(0) << (next - base);
            } else {
                base = next;
                zeros = base < length ? zerosAt(data, length, base) : 0;
            }
        }
        fields[i] = data + at;
        at = next;
    }
    if (used) *used = at;
    return i;
}

namespace {

// A number's stored bytes, zeros beyond the end of a key cut short.
template <typename T>
T readLe(const std::uint8_t* p, std::size_t length) {
    // A key holding just the byte 05 of a 16-bit number reads as 5.
    std::uint8_t bytes[sizeof(T)] = {};
    std::memcpy(bytes, p, length < sizeof(T) ? length : sizeof(T));
    if constexpr (std::is_same_v<T, std::int16_t>) return le::loadInt16(bytes);
    else if constexpr (std::is_same_v<T, std::uint16_t>) return le::load16(bytes);
    else if constexpr (std::is_same_v<T, std::int32_t>) return le::loadInt32(bytes);
    else if constexpr (std::is_same_v<T, float>) return le::loadFloat(bytes);
    else return le::loadDouble(bytes);
}

// Compares instead of subtracting, so that values far apart cannot overflow.
template <typename T>
int threeWay(T a, T b) { return a < b ? -1 : (b < a ? 1 : 0); }

int compareStrings(const std::uint8_t* a, std::size_t la, const std::uint8_t* b, std::size_t lb,
                   bool foldCase) {
    for (std::size_t i = 0;; ++i) {
        unsigned ca = i < la ? a[i] : 0;
        unsigned cb = i < lb ? b[i] : 0;
        if (foldCase) {
            // Letters fold to lower case, which also places the characters between 'Z' and 'a':
            // '_' (95) sorts before 'A', which counts as 97. compareTextField in table_keys.cpp
            // folds the same way, and the two must agree.
            if (ca >= 'A' && ca <= 'Z') ca += 'a' - 'A';
            if (cb >= 'A' && cb <= 'Z') cb += 'a' - 'A';
        }
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

}  // namespace

int compareValues(const FieldDecl& decl, const std::uint8_t* a, std::size_t la,
                  const std::uint8_t* b, std::size_t lb) {
    switch (decl.type) {
    case FieldType::String: return compareStrings(a, la, b, lb, true);
    case FieldType::CaseString: return compareStrings(a, la, b, lb, false);
    case FieldType::Int16: return threeWay(readLe<std::int16_t>(a, la), readLe<std::int16_t>(b, lb));
    case FieldType::UInt16: return threeWay(readLe<std::uint16_t>(a, la), readLe<std::uint16_t>(b, lb));
    case FieldType::Int32: return threeWay(readLe<std::int32_t>(a, la), readLe<std::int32_t>(b, lb));
    case FieldType::Float: return threeWay(readLe<float>(a, la), readLe<float>(b, lb));
    case FieldType::Double: return threeWay(readLe<double>(a, la), readLe<double>(b, lb));
    case FieldType::Binary:
        // Bytes compare as unsigned, the first difference decides, and a block cut short counts as
        // filled up with zeros.
        for (std::size_t i = 0; i < decl.size; ++i) {
            unsigned ca = i < la ? a[i] : 0;
            unsigned cb = i < lb ? b[i] : 0;
            if (ca != cb) return ca < cb ? -1 : 1;
        }
        return 0;
    }
    return 0;
}

}  // namespace db
