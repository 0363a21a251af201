#include "db/table.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "db/table_internal.h"
#include "db/table_path.h"
#include "platform/dosfs.h"

namespace db {
namespace {

// The engine's module state: the open tables, the table error and the
// settings the engine starts with.
struct EngineState {
    Table* tables = nullptr;
    int error = 0;
    bool started = false;
    bool exitRegistered = false;
    int bufferCount = kDefaultCacheBuffers;
    std::vector<const char*> indexNameBuffer;
    // The index library's codes of the failure behind the last error 9,
    // kept before any undoing calls the library again.
    IndexError indexError;
    bool indexErrorHeld = false;
};

EngineState& engine() {
    static EngineState state;
    return state;
}

// Keeps the index library's codes of the failure that just happened.
void holdIndexError() {
    EngineState& e = engine();
    if (!e.indexErrorHeld) {
        e.indexError = IndexFile::lastError();
        e.indexErrorHeld = true;
    }
}

void resetError() {
    engine().error = 0;
    engine().indexErrorHeld = false;
}

int fail(int code) {
    if (code == tableerr::IndexFile) holdIndexError();
    engine().error = code;
    return -1;
}

using tbl::Key;

std::size_t keyCapacity() {
    int size = IndexFile::bufferSize();
    return size > 0 && size < kKeyBufferSize ? std::size_t(size) : std::size_t(kKeyBufferSize);
}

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

int uniqueMarkers(const std::string& name) {
    int count = 0;
    for (std::size_t i = 0; i + 1 < name.size(); ++i)
        if (name[i] == ',' && (name[i + 1] == 'U' || name[i + 1] == 'u')) ++count;
    return count;
}

const KeyLayout* layoutOf(const void* context, int number) {
    auto table = static_cast<const Table*>(context);
    if (table == nullptr || number < 0 || number > kMaxIndexNumber) return nullptr;
    const Index* index = table->byNumber[number];
    return index ? &index->layout : nullptr;
}

int tableCompare(const uint8_t* a, int la, const uint8_t* b, int lb, const void* context) {
    // While the catalogue is being read the indexes are not known yet, but
    // the index library checks the order of every page it loads. Keys of
    // one unknown index are then taken to be in order; the searches of that
    // phase look for catalogue keys only, which the prefix byte decides.
    auto table = static_cast<const Table*>(context);
    if (table && table->readingCatalogue && la > 1 && lb > 1 && a[0] == b[0] && a[0] != kCataloguePrefix &&
        a[0] < kFreeByPositionPrefix && table->byNumber[a[0]] == nullptr)
        return -1;
    return compareTableKeys(a, std::size_t(la < 0 ? 0 : la), b, std::size_t(lb < 0 ? 0 : lb),
                            layoutOf, context);
}

bool isOpen(Table* table) {
    for (Table* t = engine().tables; t; t = t->nextTable)
        if (t == table) return true;
    return false;
}

bool owns(Table* table, Index* index) {
    for (Index* i = table->indexes; i; i = i->nextIndex)
        if (i == index) return true;
    return false;
}

// Resets the error and checks the table (and the index, when one is given).
bool enter(Table* table, Index* index = nullptr, bool needIndex = false) {
    resetError();
    if (!isOpen(table)) {
        engine().error = tableerr::NotOpen;
        return false;
    }
    if ((needIndex || index != nullptr) && (index == nullptr || !owns(table, index))) {
        engine().error = tableerr::ForeignIndex;
        return false;
    }
    return true;
}

Table* findOpen(const std::string& dataPath) {
    for (Table* t = engine().tables; t; t = t->nextTable)
        if (t->dataPath == dataPath) return t;
    return nullptr;
}

void exitRoutine() { Table::shutdownEngine(); }

// Starts the B-tree library the first time a table is created or opened.
bool startEngine() {
    EngineState& e = engine();
    // The index library may have been started by another user of it (the
    // player list); the tables then share its cache.
    bool running = IndexFile::bufferSize() != 0;
    if (!running && e.started) {
        e.error = tableerr::AlreadyStarted;
        return false;
    }
    if (!running && IndexFile::initialise(e.bufferCount, kKeyBufferSize) != 1) {
        e.error = tableerr::IndexFile;
        return false;
    }
    // The exit routine runs before the destructors of every static object
    // that exists when it is registered: the file layer's and the index
    // library's states must exist by then, so that tables can still be
    // closed through them.
    platform::dosLastError();
    if (!e.exitRegistered) {
        std::atexit(exitRoutine);
        e.exitRegistered = true;
    }
    e.started = true;
    return true;
}

// The index library reaches its files through the same DOS file layer.
const std::string& indexFileName(const std::string& dosPath) { return dosPath; }

FreeSpace freeSpaceOf(Table* table) {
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

// ---- indexes ---------------------------------------------------------

Index* physicalIndex(Table* table) { return table->byNumber[0]; }

void setLayout(Index* index) {
    index->layout.count = int(index->keyDecls.size());
    index->layout.decls = index->keyDecls.data();
}

Index* makeIndex(Table* table, int number, const std::string& name,
                 const std::vector<std::string>& specs, bool& badField) {
    badField = false;
    auto index = new (std::nothrow) Index;
    if (index == nullptr) return nullptr;
    index->number = number;
    index->name = name;
    index->table = table;
    index->unique = uniqueMarkers(name);
    index->specs = specs;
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

void pushIndex(Table* table, Index* index) {
    index->nextIndex = table->indexes;
    table->indexes = index;
    table->byNumber[index->number] = index;
    ++table->indexCount;
}

void freeIndexes(Table* table, bool& ok) {
    while (Index* index = table->indexes) {
        table->indexes = index->nextIndex;
        if (index->cursor && IndexCursor::close(index->cursor) != 1) ok = false;
        delete index;
    }
    table->indexCount = 0;
    std::memset(table->byNumber, 0, sizeof table->byNumber);
}

// Closes the index file's cursors and forgets every index.
bool closeIndexFile(Table* table) {
    bool ok = true;
    freeIndexes(table, ok);
    if (table->catalogue && IndexCursor::close(table->catalogue) != 1) ok = false;
    if (table->freeCursor && IndexCursor::close(table->freeCursor) != 1) ok = false;
    table->catalogue = table->freeCursor = nullptr;
    table->hasIndexFile = false;
    return ok;
}

void usePhysicalOnly(Table* table) {
    bool badField;
    std::vector<std::string> none;
    Index* index = makeIndex(table, 0, kPhysicalIndexName, none, badField);
    if (index) pushIndex(table, index);
}

// Reads the catalogue (the keys with prefix 00 at the start of the file)
// and makes an Index for each entry. Returns 0 or the table error.
int readCatalogue(Table* table) {
    Key key;
    key.bytes[0] = kCataloguePrefix;
    int32_t reference = 0;
    int result = IndexCursor::find(table->catalogue, key.bytes, 1, &reference);
    bool sawPhysical = false;
    for (int entries = 0; result == 2 || result == 3 || result == 1; ++entries) {
        int length = 0;
        if (IndexCursor::currentKeyLength(table->catalogue, &length) != 1) return tableerr::IndexFile;
        if (length < 1 || length > kKeyBufferSize) return tableerr::BadIndexFile;
        if (IndexCursor::currentKey(table->catalogue, key.bytes, length) != 1)
            return tableerr::IndexFile;
        if (key.bytes[0] != kCataloguePrefix) break;
        if (IndexCursor::currentRef(table->catalogue, &reference) != 1) return tableerr::IndexFile;
        if (entries > kMaxIndexNumber || reference < 0 || reference > kMaxIndexNumber ||
            table->byNumber[reference] != nullptr)
            return tableerr::BadIndexFile;
        // name 0 spec 0 spec 0 ...: every text ends with its own 0 byte.
        std::vector<std::string> texts;
        std::size_t start = 1;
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
        if (index->number != 0) {
            index->cursor = IndexFile::open(indexFileName(table->indexPathName).c_str(), tableCompare, table);
            if (index->cursor == nullptr) {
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
    return sawPhysical ? 0 : tableerr::BadIndexFile;
}

// Opens the index file of a table whose data file is open; on failure the
// table keeps only its physical index and the table error says why.
void openIndexFile(Table* table) {
    const char* path = indexFileName(table->indexPathName).c_str();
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
            table->readingCatalogue = true;
            code = readCatalogue(table);
            table->readingCatalogue = false;
        }
    }
    if (code != 0) {
        if (code == tableerr::IndexFile) holdIndexError();
        closeIndexFile(table);
        usePhysicalOnly(table);
        engine().error = code;
    }
}

// Creates an index file holding only the physical index's catalogue entry.
int createIndexFile(Table* table, const std::string& path, int pageSize) {
    IndexCursor* cursor = IndexFile::create(indexFileName(path).c_str(), tableCompare, pageSize, table);
    if (cursor == nullptr) {
        return fail(IndexFile::lastError().reason == idx::PageTooLarge ? tableerr::PageTooLarge
                                                                        : tableerr::IndexFile);
    }
    Key key;
    const char* none[] = {nullptr};
    key.length = catalogueKey(kPhysicalIndexName, none, key.bytes, sizeof key.bytes);
    bool ok = IndexCursor::insert(cursor, key.bytes, int(key.length), 0, false) == 1;
    if (!ok) holdIndexError();
    if (IndexCursor::close(cursor) != 1) ok = false;
    if (!ok) {
        platform::dosDelete(path.c_str());
        return fail(tableerr::IndexFile);
    }
    return 1;
}

// ---- records ---------------------------------------------------------

using Record = TableRecord;

// Reads the record at `position`; error 7 when it cannot be read or its
// fields do not fit its block.
int readRecordAt(Table* table, long position, Record& record) {
    int word = 0;
    if (readBlock(table->handle, position, word, record.data) != 1 || word <= 0)
        return fail(tableerr::DataFile);
    record.blockLength = word;
    int count = table->header.fieldCount;
    record.starts.resize(std::size_t(count));
    if (splitRecord(table->decls.data(), count, record.data.data(), record.data.size(),
                    record.starts.data()) != count)
        return fail(tableerr::DataFile);
    record.fields.resize(std::size_t(count));
    for (int i = 0; i < count; ++i)
        record.fields[std::size_t(i)] = reinterpret_cast<const char*>(record.starts[std::size_t(i)]);
    return 1;
}

// The record data for caller values; error 7 when a value is missing or the
// record is longer than a length word can say.
int encodeRecord(Table* table, const char* const* values, std::vector<std::uint8_t>& data) {
    data.clear();
    if (values == nullptr) return fail(tableerr::DataFile);
    std::size_t sizes[256];
    std::size_t total = 0;
    int count = table->header.fieldCount;
    for (int i = 0; i < count; ++i) {
        if (values[i] == nullptr) return fail(tableerr::DataFile);
        std::size_t size = valueSize(table->decls[std::size_t(i)], values[i]);
        if (i < 256) sizes[i] = size;
        total += size;
        if (total > std::size_t(kMaxRecordData)) return fail(tableerr::DataFile);
    }
    data.resize(total);
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        std::size_t size = i < 256 ? sizes[i] : valueSize(table->decls[std::size_t(i)], values[i]);
        std::memcpy(data.data() + at, values[i], size);
        at += size;
    }
    return 1;
}

// The key of `index` for a record's field values (one per table field).
int recordKey(Index* index, const char* const* fieldValues, Key& key) {
    std::vector<const char*> values;
    values.reserve(index->keyFields.size());
    for (const KeyField& kf : index->keyFields) values.push_back(fieldValues[kf.field]);
    key.length = entryKey(index->number, index->keyFields.data(), index->table->decls.data(),
                          values.data(), int(values.size()), key.bytes, keyCapacity());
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
int writeNewRecord(Table* table, const std::vector<std::uint8_t>& data, long& position,
                   int& blockLength) {
    FreeSpace space = freeSpaceOf(table);
    if (freeError(findRoom(space, int(data.size()), position, blockLength)) != 1) return -1;
    if (writeRecordBlock(table->handle, position, blockLength, data.data(), data.size()) != 1)
        return fail(tableerr::DataFile);
    return 1;
}

// ---- positioning -----------------------------------------------------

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

// Marks a changing operation from its start to its end.
struct Changing {
    explicit Changing(Table* t) : table(t) { ++table->changes; }
    ~Changing() { ++table->changes; }
    Changing(const Changing&) = delete;
    Changing& operator=(const Changing&) = delete;
    Table* table;
};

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

int findPrefix(Index* index, int prefix) {
    std::uint8_t key = std::uint8_t(prefix);
    int32_t reference;
    return IndexCursor::find(index->cursor, &key, 1, &reference);
}

int physicalStep(Table* table, Index* index, long from) {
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

}  // namespace

// ---- engine ------------------------------------------------------------

int Table::error() { return engine().error; }
IndexError Table::indexError() {
    EngineState& e = engine();
    return e.indexErrorHeld ? e.indexError : IndexFile::lastError();
}
Table* Table::openTables() { return engine().tables; }
void Table::setCacheBufferCount(int count) { engine().bufferCount = count < 4 ? 4 : count; }
int Table::cacheBufferCount() { return engine().bufferCount; }

int Table::shutdownEngine() {
    EngineState& e = engine();
    int code = 0;
    while (e.tables) {
        if (Table::close(e.tables) != 1) {
            code = e.error;
            // close removes the table from the list whatever happened.
        }
    }
    if (IndexFile::bufferSize() != 0 && IndexFile::terminate() != 1 && code == 0)
        code = tableerr::IndexFile;
    e.started = false;
    e.error = code;
    return code ? -1 : 1;
}

// ---- tables ------------------------------------------------------------

int Table::checkPath(const char* path) {
    resetError();
    std::string dataPath;
    if (!normaliseTablePath(path, ".DB", dataPath)) {
        engine().error = tableerr::BadPath;
        return kDataFileBadPath;
    }
    platform::EntryStatus status;
    platform::dosStatus(dataPath.c_str(), status);
    switch (status.kind) {
    case platform::EntryKind::File: return kDataFileExists;
    case platform::EntryKind::Missing:
        // A directory on the way that cannot be read is not "missing".
        return platform::dosLastError() == platform::doserr::FileNotFound ||
                       platform::dosLastError() == platform::doserr::PathNotFound
                   ? kDataFileMissing
                   : kDataFileUnknown;
    default: return kDataFileDirectory;
    }
}

Table* Table::create(const char* path, int pageSize, const char* const* fieldNames) {
    resetError();
    if (!startEngine()) return nullptr;
    std::string dataPath, indexPath;
    if (!normaliseTablePath(path, ".DB", dataPath) || !normaliseTablePath(path, ".IDX", indexPath)) {
        fail(tableerr::BadPath);
        return nullptr;
    }
    if (findOpen(dataPath)) {
        fail(tableerr::AlreadyOpen);
        return nullptr;
    }
    if (fieldNames == nullptr || fieldNames[0] == nullptr) {
        fail(tableerr::DataFile);
        return nullptr;
    }
    int handle = platform::dosCreate(dataPath.c_str());
    if (handle < 0) {
        fail(tableerr::DataFile);
        return nullptr;
    }
    bool written = writeDataHeader(handle, fieldNames) == 1;
    bool closed = platform::dosClose(handle) == 0;
    if (!written || !closed) {
        platform::dosDelete(dataPath.c_str());
        fail(tableerr::DataFile);
        return nullptr;
    }
    if (createIndexFile(nullptr, indexPath, pageSize) != 1) {
        platform::dosDelete(dataPath.c_str());
        return nullptr;
    }
    return Table::open(path);
}

Table* Table::open(const char* path) {
    EngineState& e = engine();
    resetError();
    if (!startEngine()) return nullptr;
    std::string dataPath, indexPath;
    if (!normaliseTablePath(path, ".DB", dataPath) || !normaliseTablePath(path, ".IDX", indexPath)) {
        fail(tableerr::BadPath);
        return nullptr;
    }
    if (findOpen(dataPath)) {
        fail(tableerr::AlreadyOpen);
        return nullptr;
    }
    auto table = new (std::nothrow) Table;
    if (table == nullptr) {
        fail(tableerr::OutOfMemory);
        return nullptr;
    }
    table->dataPath = dataPath;
    table->indexPathName = indexPath;
    table->handle = platform::dosOpen(dataPath.c_str(), platform::kOpenReadWrite);
    if (table->handle < 0) {
        delete table;
        fail(tableerr::OpenOrDelete);
        return nullptr;
    }
    if (readDataHeader(table->handle, table->header) != 1) {
        platform::dosClose(table->handle);
        delete table;
        fail(tableerr::DataFile);
        return nullptr;
    }
    long minimum = 2;
    for (int i = 0; i < table->header.fieldCount; ++i) {
        FieldDecl decl = fieldDeclFromName(table->header.names[std::size_t(i)]);
        table->decls.push_back(decl);
        minimum += decl.minimum;
    }
    table->minimumLength = int(minimum > kMaxRecordData ? kMaxRecordData : minimum);
    table->nextTable = e.tables;
    e.tables = table;
    openIndexFile(table);
    return table;
}

int Table::close(Table* table) {
    if (!enter(table)) return -1;
    EngineState& e = engine();
    int code = 0;
    if (table->hasIndexFile && IndexCursor::flush(table->catalogue) != 1) code = tableerr::IndexFile;
    if (platform::dosCommit(table->handle) != 0 && code == 0) code = tableerr::DataFile;
    if (!closeIndexFile(table) && code == 0) code = tableerr::IndexFile;
    if (platform::dosClose(table->handle) != 0 && code == 0) code = tableerr::DataFile;
    for (Table** link = &e.tables; *link; link = &(*link)->nextTable) {
        if (*link == table) {
            *link = table->nextTable;
            break;
        }
    }
    delete table;
    e.error = code;
    return code ? -1 : 1;
}

int Table::removeFiles(const char* path) {
    resetError();
    std::string dataPath, indexPath;
    if (!normaliseTablePath(path, ".DB", dataPath) || !normaliseTablePath(path, ".IDX", indexPath))
        return fail(tableerr::BadPath);
    if (findOpen(dataPath)) return fail(tableerr::AlreadyOpen);
    bool ok = platform::dosDelete(dataPath.c_str()) == 0;
    if (platform::dosDelete(indexPath.c_str()) != 0) ok = false;
    return ok ? 1 : fail(tableerr::OpenOrDelete);
}

int Table::rebuildIndexFile(Table* table, int pageSize, int overwrite) {
    if (!enter(table)) return -1;
    Changing changing(table);
    closeIndexFile(table);
    if (platform::dosIsFile(table->indexPathName.c_str()) && overwrite != 1) {
        usePhysicalOnly(table);
        return fail(tableerr::IndexFileExists);
    }
    if (createIndexFile(table, table->indexPathName, pageSize) != 1) {
        usePhysicalOnly(table);
        return -1;
    }
    openIndexFile(table);
    return engine().error ? -1 : 1;
}

// ---- index definitions -----------------------------------------------------

Index* Table::index(Table* table, const char* name) {
    if (!enter(table)) return nullptr;
    if (name != nullptr)
        for (Index* index = table->indexes; index; index = index->nextIndex)
            if (equalNoCase(index->name, name)) return index;
    fail(table->hasIndexFile ? tableerr::NoSuchIndex : tableerr::BadIndexFile);
    return nullptr;
}

int Table::defineIndex(Table* table, const char* name, const char* const* fieldSpecs) {
    if (!enter(table)) return -1;
    Changing changing(table);
    if (!table->hasIndexFile) return fail(tableerr::BadIndexFile);
    if (name == nullptr) return fail(tableerr::NoSuchIndex);
    for (Index* index = table->indexes; index; index = index->nextIndex)
        if (equalNoCase(index->name, name)) return fail(tableerr::IndexExists);
    std::vector<std::string> specs;
    for (const char* const* s = fieldSpecs; s && *s; ++s) {
        KeyField kf;
        if (!parseKeyFieldSpec(*s, table->header.names.data(), table->header.fieldCount, kf))
            return fail(tableerr::NoSuchField);
        specs.emplace_back(*s);
    }
    Key key;
    const char* none[] = {nullptr};
    key.length = catalogueKey(name, fieldSpecs ? fieldSpecs : none, key.bytes, keyCapacity());
    if (key.length == 0) return fail(tableerr::KeyTooLong);
    int number = 1;
    while (number <= kMaxIndexNumber && table->byNumber[number]) ++number;
    if (number > kMaxIndexNumber) return fail(tableerr::NoIndexNumber);

    int inserted = IndexCursor::insert(table->catalogue, key.bytes, int(key.length), number, false);
    if (inserted != 1) {
        if (inserted == -1) engine().error = tableerr::IndexFile;
        return inserted;
    }
    bool badField = false;
    Index* index = makeIndex(table, number, name, specs, badField);
    if (index == nullptr) return fail(tableerr::OutOfMemory);
    index->cursor = IndexFile::open(indexFileName(table->indexPathName).c_str(), tableCompare, table);
    if (index->cursor == nullptr) {
        holdIndexError();
        delete index;
        IndexCursor::remove(table->catalogue, key.bytes, int(key.length), number);
        return fail(tableerr::IndexFile);
    }
    pushIndex(table, index);

    // Index every record, in physical order.
    bool complete = true;
    IndexError buildError;
    Record record;
    long position = table->header.areaStart, found = 0;
    while (nextLiveBlock(table->handle, position, found) == 1) {
        int word = 0;
        if (readRecordAt(table, found, record) == 1) {
            Key entry;
            if (recordKey(index, record.fields.data(), entry) != 1 ||
                IndexCursor::insert(index->cursor, entry.bytes, int(entry.length), int32_t(found),
                                    index->unique == 0) != 1) {
                if (complete) buildError = IndexFile::lastError();
                complete = false;
            }
            word = record.blockLength;
        } else {
            // An unreadable record is left out; the walk goes on past it.
            complete = false;
            std::uint8_t bytes[2] = {};
            long got = 0;
            if (readAt(table->handle, found, bytes, 2, got) != 1 || got != 2) break;
            word = std::int16_t(bytes[0] | bytes[1] << 8);
            if (word <= 0) break;
        }
        position = found + 2 + word;
    }
    Table::first(table, index);
    if (!complete) {
        engine().indexError = buildError;
        engine().indexErrorHeld = true;
        return fail(tableerr::IndexFile);
    }
    return engine().error ? -1 : 1;
}

int Table::dropIndex(Table* table, const char* name) {
    Index* index = Table::index(table, name);
    if (index == nullptr) return -1;
    Changing changing(table);
    if (index->number == 0) return fail(tableerr::PhysicalIndex);
    // Remove the index's keys, each time from its first one.
    for (;;) {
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
    key.length = catalogueKey(index->name.c_str(), none, key.bytes, sizeof key.bytes);
    int32_t reference = 0;
    int result = IndexCursor::find(table->catalogue, key.bytes, int(key.length), &reference);
    if (result == -1) return fail(tableerr::IndexFile);
    Key entry;
    int length = 0;
    if (result != 2 || IndexCursor::currentKeyLength(table->catalogue, &length) != 1 ||
        length > kKeyBufferSize || IndexCursor::currentKey(table->catalogue, entry.bytes, length) != 1 ||
        std::strlen(reinterpret_cast<const char*>(entry.bytes + 1)) != index->name.size() ||
        std::memcmp(entry.bytes + 1, index->name.c_str(), index->name.size()) != 0)
        return fail(tableerr::NoSuchIndex);
    if (IndexCursor::remove(table->catalogue, entry.bytes, length, reference) != 1)
        return fail(tableerr::IndexFile);
    for (Index** link = &table->indexes; *link; link = &(*link)->nextIndex) {
        if (*link == index) {
            *link = index->nextIndex;
            break;
        }
    }
    table->byNumber[index->number] = nullptr;
    --table->indexCount;
    bool ok = IndexCursor::close(index->cursor) == 1;
    delete index;
    return ok ? 1 : fail(tableerr::IndexFile);
}

// ---- navigation --------------------------------------------------------

int Table::first(Table* table, Index* index) {
    if (!enter(table, index, true)) return -1;
    if (index->number == 0) return physicalStep(table, index, table->header.areaStart);
    return settle(index, findPrefix(index, index->number), +1);
}

int Table::next(Table* table, Index* index) {
    if (!enter(table, index, true)) return -1;
    int state = stateOf(index);
    if (state == -2) return Table::first(table, index);
    if (state == -3) return -3;
    if (index->number == 0) {
        int word = 0;
        std::uint8_t bytes[2];
        long got;
        if (readAt(table->handle, index->position, bytes, 2, got) != 1 || got != 2) {
            index->state = -3;
            return -3;
        }
        word = std::int16_t(bytes[0] | bytes[1] << 8);
        if (word == 0) {
            index->state = -3;
            return -3;
        }
        return physicalStep(table, index, index->position + 2 + (word < 0 ? -word : word));
    }
    int32_t reference;
    return settle(index, IndexCursor::next(index->cursor, &reference), +1);
}

int Table::previous(Table* table, Index* index) {
    if (!enter(table, index, true)) return -1;
    if (index->number == 0) return fail(tableerr::PhysicalIndex);
    int state = stateOf(index);
    if (state == -2) return -2;
    if (state == -3 && findPrefix(index, index->number + 1) == -1) return fail(tableerr::IndexFile);
    int32_t reference;
    return settle(index, IndexCursor::previous(index->cursor, &reference), -1);
}

int Table::last(Table* table, Index* index) {
    if (!enter(table, index, true)) return -1;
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

int Table::seek(Table* table, Index* index, const char* const* keyValues) {
    if (!enter(table, index, true)) return -1;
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

int Table::matches(Table* table, Index* index, const char* const* keyValues) {
    if (!enter(table, index, true)) return -1;
    if (index->number == 0) return fail(tableerr::PhysicalIndex);
    if (stateOf(index) != 1) return fail(tableerr::NotOnRecord);
    Key key;
    if (searchKey(index, keyValues, key) != 1) return -1;
    return entryBegins(index, key);
}

// ---- the current record --------------------------------------------------

int Table::readFields(Table* table, Index* index, char* const* buffers, const int* sizes) {
    if (!enter(table, index, true)) return -1;
    long position = 0;
    int state = currentPosition(index, position);
    if (state != 1) return state;
    Record& record = table->scratch;
    if (readRecordAt(table, position, record) != 1) return -1;
    if (buffers == nullptr) return fail(tableerr::ValueTooLong);
    const char* end = reinterpret_cast<const char*>(record.data.data() + record.data.size());
    for (int i = 0; i < table->header.fieldCount; ++i) {
        const char* start = record.fields[std::size_t(i)];
        std::size_t size = i + 1 < table->header.fieldCount
                               ? std::size_t(record.fields[std::size_t(i) + 1] - start)
                               : storedSize(table->decls[std::size_t(i)],
                                            reinterpret_cast<const std::uint8_t*>(start), std::size_t(end - start));
        if (sizes && std::size_t(sizes[i] < 0 ? 0 : sizes[i]) < size) return fail(tableerr::ValueTooLong);
        if (buffers[i]) std::memcpy(buffers[i], record.fields[std::size_t(i)], size);
    }
    return 1;
}

int Table::readRecord(Table* table, Index* index, const char** fields, char* buffer, int size) {
    if (!enter(table, index, true)) return -1;
    long position = 0;
    int state = currentPosition(index, position);
    if (state != 1) return state;
    int word = 0;
    std::vector<std::uint8_t> data;
    if (readBlock(table->handle, position, word, data) != 1 || word <= 0) return fail(tableerr::DataFile);
    std::size_t copied = 0;
    if (buffer != nullptr && size > 0) {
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

int Table::recordLength(Table* table, Index* index, int& length) {
    if (!enter(table, index, true)) return -1;
    long position = 0;
    int state = currentPosition(index, position);
    if (state != 1) return state;
    std::uint8_t bytes[2];
    long got;
    if (readAt(table->handle, position, bytes, 2, got) != 1 || got != 2) return fail(tableerr::DataFile);
    length = std::int16_t(bytes[0] | bytes[1] << 8);
    return 1;
}

int Table::addRecord(Table* table, Index* index, const char* const* values) {
    if (!enter(table, index)) return -1;
    Changing changing(table);
    std::vector<std::uint8_t> data;
    if (encodeRecord(table, values, data) != 1) return -1;
    // Every key is built before anything is written.
    std::vector<Index*> indexes;
    std::vector<Key> keys;
    indexes.reserve(std::size_t(table->indexCount));
    keys.reserve(std::size_t(table->indexCount));
    for (Index* i = table->indexes; i; i = i->nextIndex) {
        if (i->number == 0) continue;
        indexes.push_back(i);
        keys.emplace_back();
        if (recordKey(i, values, keys.back()) != 1) return -1;
    }
    long position = 0;
    int blockLength = 0;
    if (writeNewRecord(table, data, position, blockLength) != 1) return -1;
    for (std::size_t n = 0; n < indexes.size(); ++n) {
        Index* i = indexes[n];
        if (IndexCursor::insert(i->cursor, keys[n].bytes, int(keys[n].length), int32_t(position),
                                i->unique == 0) != 1) {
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
    for (Index* j : indexes) syncState(j);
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

int Table::updateRecord(Table* table, Index* index, const char* const* values) {
    if (!enter(table, index, true)) return -1;
    Changing changing(table);
    long position = 0;
    int state = currentPosition(index, position);
    if (state != 1) return state;
    Record old;
    if (readRecordAt(table, position, old) != 1) return -1;
    std::vector<std::uint8_t> data;
    if (encodeRecord(table, values, data) != 1) return -1;

    std::vector<Index*> indexes;
    std::vector<Key> oldKeys, newKeys;
    indexes.reserve(std::size_t(table->indexCount));
    oldKeys.reserve(std::size_t(table->indexCount));
    newKeys.reserve(std::size_t(table->indexCount));
    for (Index* i = table->indexes; i; i = i->nextIndex) {
        if (i->number == 0) continue;
        indexes.push_back(i);
        oldKeys.emplace_back();
        newKeys.emplace_back();
        if (recordKey(i, old.fields.data(), oldKeys.back()) != 1 ||
            recordKey(i, values, newKeys.back()) != 1)
            return -1;
    }

    FreeSpace space = freeSpaceOf(table);
    int c = int(data.size());
    int d = old.blockLength;
    long newPosition = position;
    int newBlock = d;
    if (c <= d) {
        newBlock = c + 2 >= d ? d : c;
        if (writeRecordBlock(table->handle, position, newBlock, data.data(), data.size()) != 1)
            return fail(tableerr::DataFile);
        if (newBlock != d && freeError(giveBack(space, position + c + 2, d - c - 2)) != 1) return -1;
    } else {
        if (writeNewRecord(table, data, newPosition, newBlock) != 1) return -1;
        if (freeError(giveBack(space, position, d)) != 1) return -1;
    }

    for (std::size_t n = 0; n < indexes.size(); ++n) {
        Index* i = indexes[n];
        if (IndexCursor::replace(i->cursor, oldKeys[n].bytes, int(oldKeys[n].length), int32_t(position),
                                 newKeys[n].bytes, int(newKeys[n].length), int32_t(newPosition),
                                 i->unique == 0) == 1) {
            syncState(i);
            continue;
        }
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
        if (p == index || (p->state == 1 && p->position == position)) p->position = newPosition;
    }
    return 1;
}

int Table::deleteRecord(Table* table, Index* index) {
    if (!enter(table, index, true)) return -1;
    Changing changing(table);
    long position = 0;
    int state = currentPosition(index, position);
    if (state != 1) return state == -1 ? -1 : fail(tableerr::NotOnRecord);
    Record record;
    if (readRecordAt(table, position, record) != 1) return -1;
    std::vector<Index*> indexes;
    std::vector<Key> keys;
    bool ok = true;
    for (Index* i = table->indexes; i; i = i->nextIndex) {
        if (i->number == 0) continue;
        indexes.push_back(i);
        keys.emplace_back();
        if (recordKey(i, record.fields.data(), keys.back()) != 1) ok = false;
    }
    FreeSpace space = freeSpaceOf(table);
    if (freeError(giveBack(space, position, record.blockLength)) != 1) return -1;
    for (std::size_t n = 0; n < indexes.size(); ++n) {
        if (keys[n].length == 0 ||
            IndexCursor::remove(indexes[n]->cursor, keys[n].bytes, int(keys[n].length),
                                int32_t(position)) != 1)
            ok = false;
        syncState(indexes[n]);
    }
    if (Index* p = physicalIndex(table)) {
        if (p->state == 1 && p->position == position)
            physicalStep(table, p, position + 2 + record.blockLength);
    }
    return ok ? 1 : fail(tableerr::IndexFile);
}

// ---- introspection -------------------------------------------------------

const char* const* Table::fieldNames(Table* table) {
    if (!enter(table)) return nullptr;
    return table->header.names.data();
}

const char* const* Table::indexNames(Table* table) {
    if (!enter(table)) return nullptr;
    std::vector<const char*>& names = engine().indexNameBuffer;
    names.clear();
    for (Index* index = table->indexes; index; index = index->nextIndex) names.push_back(index->name.c_str());
    names.push_back(nullptr);
    return names.data();
}

int Table::keyFieldCount(Table* table, Index* index) {
    if (!enter(table, index, true)) return -1;
    return int(index->keyFields.size());
}

int Table::keyField(Table* table, Index* index, int i, int& field, int& offset, int& length) {
    if (!enter(table, index, true)) return -1;
    if (i < 0 || i >= int(index->keyFields.size())) return fail(tableerr::KeyFieldRange);
    const KeyField& kf = index->keyFields[std::size_t(i)];
    field = kf.field;
    offset = kf.limited ? kf.offset : 0;
    length = kf.limited ? kf.length : 0;
    return 1;
}

int Table::keyFieldSpec(Table* table, Index* index, int i, std::string& spec) {
    if (!enter(table, index, true)) return -1;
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

// ---- for the checker -----------------------------------------------------------

namespace tbl {

bool tableIsOpen(Table* table) { return isOpen(table); }
int compareKeys(const Key& a, const Key& b, const Table* table) {
    return tableCompare(a.bytes, int(a.length), b.bytes, int(b.length), table);
}
int readRecordAt(Table* table, long position, TableRecord& record) {
    return db::readRecordAt(table, position, record);
}
int recordKeyOf(Index* index, const TableRecord& record, Key& key) {
    return recordKey(index, record.fields.data(), key);
}
IndexCursor* openIndexCursor(Table* table) {
    return IndexFile::open(indexFileName(table->indexPathName).c_str(), tableCompare, table);
}

}  // namespace tbl

}  // namespace db
