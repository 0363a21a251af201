// Field declarations and record data of a table.
//
// A field name may carry a type suffix after its first comma; the suffix
// stays part of the stored name and its first letter (either case) gives
// the type and the stored size of a value in a record or a key:
//
//   suffix      type                                  stored size
//   none, "S"   string, compared without case         text + 0 byte
//   "C"         string, compared with case            text + 0 byte
//   "I"         signed 16-bit integer                 2
//   "U"         unsigned 16-bit integer               2
//   "L"         signed 32-bit integer                 4
//   "F"         single-precision float                4
//   "D"         double-precision float                8
//   "B[:n]"     binary block of n bytes (no digits    n
//               or 0 means 1, at most 32767)
//   other       string (adds nothing to the minimum record length)
//
// Numbers are stored little-endian. Record data is the values of all
// fields in field order, each in its stored size; a block may be longer
// than its data, and the bytes after the last field are ignored.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace db {

enum class FieldType : std::uint8_t {
    String = 'S',
    CaseString = 'C',
    Int16 = 'I',
    UInt16 = 'U',
    Int32 = 'L',
    Float = 'F',
    Double = 'D',
    Binary = 'B',
};

struct FieldDecl {
    FieldType type = FieldType::String;
    std::uint16_t size = 1;      // stored size of fixed fields; 1 for strings
    std::uint16_t minimum = 1;   // what the field adds to the minimum record length
};

constexpr int kMaxRecordData = 32767;

// The declaration a stored field name gives.
FieldDecl fieldDeclFromName(const char* name);

inline bool isStringType(FieldType type) {
    return type == FieldType::String || type == FieldType::CaseString;
}

// Stored size of a caller's value (a string's NUL-terminated text).
inline std::size_t valueSize(const FieldDecl& decl, const char* value) {
    return isStringType(decl.type) ? std::strlen(value) + 1 : decl.size;
}

// Copies a value's n bytes: the usual short ones with a few moves of fixed
// size (each pair overlapping as needed) rather than a call.
inline void copyValue(void* destination, const void* source, std::size_t n) {
    auto* to = static_cast<std::uint8_t*>(destination);
    const auto* from = static_cast<const std::uint8_t*>(source);
    auto pair = [&](auto width) {
        constexpr std::size_t w = decltype(width)::value;
        std::uint8_t head[w], tail[w];
        std::memcpy(head, from, w);
        std::memcpy(tail, from + n - w, w);
        std::memcpy(to, head, w);
        std::memcpy(to + n - w, tail, w);
    };
    if (n > 32) std::memcpy(to, from, n);
    else if (n >= 16) pair(std::integral_constant<std::size_t, 16>{});
    else if (n >= 8) pair(std::integral_constant<std::size_t, 8>{});
    else if (n >= 4) pair(std::integral_constant<std::size_t, 4>{});
    else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

// Stored size of the value at `data` of which `available` bytes exist;
// 0 when the value does not fit (a string without its 0 byte, a short
// number): the record is damaged.
std::size_t storedSize(const FieldDecl& decl, const std::uint8_t* data, std::size_t available);

// Sets fields[i] to the start of field i in record data of `length` bytes,
// in one pass over the bytes, and `used` (when given) to the bytes the
// whole fields take. Returns the number of whole fields found (count when
// the record is sound).
int splitRecord(const FieldDecl* decls, int count, const std::uint8_t* data, std::size_t length,
                const std::uint8_t** fields, std::size_t* used = nullptr);

// Three-way comparison of two stored values of one type; string values
// are compared up to their 0 byte or the end of `lengthA` / `lengthB`.
int compareValues(const FieldDecl& decl, const std::uint8_t* a, std::size_t lengthA,
                  const std::uint8_t* b, std::size_t lengthB);

}  // namespace db
