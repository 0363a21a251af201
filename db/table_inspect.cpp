// A table's data file measured against itself and its index file at open,
// and the salvage of its whole records.
#include <cstring>
#include <vector>

#include "db/engine_file.h"
#include "db/table_internal.h"
#include "db/table_path.h"
#include "platform/dosfs.h"

namespace db {

using namespace tbl;

namespace {

// The highest record position any index of the table names, or -1. The walk
// goes over the whole index file with a cursor of its own, so the table's
// cursors stay where they were.
long highestIndexedRecord(TableState* table) {
    if (!table->hasIndexFile) return -1;
    IndexCursor* c = IndexFile::open(table->indexPathName.c_str(), tableCompare, table);
    if (c == nullptr) return -1;
    long highest = -1;
    int32_t ref = 0;
    uint8_t key[kKeyBufferSize];
    while (IndexCursor::next(c, &ref) == 1) {
        if (IndexCursor::currentKey(c, key, sizeof key) != 1) break;
        // Prefix 0 is the catalogue, 0xFE and 0xFF the free-space lists;
        // every other key is an index entry whose reference is a record.
        if (key[0] != 0 && key[0] < 0xFE && ref > highest) highest = ref;
    }
    closeOrDiscard(c);
    return highest;
}

}  // namespace

DataFileState Table::inspectDataFile(Table* handle) {
    DataFileState state;
    TableState* table = enter(handle);
    if (table == nullptr) return state;
    const long end = dataFileLength(table->handle);
    state.fileLength = end;
    long position = table->header.areaStart;
    state.wholeLength = position;
    // Every block moves on by at least two bytes, so the walk ends.
    while (position < end) {
        int word = 0;
        if (position + 2 > end || readLengthWord(table->handle, position, word) != 1) {
            state.damage = DataFileDamage::TornRecord;
            return state;
        }
        if (word == 0) {
            state.damage = DataFileDamage::BytesPastEnd;
            return state;
        }
        const long next = position + 2 + (word < 0 ? -long(word) : long(word));
        if (next > end) {
            state.damage = DataFileDamage::TornRecord;
            return state;
        }
        if (word > 0) ++state.records;
        position = next;
        state.wholeLength = position;
    }
    if (highestIndexedRecord(table) >= end) state.damage = DataFileDamage::RecordsMissing;
    return state;
}

int Table::salvageDataFile(const char* path, long wholeLength) {
    resetError();
    std::string dataPath, badPath, newPath;
    if (!normaliseTablePath(path, ".DB", dataPath) || !normaliseTablePath(path, ".BAD", badPath) ||
        !normaliseTablePath(path, ".NEW", newPath))
        return fail(tableerr::BadPath);
    const int source = platform::dosOpen(dataPath.c_str(), platform::kOpenRead);
    if (source < 0) return fail(tableerr::DataFile);
    const long length = platform::dosFileSize(source);
    std::vector<uint8_t> bytes(std::size_t(length > 0 ? length : 0));
    const bool read = length >= wholeLength && wholeLength > 0 &&
                      platform::dosReadAt(source, 0, bytes.data(), length) == length;
    platform::dosClose(source);
    if (!read) return fail(tableerr::DataFile);

    auto writeWhole = [](const std::string& target, const uint8_t* data, long count) {
        const int h = platform::dosCreate(target.c_str());
        if (h < 0) return false;
        const bool written = platform::dosWrite(h, data, count) == count && platform::dosCommit(h) == 0;
        return platform::dosClose(h) == 0 && written;
    };
    // The damaged file is kept whole first; only then does the trimmed copy
    // take its place, in one step.
    if (!writeWhole(badPath, bytes.data(), length) || !writeWhole(newPath, bytes.data(), wholeLength) ||
        platform::dosReplace(newPath.c_str(), dataPath.c_str()) != 0) {
        if (platform::dosIsFile(newPath.c_str())) platform::dosDelete(newPath.c_str());
        return fail(tableerr::DataFile);
    }
    return 1;
}

}  // namespace db
