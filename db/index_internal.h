// Shared by the index library's modules (open/search, insert/remove, the
// checker): the library state, pinning checked pages, searching a page.
#pragma once
#include <cstdint>

#include "db/index_file.h"
#include "db/index_format.h"

namespace db::ixi {

struct IndexLibrary {
    PageCache* cache = nullptr;
    int bufferSize = 0;
    int bufferCount = 0;
    IndexFile* files = nullptr;
    IndexCursor* cursors = nullptr;
    // The cursor last found sound (with its file), so that the many calls on
    // one cursor skip the walk of the lists; forgotten whenever a cursor or
    // a file goes away.
    const IndexCursor* lastChecked = nullptr;
    IndexError error;
};
IndexLibrary& lib();

// Stores the operation code and clears location and reason.
void begin(int operation);
// Sets location and reason; returns -1.
int failAt(int location, int reason);
// Checks the cursor and its file (location 10, reasons 15 / 14).
bool checkCursor(const IndexCursor* cursor);

constexpr int kMaxHeight = 64;

struct Order {
    KeyCompare compare;
    const void* context;
    int keys(const uint8_t* a, int la, const uint8_t* b, int lb) const {
        return compare(a, la, b, lb, context);
    }
    int pairs(const uint8_t* a, int la, int32_t ra, const uint8_t* b, int lb, int32_t rb) const {
        int c = compare(a, la, b, lb, context);
        if (c != 0) return c;
        return ra < rb ? -1 : (ra > rb ? 1 : 0);
    }
};
inline Order orderOf(const IndexCursor* c) { return Order{c->compare, c->context}; }

// Pins a page of the tree (1..last page), checking its bytes the first time
// it is used after a load: null with reason 20 when damaged, reason 6 when
// it cannot be read. `location` goes with the error.
uint8_t* pinTree(IndexFile* f, uint32_t page, const Order& order, int location);
// Pins any page (1..last page) without checks (free pages, new pages).
uint8_t* pinRaw(IndexFile* f, uint32_t page, int location);
// Releases; reason 8 (changed) or 9 on failure.
bool unpin(IndexFile* f, uint8_t* page, bool changed, int location);
// Checks a tree page's structure and entry order; false when damaged.
bool pageSound(const uint8_t* page, int pageSize, uint32_t lastPage, const Order& order);

// Binary search for (key, ref): 0 with the index of an equal entry; -1 with
// the first entry above; +1 when above every entry (index n).
int searchPage(uint8_t* page, const Order& order, const uint8_t* key, int length, int32_t ref,
               int* index);

struct PathStep {
    uint32_t page = 0;
    int inParent = -1;   // -1 leftmost child (or the root), else entry index
};
struct Path {
    PathStep step[kMaxHeight];
    int depth = 0;       // steps filled; step[depth-1] is the page reached
};
// Descends from the root with (key, ref) down to the page `levelsAbove`
// levels above the leaves (0 = leaf). Checks that internal pages appear
// above the leaves and leaves only at the bottom (reason 20 otherwise).
bool descend(IndexFile* f, const Order& order, const uint8_t* key, int length, int32_t ref,
             int levelsAbove, Path& path, int location);

// Header sanity against the page size (used at open and by the checker).
bool headerSound(const IndexHeader& h);

// Writes the header page from memory with a fresh check word, at once.
bool writeHeader(IndexFile* f, int location);
// Reads the header page into f->header: 0, or the reason it is unusable.
int readHeader(IndexFile* f);
// Whether the header in memory differs from the one last read or written.
bool headerChanged(const IndexFile* f);

// For a unit of work (db/unit_of_work.h): every file's header and changed
// pages handed to the file services; after a rollback, every file's pages
// forgotten, its header read again and every cursor put before the first
// entry.
bool writeBackAll();
bool reloadAll();

}  // namespace db::ixi
