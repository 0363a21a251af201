// Tables: the engine's module state, starting and stopping the engine,
// creating, opening, closing and removing tables.
#include "db/table.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "db/engine_file.h"
#include "db/table_path.h"
#include "platform/dosfs.h"
#include "db/table_internal.h"

namespace db {

using namespace tbl;

namespace {

// Compares addresses only and does not read through `table`, so a pointer whose table has already
// been closed may be passed in.
bool isOpen(const Table* table) {
    for (const TableState* t = engine().tables; t; t = t->nextTable)
        if (t == table) return true;
    return false;
}

bool owns(TableState* table, Index* index) {
    for (Index* i = table->indexes; i; i = i->nextIndex)
        if (i == index) return true;
    return false;
}

// The match is an exact string comparison, so `dataPath` must come from normaliseTablePath with
// ".DB", as the stored paths do.
TableState* findOpen(const std::string& dataPath) {
    for (TableState* t = engine().tables; t; t = t->nextTable)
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
    // `started` still set while the library has no buffers means it was stopped other than through
    // shutdownEngine, which clears the flag. Starting is then refused with error 22 until
    // shutdownEngine has run.
    if (!running && e.started) {
        e.error = tableerr::AlreadyStarted;
        return false;
    }
    // This is where the buffer count takes effect: a count set while the library is running waits
    // for the next start.
    if (!running && IndexFile::initialise(e.bufferCount, kKeyBufferSize) != 1) {
        e.error = tableerr::IndexFile;
        return false;
    }
    // The exit routine runs before the destructors of every static object
    // that exists when it is registered: the file layer's and the index
    // library's states must exist by then, so that tables can still be
    // closed through them.
    platform::dosLastError();
    // The flag outlives shutdownEngine, so stopping and restarting the engine does not register
    // the routine a second time.
    if (!e.exitRegistered) {
        std::atexit(exitRoutine);
        e.exitRegistered = true;
    }
    e.started = true;
    return true;
}

}  // namespace

namespace tbl {

EngineState& engine() {
    // Built on the first call. startEngine calls this before it registers the exit routine, so the
    // state is destroyed only after that routine has closed the tables.
    static EngineState state;
    return state;
}

void holdIndexError() {
    EngineState& e = engine();
    // Only the first library error since resetError is kept; later failures in the same operation
    // leave it alone.
    if (!e.indexErrorHeld) {
        e.indexError = IndexFile::lastError();
        e.indexErrorHeld = true;
    }
}

void resetError() {
    engine().error = 0;
    engine().indexErrorHeld = false;
}

// For error 9 the library's own code is captured at once, before a cleanup call can replace it.
// The -1 lets int operations return the result directly, while those returning pointers call this
// and then return null.
int fail(int code) {
    if (code == tableerr::IndexFile) holdIndexError();
    engine().error = code;
    return -1;
}


// Common entry of the operations: clears the last error, then turns the caller's handle into the
// engine's state by searching the open list. A non-null index is checked for ownership even when
// `needIndex` is false; with `needIndex` true a null index is error 2 as well.
TableState* enter(Table* table, Index* index, bool needIndex) {
    resetError();
    TableState* state = nullptr;
    for (TableState* t = engine().tables; t && !state; t = t->nextTable)
        if (t == table) state = t;
    if (state == nullptr) {
        engine().error = tableerr::NotOpen;
        return nullptr;
    }
    if ((needIndex || index != nullptr) && (index == nullptr || !owns(state, index))) {
        engine().error = tableerr::ForeignIndex;
        return nullptr;
    }
    return state;
}

bool tableIsOpen(Table* table) { return isOpen(table); }

}  // namespace tbl

// ---- engine ------------------------------------------------------------

int Table::error() { return engine().error; }
IndexError Table::indexError() {
    EngineState& e = engine();
    return e.indexErrorHeld ? e.indexError : IndexFile::lastError();
}
Table* Table::openTables() { return engine().tables; }
// Counts below 4 are raised, so 0 or a negative number gives 4.
void Table::setCacheBufferCount(int count) { engine().bufferCount = count < 4 ? 4 : count; }
int Table::cacheBufferCount() { return engine().bufferCount; }

int Table::shutdownEngine() {
    EngineState& e = engine();
    int code = 0;
    // Each pass takes the current head, because close frees the node it is given. When several
    // tables fail to close, the code of the last failure is the one reported.
    while (e.tables) {
        if (Table::close(e.tables) != 1) {
            code = e.error;
            // close removes the table from the list whatever happened.
        }
    }
    // An error from closing a table takes precedence over one from stopping the library.
    if (IndexFile::bufferSize() != 0 && IndexFile::terminate() != 1 && code == 0)
        code = tableerr::IndexFile;
    e.started = false;
    // Stored last because each close above has overwritten the engine's error with its own result.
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
    // From here on the answer is in the return value alone: a missing file or a directory leaves
    // the table error at 0.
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
    // Must come before createNew, which would replace the data file under the open table.
    if (findOpen(dataPath)) {
        fail(tableerr::AlreadyOpen);
        return nullptr;
    }
    if (fieldNames == nullptr || fieldNames[0] == nullptr) {
        fail(tableerr::DataFile);
        return nullptr;
    }
    int handle = engine_file::createNew(dataPath.c_str());
    if (handle < 0) {
        fail(tableerr::DataFile);
        return nullptr;
    }
    bool written = writeDataHeader(handle, fieldNames) == 1;
    // Closed in a statement of its own so that the handle is released even when the header could
    // not be written; a failed close also counts as a failed creation.
    bool closed = engine_file::close(handle) == 0;
    if (!written || !closed) {
        platform::dosDelete(dataPath.c_str());
        fail(tableerr::DataFile);
        return nullptr;
    }
    // The error is the one createIndexFile left behind. The new data file is deleted so that no
    // table without an index file remains.
    if (createIndexFile(nullptr, indexPath, pageSize) != 1) {
        platform::dosDelete(dataPath.c_str());
        return nullptr;
    }
    // Both files are reopened from disk by the ordinary path, so a non-null result can still carry
    // an index file error.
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
    auto table = new (std::nothrow) TableState;
    if (table == nullptr) {
        fail(tableerr::OutOfMemory);
        return nullptr;
    }
    table->dataPath = dataPath;
    table->indexPathName = indexPath;
    table->handle = engine_file::openReadWrite(dataPath.c_str());
    if (table->handle < 0) {
        delete table;
        fail(tableerr::OpenOrDelete);
        return nullptr;
    }
    if (readDataHeader(table->handle, table->header) != 1) {
        engine_file::close(table->handle);
        delete table;
        fail(tableerr::DataFile);
        return nullptr;
    }
    // Summed as long and capped before the conversion to int. Two fields with minimums of 1 and 8
    // give 2 + 1 + 8 = 11.
    long minimum = 2;
    for (int i = 0; i < table->header.fieldCount; ++i) {
        FieldDecl decl = fieldDeclFromName(table->header.names[std::size_t(i)]);
        table->decls.push_back(decl);
        minimum += decl.minimum;
    }
    table->minimumLength = int(minimum > kMaxRecordData ? kMaxRecordData : minimum);
    // From here the list owns the table and close is what frees it; the earlier failure exits
    // delete it themselves. New tables go to the head, so shutdownEngine closes the newest first.
    table->nextTable = e.tables;
    e.tables = table;
    // The outcome is not tested: the table is returned either way, and the caller learns of an
    // index problem from Table::error.
    openIndexFile(table);
    return table;
}

// Every step runs even after a failure, and the `code == 0` tests keep the first error. The table
// is freed in all cases, so -1 reports trouble but leaves nothing to retry; a second close of the
// same handle gives error 1.
int Table::close(Table* tableHandle) {
    TableState* table = enter(tableHandle);
    if (table == nullptr) return -1;
    EngineState& e = engine();
    int code = 0;
    if (table->hasIndexFile && IndexCursor::flush(table->catalogue) != 1) code = tableerr::IndexFile;
    if (engine_file::commit(table->handle) != 0 && code == 0) code = tableerr::DataFile;
    if (!closeIndexFile(table) && code == 0) code = tableerr::IndexFile;
    if (engine_file::close(table->handle) != 0 && code == 0) code = tableerr::DataFile;
    // Walks the links rather than the nodes, so removing the head needs no special case.
    for (TableState** link = &e.tables; *link; link = &(*link)->nextTable) {
        if (*link == table) {
            *link = table->nextTable;
            break;
        }
    }
    delete table;
    // Set at the end so that errors recorded by the helpers on the way do not replace the first
    // failure.
    e.error = code;
    return code ? -1 : 1;
}

int Table::removeFiles(const char* path) {
    resetError();
    std::string dataPath, indexPath;
    if (!normaliseTablePath(path, ".DB", dataPath) || !normaliseTablePath(path, ".IDX", indexPath))
        return fail(tableerr::BadPath);
    if (findOpen(dataPath)) return fail(tableerr::AlreadyOpen);
    // Both deletions are attempted, so -1 can mean that one of the two files is already gone.
    bool ok = platform::dosDelete(dataPath.c_str()) == 0;
    if (platform::dosDelete(indexPath.c_str()) != 0) ok = false;
    return ok ? 1 : fail(tableerr::OpenOrDelete);
}

int Table::rebuildIndexFile(Table* tableHandle, int pageSize, int overwrite) {
    TableState* table = enter(tableHandle);
    if (table == nullptr) return -1;
    Changing changing(table);
    closeIndexFile(table);
    // Only the value 1 permits overwriting. The index file has been closed by now, so a refusal
    // leaves the table open with just the physical index.
    if (platform::dosIsFile(table->indexPathName.c_str()) && overwrite != 1) {
        usePhysicalOnly(table);
        return fail(tableerr::IndexFileExists);
    }
    if (createIndexFile(table, table->indexPathName, pageSize) != 1) {
        usePhysicalOnly(table);
        return -1;
    }
    openIndexFile(table);
    // openIndexFile reports through the table error, which is turned into the result here.
    return engine().error ? -1 : 1;
}

}  // namespace db
