// Record data and index keys from field values, and the key order of a
// table's index file.
#include <cstring>
#include <iterator>

#include "db/table_internal.h"

namespace db {

using namespace tbl;

namespace {

const KeyLayout* layoutOf(const void* context, int number) {
    auto table = static_cast<const TableState*>(context);
    if (table == nullptr || number < 0 || number > kMaxIndexNumber) return nullptr;
    const Index* index = table->byNumber[number];
    return index ? &index->layout : nullptr;
}

}  // namespace

namespace tbl {

std::size_t keyCapacity() {
    int size = IndexFile::bufferSize();
    return size > 0 && size < kKeyBufferSize ? std::size_t(size) : std::size_t(kKeyBufferSize);
}


int tableCompare(const uint8_t* a, int la, const uint8_t* b, int lb, const void* context) {
    // While the catalogue is being read the indexes are not known yet, but
    // the index library checks the order of every page it loads. Keys of
    // one unknown index are then taken to be in order; the searches of that
    // phase look for catalogue keys only, which the prefix byte decides.
    auto table = static_cast<const TableState*>(context);
    if (table && la > 1 && lb > 1 && a[0] == b[0] && a[0] != kCataloguePrefix &&
        a[0] < kFreeByPositionPrefix) {
        const Index* index = table->byNumber[a[0]];
        if (index != nullptr) return compareEntryKeys(a, std::size_t(la), b, std::size_t(lb), index->layout);
        if (table->readingCatalogue) return -1;
    }
    return compareTableKeys(a, std::size_t(la < 0 ? 0 : la), b, std::size_t(lb < 0 ? 0 : lb),
                            layoutOf, context);
}

FreeSpace freeSpaceOf(TableState* table) {
    FreeSpace space;
    space.cursor = table->hasIndexFile ? table->freeCursor : nullptr;
    space.handle = table->handle;
    space.areaStart = table->header.areaStart;
    space.minimumLength = table->minimumLength;
    return space;
}

int freeError(int result) {
    if (result == kFreeOk) return 1;
    return fail(result == kFreeDataError ? tableerr::DataFile : tableerr::IndexFile);
}


// Reads the record at `position`; error 7 when it cannot be read or its
// fields do not fit its block.
int readRecordAt(TableState* table, long position, TableRecord& record) {
    record.position = -1;
    const unsigned long changes = dataFileChanges();
    int word = 0;
    if (readBlock(table->handle, position, word, record.data) != 1 || word <= 0)
        return fail(tableerr::DataFile);
    record.blockLength = word;
    int count = table->header.fieldCount;
    record.starts.resize(std::size_t(count));
    if (splitRecord(table->decls.data(), count, record.data.data(), record.data.size(),
                    record.starts.data(), &record.used) != count)
        return fail(tableerr::DataFile);
    record.fields.resize(std::size_t(count));
    for (int i = 0; i < count; ++i)
        record.fields[std::size_t(i)] = reinterpret_cast<const char*>(record.starts[std::size_t(i)]);
    record.position = position;
    record.readAt = changes;
    return 1;
}

const TableRecord* recordAt(TableState* table, long position) {
    TableRecord& record = table->lastRead;
    if (record.position == position && record.readAt == dataFileChanges()) return &record;
    return readRecordAt(table, position, record) == 1 ? &record : nullptr;
}

// The record data for caller values; error 7 when a value is missing or the
// record is longer than a length word can say.
int encodeRecord(TableState* table, const char* const* values, std::vector<std::uint8_t>& data) {
    auto refused = [&] {
        data.clear();
        return fail(tableerr::DataFile);
    };
    if (values == nullptr) return refused();
    std::size_t sizes[256];
    std::size_t total = 0;
    int count = table->header.fieldCount;
    for (int i = 0; i < count; ++i) {
        if (values[i] == nullptr) return refused();
        std::size_t size = valueSize(table->decls[std::size_t(i)], values[i]);
        if (i < 256) sizes[i] = size;
        total += size;
        if (total > std::size_t(kMaxRecordData)) return refused();
    }
    // (Not cleared first: only bytes beyond the last record's are zeroed
    // before they are overwritten.)
    data.resize(total);
    std::uint8_t* at = data.data();
    for (int i = 0; i < count; ++i) {
        std::size_t size = i < 256 ? sizes[i] : valueSize(table->decls[std::size_t(i)], values[i]);
        copyValue(at, values[i], size);
        at += size;
    }
    return 1;
}

// The key of `index` for a record's field values (one per table field).
int recordKey(Index* index, const char* const* fieldValues, Key& key) {
    // A key has a handful of fields; only an unusually long one needs the heap.
    const std::size_t count = index->keyFields.size();
    const char* onStack[16];
    std::vector<const char*> onHeap;
    const char** values = onStack;
    if (count > std::size(onStack)) {
        onHeap.resize(count);
        values = onHeap.data();
    }
    for (std::size_t n = 0; n < count; ++n) values[n] = fieldValues[index->keyFields[n].field];
    key.length = entryKey(index->number, index->keyFields.data(), index->table->decls.data(),
                          values, int(count), key.bytes, keyCapacity());
    return key.length ? 1 : fail(tableerr::KeyTooLong);
}

// A search key from caller values (up to the first null pointer).
int searchKey(Index* index, const char* const* values, Key& key) {
    int given = 0;
    int count = int(index->keyFields.size());
    while (values && given < count && values[given]) ++given;
    key.length = entryKey(index->number, index->keyFields.data(), index->table->decls.data(),
                          values, given, key.bytes, keyCapacity());
    return key.length ? 1 : fail(tableerr::KeyTooLong);
}

// Writes record data as a new record; its position and block length.
int writeNewRecord(TableState* table, const std::vector<std::uint8_t>& data, long& position,
                   int& blockLength) {
    FreeSpace space = freeSpaceOf(table);
    if (freeError(findRoom(space, int(data.size()), position, blockLength)) != 1) return -1;
    if (writeRecordBlock(table->handle, position, blockLength, data.data(), data.size()) != 1)
        return fail(tableerr::DataFile);
    return 1;
}

int compareKeys(const Key& a, const Key& b, const TableState* table) {
    return tableCompare(a.bytes, int(a.length), b.bytes, int(b.length), table);
}
int recordKeyOf(Index* index, const TableRecord& record, Key& key) {
    return recordKey(index, record.fields.data(), key);
}

}  // namespace tbl

}  // namespace db
