/*
 * Builds the byte keys of a table's index file and defines the order in which they sort. The first
 * byte of a key is its prefix, which tells catalogue entries, the two kinds of free-space keys and
 * the entries of each numbered index apart. parseKeyFieldSpec turns a spec into a KeyField,
 * entryKey uses that to build a key, and compareTableKeys later picks the rule for the prefix,
 * handing index entries to compareEntryKeys. Builders and comparison must change together, since
 * keys already in a file were placed by this order.
 */
#include "db/table_keys.h"

#include <array>
#include <cstring>
#include <string>

#include "db/little_endian.h"

namespace db {
namespace {

// Folds ASCII letters only. A 0 in both texts ends the comparison early as equal.
bool equalNoCase(const char* a, const char* b, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        char ca = a[i], cb = b[i];
        if (ca >= 'a' && ca <= 'z') ca = char(ca - 'a' + 'A');
        if (cb >= 'a' && cb <= 'z') cb = char(cb - 'a' + 'A');
        if (ca != cb) return false;
        if (ca == '\0') return true;
    }
    return true;
}

// The lengths must match first, so "Na" does not find "Name". The stored name counts with its type
// suffix, and of two equal names the first wins.
int findField(const char* name, std::size_t length, const char* const* names, int count) {
    for (int i = 0; i < count; ++i)
        if (std::strlen(names[i]) == length && equalNoCase(name, names[i], length)) return i;
    return -1;
}

// Reads a decimal number of at most 9 digits; false when none.
bool readNumber(const char*& p, int& value) {
    // On success p stands on the first character after the digits, which the caller checks. A
    // tenth digit fails the read, so the value is at most 999999999 and fits an int.
    if (*p < '0' || *p > '9') return false;
    long v = 0;
    int digits = 0;
    while (*p >= '0' && *p <= '9') {
        if (++digits > 9) return false;
        v = v * 10 + (*p++ - '0');
    }
    value = int(v);
    return true;
}

}  // namespace

// "Name:3" limits the key to 3 characters, "Name:2,3" takes 3 characters from offset 2, and "Name"
// takes the whole value. On failure `out` is left in its default state.
bool parseKeyFieldSpec(const char* spec, const char* const* names, int count, KeyField& out) {
    out = KeyField{};
    // "name:n" or "name:m,n". A field name may hold a colon itself ("Blob,B:4"),
    // so each colon is tried in turn, and last the whole text as a name.
    for (const char* colon = std::strchr(spec, ':'); colon; colon = std::strchr(colon + 1, ':')) {
        const char* p = colon + 1;
        int first = 0, second = 0;
        bool ok = readNumber(p, first);
        bool pair = false;
        if (ok && *p == ',') {
            ++p;
            ok = readNumber(p, second);
            pair = true;
        }
        // Text left after the number means this colon belongs to the name. In "Blob,B:4:2" the
        // first colon is passed over because ":2" follows the 4; the second gives the field
        // "Blob,B:4" with length 2.
        if (!ok || *p != '\0') continue;
        int offset = pair ? first : 0;
        int length = pair ? second : first;
        if (length <= 0) continue;
        int field = findField(spec, std::size_t(colon - spec), names, count);
        // An unknown name is not yet an error: "Blob,B:4" reads as "Blob,B" with length 4 first,
        // and when no such field exists the whole text is looked up below.
        if (field < 0) continue;
        out = {field, offset, length, true};
        return true;
    }
    int field = findField(spec, std::strlen(spec), names, count);
    if (field < 0) return false;
    out.field = field;
    return true;
}

namespace {

int unsignedCompare(unsigned a, unsigned b) { return a < b ? -1 : (a > b ? 1 : 0); }

// The bytes after the prefix, missing ones read as 0.
std::uint8_t byteAt(const std::uint8_t* key, std::size_t length, std::size_t i) {
    return i < length ? key[i] : 0;
}

// `N` bytes of a key from byte `from`, zeros beyond its end.
template <std::size_t N>
std::array<std::uint8_t, N> bytesAt(const std::uint8_t* key, std::size_t length, std::size_t from) {
    std::array<std::uint8_t, N> bytes{};
    for (std::size_t k = 0; k < N; ++k) bytes[k] = byteAt(key, length, from + k);
    return bytes;
}

// Fallback order for keys of an index the current table does not know
// (only a damaged file has them): the bytes, then the length.
int compareBytes(const std::uint8_t* a, std::size_t la, const std::uint8_t* b, std::size_t lb) {
    std::size_t n = la < lb ? la : lb;
    // memcmp is skipped when one key has no bytes left; the length then decides.
    int c = n ? std::memcmp(a, b, n) : 0;
    if (c != 0) return c < 0 ? -1 : 1;
    // When the common bytes agree, the longer key comes last.
    return unsignedCompare(unsigned(la > lb), unsigned(lb > la));
}

std::size_t fieldLength(const FieldDecl& decl, const std::uint8_t* p, std::size_t available) {
    if (isStringType(decl.type)) {
        const void* end = std::memchr(p, 0, available);
        return end ? std::size_t(static_cast<const std::uint8_t*>(end) - p + 1) : available;
    }
    // Where storedSize reports a short number as 0, this gives the bytes that are left, so a key
    // cut short can still be compared.
    return decl.size < available ? decl.size : available;
}

// Compares the texts of a string field at a and b (each ending at its 0
// byte or at the end of its key) and, when they are equal, gives the bytes
// the field takes in each key. One pass: the end is found while comparing.
int compareTextField(const std::uint8_t* a, std::size_t la, const std::uint8_t* b, std::size_t lb,
                     bool foldCase, std::size_t& fa, std::size_t& fb) {
    // fa and fb are set only when the result is 0; the caller must not use them after any other
    // result.
    std::size_t n = la < lb ? la : lb;
    std::size_t i = 0;
    // Eight bytes at a time while both keys agree exactly and hold no 0.
    for (; i + 8 <= n; i += 8) {
        std::uint64_t wa, wb;
        std::memcpy(&wa, a + i, 8);
        std::memcpy(&wb, b + i, 8);
        // The expression is nonzero exactly when one of the eight bytes is 0. Testing wa is
        // enough, because a difference from wb stops the loop anyway. The byte loop then looks at
        // these eight bytes again to find the exact place.
        const bool zero = ((wa - 0x0101010101010101u) & ~wa & 0x8080808080808080u) != 0;
        if (wa != wb || zero) break;
    }
    for (; i < n; ++i) {
        unsigned ca = a[i], cb = b[i];
        if (ca == cb) {
            // Both texts end here, so the field takes i + 1 bytes in each key, its 0 byte
            // included.
            if (ca == 0) {
                fa = fb = i + 1;
                return 0;
            }
            continue;
        }
        if (foldCase) {
            if (ca >= 'A' && ca <= 'Z') ca += 'a' - 'A';
            if (cb >= 'A' && cb <= 'Z') cb += 'a' - 'A';
            if (ca == cb) continue;
        }
        return ca < cb ? -1 : 1;
    }
    // One key (or both) ended inside the field: its text ends there, as
    // though a 0 byte followed.
    unsigned ca = i < la ? a[i] : 0, cb = i < lb ? b[i] : 0;
    if (foldCase) {
        if (ca >= 'A' && ca <= 'Z') ca += 'a' - 'A';
        if (cb >= 'A' && cb <= 'Z') cb += 'a' - 'A';
    }
    if (ca != cb) return ca < cb ? -1 : 1;
    // A key that still has a byte at i has its 0 there and counts it; a key that ended has none to
    // count. "abc" without a 0 against "abc" with one gives fa = 3 and fb = 4.
    fa = i < la ? i + 1 : la;
    fb = i < lb ? i + 1 : lb;
    return 0;
}

}  // namespace

// An empty key sorts before all others, then the prefix decides, so the keys of one index lie
// together in the file.
int compareTableKeys(const std::uint8_t* a, std::size_t la, const std::uint8_t* b, std::size_t lb,
                     KeyLayoutLookup lookup, const void* context) {
    if (la == 0 || lb == 0) return unsignedCompare(la != 0, lb != 0);
    if (a[0] != b[0]) return unsignedCompare(a[0], b[0]);
    // A key of the prefix alone sorts before every longer key with that prefix, so it can serve to
    // seek the first entry of an index.
    if (la == 1 || lb == 1) return unsignedCompare(la != 1, lb != 1);
    std::uint8_t prefix = a[0];

    if (prefix == kCataloguePrefix) {
        // Only the name counts, without case: the comparison stops at its 0 byte, and the specs
        // that catalogueKey puts after it are ignored. A key with just the name therefore equals
        // the full catalogue entry.
        for (std::size_t i = 1;; ++i) {
            unsigned ca = byteAt(a, la, i), cb = byteAt(b, lb, i);
            if (ca >= 'A' && ca <= 'Z') ca += 'a' - 'A';
            if (cb >= 'A' && cb <= 'Z') cb += 'a' - 'A';
            if (ca != cb) return ca < cb ? -1 : 1;
            if (ca == 0) return 0;
        }
    }
    if (prefix == kFreeBySizePrefix) {
        std::int16_t sa = le::loadInt16(bytesAt<2>(a, la, 1).data());
        std::int16_t sb = le::loadInt16(bytesAt<2>(b, lb, 1).data());
        return sa < sb ? -1 : (sa > sb ? 1 : 0);
    }
    if (prefix == kFreeByPositionPrefix) {
        auto ka = bytesAt<4>(a, la, 1), kb = bytesAt<4>(b, lb, 1);
        std::int16_t ha = le::loadInt16(ka.data() + 2), hb = le::loadInt16(kb.data() + 2);
        if (ha != hb) return ha < hb ? -1 : 1;
        unsigned lowA = le::load16(ka.data()), lowB = le::load16(kb.data());
        return unsignedCompare(lowA, lowB);
    }

    const KeyLayout* layout = lookup ? lookup(context, prefix) : nullptr;
    // The prefixes are known to be equal here, so the fallback starts after them.
    if (layout == nullptr) return compareBytes(a + 1, la - 1, b + 1, lb - 1);
    return compareEntryKeys(a, la, b, lb, *layout);
}

// Expects two keys of at least one byte with the same prefix, which is skipped unchecked. Fields
// are compared in layout order and the first difference decides.
int compareEntryKeys(const std::uint8_t* a, std::size_t la, const std::uint8_t* b, std::size_t lb,
                     const KeyLayout& keyLayout) {
    const KeyLayout* layout = &keyLayout;
    if (layout->count <= 0) return compareBytes(a + 1, la - 1, b + 1, lb - 1);
    // Each key has its own position, because an equal field can take fewer bytes in a key that was
    // cut short.
    std::size_t pa = 1, pb = 1;
    for (int i = 0; i < layout->count; ++i) {
        const FieldDecl& decl = layout->decls[i];
        std::size_t fa, fb;
        int c;
        if (isStringType(decl.type)) {
            c = compareTextField(a + pa, la - pa, b + pb, lb - pb, decl.type == FieldType::String, fa, fb);
        } else {
            fa = fieldLength(decl, a + pa, la - pa);
            fb = fieldLength(decl, b + pb, lb - pb);
            c = compareValues(decl, a + pa, fa, b + pb, fb);
        }
        if (c != 0) return c < 0 ? -1 : 1;
        // Bytes after the last field of the layout do not affect the order.
        if (i == layout->count - 1) return 0;
        pa += fa;
        pb += fb;
        // A key that runs out of fields sorts before one that goes on. With two string fields, a
        // search key holding only "Smith" comes before the entry "Smith", "Ann", so a seek lands
        // ahead of the entries that share its first field.
        if (pa >= la) return pb >= lb ? 0 : -1;
        if (pb >= lb) return 1;
    }
    return 0;
}

// Writes the prefix, the name and each spec, every text with its 0 byte: "ByName" with the spec
// "Name" takes 1 + 7 + 5 = 13 bytes. A null `specs` gives a key of the name alone. Returns 0 when
// the key does not fit, and `out` may then be partly written.
std::size_t catalogueKey(const char* name, const char* const* specs, std::uint8_t* out,
                         std::size_t capacity) {
    std::size_t length = 0;
    auto put = [&](const char* text) {
        std::size_t n = std::strlen(text) + 1;
        if (length + n > capacity) return false;
        std::memcpy(out + length, text, n);
        length += n;
        return true;
    };
    if (capacity < 1) return 0;
    out[length++] = kCataloguePrefix;
    if (!put(name)) return 0;
    for (const char* const* s = specs; s && *s; ++s)
        if (!put(*s)) return 0;
    return length;
}

// Takes the first `given` key fields, so fewer values than the index has fields give a shorter key
// for searching. `values` runs parallel to keyFields, not to the table's fields. Returns 0 when
// the key does not fit.
std::size_t entryKey(int number, const KeyField* keyFields, const FieldDecl* tableDecls,
                     const char* const* values, int given, std::uint8_t* out, std::size_t capacity) {
    if (capacity < 1) return 0;
    std::size_t length = 0;
    out[length++] = std::uint8_t(number);
    for (int i = 0; i < given; ++i) {
        const KeyField& kf = keyFields[i];
        const FieldDecl& decl = tableDecls[kf.field];
        const char* value = values[i];
        if (isStringType(decl.type)) {
            std::size_t text = std::strlen(value);
            // An offset past the end of the text is pulled back to its end, leaving an empty
            // string of one 0 byte. "Smith" with offset 1 and length 3 becomes "mit" and a 0.
            std::size_t from = std::size_t(kf.offset) < text ? std::size_t(kf.offset) : text;
            std::size_t n = text - from;
            if (kf.limited && n > std::size_t(kf.length)) n = std::size_t(kf.length);
            if (length + n + 1 > capacity) return 0;
            copyValue(out + length, value + from, n);
            length += n;
            out[length++] = 0;
        } else {
            // Offset and length play no part for numbers and binary blocks, which go in whole at
            // their stored size.
            if (length + decl.size > capacity) return 0;
            copyValue(out + length, value, decl.size);
            length += decl.size;
        }
    }
    return length;
}

// The caller's buffer must hold 3 bytes. The size is stored high byte first in 16 bits: 300 gives
// 01 2C after the prefix, and sizeFromKey turns that back into 300.
std::size_t sizeKey(int size, std::uint8_t* out) {
    out[0] = kFreeBySizePrefix;
    out[1] = std::uint8_t(size >> 8);
    out[2] = std::uint8_t(size);
    return 3;
}

// Needs 5 bytes in `out`; position 19 gives 00 00 00 13 after the prefix.
std::size_t positionKey(long position, std::uint8_t* out) {
    auto p = std::uint32_t(position);
    out[0] = kFreeByPositionPrefix;
    out[1] = std::uint8_t(p >> 24);
    out[2] = std::uint8_t(p >> 16);
    out[3] = std::uint8_t(p >> 8);
    out[4] = std::uint8_t(p);
    return 5;
}

int sizeFromKey(const std::uint8_t* key) { return key[1] << 8 | key[2]; }

long positionFromKey(const std::uint8_t* key) {
    // The bytes are widened to unsigned before the shift, since a first byte of 0x80 or more
    // shifted by 24 would not fit a signed int. The key must hold all 5 bytes; no length is
    // checked here.
    return long(std::uint32_t(key[1]) << 24 | std::uint32_t(key[2]) << 16 |
                std::uint32_t(key[3]) << 8 | key[4]);
}

}  // namespace db
