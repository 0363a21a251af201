// Bounded access to the fields of a fixed-length record held as bytes.
//
// A field is an offset and a width inside the record. Integers and doubles
// are little-endian (db/little_endian.h). Every access checks that the field lies inside the
// record; one that does not reads as zero / an empty text and writes nothing,
// so a wrong layout can never reach past the buffer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "db/little_endian.h"

struct RecordField {
    std::size_t offset;
    std::size_t width;
};

inline bool fieldFits(std::size_t recordSize, RecordField field) {
    return field.offset <= recordSize && field.width <= recordSize - field.offset;
}

inline int16_t getInt16(std::span<const uint8_t> record, std::size_t offset) {
    if (!fieldFits(record.size(), {offset, 2})) return 0;
    return db::le::loadInt16(record.data() + offset);
}

inline void putInt16(std::span<uint8_t> record, std::size_t offset, int16_t value) {
    if (!fieldFits(record.size(), {offset, 2})) return;
    db::le::storeInt16(record.data() + offset, value);
}

inline double getDouble(std::span<const uint8_t> record, std::size_t offset) {
    if (!fieldFits(record.size(), {offset, 8})) return 0.0;
    return db::le::loadDouble(record.data() + offset);
}

inline void putDouble(std::span<uint8_t> record, std::size_t offset, double value) {
    if (!fieldFits(record.size(), {offset, 8})) return;
    db::le::storeDouble(record.data() + offset, value);
}

// `count` consecutive int16 values starting at `offset`.
inline void getInt16Array(std::span<const uint8_t> record, std::size_t offset, int16_t* values,
                          std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) values[i] = getInt16(record, offset + 2 * i);
}
inline void putInt16Array(std::span<uint8_t> record, std::size_t offset, const int16_t* values,
                          std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) putInt16(record, offset + 2 * i, values[i]);
}

// A text field copied byte for byte (what follows the NUL is kept, so a
// record read and written back is unchanged). The copy is cut to the smaller
// of the field and the buffer, and the last byte of the target is always
// made a NUL, so a stored text without its terminator cannot run a reader
// past the field.
inline void getText(std::span<const uint8_t> record, RecordField field, char* text,
                    std::size_t size) {
    if (size == 0) return;
    std::memset(text, 0, size);
    if (!fieldFits(record.size(), field)) return;
    std::size_t n = field.width < size ? field.width : size;
    std::memcpy(text, record.data() + field.offset, n);
    if (n > 0) text[n - 1] = '\0';
}

inline void putText(std::span<uint8_t> record, RecordField field, const char* text,
                    std::size_t size) {
    if (field.width == 0 || !fieldFits(record.size(), field)) return;
    std::size_t n = field.width < size ? field.width : size;
    std::memset(record.data() + field.offset, 0, field.width);
    std::memcpy(record.data() + field.offset, text, n);
    record[field.offset + field.width - 1] = 0;
}

// Array forms: the buffer's size is the array's.
template <std::size_t N>
void getText(std::span<const uint8_t> record, RecordField field, char (&text)[N]) {
    getText(record, field, text, N);
}
template <std::size_t N>
void putText(std::span<uint8_t> record, RecordField field, const char (&text)[N]) {
    putText(record, field, text, N);
}
