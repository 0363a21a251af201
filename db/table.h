// Tables: records of named fields in a data file (".DB", table_data_file.h)
// with any number of named indexes in one index file (".IDX",
// table_keys.h), including index number 0, "Physical Index", the order of
// the records in the data file.
//
// Every operation resets the table error to 0 and sets it on failure (codes
// in namespace tableerr); the B-tree library's own codes stay readable
// after an error 9 (Table::indexError). Results (db/table_results.h): 1
// success, -1 failure; seek 2 found / 3 not found; navigation -2 before the
// first and -3 after the last record. Operations on the current record
// return the index's state (-2 / -3) when it is not on a record.
//
// Only tables and indexes from the engine's own lists are accepted (error
// 1 or 2), so a stale handle gives an error instead of a crash. Closing a
// table frees its indexes: fetch them again with Table::index.
//
// Field values cross the interface as arrays of pointers, one per field in
// field order (records) or per key field in key order (search keys, where
// a null pointer ends the key early), each at the value in its stored form:
// a NUL-terminated text for string fields, the little-endian bytes for
// numbers and binary fields.
//
// Opening a table whose index file is missing or damaged succeeds with a
// non-zero table error (5, 9 or 12) and only the physical index; the caller
// then calls rebuildIndexFile and defineIndex for each index.
//
// Where an index stands after a change: an index that stood on a changed
// record has moved on to the entry that followed it (updateRecord replaces
// each index's entry through that index's cursor), and after deleteRecord
// every index that stood on the record is on the next entry. A record that
// grows may move to a higher position.
//
// The engine's own view of a table and an index (db/table_internal.h) is
// for the engine's modules alone.
#pragma once
#include <cstdint>
#include <string>

#include "db/index_file.h"
#include "db/table_results.h"

namespace db {

namespace tableerr {
constexpr int None = 0;
constexpr int NotOpen = 1;            // not an open table
constexpr int ForeignIndex = 2;       // the index does not belong to the table
constexpr int AlreadyOpen = 3;        // create, open, removeFiles
constexpr int NotOnRecord = 4;
constexpr int OutOfMemory = 5;
constexpr int PhysicalIndex = 6;      // previous, last, seek, dropIndex
constexpr int DataFile = 7;           // reading/writing/creating/closing/committing the .DB
constexpr int NoSuchIndex = 8;        // (with an index file) or the catalogue entry differs
constexpr int IndexFile = 9;          // the B-tree library reported an error
constexpr int OpenOrDelete = 10;      // opening the data file, or deleting a file
constexpr int KeyTooLong = 11;
constexpr int BadIndexFile = 12;      // missing/invalid index file; no index without one
constexpr int NoIndexNumber = 13;
constexpr int BadPath = 16;
constexpr int IndexExists = 17;
constexpr int NoSuchField = 18;
constexpr int PageTooLarge = 20;
constexpr int IndexFileExists = 21;   // rebuild without overwrite
constexpr int AlreadyStarted = 22;
constexpr int ValueTooLong = 23;      // readFields: a value does not fit its buffer
constexpr int KeyFieldRange = 25;
}  // namespace tableerr

// checkPath results.
constexpr int kDataFileExists = 1;
constexpr int kDataFileMissing = -50;    // no such file: create may make it
constexpr int kDataFileDirectory = -58;  // a directory (or other non-file) of that name
constexpr int kDataFileBadPath = -16;    // the path cannot be normalised (error 16)
constexpr int kDataFileUnknown = -59;    // the file layer cannot tell (say, a directory on
                                         // the way may not be searched)

// 512 buffers of 512 bytes (256 KB): where bench_engine_vs_sqlite stops
// getting faster in every phase (5 buffers make adding 3.5 times slower).
constexpr int kDefaultCacheBuffers = 512;
constexpr int kKeyBufferSize = 512;

// An index of a table, as Table::index hands it out (the engine's own;
// opaque to callers).
struct Index;

// What inspectDataFile found.
enum class DataFileDamage {
    None,
    TornRecord,     // the last block runs past the end of the file
    BytesPastEnd,   // the record area ends (a zero length word) before the file does
    RecordsMissing, // the index file holds records at or past the end of the file
};
struct DataFileState {
    DataFileDamage damage = DataFileDamage::None;
    long wholeLength = 0;  // the header and every whole block before the damage
    long records = 0;      // live records in those blocks
    long fileLength = 0;
};

struct Table {
    // Creates the data file (replacing any old one) and the index file
    // (page size pageSize, 0 = 512) for the null-terminated field names,
    // then opens the table. Null on failure (3, 7, 9, 16, 20; 7 also for an
    // empty field list, which could hold no record).
    static Table* create(const char* path, int pageSize, const char* const* fieldNames);
    // Opens an existing table. Null on failure: 3, 5, 7 (damaged header),
    // 10 (the data file exists but cannot be opened, or does not exist:
    // tell the two apart with checkPath before creating anything), 16.
    static Table* open(const char* path);
    static int close(Table* table);
    // Whether the data file of table `path` exists: kDataFileExists,
    // kDataFileMissing, kDataFileDirectory, kDataFileBadPath or
    // kDataFileUnknown. Only kDataFileMissing allows creating the table
    // without losing data.
    static int checkPath(const char* path);
    static int removeFiles(const char* path);
    static int rebuildIndexFile(Table* table, int pageSize, int overwrite);
    // 1; -1 (error 17, 18, 11, 13, 9, or some record could not be indexed:
    // the index is defined all the same).
    static int defineIndex(Table* table, const char* name, const char* const* fieldSpecs);
    static int dropIndex(Table* table, const char* name);
    static Index* index(Table* table, const char* name);
    // The name the index was defined with (null for an unknown index).
    static const char* indexName(Table* table, Index* index);

    static int first(Table* table, Index* index);
    static int next(Table* table, Index* index);
    static int previous(Table* table, Index* index);
    static int last(Table* table, Index* index);
    static int seek(Table* table, Index* index, const char* const* keyValues);
    static int matches(Table* table, Index* index, const char* const* keyValues);

    // Copies every field of the current record into buffers[i]; with sizes,
    // a value longer than sizes[i] (a text with its 0 byte) is error 23.
    static int readFields(Table* table, Index* index, char* const* buffers, const int* sizes);
    // Reads the record data into buffer (at most size - 1 bytes and a 0 byte
    // when cut) and points fields[i] at each field; fields beyond what was
    // read get null.
    static int readRecord(Table* table, Index* index, const char** fields, char* buffer, int size);
    static int recordLength(Table* table, Index* index, int& length);
    // A value for every field is needed; a null value, or record data
    // longer than a length word can say (32767 bytes), is error 7 and
    // nothing is written.
    static int addRecord(Table* table, Index* index, const char* const* values);
    static int updateRecord(Table* table, Index* index, const char* const* values);
    static int deleteRecord(Table* table, Index* index);

    // The table error of the last operation (0 after a success).
    static int error();
    // After an error 9: the index library's operation code, location and
    // reason of the failure behind it (kept even when undoing the operation
    // called the library again). Otherwise IndexFile::lastError().
    static IndexError indexError();

    // Introspection.
    static const char* const* fieldNames(Table* table);
    // Null-terminated; the array is reused by the next call.
    static const char* const* indexNames(Table* table);
    static int keyFieldCount(Table* table, Index* index);
    static int keyField(Table* table, Index* index, int i, int& field, int& offset, int& length);
    // Key field i as text: the field name, then ":" [offset ","] length
    // when a length was given. 1, or -1 (25) when i is out of range.
    static int keyFieldSpec(Table* table, Index* index, int i, std::string& spec);

    // The table checker: walks the record area, every index and both
    // free-space lists and describes each broken invariant (every live
    // record has exactly its key in every index, every listed free block is
    // a free block of that size on disk, the two lists agree). Empty when
    // the table is sound. Leaves every index where it was.
    static std::string check(Table* table);

    // The data file measured against itself and against its index file, as
    // a table is opened: whether the record area ends exactly at the end of
    // the file and no record of the index lies beyond it. Reads only.
    static DataFileState inspectDataFile(Table* table);
    // The repair offered for a damaged data file, on a closed table: the
    // damaged file is copied whole to the table's ".BAD" file, then the
    // data file is replaced in one step by its first `wholeLength` bytes
    // (the header and every whole block), so the damaged bytes are never
    // written and never lost. The index file must be rebuilt afterwards.
    // 1, or -1 (error 7; the data file is then as it was).
    static int salvageDataFile(const char* path, long wholeLength);

    // Engine settings and lifetime. The page cache gets `count` buffers of
    // 512 bytes when the engine starts (only the speed changes).
    static void setCacheBufferCount(int count);
    static int cacheBufferCount();
    // The exit routine (also registered with the run time): closes every
    // open table and stops the B-tree library. 1 / -1 (error set).
    static int shutdownEngine();
    static Table* openTables();  // head of the list of open tables

protected:
    Table() = default;
};

}  // namespace db
