/*
 * Reads and writes a table's data file by way of engine_file. A header of two 16-bit counts and
 * the field names is followed by blocks laid end to end, each led by a signed 16-bit length word:
 * positive for a live block, negative for a free one. readDataHeader finds where the blocks start,
 * and nextLiveBlock steps from there. Writes go through writeAt, which raises a change count
 * shared by all handles, so that holders of earlier reads can notice.
 */
#include "db/table_data_file.h"

#include <cstring>

#include "db/changed_span.h"
#include "db/engine_file.h"
#include "db/little_endian.h"

namespace db {

// A short read still returns 1, so callers must compare got with the count they need.
int readAt(int handle, long position, void* buffer, long count, long& got) {
    got = 0;
    long n = engine_file::readAt(handle, position, buffer, count);
    if (n < 0) return -1;
    got = n;
    return 1;
}

namespace {
unsigned long changes = 0;
}  // namespace

unsigned long dataFileChanges() { return changes; }
void dataFilesChanged() { ++changes; }

int writeAt(int handle, long position, const void* buffer, long count) {
    // Raised before the write, so a write that fails partway counts as a change too.
    ++changes;
    return engine_file::writeAt(handle, position, buffer, count) == count ? 1 : -1;
}

int writeDataHeader(int handle, const char* const* names) {
    // Four bytes are left free at the front for the counts. The names "ID" and "NAME" take 3 + 5
    // bytes, so length is 8, count 2, and the record area starts at 12.
    std::vector<std::uint8_t> bytes(4);
    int count = 0;
    for (const char* const* n = names; *n; ++n, ++count)
        bytes.insert(bytes.end(), *n, *n + std::strlen(*n) + 1);
    std::size_t length = bytes.size() - 4;
    if (count == 0 || length > 0xFFFF || count > 0xFFFF) return -1;
    // The names go first and the counts last, so that a header cut short
    // by a failed write never claims names it does not hold.
    if (writeAt(handle, 4, bytes.data() + 4, long(length)) != 1) return -1;
    std::uint8_t counts[4];
    le::store16(counts, std::uint16_t(length));
    le::store16(counts + 2, std::uint16_t(count));
    return writeAt(handle, 0, counts, 4);
}

int readDataHeader(int handle, DataHeader& header) {
    std::uint8_t counts[4];
    long got;
    if (readAt(handle, 0, counts, 4, got) != 1 || got != 4) return -1;
    long length = le::load16(counts);
    int count = le::load16(counts + 2);
    // Each name takes at least its 0 byte, so a length below the count cannot be right.
    if (count == 0 || length < count) return -1;
    header.nameBlock.assign(std::size_t(length), '\0');
    if (readAt(handle, 4, header.nameBlock.data(), length, got) != 1 || got != length) return -1;
    if (header.nameBlock.back() != '\0') return -1;
    header.names.clear();
    const char* start = header.nameBlock.data();
    for (long i = 0; i < length; ++i) {
        if (header.nameBlock[std::size_t(i)] == '\0') {
            // The pointers lead into nameBlock, which must not be resized while names is in use.
            header.names.push_back(start);
            start = header.nameBlock.data() + i + 1;
        }
    }
    if (int(header.names.size()) != count) return -1;
    // The closing null is added after the count is checked and is not part of fieldCount.
    header.names.push_back(nullptr);
    header.fieldCount = count;
    header.areaStart = 4 + length;
    return 1;
}

// The word is stored in 16 bits, so callers must keep it within -32768 to 32767.
int writeLengthWord(int handle, long position, int word) {
    std::uint8_t bytes[2];
    le::storeInt16(bytes, std::int16_t(word));
    return writeAt(handle, position, bytes, 2);
}

int readLengthWord(int handle, long position, int& word) {
    std::uint8_t bytes[2];
    long got;
    if (readAt(handle, position, bytes, 2, got) != 1 || got != 2) return -1;
    word = le::loadInt16(bytes);
    return 1;
}

int readBlock(int handle, long position, int& word, std::vector<std::uint8_t>& data) {
    // One read brings the length word and, for most records, the data.
    constexpr long kFirstRead = 1024;
    std::uint8_t head[kFirstRead];
    long got;
    if (readAt(handle, position, head, kFirstRead, got) != 1 || got < 2) return -1;
    word = le::loadInt16(head);
    // A free block or a zero word is still a success, with empty data; the caller has to look at
    // word.
    if (word <= 0) {
        data.clear();
        return 1;
    }
    // With a word of 1500 the first read brings 1022 data bytes, and the second fetches the other
    // 478 from position + 1024.
    long have = got - 2 < word ? got - 2 : word;
    data.assign(head + 2, head + 2 + have);
    if (have == word) return 1;
    data.resize(std::size_t(word));
    long more;
    if (readAt(handle, position + 2 + have, data.data() + have, word - have, more) != 1 ||
        more != word - have)
        return -1;
    return 1;
}

// blockLength goes into the length word but just length bytes of data are written, so a block can
// be larger than its record.
int writeRecordBlock(int handle, long position, int blockLength, const std::uint8_t* data,
                     std::size_t length) {
    // The length word and the data go in one write; a record of ordinary
    // size is put together on the stack.
    std::uint8_t small[2048];
    std::vector<std::uint8_t> large;
    std::uint8_t* bytes = small;
    if (length + 2 > sizeof small) {
        large.resize(length + 2);
        bytes = large.data();
    }
    le::storeInt16(bytes, std::int16_t(blockLength));
    if (length) std::memcpy(bytes + 2, data, length);
    return writeAt(handle, position, bytes, long(length + 2));
}

// was must hold the bytes now in the file. One write covers the span from the first to the last
// difference; equal data causes no write and no change count.
int rewriteRecordData(int handle, long position, const std::uint8_t* was, const std::uint8_t* data,
                      std::size_t length) {
    const long n = long(length);
    const long first = firstDifference(was, data, n);
    if (first == n) return 1;
    const long end = first + lastDifference(was + first, data + first, n - first);
    return writeAt(handle, position + 2 + first, data + first, end - first);
}

// Returns 0 at a zero word and also when no word can be read, leaving found as it was.
int nextLiveBlock(int handle, long position, long& found) {
    for (;;) {
        int word = 0;
        if (readLengthWord(handle, position, word) != 1 || word == 0) return 0;
        if (word > 0) {
            found = position;
            return 1;
        }
        position += 2L - word;
    }
}

long dataFileLength(int handle) { return engine_file::length(handle); }

}  // namespace db
