// B+ tree index files: variable-length binary keys, each paired with a signed
// 32-bit record reference, in pages read through the page cache.
//
// Entries are ordered by key (the cursor's comparison function) and then by
// reference as signed numbers, so a (key, reference) pair is unique within a
// file. Callers work through an IndexCursor: a position in one file plus the
// comparison to use. Several cursors may be open on one file; they share the
// IndexFile and every change made through one moves the others that stand on
// entries that shift, so all stay valid across splits and merges.
//
// Results: 1 success, 2 found exactly, 3 positioned on the next greater
// entry, -2 before the first entry, -3 after the last entry (or the tree is
// empty), -1 failure. An operation that needs a current entry returns the
// cursor's state (-2 or -3) when it is not on one. There is no "first":
// next() from state -2 goes to the first entry.
//
// Every failure leaves the operation code, the location and the reason in
// IndexFile::lastError() (codes in namespace idx below). The library's state
// (its cache, the lists of open files and cursors, those three codes) is one
// module structure; only pointers from those lists are accepted, so a stale
// cursor gives reason 15 instead of a crash.
//
// Damaged files: every page is checked against the page size and the last
// page when it is first used; a damaged page, a bad link or a loop in a
// chain fails the operation with reason 20 (never a crash or a hang). A
// file shorter than the pages its header counts does not open (reason 20).
#pragma once
#include <cstdint>
#include <string>

#include "db/page_cache.h"

namespace db {

// compare(a, lengthA, b, lengthB, context): negative, 0 or positive. It sees
// key bytes only; `context` is the value given to create/open (the table
// layer passes its table, so no global "current table" is needed).
using KeyCompare = int (*)(const uint8_t* a, int lengthA, const uint8_t* b, int lengthB,
                           const void* context);

// The default comparison: an empty key equals another empty key and sorts
// below any other; otherwise the common length is compared with A-Z folded to
// a-z, bytes unsigned, and then the shorter key is the smaller.
int defaultKeyCompare(const uint8_t* a, int lengthA, const uint8_t* b, int lengthB,
                      const void* context);

namespace idx {
// Operation codes.
constexpr int OpInitialise = 1, OpTerminate = 2, OpClose = 3, OpCreate = 4, OpFlush = 5,
              OpOpen = 6, OpLast = 8, OpNext = 9, OpPrevious = 10, OpCurrentRef = 11,
              OpCurrentKey = 12, OpCurrentKeyLength = 13, OpInsert = 14, OpRemove = 15,
              OpReplace = 16, OpFind = 17, OpFindExact = 18, OpBufferCount = 21,
              OpBufferSize = 22, OpAddBuffers = 23, OpRemoveBuffers = 24;
// Reasons.
constexpr int CreateFailed = 1, OpenFailed = 2, NotInitialised = 3, AlreadyInitialised = 4,
              OutOfMemory = 5, ReadFailed = 6, NewPageFailed = 7, WriteFailed = 8,
              ReleaseFailed = 9, FlushFailed = 10, CloseFailed = 11, BadCheckWord = 12,
              PageTooLarge = 13, NotOpenFile = 14, NotCursor = 15, EntryOutsidePage = 16,
              DuplicateInPage = 17, AlreadyPresent = 18, TreeEmpty = 19, TreeDamaged = 20,
              NotPresent = 21;
// Results.
constexpr int Ok = 1, Found = 2, NotFound = 3, BeforeFirst = -2, AfterLast = -3, Failed = -1;
}  // namespace idx

struct IndexError {
    int operation = 0;
    int location = 0;
    int reason = 0;
};

// The header page (page 0) as kept in memory; see index_format.h.
struct IndexHeader {
    int pageSize = 0;          // P
    uint32_t root = 0;         // 0 when the tree is empty
    uint32_t lastPage = 0;     // highest page ever allocated
    uint32_t firstLeaf = 0;
    uint32_t lastLeaf = 0;
    uint32_t freeList = 0;     // head of the free-page chain, 0 when none
    int height = 0;            // 0 empty, 1 when the root is a leaf
    uint16_t checkWord = 0;
    bool operator==(const IndexHeader&) const = default;
};

struct IndexCursor;

struct IndexFile {
    // Starts the library with a cache of `count` buffers of `size` bytes
    // (count 0 -> 5, below 4 -> 4; size 0 or below 26 -> 512). Location 4:
    // reason 4 when already started, 5 when the cache cannot be made.
    static int initialise(int bufferCount, int bufferSize);
    // Closes every cursor (stopping at the first failure), destroys the cache
    // (location 5, reason 4 when writing back failed). Location 3, reason 3
    // when not started.
    static int terminate();
    static int bufferCount();
    static int bufferSize();     // 0 when not started
    // Both keep at least 4 buffers and return the number added or removed
    // (location 4: reason 3 not started, reason 5 fewer added than asked).
    static int addBuffers(int n);
    static int removeBuffers(int n);

    // Creates (truncating) the file with page size P (0 -> 512, below 38 ->
    // 38) and returns a cursor in state -2, or null. P above the buffer size:
    // location 9, reason 13. Refuses (location 1, reason 1) when the file is
    // open through another cursor. A null compare means defaultKeyCompare.
    static IndexCursor* create(const char* path, KeyCompare compare, int pageSize,
                               const void* context = nullptr);
    // Opens an existing file; a second open of the same file (the same host
    // file, whatever the spelling of the path) shares its IndexFile. Failures:
    // location 2 (reason 2, or 13 when P exceeds the buffers), location 7
    // (reason 12 bad check word, reason 20 header fields out of range).
    static IndexCursor* open(const char* path, KeyCompare compare = nullptr,
                             const void* context = nullptr);

    static const IndexError& lastError();

    // Engine-internal.
    IndexHeader header;
    IndexHeader stored;        // the header as page 0 holds it (read or last written)
    IndexFile* nextFile = nullptr;
    int openCount = 0;
    PageFile* pages = nullptr;
    char* path = nullptr;      // as given to open or create
    std::string identity;      // the host file it resolves to
};

struct IndexCursor {
    // Flushes, then frees the cursor; the last cursor of a file closes it
    // (location 18, reason 11). A failed flush fails the close and the cursor
    // stays open.
    static int close(IndexCursor* cursor);
    // Frees the cursor without writing anything; the last cursor of a file
    // drops the file's cached pages, changed or not, and closes it. For a
    // cursor whose close failed: what it could not write is given up (the
    // file is left for a rebuild), and nothing of it stays in the engine.
    static int discard(IndexCursor* cursor);
    // Writes back the file's pages, commits the file, then rewrites the
    // header page (location 49, reason 10).
    static int flush(IndexCursor* cursor);

    // Positions on the first entry at or above (key, smallest reference) and
    // returns its reference: 2 when its key equals `key` by the comparison,
    // 3 when greater, -3 when none is (state -3).
    static int find(IndexCursor* cursor, const void* key, int length, int32_t* reference);
    // The same for the pair (key, *reference): 2 only when key and reference
    // both match; *reference receives the reference of the entry reached.
    static int findExact(IndexCursor* cursor, const void* key, int length, int32_t* reference);
    static int next(IndexCursor* cursor, int32_t* reference);      // 1 / -3 / -1
    static int previous(IndexCursor* cursor, int32_t* reference);  // 1 / -2 / -1
    static int last(IndexCursor* cursor, int32_t* reference);      // 1 / -2 / -1
    static int currentRef(IndexCursor* cursor, int32_t* reference);
    // Copies min(bufferLength, key length) bytes and a 0 byte after them when
    // the key is shorter than the buffer.
    static int currentKey(IndexCursor* cursor, void* buffer, int bufferLength);
    static int currentKeyLength(IndexCursor* cursor, int* length);

    // Inserts (key, reference). Reason 17: the pair is present, or the key is
    // present and duplicates are not allowed; nothing changes then. A key
    // longer than the buffer size less 28 bytes (or than the file's page size
    // less 28) is refused with -1 and no location or reason.
    static int insert(IndexCursor* cursor, const void* key, int length, int32_t reference,
                      bool duplicatesAllowed);
    // Removes (key, reference); reason 21 when it is not present, 19 when the
    // tree is empty. A cursor on the removed entry moves to the next entry.
    static int remove(IndexCursor* cursor, const void* key, int length, int32_t reference);
    // Replaces the old pair by the new one. Checks first (nothing changes on
    // failure): reason 18 the new pair is present, 17 a duplicate key where
    // none is allowed, 21 the old pair is absent. Equal pairs change nothing
    // but move `cursor`, when it stands on that entry, to the next entry.
    static int replace(IndexCursor* cursor, const void* oldKey, int oldLength,
                       int32_t oldReference, const void* newKey, int newLength,
                       int32_t newReference, bool duplicatesAllowed);

    // 1 on an entry, -2 before the first, -3 after the last.
    int state() const { return state_; }
    IndexFile* file() const { return file_; }

    // Engine-internal.
    IndexCursor* nextCursor = nullptr;
    IndexFile* file_ = nullptr;
    KeyCompare compare = nullptr;
    const void* context = nullptr;
    int state_ = -2;
    int64_t leaf = -1;   // current leaf page, -1 when not on an entry
    int entry = -1;      // entry index in it
};

}  // namespace db
