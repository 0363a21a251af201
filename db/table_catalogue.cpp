// Index definitions: the catalogue entries of the index file (prefix 00),
// the Index of each, defining and dropping indexes, and what callers can
// ask about them.
#include <cstring>
#include <new>

#include "db/engine_file.h"
#include "platform/dosfs.h"
#include "db/table_internal.h"

namespace db {

using namespace tbl;

namespace {

// Folds just the letters a to z, so other bytes must match exactly. Testing the lengths first
// keeps "AB" from matching "ABC".
bool equalNoCase(const std::string& a, const char* b) {
    std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char ca = a[i], cb = b[i];
        if (ca >= 'a' && ca <= 'z') ca = char(ca - 'a' + 'A');
        if (cb >= 'a' && cb <= 'z') cb = char(cb - 'a' + 'A');
        if (ca != cb) return false;
    }
    return true;
}

// Counts each comma followed directly by U or u: "CITY" gives 0 and "CITY,U" gives 1. makeIndex
// keeps the count, and 0 there stands for an index that may hold equal keys.
int uniqueMarkers(const std::string& name) {
    int count = 0;
    for (std::size_t i = 0; i + 1 < name.size(); ++i)
        if (name[i] == ',' && (name[i + 1] == 'U' || name[i + 1] == 'u')) ++count;
    return count;
}
}  // namespace

namespace tbl {

Index* physicalIndex(TableState* table) { return table->byNumber[0]; }

// The layout borrows the storage of keyDecls, so this must run after the last push_back; growing
// the vector later would leave decls dangling.
void setLayout(Index* index) {
    index->layout.count = int(index->keyDecls.size());
    index->layout.decls = index->keyDecls.data();
}

// A null result has two causes: with badField true a spec did not parse, with badField false
// memory ran out. The new index is not yet linked and no cursor is opened for it, so a caller that
// gives up before pushIndex must delete it.
Index* makeIndex(TableState* table, int number, const std::string& name,
                 const std::vector<std::string>& specs, bool& badField) {
    badField = false;
    auto index = new (std::nothrow) Index;
    if (index == nullptr) return nullptr;
    index->number = number;
    index->name = name;
    index->table = table;
    index->unique = uniqueMarkers(name);
    index->specs = specs;
    // Number 0 is keyed on every field in full, in header order, and its specs are not parsed.
    if (number == 0) {
        for (int f = 0; f < table->header.fieldCount; ++f) {
            index->keyFields.push_back(KeyField{f, 0, 0, false});
            index->keyDecls.push_back(table->decls[std::size_t(f)]);
        }
    } else {
        for (const std::string& spec : specs) {
            KeyField kf;
            if (!parseKeyFieldSpec(spec.c_str(), table->header.names.data(), table->header.fieldCount,
                                   kf)) {
                badField = true;
                delete index;
                return nullptr;
            }
            index->keyFields.push_back(kf);
            index->keyDecls.push_back(table->decls[std::size_t(kf.field)]);
        }
    }
    setLayout(index);
    return index;
}

// Links at the front, so the list runs from the index pushed last to the one pushed first. The
// number must lie within byNumber and its slot must be empty, because the pointer there is
// overwritten.
void pushIndex(TableState* table, Index* index) {
    index->nextIndex = table->indexes;
    table->indexes = index;
    table->byNumber[index->number] = index;
    ++table->indexCount;
}

// Falls back to discard when close does not return 1. The cursor is given up either way and must
// not be used again; false just reports that the close failed.
bool closeOrDiscard(IndexCursor* cursor) {
    if (IndexCursor::close(cursor) == 1) return true;
    IndexCursor::discard(cursor);
    return false;
}

// ok is cleared on a failed close but never set, so the caller starts it as true, and one failure
// does not stop the others from being freed. The list head moves on before the delete because
// nextIndex lives in the index being deleted.
void freeIndexes(TableState* table, bool& ok) {
    while (Index* index = table->indexes) {
        table->indexes = index->nextIndex;
        if (index->cursor && !closeOrDiscard(index->cursor)) ok = false;
        delete index;
    }
    table->indexCount = 0;
    std::memset(table->byNumber, 0, sizeof table->byNumber);
}

// Closes the index file's cursors and forgets every index.
bool closeIndexFile(TableState* table) {
    bool ok = true;
    freeIndexes(table, ok);
    // Either pointer can be null, as when openIndexFile got its first cursor but not its second.
    for (IndexCursor* cursor : {table->catalogue, table->freeCursor})
        if (cursor != nullptr && !closeOrDiscard(cursor)) ok = false;
    table->catalogue = table->freeCursor = nullptr;
    table->hasIndexFile = false;
    return ok;
}

// Expects an empty index list, as closeIndexFile leaves it. Number 0 parses no specs, so a null
// result here can only mean that memory ran out.
void usePhysicalOnly(TableState* table) {
    bool badField;
    std::vector<std::string> none;
    Index* index = makeIndex(table, 0, kPhysicalIndexName, none, badField);
    if (index) pushIndex(table, index);
}

// Reads the catalogue (the keys with prefix 00 at the start of the file)
// and makes an Index for each entry. Returns 0 or the table error.
int readCatalogue(TableState* table) {
    Key key;
    key.bytes[0] = kCataloguePrefix;
    int32_t reference = 0;
    // The search key is the bare prefix, one byte long, which brings the cursor to the first
    // catalogue entry.
    int result = IndexCursor::find(table->catalogue, key.bytes, 1, &reference);
    bool sawPhysical = false;
    for (int entries = 0; result == 2 || result == 3 || result == 1; ++entries) {
        int length = 0;
        if (IndexCursor::currentKeyLength(table->catalogue, &length) != 1) return tableerr::IndexFile;
        // Tested before the copy, so that a length taken from the file cannot run past key.bytes.
        if (length < 1 || length > kKeyBufferSize) return tableerr::BadIndexFile;
        if (IndexCursor::currentKey(table->catalogue, key.bytes, length) != 1)
            return tableerr::IndexFile;
        if (key.bytes[0] != kCataloguePrefix) break;
        if (IndexCursor::currentRef(table->catalogue, &reference) != 1) return tableerr::IndexFile;
        // Numbers run from 0 to kMaxIndexNumber, which allows at most kMaxIndexNumber + 1 entries.
        // The range tests must come before byNumber is read; a filled slot means that two entries
        // claim one number.
        if (entries > kMaxIndexNumber || reference < 0 || reference > kMaxIndexNumber ||
            table->byNumber[reference] != nullptr)
            return tableerr::BadIndexFile;
        // name 0 spec 0 spec 0 ...: every text ends with its own 0 byte.
        std::vector<std::string> texts;
        std::size_t start = 1;
        // For the prefix, "CITY", 0, "TOWN:3", 0 the length is 13. The 0 at 5 yields "CITY" and
        // moves start to 6; the 0 at 12 yields "TOWN:3" and moves start to 13, equal to length. A
        // key that breaks off inside a text leaves start short of length and is refused.
        for (std::size_t i = 1; i < std::size_t(length); ++i) {
            if (key.bytes[i] == 0) {
                texts.emplace_back(reinterpret_cast<const char*>(key.bytes + start), i - start);
                start = i + 1;
            }
        }
        if (texts.empty() || start != std::size_t(length)) return tableerr::BadIndexFile;
        std::string name = texts.front();
        texts.erase(texts.begin());
        bool badField = false;
        Index* index = makeIndex(table, int(reference), name, texts, badField);
        if (index == nullptr) return badField ? tableerr::BadIndexFile : tableerr::OutOfMemory;
        // Each index other than number 0 has its own cursor, so moving through one disturbs
        // neither the others nor the catalogue walk.
        if (index->number != 0) {
            index->cursor = IndexFile::open(table->indexPathName.c_str(), tableCompare, table);
            if (index->cursor == nullptr) {
                // This index is not in the list yet, so closeIndexFile would not find it. Those
                // already pushed are left for openIndexFile to clear away.
                delete index;
                return tableerr::IndexFile;
            }
        } else {
            sawPhysical = true;
        }
        pushIndex(table, index);
        result = IndexCursor::next(table->catalogue, &reference);
    }
    if (result == -1) return tableerr::IndexFile;
    // A catalogue with no entry for number 0 is refused even when its other entries could be read.
    return sawPhysical ? 0 : tableerr::BadIndexFile;
}

// Opens the index file of a table whose data file is open; on failure the
// table keeps only its physical index and the table error says why.
void openIndexFile(TableState* table) {
    const char* path = table->indexPathName.c_str();
    int code = 0;
    if (!platform::dosIsFile(table->indexPathName.c_str())) {
        code = tableerr::BadIndexFile;
    } else {
        table->catalogue = IndexFile::open(path, tableCompare, table);
        table->freeCursor = table->catalogue ? IndexFile::open(path, tableCompare, table) : nullptr;
        if (table->catalogue == nullptr || table->freeCursor == nullptr) {
            code = tableerr::BadIndexFile;
        } else {
            table->hasIndexFile = true;
            // The flag is up for the catalogue walk alone. readCatalogue hands back its errors as
            // codes, so the flag is lowered after a failed walk too.
            table->readingCatalogue = true;
            code = readCatalogue(table);
            table->readingCatalogue = false;
        }
    }
    if (code != 0) {
        // The index error is held before closeIndexFile makes further index-file calls. The table
        // error is stored last, once the physical index is back in place.
        if (code == tableerr::IndexFile) holdIndexError();
        closeIndexFile(table);
        usePhysicalOnly(table);
        engine().error = code;
    }
}

// Creates an index file holding only the physical index's catalogue entry.
int createIndexFile(TableState* table, const std::string& path, int pageSize) {
    IndexCursor* cursor = IndexFile::create(path.c_str(), tableCompare, pageSize, table);
    if (cursor == nullptr) {
        return fail(IndexFile::lastError().reason == idx::PageTooLarge ? tableerr::PageTooLarge
                                                                        : tableerr::IndexFile);
    }
    Key key;
    const char* none[] = {nullptr};
    key.length = catalogueKey(kPhysicalIndexName, none, key.bytes, sizeof key.bytes);
    bool ok = IndexCursor::insert(cursor, key.bytes, int(key.length), 0, false) == 1;
    if (!ok) holdIndexError();
    // The cursor is closed even after a failed insert, and before the file is deleted. A failed
    // close counts as a failed creation, so the file is deleted then as well.
    if (!closeOrDiscard(cursor)) ok = false;
    if (!ok) {
        platform::dosDelete(path.c_str());
        return fail(tableerr::IndexFile);
    }
    return 1;
}

IndexCursor* openIndexCursor(TableState* table) {
    return IndexFile::open(table->indexPathName.c_str(), tableCompare, table);
}

}  // namespace tbl

// A name that is not found, or is null, gives NoSuchIndex while an index file is in use, but
// BadIndexFile when the table has only its physical index.
Index* Table::index(Table* tableHandle, const char* name) {
    TableState* table = enter(tableHandle);
    if (table == nullptr) return nullptr;
    if (name != nullptr)
        for (Index* index = table->indexes; index; index = index->nextIndex)
            if (equalNoCase(index->name, name)) return index;
    fail(table->hasIndexFile ? tableerr::NoSuchIndex : tableerr::BadIndexFile);
    return nullptr;
}

// The text belongs to the index, so the pointer must not outlive it.
const char* Table::indexName(Table* tableHandle, Index* index) {
    TableState* table = enter(tableHandle, index, true);
    return table ? index->name.c_str() : nullptr;
}

// Checks the arguments, writes the catalogue entry, links the index in and then fills it from the
// data file. If some records could not be indexed, the call reports IndexFile but the index stays
// linked and in the catalogue.
int Table::defineIndex(Table* tableHandle, const char* name, const char* const* fieldSpecs) {
    TableState* table = enter(tableHandle);
    if (table == nullptr) return -1;
    Changing changing(table);
    if (!table->hasIndexFile) return fail(tableerr::BadIndexFile);
    if (name == nullptr) return fail(tableerr::NoSuchIndex);
    for (Index* index = table->indexes; index; index = index->nextIndex)
        if (equalNoCase(index->name, name)) return fail(tableerr::IndexExists);
    std::vector<std::string> specs;
    for (const char* const* s = fieldSpecs; s && *s; ++s) {
        KeyField kf;
        // The parsed result is thrown away: this pass finds a bad spec before anything is written,
        // and makeIndex parses the specs again.
        if (!parseKeyFieldSpec(*s, table->header.names.data(), table->header.fieldCount, kf))
            return fail(tableerr::NoSuchField);
        specs.emplace_back(*s);
    }
    Key key;
    const char* none[] = {nullptr};
    key.length = catalogueKey(name, fieldSpecs ? fieldSpecs : none, key.bytes, keyCapacity());
    if (key.length == 0) return fail(tableerr::KeyTooLong);
    // Takes the lowest free number, so numbers of dropped indexes come back into use: with 1, 2
    // and 4 taken, the new index gets 3. Number 0 belongs to the physical index.
    int number = 1;
    while (number <= kMaxIndexNumber && table->byNumber[number]) ++number;
    if (number > kMaxIndexNumber) return fail(tableerr::NoIndexNumber);

    // The entry's reference is the index number, which is where readCatalogue gets it from at the
    // next opening.
    int inserted = IndexCursor::insert(table->catalogue, key.bytes, int(key.length), number, false);
    if (inserted != 1) {
        if (inserted == -1) engine().error = tableerr::IndexFile;
        return inserted;
    }
    bool badField = false;
    Index* index = makeIndex(table, number, name, specs, badField);
    if (index == nullptr) return fail(tableerr::OutOfMemory);
    index->cursor = IndexFile::open(table->indexPathName.c_str(), tableCompare, table);
    if (index->cursor == nullptr) {
        // The error is held first because remove is another index-file call. Taking the entry out
        // again keeps the catalogue from naming an index that the table does not have.
        holdIndexError();
        delete index;
        IndexCursor::remove(table->catalogue, key.bytes, int(key.length), number);
        return fail(tableerr::IndexFile);
    }
    pushIndex(table, index);

    // Index every record, in physical order.
    bool complete = true;
    IndexError buildError;
    TableRecord record;
    long position = table->header.areaStart, found = 0;
    while (nextLiveBlock(table->handle, position, found) == 1) {
        int word = 0;
        if (readRecordAt(table, found, record) == 1) {
            Key entry;
            // The reference stored with each key is the position of the record's block. The last
            // argument is true when the name has no unique marker.
            if (recordKey(index, record.fields.data(), entry) != 1 ||
                IndexCursor::insert(index->cursor, entry.bytes, int(entry.length), int32_t(found),
                                    index->unique == 0) != 1) {
                // complete is tested before it is cleared, so a later failure does not replace the
                // error of an earlier one.
                if (complete) buildError = IndexFile::lastError();
                complete = false;
            }
            word = record.blockLength;
        } else {
            // An unreadable record is left out; the walk goes on past it.
            complete = false;
            // No record was read to supply the length, so it comes from the file. Without a
            // positive word the walk cannot step to the next block.
            if (readLengthWord(table->handle, found, word) != 1 || word <= 0) break;
        }
        // The length word takes two bytes of its own: after a block at 100 with length 40 the walk
        // goes on at 142.
        position = found + 2 + word;
    }
    // The inserts went through the index's own cursor and moved it, so the position is set afresh
    // at the first record.
    Table::first(table, index);
    if (!complete) {
        // Stored after Table::first, so that the error reported is the one from the build.
        engine().indexError = buildError;
        engine().indexErrorHeld = true;
        return fail(tableerr::IndexFile);
    }
    return engine().error ? -1 : 1;
}

// Removes the keys, then the catalogue entry, then the link in memory. A failure in the first two
// steps returns with the index still in the table, perhaps with some of its keys already gone.
int Table::dropIndex(Table* tableHandle, const char* name) {
    Index* index = Table::index(tableHandle, name);
    if (index == nullptr) return -1;
    TableState* table = index->table;
    Changing changing(table);
    if (index->number == 0) return fail(tableerr::PhysicalIndex);
    // Remove the index's keys, each time from its first one.
    for (;;) {
        // Searching again after each removal means that the loop does not depend on where remove
        // leaves the cursor. It ends once the cursor no longer stands on a key with this index's
        // number.
        int result = findPrefix(index, index->number);
        if (result == -1) return fail(tableerr::IndexFile);
        if (result == -3 || cursorPrefix(index) != index->number) break;
        Key key;
        int length = 0;
        int32_t reference = 0;
        if (IndexCursor::currentKeyLength(index->cursor, &length) != 1 || length > kKeyBufferSize ||
            IndexCursor::currentKey(index->cursor, key.bytes, length) != 1 ||
            IndexCursor::currentRef(index->cursor, &reference) != 1 ||
            IndexCursor::remove(index->cursor, key.bytes, length, reference) != 1)
            return fail(tableerr::IndexFile);
    }
    Key key;
    const char* none[] = {nullptr};
    // The search key has the name but no specs, so the stored entry may be longer. That is why the
    // entry is read back and removed by its full stored key.
    key.length = catalogueKey(index->name.c_str(), none, key.bytes, sizeof key.bytes);
    int32_t reference = 0;
    int result = IndexCursor::find(table->catalogue, key.bytes, int(key.length), &reference);
    if (result == -1) return fail(tableerr::IndexFile);
    Key entry;
    int length = 0;
    // strlen stops at the 0 that ends the stored name, before the specs. Comparing lengths as well
    // as bytes keeps "CITY" from matching an entry named "CITY2".
    if (result != 2 || IndexCursor::currentKeyLength(table->catalogue, &length) != 1 ||
        length > kKeyBufferSize || IndexCursor::currentKey(table->catalogue, entry.bytes, length) != 1 ||
        std::strlen(reinterpret_cast<const char*>(entry.bytes + 1)) != index->name.size() ||
        std::memcmp(entry.bytes + 1, index->name.c_str(), index->name.size()) != 0)
        return fail(tableerr::NoSuchIndex);
    if (IndexCursor::remove(table->catalogue, entry.bytes, length, reference) != 1)
        return fail(tableerr::IndexFile);
    // link holds the address of the pointer that leads to each index, so the head and a later
    // entry are unlinked in the same way.
    for (Index** link = &table->indexes; *link; link = &(*link)->nextIndex) {
        if (*link == index) {
            *link = index->nextIndex;
            break;
        }
    }
    table->byNumber[index->number] = nullptr;
    --table->indexCount;
    // Inside a unit the index keeps its cursor, number and table pointer. unitCommitted frees it;
    // unitRollingBack links it back or frees it.
    if (engine_file::holdingChanges()) {
        // A rollback of the unit brings the index back.
        engine().dropped.push_back(index);
        return 1;
    }
    bool ok = closeOrDiscard(index->cursor);
    delete index;
    return ok ? 1 : fail(tableerr::IndexFile);
}

namespace tbl {

// Notes by address which indexes exist now, so that unitRollingBack can tell the ones defined
// later.
void unitBegun() {
    EngineState& e = engine();
    e.indexesAtBegin.clear();
    for (TableState* t = e.tables; t; t = t->nextTable)
        for (Index* i = t->indexes; i; i = i->nextIndex) e.indexesAtBegin.push_back(i);
}

// The drops are final from here on, so the indexes that dropIndex set aside can be closed and
// freed.
void unitCommitted() {
    EngineState& e = engine();
    for (Index* index : e.dropped) {
        closeOrDiscard(index->cursor);
        delete index;
    }
    e.dropped.clear();
    e.indexesAtBegin.clear();
}

// The order of the two passes matters. If index 3 was dropped and its number given to a new index,
// the new one must first leave byNumber[3], or the old one would find the slot taken and be freed
// instead of linked back.
void unitRollingBack() {
    EngineState& e = engine();
    auto wasThere = [&](const Index* i) {
        for (const Index* j : e.indexesAtBegin)
            if (j == i) return true;
        return false;
    };
    for (TableState* t = e.tables; t; t = t->nextTable) {
        // link moves on just past an index that stays; after an unlink it already leads to the
        // next one.
        for (Index** link = &t->indexes; *link;) {
            Index* i = *link;
            if (wasThere(i)) {
                link = &i->nextIndex;
                continue;
            }
            *link = i->nextIndex;
            t->byNumber[i->number] = nullptr;
            --t->indexCount;
            if (i->cursor) closeOrDiscard(i->cursor);
            delete i;
        }
    }
    for (Index* i : e.dropped) {
        // i->table is compared with the open tables before it is followed, since the table may
        // have been closed after the drop.
        bool tableOpen = false;
        for (TableState* t = e.tables; t; t = t->nextTable)
            if (t == i->table) tableOpen = true;
        if (tableOpen && i->table->byNumber[i->number] == nullptr) {
            pushIndex(i->table, i);
        } else {
            if (i->cursor) closeOrDiscard(i->cursor);
            delete i;
        }
    }
    e.dropped.clear();
    e.indexesAtBegin.clear();
}

void unitRolledBack() {
    // Records read during the unit are not what the files hold now.
    dataFilesChanged();
    for (TableState* t = engine().tables; t; t = t->nextTable) {
        // The count is raised before the loop so that stateAt takes the new value.
        ++t->changes;
        for (Index* i = t->indexes; i; i = i->nextIndex) {
            i->state = -2;
            i->stateAt = t->changes;
        }
    }
}

}  // namespace tbl

// ---- introspection -------------------------------------------------------

const char* const* Table::fieldNames(Table* tableHandle) {
    TableState* table = enter(tableHandle);
    if (table == nullptr) return nullptr;
    // readDataHeader puts a null pointer after the last name, so callers can walk the array
    // without a count. The texts stay in the table's header.
    return table->header.names.data();
}

// One buffer serves all tables, so the next call overwrites the array. It ends with a null
// pointer, and the names themselves belong to the indexes.
const char* const* Table::indexNames(Table* tableHandle) {
    TableState* table = enter(tableHandle);
    if (table == nullptr) return nullptr;
    std::vector<const char*>& names = engine().indexNameBuffer;
    names.clear();
    for (Index* index = table->indexes; index; index = index->nextIndex) names.push_back(index->name.c_str());
    names.push_back(nullptr);
    return names.data();
}

int Table::keyFieldCount(Table* tableHandle, Index* index) {
    TableState* table = enter(tableHandle, index, true);
    if (table == nullptr) return -1;
    return int(index->keyFields.size());
}

// i counts from 0. An offset and length of 0 are given for a key field that is not limited to a
// part.
int Table::keyField(Table* tableHandle, Index* index, int i, int& field, int& offset, int& length) {
    TableState* table = enter(tableHandle, index, true);
    if (table == nullptr) return -1;
    if (i < 0 || i >= int(index->keyFields.size())) return fail(tableerr::KeyFieldRange);
    const KeyField& kf = index->keyFields[std::size_t(i)];
    field = kf.field;
    offset = kf.limited ? kf.offset : 0;
    length = kf.limited ? kf.length : 0;
    return 1;
}

// Rebuilds the text from the parsed key field: "NAME" when not limited, "NAME:10" for length 10 at
// offset 0, "NAME:5,10" for length 10 at offset 5.
int Table::keyFieldSpec(Table* tableHandle, Index* index, int i, std::string& spec) {
    TableState* table = enter(tableHandle, index, true);
    if (table == nullptr) return -1;
    if (i < 0 || i >= int(index->keyFields.size())) return fail(tableerr::KeyFieldRange);
    const KeyField& kf = index->keyFields[std::size_t(i)];
    spec = table->header.names[std::size_t(kf.field)];
    if (kf.limited) {
        spec += ':';
        if (kf.offset > 0) spec += std::to_string(kf.offset) + ",";
        spec += std::to_string(kf.length);
    }
    return 1;
}

}  // namespace db
