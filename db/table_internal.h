// The engine's own view of tables and indexes, shared by the table modules:
//   table.cpp               the engine's state, opening and closing tables
//   table_catalogue.cpp     index definitions, the catalogue in the index file
//   table_record_codec.cpp  record data and keys from field values, the key order
//   table_navigation.cpp    where an index stands; first, next, seek ...
//   table_record_ops.cpp    reading, adding, changing, deleting records
//   table_check.cpp         the checker
//   table_inspect.cpp       the data file measured at open, the salvage of its records
// Not for code outside the engine.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "db/free_space.h"
#include "db/index_file.h"
#include "db/table.h"
#include "db/table_data_file.h"
#include "db/table_fields.h"
#include "db/table_keys.h"

namespace db {

struct TableState;

namespace tbl {
// A key built in its own storage (an update needs the old and the new key
// at once).
struct Key {
    std::uint8_t bytes[kKeyBufferSize];
    std::size_t length = 0;
};
}  // namespace tbl

// A record read from the data file.
struct TableRecord {
    std::vector<std::uint8_t> data;
    int blockLength = 0;
    std::vector<const std::uint8_t*> starts;  // one per field, into data
    std::vector<const char*> fields;          // the same, as texts
    std::size_t used = 0;                     // the bytes of data the fields take
    // Where it was read (-1: it holds no record) and dataFileChanges() then.
    long position = -1;
    unsigned long readAt = 0;
};

struct Index {
    Index* nextIndex = nullptr;
    int number = 0;                  // 0 for the physical index
    std::string name;
    IndexCursor* cursor = nullptr;   // none for the physical index
    TableState* table = nullptr;
    std::vector<KeyField> keyFields;
    std::vector<FieldDecl> keyDecls;
    std::vector<std::string> specs;  // as stored in the catalogue
    KeyLayout layout;
    int unique = 0;                  // count of ",U" markers in the name
    int state = -2;
    unsigned long stateAt = 0;       // the table's change count when state was read
    long position = 0;               // physical index: the current record
};

// What the engine keeps of an open table; Table* handles point at these.
struct TableState : Table {
    TableState* nextTable = nullptr;
    std::string dataPath;
    std::string indexPathName;       // always known
    bool hasIndexFile = false;       // the index file opened
    bool readingCatalogue = false;   // open: the indexes are not known yet
    int handle = -1;
    DataHeader header;
    std::vector<FieldDecl> decls;
    int minimumLength = 2;
    IndexCursor* catalogue = nullptr;
    IndexCursor* freeCursor = nullptr;
    int indexCount = 0;
    Index* indexes = nullptr;
    Index* byNumber[kMaxIndexNumber + 1] = {};
    std::vector<const char*> nameList;
    // Counts the changes to the index file (each changing operation counts
    // at its start and its end): an index state read while it stood still
    // needs no new look at the cursor.
    unsigned long changes = 1;
    // The record read last (by readFields, or for a change): a change to
    // the record just read finds it here while no data file has changed.
    TableRecord lastRead;
    // Reused by the changing record operations (which never run inside
    // one another), so that adding or changing a record allocates nothing.
    struct Work {
        std::vector<Index*> indexes;
        std::vector<tbl::Key> keys, newKeys;
        std::vector<std::uint8_t> data;
    } work;
};

namespace tbl {

// ---- the engine's state (table.cpp) ----

// The engine's module state: the open tables, the table error and the
// settings the engine starts with.
struct EngineState {
    TableState* tables = nullptr;
    int error = 0;
    bool started = false;
    bool exitRegistered = false;
    int bufferCount = kDefaultCacheBuffers;
    std::vector<const char*> indexNameBuffer;
    // The index library's codes of the failure behind the last error 9,
    // kept before any undoing calls the library again.
    IndexError indexError;
    bool indexErrorHeld = false;
    // During a unit of work: the indexes there were when it began, and the
    // ones dropped since (kept until the unit ends).
    std::vector<Index*> indexesAtBegin;
    std::vector<Index*> dropped;
};
EngineState& engine();

// Keeps the index library's codes of the failure that just happened.
void holdIndexError();
void resetError();
// Sets the table error; returns -1.
int fail(int code);
// Resets the error and checks the table (and the index, when one is
// given, or always with needIndex): the table, or null with error 1 or 2.
TableState* enter(Table* table, Index* index = nullptr, bool needIndex = false);
bool tableIsOpen(Table* table);

// Marks a changing operation from its start to its end.
struct Changing {
    explicit Changing(TableState* t) : table(t) { ++table->changes; }
    ~Changing() { ++table->changes; }
    Changing(const Changing&) = delete;
    Changing& operator=(const Changing&) = delete;
    TableState* table;
};

// ---- records and keys (table_record_codec.cpp) ----

std::size_t keyCapacity();
// The comparison function of every index file of a table (context: the
// TableState).
int tableCompare(const uint8_t* a, int la, const uint8_t* b, int lb, const void* context);
// The table key order.
int compareKeys(const Key& a, const Key& b, const TableState* table);
// Reads the record at `position`: 1, or -1 (error 7) when it cannot be read
// or its fields do not fit its block.
int readRecordAt(TableState* table, long position, TableRecord& record);
// The record at `position` as the table's lastRead holds it, read again
// only when it holds another record or a data file changed since; null
// (error 7) when it cannot be read.
const TableRecord* recordAt(TableState* table, long position);
// The record data for caller values; error 7 when a value is missing or the
// record is longer than a length word can say.
int encodeRecord(TableState* table, const char* const* values, std::vector<std::uint8_t>& data);
// The key of `index` for a record's field values (one per table field).
int recordKey(Index* index, const char* const* fieldValues, Key& key);
// The key `index` gives a record: 1, or -1 (error 11).
int recordKeyOf(Index* index, const TableRecord& record, Key& key);
// A search key from caller values (up to the first null pointer).
int searchKey(Index* index, const char* const* values, Key& key);
FreeSpace freeSpaceOf(TableState* table);
// A free-space result as a table result (error 7 or 9).
int freeError(int result);
// Writes record data as a new record; its position and block length.
int writeNewRecord(TableState* table, const std::vector<std::uint8_t>& data, long& position,
                   int& blockLength);

// ---- indexes (table_catalogue.cpp) ----

Index* physicalIndex(TableState* table);
// Closes the index file's cursors and forgets every index.
bool closeIndexFile(TableState* table);
// Closes a cursor; one that cannot be closed is discarded, never left behind
// in the index library, where a later open of its file would meet it.
bool closeOrDiscard(IndexCursor* cursor);
// Gives a table without index file its physical index alone.
void usePhysicalOnly(TableState* table);
// Opens the index file of a table whose data file is open; on failure the
// table keeps only its physical index and the table error says why.
void openIndexFile(TableState* table);
// Creates an index file holding only the physical index's catalogue entry.
int createIndexFile(TableState* table, const std::string& path, int pageSize);
// A new cursor on the table's index file with the table's key order.
IndexCursor* openIndexCursor(TableState* table);
void pushIndex(TableState* table, Index* index);

// ---- a unit of work (table_catalogue.cpp) ----

// The unit began: the indexes of every open table are noted.
void unitBegun();
// The unit committed: indexes dropped during it are freed.
void unitCommitted();
// The unit is being rolled back (its images still in place): indexes
// defined during it are freed, dropped ones are back.
void unitRollingBack();
// The files are as before the unit: every index stands before its first
// entry.
void unitRolledBack();

// ---- where an index stands (table_navigation.cpp) ----

// The first byte of the key under an index's cursor, or -1.
int cursorPrefix(Index* index);
// An index's state follows its cursor: on one of its own entries (1), or
// past them in either direction.
int syncState(Index* index);
// The state, looked up again only when the index file changed since.
int stateOf(Index* index);
int findPrefix(Index* index, int prefix);
// Puts the physical index on the first live record at or after `from`.
int physicalStep(TableState* table, Index* index, long from);
// The position of the record the index is on: 1, or the state (-2 / -3).
int currentPosition(Index* index, long& position);
// Points a real index at (key, position) exactly.
int pointAt(Index* index, const Key& key, long position);

}  // namespace tbl
}  // namespace db
