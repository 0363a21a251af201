// The keys of a table's index file (".IDX") and their order.
//
// Every key begins with a prefix byte that says what kind of key it is:
//
//   prefix   key bytes after the prefix                    record reference
//   00       index name, 0, each key field spec, 0          the index number
//   01..FD   entry of index k: the encoded key fields        the record's position
//   FF       free block by size: size, HIGH byte first     the block's position
//            (2 bytes)
//   FE       free block by position: position, MOST         the block's size
//            significant byte first (4 bytes)
//
//   FF 00 09           a free block of 9 bytes    (reference: its position)
//   FE 00 00 00 13     a free block at offset 19  (reference: its size)
//
// Catalogue entry 00 "Physical Index" 0 (reference 0) names index number 0,
// which has no keys of its own: it is the order of the data file.
//
// An index key field is the field's stored value (numbers and binary
// blocks their bytes; a string its text and 0, cut to at most n characters
// from character m when the key field spec says "name:n" or "name:m,n").
// A key may stop after any field (a partial key, for searching).
//
// Order (compareTableKeys):
//   1. prefixes as unsigned bytes;
//   2. a key that is the prefix alone equals another such key and sorts
//      before every longer key with that prefix;
//   3. 00: the rest as 0-terminated strings without case;
//   4. FF: the two bytes after the prefix read as a LITTLE-endian signed
//      16-bit number (so sizes above 255 do not sort by size: 300 reads
//      0x2C01, 200 reads 0xC800 and is negative);
//   5. FE: the four bytes read as a little-endian 32-bit number, its upper
//      half compared as signed 16-bit, then its lower half as unsigned;
//   6. other prefixes: field by field by the index's key field types;
//      after the index's last key field the keys are equal, otherwise a key
//      that ends first is the smaller (two that end together are equal).
// Stored files depend on these orders exactly, odd as 4 and 5 are.
#pragma once
#include <cstddef>
#include <cstdint>

#include "db/table_fields.h"

namespace db {

constexpr std::uint8_t kCataloguePrefix = 0x00;
constexpr std::uint8_t kFreeByPositionPrefix = 0xFE;
constexpr std::uint8_t kFreeBySizePrefix = 0xFF;
constexpr int kMaxIndexNumber = 253;
constexpr const char* kPhysicalIndexName = "Physical Index";

// One key field of an index: the field it takes and, for a string, the
// characters used (from `offset`, at most `length`; `limited` false when no
// length was given).
struct KeyField {
    int field = 0;
    int offset = 0;
    int length = 0;
    bool limited = false;
};

// Parses a key field specification ("Name", "Name:5", "Name:2,5") against
// the table's field names (matched without case, suffix included). A
// specification whose length is 0, or whose colon part is not of those
// forms, is looked up whole; so is one whose part before the colon names no
// field (a name may hold a colon: "Blob,B:4"). False when no field matches.
bool parseKeyFieldSpec(const char* spec, const char* const* names, int count, KeyField& out);

// The key field types of one index, for the comparison.
struct KeyLayout {
    int count = 0;
    const FieldDecl* decls = nullptr;  // one per key field
};
// Finds index `number` of the table `context` stands for; null when unknown.
using KeyLayoutLookup = const KeyLayout* (*)(const void* context, int number);

// Keys of an index that `lookup` does not know (only a damaged file has
// them) are ordered by their bytes, then by length.
int compareTableKeys(const std::uint8_t* a, std::size_t la, const std::uint8_t* b, std::size_t lb,
                     KeyLayoutLookup lookup, const void* context);
// The same for two entry keys of one index, both longer than their common
// prefix byte, whose layout is known.
int compareEntryKeys(const std::uint8_t* a, std::size_t la, const std::uint8_t* b, std::size_t lb,
                     const KeyLayout& layout);

// Builders. Each writes at most `capacity` bytes into `out` and returns the
// key length, or 0 when the key does not fit.
std::size_t catalogueKey(const char* name, const char* const* specs, std::uint8_t* out,
                         std::size_t capacity);
// values[i] is the stored value of key field i; `given` of them are used.
std::size_t entryKey(int number, const KeyField* keyFields, const FieldDecl* tableDecls,
                     const char* const* values, int given, std::uint8_t* out, std::size_t capacity);
std::size_t sizeKey(int size, std::uint8_t* out);          // 3 bytes
std::size_t positionKey(long position, std::uint8_t* out);  // 5 bytes
int sizeFromKey(const std::uint8_t* key);       // the 2 bytes after the prefix
long positionFromKey(const std::uint8_t* key);  // the 4 bytes after the prefix

}  // namespace db
