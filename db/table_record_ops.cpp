// The record operations: reading the current record, adding, changing and
// deleting records with every index kept in step.
#include <cstring>

#include "db/table_internal.h"

namespace db {

using namespace tbl;

namespace {

// The key buffers are kept from one operation to the next: a key is 512
// bytes, and clearing and zeroing them for every record is wasted work.
// Slot n is entirely rewritten by recordKey before it is read.
Key& keySlot(std::vector<Key>& keys, std::size_t n) {
    // The vector never shrinks, so slots past the current index count still hold keys of earlier
    // operations: loop over the indexes, not over the keys. Growing may move the slots, so a
    // returned reference must not be kept across another call on the same vector.
    if (keys.size() <= n) keys.resize(n + 1);
    return keys[n];
}

}  // namespace

// Copies each field of the current record into its own buffer. States -2 and -3 are returned as
// they are, without an error being set. The fields are checked and copied in turn, so when one is
// too long the buffers before it have already been filled.
int Table::readFields(Table* tableHandle, Index* index, char* const* buffers, const int* sizes) {
    TableState* table = enter(tableHandle, index, true);
    if (table == nullptr) return -1;
    long position = 0;
    int state = currentPosition(index, position);
    if (state != 1) return state;
    // Always read afresh: a reader sees what the file holds now.
    TableRecord& record = table->lastRead;
    if (readRecordAt(table, position, record) != 1) return -1;
    if (buffers == nullptr) return fail(tableerr::ValueTooLong);
    const int count = table->header.fieldCount;
    const std::uint8_t* const* starts = record.starts.data();
    const std::uint8_t* end = record.data.data() + record.used;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* start = starts[i];
        // A field ends where the next one starts, and the last at the end of the used bytes, which
        // may come before the end of the block.
        std::size_t size = std::size_t((i + 1 < count ? starts[i + 1] : end) - start);
        if (sizes && std::size_t(sizes[i] < 0 ? 0 : sizes[i]) < size) return fail(tableerr::ValueTooLong);
        if (buffers[i]) copyValue(buffers[i], start, size);
    }
    return 1;
}

// Copies the raw record into one caller buffer and points the fields into it, so the pointers last
// only as long as that buffer's contents. It reads into a local vector and leaves the table's last
// read record alone. Without a buffer every field pointer is null, yet the result is still 1.
int Table::readRecord(Table* tableHandle, Index* index, const char** fields, char* buffer, int size) {
    TableState* table = enter(tableHandle, index, true);
    if (table == nullptr) return -1;
    long position = 0;
    int state = currentPosition(index, position);
    if (state != 1) return state;
    int word = 0;
    std::vector<std::uint8_t> data;
    if (readBlock(table->handle, position, word, data) != 1 || word <= 0) return fail(tableerr::DataFile);
    std::size_t copied = 0;
    if (buffer != nullptr && size > 0) {
        // One byte is kept for the closing 0. With size 10 and 20 bytes of data, 9 are copied, the
        // 0 goes to buffer[9], and 10 bytes are visible to the split; with 9 bytes of data all are
        // copied and 9 are visible.
        copied = data.size() < std::size_t(size) - 1 ? data.size() : std::size_t(size) - 1;
        std::memcpy(buffer, data.data(), copied);
        buffer[copied] = 0;
    }
    int count = table->header.fieldCount;
    std::vector<const std::uint8_t*> starts(std::size_t(count), nullptr);
    // A string cut by the buffer ends at the 0 byte put after the cut; a
    // field that starts beyond the bytes read has no value.
    std::size_t visible = buffer && size > 0 ? copied + (copied < data.size() ? 1 : 0) : 0;
    int whole = visible ? splitRecord(table->decls.data(), count,
                                      reinterpret_cast<const std::uint8_t*>(buffer), visible, starts.data())
                        : 0;
    if (fields) {
        for (int i = 0; i < count; ++i) {
            const std::uint8_t* start = starts[std::size_t(i)];
            bool inside = i < whole && start < reinterpret_cast<const std::uint8_t*>(buffer) + copied;
            fields[i] = inside ? reinterpret_cast<const char*>(start) : nullptr;
        }
    }
    return 1;
}

// Gives the length word of the block, not the size of the values: updateRecord may leave up to 2
// spare bytes in a block.
int Table::recordLength(Table* tableHandle, Index* index, int& length) {
    TableState* table = enter(tableHandle, index, true);
    if (table == nullptr) return -1;
    long position = 0;
    int state = currentPosition(index, position);
    if (state != 1) return state;
    return readLengthWord(table->handle, position, length) == 1 ? 1 : fail(tableerr::DataFile);
}

// Stores the data first, because the index entries need its position, then enters one key per
// index. A value or key that cannot be encoded ends the call before the file is touched. The index
// argument may be null; otherwise that index ends up on the new record.
int Table::addRecord(Table* tableHandle, Index* index, const char* const* values) {
    TableState* table = enter(tableHandle, index);
    if (table == nullptr) return -1;
    Changing changing(table);
    std::vector<std::uint8_t>& data = table->work.data;
    if (encodeRecord(table, values, data) != 1) return -1;
    // Every key is built before anything is written.
    std::vector<Index*>& indexes = table->work.indexes;
    std::vector<Key>& keys = table->work.keys;
    indexes.clear();
    for (Index* i = table->indexes; i; i = i->nextIndex) {
        if (i->number == 0) continue;
        indexes.push_back(i);
        if (recordKey(i, values, keySlot(keys, indexes.size() - 1)) != 1) return -1;
    }
    long position = 0;
    int blockLength = 0;
    if (writeNewRecord(table, data, position, blockLength) != 1) return -1;
    for (std::size_t n = 0; n < indexes.size(); ++n) {
        Index* i = indexes[n];
        if (IndexCursor::insert(i->cursor, keys[n].bytes, int(keys[n].length), int32_t(position),
                                i->unique == 0) != 1) {
            // Indexes 0 to n-1 already refer to the new record, so their entries are taken out
            // before its block is freed. Otherwise they would point into free space.
            holdIndexError();
            for (std::size_t m = 0; m < n; ++m)
                IndexCursor::remove(indexes[m]->cursor, keys[m].bytes, int(keys[m].length),
                                    int32_t(position));
            FreeSpace space = freeSpaceOf(table);
            giveBack(space, position, blockLength);
            for (Index* j : indexes) syncState(j);
            return fail(tableerr::IndexFile);
        }
    }
    // (The indexes' states are looked up again when next used: this
    // operation's end counts as a change.)
    if (index == nullptr) return 1;
    if (index->number == 0) {
        index->state = 1;
        index->position = position;
        return 1;
    }
    for (std::size_t n = 0; n < indexes.size(); ++n)
        if (indexes[n] == index) return pointAt(index, keys[n], position) == 1 ? 1 : fail(tableerr::IndexFile);
    return 1;
}

// Rewrites the current record in its block or moves it, then replaces the entry in each index. Old
// and new keys are both built before the first write, since an entry is found by its old key and
// old position.
int Table::updateRecord(Table* tableHandle, Index* index, const char* const* values) {
    TableState* table = enter(tableHandle, index, true);
    if (table == nullptr) return -1;
    Changing changing(table);
    long position = 0;
    int state = currentPosition(index, position);
    if (state != 1) return state;
    const TableRecord* held = recordAt(table, position);
    if (held == nullptr) return -1;
    // This refers to the table's last read record, not a copy. Nothing may read another record
    // into it before the end, as the undo below needs the old bytes.
    const TableRecord& old = *held;
    std::vector<std::uint8_t>& data = table->work.data;
    if (encodeRecord(table, values, data) != 1) return -1;

    std::vector<Index*>& indexes = table->work.indexes;
    std::vector<Key>& oldKeys = table->work.keys;
    std::vector<Key>& newKeys = table->work.newKeys;
    indexes.clear();
    for (Index* i = table->indexes; i; i = i->nextIndex) {
        if (i->number == 0) continue;
        indexes.push_back(i);
        if (recordKey(i, old.fields.data(), keySlot(oldKeys, indexes.size() - 1)) != 1 ||
            recordKey(i, values, keySlot(newKeys, indexes.size() - 1)) != 1)
            return -1;
    }

    FreeSpace space = freeSpaceOf(table);
    int c = int(data.size());
    int d = old.blockLength;
    long newPosition = position;
    int newBlock = d;
    if (c <= d) {
        // Splitting costs 2 bytes for the remainder's length word, and the remainder must hold at
        // least 1 byte. With d = 20, c = 18 keeps the block whole; c = 17 shortens it to 17 and
        // frees a block of length 1 at position + 19.
        newBlock = c + 2 >= d ? d : c;
        // A block that keeps its length takes only the bytes that changed.
        const int written =
            newBlock == d ? rewriteRecordData(table->handle, position, old.data.data(), data.data(), data.size())
                          : writeRecordBlock(table->handle, position, newBlock, data.data(), data.size());
        if (written != 1) return fail(tableerr::DataFile);
        if (newBlock != d && freeError(giveBack(space, position + c + 2, d - c - 2)) != 1) return -1;
    } else {
        // The old block is freed only after the new one is written, so a failed write leaves the
        // old record and its entries intact.
        if (writeNewRecord(table, data, newPosition, newBlock) != 1) return -1;
        if (freeError(giveBack(space, position, d)) != 1) return -1;
    }

    for (std::size_t n = 0; n < indexes.size(); ++n) {
        Index* i = indexes[n];
        if (IndexCursor::replace(i->cursor, oldKeys[n].bytes, int(oldKeys[n].length), int32_t(position),
                                 newKeys[n].bytes, int(newKeys[n].length), int32_t(newPosition),
                                 i->unique == 0) == 1)
            continue;
        // Undo: the old values go back as a new record and every index is
        // pointed at it.
        holdIndexError();
        giveBack(space, newPosition, newBlock);
        long restored = 0;
        int restoredBlock = 0;
        if (writeNewRecord(table, std::vector<std::uint8_t>(old.data.begin(), old.data.end()), restored,
                           restoredBlock) == 1) {
            for (std::size_t m = 0; m < indexes.size(); ++m) {
                Index* j = indexes[m];
                // If index 1 of three fails, index 0 already holds the new key and new position,
                // while 1 and 2 still hold the old ones. Each entry must be named as it now stands
                // to be found.
                if (m < n)
                    IndexCursor::replace(j->cursor, newKeys[m].bytes, int(newKeys[m].length),
                                         int32_t(newPosition), oldKeys[m].bytes, int(oldKeys[m].length),
                                         int32_t(restored), j->unique == 0);
                else
                    IndexCursor::replace(j->cursor, oldKeys[m].bytes, int(oldKeys[m].length),
                                         int32_t(position), oldKeys[m].bytes, int(oldKeys[m].length),
                                         int32_t(restored), j->unique == 0);
                pointAt(j, oldKeys[m], restored);
            }
            if (Index* p = physicalIndex(table)) {
                p->state = 1;
                p->position = restored;
            }
        }
        return fail(tableerr::IndexFile);
    }
    if (Index* p = physicalIndex(table)) {
        // The physical index has no entry to replace, so its stored position is moved by hand when
        // it stood on this record.
        if (p == index || (p->state == 1 && p->position == position)) p->position = newPosition;
    }
    return 1;
}

// Frees the block, then removes the record's key from each index. Being on no record is an error
// here, where updateRecord just returns the state. A key that fails does not stop the loop, so the
// other indexes still lose their entries and the failure is reported at the end.
int Table::deleteRecord(Table* tableHandle, Index* index) {
    TableState* table = enter(tableHandle, index, true);
    if (table == nullptr) return -1;
    Changing changing(table);
    long position = 0;
    int state = currentPosition(index, position);
    if (state != 1) return state == -1 ? -1 : fail(tableerr::NotOnRecord);
    const TableRecord* held = recordAt(table, position);
    if (held == nullptr) return -1;
    const TableRecord& record = *held;
    std::vector<Index*>& indexes = table->work.indexes;
    std::vector<Key>& keys = table->work.keys;
    indexes.clear();
    bool ok = true;
    for (Index* i = table->indexes; i; i = i->nextIndex) {
        if (i->number == 0) continue;
        indexes.push_back(i);
        if (recordKey(i, record.fields.data(), keySlot(keys, indexes.size() - 1)) != 1) ok = false;
    }
    FreeSpace space = freeSpaceOf(table);
    if (freeError(giveBack(space, position, record.blockLength)) != 1) return -1;
    for (std::size_t n = 0; n < indexes.size(); ++n) {
        if (keys[n].length == 0 ||
            IndexCursor::remove(indexes[n]->cursor, keys[n].bytes, int(keys[n].length),
                                int32_t(position)) != 1)
            ok = false;
    }
    if (Index* p = physicalIndex(table)) {
        // The next block lies past the length word and the data: position 100 with length 20 gives
        // 122. The physical index moves to the first live record from there, or to state -3 if
        // there is none.
        if (p->state == 1 && p->position == position)
            physicalStep(table, p, position + 2 + record.blockLength);
    }
    return ok ? 1 : fail(tableerr::IndexFile);
}

}  // namespace db
