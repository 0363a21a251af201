// Table keys: field declarations, key building and the key order that
// stored index files depend on.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <vector>

#include "db/table_fields.h"
#include "db/table_keys.h"

namespace db {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Reduces a comparison result to -1, 0 or 1, so the tests depend on its direction and not on its
// size. The order tests also negate the result, which needs such a symmetric range.
int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Index 1: (string, "C" string, "I"); index 2: ("U", "L", "B:3").
const FieldDecl kIndex1[] = {fieldDeclFromName("Name"), fieldDeclFromName("Code,C"),
                             fieldDeclFromName("N,I")};
const FieldDecl kIndex2[] = {fieldDeclFromName("U,U"), fieldDeclFromName("L,L"),
                             fieldDeclFromName("Blob,B:3")};
// The layouts point at the arrays above and own nothing. The count of 3 has to follow the array
// length, since nothing derives it.
const KeyLayout kLayout1{3, kIndex1};
const KeyLayout kLayout2{3, kIndex2};

// Plays the part of the table for compareTableKeys: it turns the first byte of a key into the
// fields of that index. For a number other than 1 or 2 it gives nullptr, and the comparison then
// goes by plain bytes and length, as the keys starting with 9 show. The context pointer is
// ignored, so compare() can pass nullptr.
const KeyLayout* lookup(const void*, int number) {
    return number == 1 ? &kLayout1 : number == 2 ? &kLayout2 : nullptr;
}

int compare(const Bytes& a, const Bytes& b) {
    return sign(compareTableKeys(a.data(), a.size(), b.data(), b.size(), lookup, nullptr));
}

// The letter after the first comma picks the type, in either case, and anything after a second
// comma has no effect: "Id,U,x" is still a UInt16. A binary size is held between 1 and 32767, so
// B:0 gives 1 and B:99999 gives 32767. An unknown letter such as X falls back to a string but adds
// 0 to the minimum, where a declared string adds 1.
TEST(TableFields, SuffixesGiveTypesSizesAndMinimumContributions) {
    struct Case {
        const char* name;
        FieldType type;
        int size, minimum;
    } cases[] = {
        {"Name", FieldType::String, 1, 1},      {"Name,S", FieldType::String, 1, 1},
        {"Name,c", FieldType::CaseString, 1, 1}, {"N,I", FieldType::Int16, 2, 2},
        {"N,u", FieldType::UInt16, 2, 2},       {"N,L", FieldType::Int32, 4, 4},
        {"N,F", FieldType::Float, 4, 4},        {"N,D", FieldType::Double, 8, 8},
        {"N,B", FieldType::Binary, 1, 1},       {"N,B:0", FieldType::Binary, 1, 1},
        {"N,B:12", FieldType::Binary, 12, 12},  {"N,b:99999", FieldType::Binary, 32767, 32767},
        {"N,X", FieldType::String, 1, 0},       {"Id,U,x", FieldType::UInt16, 2, 2},
    };
    for (const Case& c : cases) {
        FieldDecl d = fieldDeclFromName(c.name);
        EXPECT_EQ(d.type, c.type) << c.name;
        EXPECT_EQ(d.size, c.size) << c.name;
        EXPECT_EQ(d.minimum, c.minimum) << c.name;
    }
}

// Values of every length up to past the longest short copy: the bytes
// arrive, and nothing on either side of them is touched.
TEST(TableFields, ValuesCopyExactlyTheirBytes) {
    for (std::size_t n = 0; n <= 40; ++n) {
        // The target has 8 guard bytes of 0xEE on each side of the n bytes copied.
        Bytes from(n), to(n + 16, 0xEE);
        // The source holds 1 to 40 at most, never 0xEE, so a stray byte written into a guard area
        // can't pass for the fill.
        for (std::size_t i = 0; i < n; ++i) from[i] = std::uint8_t(i + 1);
        copyValue(to.data() + 8, from.data(), n);
        EXPECT_EQ(Bytes(to.begin() + 8, to.begin() + 8 + long(n)), from) << n;
        EXPECT_EQ(Bytes(to.begin(), to.begin() + 8), Bytes(8, 0xEE)) << n;
        EXPECT_EQ(Bytes(to.end() - 8, to.end()), Bytes(8, 0xEE)) << n;
    }
}

// Records of strings and fixed fields of every length, cut at every byte:
// the split finds what storedSize finds field by field.
TEST(TableFields, SplittingFindsEveryFieldWholeOrNot) {
    // Strings and fixed fields alternate, so the split has to switch between searching for a 0
    // byte and skipping a known size. The list also begins and ends with a string.
    const FieldDecl decls[] = {fieldDeclFromName("A"),     fieldDeclFromName("B,B:70"),
                               fieldDeclFromName("C,C"),   fieldDeclFromName("D,I"),
                               fieldDeclFromName("E"),     fieldDeclFromName("F,D"),
                               fieldDeclFromName("G")};
    const int count = int(std::size(decls));
    // A fixed seed gives the same records on every run, so a failure can be repeated.
    unsigned seed = 7;
    // The unsigned product wraps by definition. The division drops the low 16 bits before the
    // remainder is taken, and the result lies in 0 to n - 1.
    auto random = [&seed](unsigned n) { return (seed = seed * 1103515245u + 12345u) / 65536u % n; };
    for (int round = 0; round < 60; ++round) {
        Bytes record;
        for (const FieldDecl& d : decls) {
            // A string gets 0 to 139 bytes, not counting its terminator; a fixed field gets
            // exactly its declared size.
            const std::size_t size = isStringType(d.type) ? random(140) : d.size;
            // Values run from 1 to 255, so a string can't end early at a random 0 byte. The one
            // pushed below is its only terminator.
            for (std::size_t i = 0; i < size; ++i) record.push_back(std::uint8_t(1 + random(255)));
            if (isStringType(d.type)) record.push_back(0);
            else if (random(3) == 0) record.back() = 0;  // 0 bytes inside fixed fields mean nothing
        }
        // Both ends count: length 0 is the empty record, where no field is whole, and
        // record.size() is the uncut one, where all seven are.
        for (std::size_t length = 0; length <= record.size(); ++length) {
            // A 0 byte just past the cut: a split that looked beyond it
            // would take a string as whole.
            Bytes cut(record.begin(), record.begin() + long(length));
            cut.push_back(0);
            const std::uint8_t* expected[std::size(decls)] = {};
            int whole = 0;
            std::size_t at = 0;
            for (; whole < count; ++whole) {
                // A size of 0 means that the field does not fit whole in the length - at bytes
                // left. Fields lie back to back, so the first one that is cut also ends the search
                // for those behind it.
                const std::size_t size = storedSize(decls[whole], cut.data() + at, length - at);
                if (size == 0) break;
                expected[whole] = cut.data() + at;
                at += size;
            }
            const std::uint8_t* found[std::size(decls)] = {};
            // The start value can't be a real offset: four strings of up to 140 bytes and fixed
            // fields of 70, 2 and 8 make 640 at most. If splitRecord left it unset, even with no
            // whole field, the check on used would fail.
            std::size_t used = 99999;
            ASSERT_EQ(splitRecord(decls, count, cut.data(), length, found, &used), whole) << length;
            EXPECT_EQ(used, at) << length;
            // The comparison stops at the last whole field; what found holds beyond it is left
            // open.
            for (int i = 0; i < whole; ++i) EXPECT_EQ(found[i], expected[i]) << length << " field " << i;
        }
    }
}

// A spec is matched against the whole declared name without regard to case, type suffix included:
// "ID,u" finds "Id,U" but "Id" alone finds nothing. After a colon, one number is a length and two
// are offset and length, so "Name:2,5" skips 2 bytes and keeps up to 5.
TEST(TableKeys, KeyFieldSpecsNameFieldsWithOptionalOffsetAndLength) {
    const char* names[] = {"Name", "Id,U", "Name:0", nullptr};
    struct Case {
        const char* spec;
        bool ok;
        int field, offset, length;
        bool limited;
    } cases[] = {
        {"name", true, 0, 0, 0, false},   {"ID,u", true, 1, 0, 0, false},
        {"Name:5", true, 0, 0, 5, true},  {"Name:2,5", true, 0, 2, 5, true},
        {"Name:0", true, 2, 0, 0, false},  // length 0: the colon is part of the name
        {"Id", false, 0, 0, 0, false},    {"Name:x", false, 0, 0, 0, false},
        {"Salary", false, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        KeyField kf;
        ASSERT_EQ(parseKeyFieldSpec(c.spec, names, 3, kf), c.ok) << c.spec;
        // After a refusal the contents of kf are not part of the contract, so they aren't looked
        // at.
        if (!c.ok) continue;
        EXPECT_EQ(kf.field, c.field) << c.spec;
        EXPECT_EQ(kf.offset, c.offset) << c.spec;
        EXPECT_EQ(kf.length, c.length) << c.spec;
        EXPECT_EQ(kf.limited, c.limited) << c.spec;
    }
}

// An entry key is the index number, here 3, followed by the fields. With offset 2 and length 2,
// "Smith" loses "Sm", keeps "it" and gets its 0. An offset at or past the end leaves an empty
// string, which is still stored as its 0 byte.
TEST(TableKeys, EntryKeysCutStringsByOffsetAndLength) {
    FieldDecl decls[] = {fieldDeclFromName("Name"), fieldDeclFromName("N,I")};
    struct Case {
        KeyField kf;
        const char* value;
        Bytes key;
    } cases[] = {
        {{0, 0, 0, false}, "Smith", {3, 'S', 'm', 'i', 't', 'h', 0}},
        {{0, 0, 3, true}, "Smith", {3, 'S', 'm', 'i', 0}},
        {{0, 2, 2, true}, "Smith", {3, 'i', 't', 0}},
        {{0, 4, 9, true}, "Smith", {3, 'h', 0}},
        {{0, 5, 2, true}, "Smith", {3, 0}},   // not longer than the offset
        {{0, 9, 2, true}, "Smith", {3, 0}},
        {{1, 1, 1, true}, "\x34\x12", {3, 0x34, 0x12}},  // numbers ignore the cut
    };
    for (const Case& c : cases) {
        std::uint8_t out[64];
        // Values go by key field, not by record field: the last case names field 1 and still takes
        // its bytes from values[0].
        const char* values[] = {c.value};
        std::size_t n = entryKey(3, &c.kf, decls, values, 1, out, sizeof out);
        EXPECT_EQ(Bytes(out, out + n), c.key) << c.value << " " << c.kf.offset;
    }
    // The whole key needs 1 + 5 + 1 = 7 bytes. With room for 4 the result is length 0, not a
    // shortened key.
    std::uint8_t small[4];
    const char* values[] = {"Smith"};
    KeyField whole{0, 0, 0, false};
    EXPECT_EQ(entryKey(3, &whole, decls, values, 1, small, sizeof small), 0u);
}

TEST(TableKeys, FreeSpaceKeysStoreHighBytesFirst) {
    std::uint8_t key[5];
    ASSERT_EQ(sizeKey(9, key), 3u);
    EXPECT_EQ(Bytes(key, key + 3), (Bytes{0xFF, 0x00, 0x09}));
    ASSERT_EQ(positionKey(19, key), 5u);
    EXPECT_EQ(Bytes(key, key + 5), (Bytes{0xFE, 0x00, 0x00, 0x00, 0x13}));
    // Four different bytes are used so that any two swapped on the way in or out would show.
    positionKey(0x12345678, key);
    EXPECT_EQ(positionFromKey(key), 0x12345678);
    sizeKey(300, key);
    EXPECT_EQ(sizeFromKey(key), 300);
}

// Builds the 3-byte free-space key of a block size for the order table below.
Bytes size(int s) {
    std::uint8_t k[3];
    sizeKey(s, k);
    return Bytes(k, k + 3);
}
// Builds the 5-byte free-space key of a file position in the same way.
Bytes pos(long p) {
    std::uint8_t k[5];
    positionKey(p, k);
    return Bytes(k, k + 5);
}

// The free-space orders follow from keys stored high byte first but compared as little-endian
// words. Position 0x100 is stored as 00 00 01 00, so its last two bytes read 0x0001, while
// position 1 ends in 00 01 and reads 0x0100; 1 is below 256, so 0x100 sorts first. Position 0x80
// ends in 00 80, which reads 0x8000 and is negative. Index files already sorted this way depend on
// it, so tidying the order would break searches in them.
TEST(TableKeys, OrderOfEveryKindOfKey) {
    struct Case {
        const char* what;
        Bytes a, b;
        int expected;
    } cases[] = {
        {"prefixes unsigned", {0x01, 'a', 0}, {0xFE, 0, 0, 0, 1}, -1},
        {"catalogue before index 1", {0x00, 'z', 0}, {0x01}, -1},
        {"prefix alone equals prefix alone", {0x01}, {0x01}, 0},
        {"prefix alone before longer", {0x01}, {0x01, 'a', 0}, -1},
        {"catalogue names without case", {0, 'I', 'd', ',', 'U', 0}, {0, 'i', 'D', ',', 'u', 0, 'x', 0}, 0},
        {"catalogue names order", {0, 'A', 0}, {0, 'b', 0}, -1},
        // Sizes: the two bytes read little-endian and signed.
        {"size 300 reads 0x2C01, 200 reads 0xC800 (negative)", size(300), size(200), 1},
        {"size 256 reads 0x0001, 100 reads 0x6400", size(256), size(100), -1},
        {"size 9 against 10", size(9), size(10), -1},
        {"equal sizes", size(77), size(77), 0},
        // Positions: upper half (bytes 3-4 LE) signed first, then lower half.
        {"position 19 against 20", pos(19), pos(20), -1},
        {"position 0x100 against 0x01: low byte decides first", pos(0x100), pos(0x01), -1},
        {"position 0x80 (upper half negative) before 0x01", pos(0x80), pos(0x01), -1},
        {"position 0x10000 against 0x20000", pos(0x10000), pos(0x20000), -1},
        {"position 0x10000 against 0x1", pos(0x10000), pos(0x1), -1},
        // Index 1: string without case, "C" string with case, signed 16-bit.
        {"strings fold case", {1, 'S', 'M', 0, 'x', 0, 1, 0}, {1, 's', 'm', 0, 'x', 0, 1, 0}, 0},
        {"C strings keep case", {1, 'a', 0, 'X', 0, 1, 0}, {1, 'a', 0, 'x', 0, 1, 0}, -1},
        {"shorter string first", {1, 'a', 0}, {1, 'a', 'b', 0}, -1},
        {"bytes unsigned", {1, 0xE9, 0}, {1, 'z', 0}, 1},
        {"I signed", {1, 'a', 0, 'b', 0, 0xFF, 0xFF}, {1, 'a', 0, 'b', 0, 0x01, 0x00}, -1},
        {"partial key before full", {1, 'a', 0}, {1, 'a', 0, 'b', 0, 1, 0}, -1},
        {"full key after partial", {1, 'a', 0, 'b', 0, 1, 0}, {1, 'a', 0}, 1},
        {"equal partial keys", {1, 'a', 0, 'b', 0}, {1, 'a', 0, 'b', 0}, 0},
        {"bytes after the last key field are ignored", {1, 'a', 0, 'b', 0, 1, 0, 9}, {1, 'a', 0, 'b', 0, 1, 0}, 0},
        // Index 2: unsigned 16-bit, signed 32-bit, binary of 3.
        {"U unsigned", {2, 0xFF, 0xFF}, {2, 0x01, 0x00}, 1},
        {"L signed", {2, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, {2, 0, 0, 1, 0, 0, 0}, -1},
        {"B unsigned bytes", {2, 0, 0, 0, 0, 0, 0, 1, 2, 0x80}, {2, 0, 0, 0, 0, 0, 0, 1, 2, 0x7F}, 1},
        // An index the table does not know: bytes, then length.
        {"unknown index", {9, 'b'}, {9, 'a', 'z'}, 1},
        {"unknown index length", {9, 'a'}, {9, 'a', 'z'}, -1},
        {"empty key first", {}, {0}, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compare(c.a, c.b), c.expected) << c.what;
        // The swapped call must give the opposite sign, or 0 again for equal keys. A one-sided
        // rule for prefixes or lengths would fail here.
        EXPECT_EQ(compare(c.b, c.a), -c.expected) << c.what << " (reversed)";
    }
}

TEST(TableKeys, TruncatedKeysCompareWithoutReadingPastTheirEnd) {
    // Keys cut in the middle of a field, as a damaged file may hold them.
    std::vector<Bytes> keys = {{1, 'a'}, {1, 'a', 0, 'b'}, {2, 1}, {2, 0, 0, 1}, {0xFF, 1},
                               {0xFE, 1, 2}, {0, 'x'}, {1, 'a', 0, 'b', 0, 1}};
    // No particular order is demanded of damaged keys, just a consistent one. The 64 pairs include
    // each key with itself, where the result can equal its own negation only if it is 0.
    for (const Bytes& a : keys)
        for (const Bytes& b : keys) {
            Bytes ca(a), cb(b);  // exact-size copies so ASan sees any overread
            EXPECT_EQ(compare(ca, cb), -compare(cb, ca));
        }
}

}  // namespace
}  // namespace db
