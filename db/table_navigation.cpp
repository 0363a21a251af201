// Where an index stands and how it moves: the state of each index follows
// its cursor in the index file (or, for the physical index, a position in
// the data file); first, next, previous, last, seek and matches.
#include "db/table_internal.h"

namespace db {

using namespace tbl;

namespace {

// After a move in `direction` (+1 forward, -1 back): the prefix check.
int settle(Index* index, int result, int direction) {
    index->stateAt = index->table->changes;
    if (result == -1) {
        index->stateAt = 0;
        return fail(tableerr::IndexFile);
    }
    if (result == 1 || result == 2 || result == 3) {
        int prefix = cursorPrefix(index);
        if (prefix == index->number) {
            index->state = 1;
            return 1;
        }
        index->state = direction > 0 ? -3 : -2;
        return index->state;
    }
    index->state = result;  // -2 or -3
    return result;
}

}  // namespace

namespace tbl {

// The first byte of the key under an index's cursor, or -1.
int cursorPrefix(Index* index) {
    std::uint8_t prefix = 0;
    if (index->cursor->state() != 1) return -1;
    if (IndexCursor::currentKey(index->cursor, &prefix, 1) != 1) return -1;
    return prefix;
}

// An index's state follows its cursor: on one of its own entries (1), or
// past them in either direction.
int syncState(Index* index) {
    if (index->number == 0) return index->state;
    int state = index->cursor->state();
    if (state == 1) {
        int prefix = cursorPrefix(index);
        if (prefix < 0) state = -3;
        else if (prefix > index->number) state = -3;
        else if (prefix < index->number) state = -2;
    }
    index->state = state;
    index->stateAt = index->table->changes;
    return state;
}

// The state, looked up again only when the index file changed since.
int stateOf(Index* index) {
    if (index->number == 0 || index->stateAt == index->table->changes) return index->state;
    return syncState(index);
}

int findPrefix(Index* index, int prefix) {
    std::uint8_t key = std::uint8_t(prefix);
    int32_t reference;
    return IndexCursor::find(index->cursor, &key, 1, &reference);
}

int physicalStep(TableState* table, Index* index, long from) {
    long found = 0;
    if (nextLiveBlock(table->handle, from, found) == 1) {
        index->state = 1;
        index->position = found;
        return 1;
    }
    index->state = -3;
    return -3;
}

// The position of the record the index is on: 1, or the state (-2 / -3).
int currentPosition(Index* index, long& position) {
    if (index->number == 0) {
        if (index->state != 1) return index->state;
        position = index->position;
        return 1;
    }
    int state = stateOf(index);
    if (state != 1) return state;
    int32_t reference = 0;
    int result = IndexCursor::currentRef(index->cursor, &reference);
    if (result == -1) return fail(tableerr::IndexFile);
    if (result != 1) {
        index->state = result;
        return result;
    }
    position = reference;
    return 1;
}

// Points a real index at (key, position) exactly.
int pointAt(Index* index, const Key& key, long position) {
    int32_t reference = int32_t(position);
    int result = IndexCursor::findExact(index->cursor, key.bytes, int(key.length), &reference);
    syncState(index);
    return result == 2 ? 1 : -1;
}

}  // namespace tbl

int Table::first(Table* tableHandle, Index* index) {
    TableState* table = enter(tableHandle, index, true);
    if (table == nullptr) return -1;
    if (index->number == 0) return physicalStep(table, index, table->header.areaStart);
    return settle(index, findPrefix(index, index->number), +1);
}

int Table::next(Table* tableHandle, Index* index) {
    TableState* table = enter(tableHandle, index, true);
    if (table == nullptr) return -1;
    int state = stateOf(index);
    if (state == -2) return Table::first(table, index);
    if (state == -3) return -3;
    if (index->number == 0) {
        int word = 0;
        if (readLengthWord(table->handle, index->position, word) != 1 || word == 0) {
            index->state = -3;
            return -3;
        }
        return physicalStep(table, index, index->position + 2 + (word < 0 ? -word : word));
    }
    int32_t reference;
    return settle(index, IndexCursor::next(index->cursor, &reference), +1);
}

int Table::previous(Table* tableHandle, Index* index) {
    TableState* table = enter(tableHandle, index, true);
    if (table == nullptr) return -1;
    if (index->number == 0) return fail(tableerr::PhysicalIndex);
    int state = stateOf(index);
    if (state == -2) return -2;
    if (state == -3 && findPrefix(index, index->number + 1) == -1) return fail(tableerr::IndexFile);
    int32_t reference;
    return settle(index, IndexCursor::previous(index->cursor, &reference), -1);
}

int Table::last(Table* tableHandle, Index* index) {
    TableState* table = enter(tableHandle, index, true);
    if (table == nullptr) return -1;
    if (index->number == 0) return fail(tableerr::PhysicalIndex);
    if (findPrefix(index, index->number + 1) == -1) return fail(tableerr::IndexFile);
    int32_t reference;
    return settle(index, IndexCursor::previous(index->cursor, &reference), -1);
}

namespace {

// Whether the entry under the index's cursor begins with `search`.
int entryBegins(Index* index, const Key& search) {
    Key entry;
    int length = 0;
    if (IndexCursor::currentKeyLength(index->cursor, &length) != 1) return fail(tableerr::IndexFile);
    int take = length < int(search.length) ? length : int(search.length);
    if (IndexCursor::currentKey(index->cursor, entry.bytes, take) != 1) return fail(tableerr::IndexFile);
    return tableCompare(search.bytes, int(search.length), entry.bytes, take, index->table) == 0 ? 1 : 0;
}

}  // namespace

int Table::seek(Table* tableHandle, Index* index, const char* const* keyValues) {
    TableState* table = enter(tableHandle, index, true);
    if (table == nullptr) return -1;
    if (index->number == 0) return fail(tableerr::PhysicalIndex);
    Key key;
    if (searchKey(index, keyValues, key) != 1) return -1;
    int32_t reference;
    int result = IndexCursor::find(index->cursor, key.bytes, int(key.length), &reference);
    if (result == -1) return fail(tableerr::IndexFile);
    index->stateAt = table->changes;
    if (result == 2 || result == 3) {
        if (cursorPrefix(index) != index->number) {
            index->state = -3;
            return 3;
        }
        index->state = 1;
        int begins = entryBegins(index, key);
        if (begins < 0) return -1;
        return begins ? 2 : 3;
    }
    index->state = result;
    return 3;
}

int Table::matches(Table* tableHandle, Index* index, const char* const* keyValues) {
    TableState* table = enter(tableHandle, index, true);
    if (table == nullptr) return -1;
    if (index->number == 0) return fail(tableerr::PhysicalIndex);
    if (stateOf(index) != 1) return fail(tableerr::NotOnRecord);
    Key key;
    if (searchKey(index, keyValues, key) != 1) return -1;
    return entryBegins(index, key);
}

}  // namespace db
