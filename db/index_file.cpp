// The index library: its lifetime, opening and closing index files, searching
// and walking them. The file layout is drawn in db/index_format.h; changing
// the tree is in db/index_tree.cpp.
#include "db/index_file.h"

#include <climits>
#include <cstring>
#include <new>
#include <string>

#include "db/engine_file.h"
#include "db/index_internal.h"

namespace db {

using namespace ixf;
using namespace ixi;

namespace ixi {

namespace {
// The single state behind all files and cursors: both lists, the page cache, the last error and
// the cursor checked last.
IndexLibrary library;
}

IndexLibrary& lib() { return library; }

// Clears the previous error at the start of an operation. A public call made inside another one
// overwrites the operation number, so the outer call sets it again, as close does after flush.
void begin(int operation) {
    library.error.operation = operation;
    library.error.location = 0;
    library.error.reason = 0;
}

// Returns -1 so that a failing function can record and return in one statement; callers that give
// a bool or a pointer use the comma operator to return false or null instead.
int failAt(int location, int reason) {
    library.error.location = location;
    library.error.reason = reason;
    return -1;
}

// Looks the pointer up in the list of live cursors before reading through it, so a stale or
// foreign pointer is compared but not followed. The last cursor that passed skips the walk, which
// holds good because dropCursor and dropFile clear lastChecked.
bool checkCursor(const IndexCursor* cursor) {
    if (cursor != nullptr && cursor == library.lastChecked) return true;
    IndexCursor* c = library.cursors;
    while (c && c != cursor) c = c->nextCursor;
    if (!c) {
        failAt(10, idx::NotCursor);
        return false;
    }
    // The cursor's file must be in the open list as well, since the operations go on to use its
    // header and pages.
    IndexFile* f = library.files;
    while (f && f != cursor->file_) f = f->nextFile;
    if (!f) {
        failAt(10, idx::NotOpenFile);
        return false;
    }
    library.lastChecked = cursor;
    return true;
}

// Checks one tree page against the page size and page count alone, without reading another page.
// Code that walks the slots afterwards relies on the bounds established here.
bool pageSound(const uint8_t* page, int P, uint32_t lastPage, const Order& order) {
    uint8_t* pg = const_cast<uint8_t*>(page);
    uint32_t first = le::load32(pg);
    // The first word is either the leaf mark or the number of the leftmost child, so one read
    // tells the kind of page and gives a link to check.
    bool leaf = first == kLeafMark;
    if (!leaf && (first == 0 || first > lastPage)) return false;
    if (prevOf(pg) > lastPage || nextOf(pg) > lastPage) return false;
    int n = countOf(pg), start = keyStartOf(pg);
    Slots s = slotsOf(pg, leaf);
    // The slots grow up from the page head and the keys lie at the end; the two areas may meet but
    // not overlap.
    if (n < 0 || kPageHead + n * s.size > start || start > P) return false;
    for (int i = 0; i < n; ++i) {
        int off = s.keyOffset(i), len = s.keyLength(i);
        if (off < start || off + len > P) return false;
        if (!leaf && (s.child(i) == 0 || s.child(i) > lastPage)) return false;
        if (i > 0) {
            // Neighbouring keys either share the same bytes or follow each other without overlap.
            if (!s.shares(i - 1, i) && s.keyOffset(i - 1) + s.keyLength(i - 1) > off) return false;
            // The order must be strictly ascending by key, then reference. Equal keys with
            // different references pass, while a repeated pair fails.
            if (order.pairs(s.key(i - 1), s.keyLength(i - 1), s.ref(i - 1), s.key(i), len,
                            s.ref(i)) >= 0)
                return false;
        }
    }
    return true;
}

// Pins a page without looking at its content. Page 0 is refused because it holds the header and
// because 0 means no page in the links. A page that is returned must be released by the caller.
uint8_t* pinRaw(IndexFile* f, uint32_t page, int location) {
    if (page == 0 || page > f->header.lastPage) {
        failAt(location, idx::TreeDamaged);
        return nullptr;
    }
    uint8_t* pg = PageFile::getPage(f->pages, page);
    if (!pg) failAt(location, idx::ReadFailed);
    return pg;
}

// Pins a tree page and checks its structure the first time. The verified mark lets later pins skip
// the whole walk over the entries for as long as it stays set.
uint8_t* pinTree(IndexFile* f, uint32_t page, const Order& order, int location) {
    uint8_t* pg = pinRaw(f, page, location);
    if (!pg || PageFile::isVerified(pg)) return pg;
    if (!pageSound(pg, f->header.pageSize, f->header.lastPage, order)) {
        // The caller gets null and has nothing to release, so the pin must be given back here.
        PageFile::releaseUnchanged(f->pages, pg);
        failAt(location, idx::TreeDamaged);
        return nullptr;
    }
    PageFile::setVerified(pg);
    return pg;
}

// Ends the use of a pinned page; the pointer must not be used afterwards, whatever the result. The
// changed flag decides whether the cache is told to keep the new content, and also which error is
// recorded.
bool unpin(IndexFile* f, uint8_t* page, bool changed, int location) {
    int r = changed ? PageFile::releaseChanged(f->pages, page, false)
                    : PageFile::releaseUnchanged(f->pages, page);
    if (r < 0) {
        failAt(location, changed ? idx::WriteFailed : idx::ReleaseFailed);
        return false;
    }
    return true;
}

// Binary search over (key, reference). For entries 10, 20 and 30, a search for 20 gives 0 with
// index 1, for 25 gives -1 with index 2, and for 35 gives 1 with index 3. The index is thus the
// first entry not below the target, and a page without entries gives 1 with index 0.
int searchPage(uint8_t* pg, const Order& order, const uint8_t* key, int length, int32_t ref,
               int* index) {
    Slots s = slotsOf(pg);
    int n = countOf(pg);
    int low = 0, high = n - 1;
    while (low <= high) {
        int mid = (low + high) / 2;
        int c = order.pairs(key, length, ref, s.key(mid), s.keyLength(mid), s.ref(mid));
        if (c == 0) {
            *index = mid;
            return 0;
        }
        if (c < 0) high = mid - 1;
        else low = mid + 1;
    }
    *index = low;
    return low < n ? -1 : 1;
}

// Walks from the root towards the leaf that would hold the pair and notes each page and the entry
// it was reached by; -1 marks the root or a leftmost child. With levelsAbove 0 it ends at the
// leaf, with 1 at the leaf's parent. No page stays pinned on return, so callers pin the one they
// need again.
bool descend(IndexFile* f, const Order& order, const uint8_t* key, int length, int32_t ref,
             int levelsAbove, Path& path, int location) {
    const IndexHeader& h = f->header;
    path.depth = 0;
    uint32_t page = h.root;
    int inParent = -1;
    int target = h.height - levelsAbove;  // number of steps to take
    // Bounds the loop and the index into path.step, and refuses an empty tree, whose height is 0.
    if (target < 1 || target > kMaxHeight) return failAt(location, idx::TreeDamaged), false;
    for (int depth = 0; depth < target; ++depth) {
        uint8_t* pg = pinTree(f, page, order, location);
        if (!pg) return false;
        bool wantLeaf = depth == h.height - 1;
        // A leaf above the bottom level, or an internal page on it, would make the slots be read
        // in the wrong layout.
        if (isLeaf(pg) != wantLeaf) {
            unpin(f, pg, false, location);
            return failAt(location, idx::TreeDamaged), false;
        }
        path.step[depth] = PathStep{page, inParent};
        path.depth = depth + 1;
        if (depth + 1 < target) {
            int i;
            int r = searchPage(pg, order, key, length, ref, &i);
            Slots s = slotsOf(pg, false);
            // A separator is the smallest pair of its child, so an equal pair lies in that child.
            // Otherwise the child before the first larger separator is right: index 2 leads to
            // child 1, and index 0 to -1, the leftmost child.
            if (r == 0) inParent = i;
            else inParent = i - 1;
            page = inParent < 0 ? leftmost(pg) : s.child(inParent);
        }
        if (!unpin(f, pg, false, location)) return false;
    }
    return true;
}

// Tests whether the fields agree with each other without reading the tree. An empty tree has root,
// height and both leaf numbers at 0 together; otherwise none of them may be 0.
bool headerSound(const IndexHeader& h) {
    if (h.pageSize < kMinPageSize) return false;
    uint32_t last = h.lastPage;
    if (h.root > last || h.firstLeaf > last || h.lastLeaf > last || h.freeList > last) return false;
    // Each level takes at least one page, so the height cannot exceed the number of pages after
    // the header.
    if (h.height < 0 || h.height > kMaxHeight || uint32_t(h.height) > last) return false;
    if ((h.root == 0) != (h.height == 0)) return false;
    if (h.root == 0 && (h.firstLeaf != 0 || h.lastLeaf != 0)) return false;
    if (h.root != 0 && (h.firstLeaf == 0 || h.lastLeaf == 0)) return false;
    return true;
}

// Copies the header fields into page 0 and hands the page to the cache as changed. The check word
// is computed last because it depends on the fields already stored in the page.
bool writeHeader(IndexFile* f, int location) {
    uint8_t* pg = PageFile::newPage(f->pages, 0);
    if (!pg) return failAt(location, idx::NewPageFailed), false;
    IndexHeader& h = f->header;
    le::store16(pg + hPageSize, uint16_t(h.pageSize));
    le::store32(pg + hRoot, h.root);
    le::store32(pg + hLastPage, h.lastPage);
    le::store32(pg + hFirstLeaf, h.firstLeaf);
    le::store32(pg + hLastLeaf, h.lastLeaf);
    le::store32(pg + hFreeList, h.freeList);
    le::store16(pg + hHeight, uint16_t(h.height));
    h.checkWord = checkWordOf(pg);
    le::store16(pg + hCheckWord, h.checkWord);
    if (PageFile::releaseChanged(f->pages, pg, false) < 0)
        return failAt(location, idx::WriteFailed), false;
    // Remembering what was handed over makes headerChanged report false until a field changes
    // again.
    f->stored = h;
    return true;
}

// Returns a reason code, or 0 when the header is good, and leaves recording the error to the
// caller. The fields are filled in even when a check fails, so they must not be used after a
// nonzero result.
int readHeader(IndexFile* f) {
    int reason = 0;
    // On a page smaller than the header, the field offsets would run past its end, so such a file
    // is refused before any page is read.
    uint8_t* pg = f->pages->pageSize() >= kHeaderUsed ? PageFile::getPage(f->pages, 0) : nullptr;
    if (!pg) {
        reason = f->pages->pageSize() >= kHeaderUsed ? idx::ReadFailed : idx::TreeDamaged;
    } else {
        IndexHeader& h = f->header;
        h.pageSize = le::load16(pg + hPageSize);
        h.root = le::load32(pg + hRoot);
        h.lastPage = le::load32(pg + hLastPage);
        h.firstLeaf = le::load32(pg + hFirstLeaf);
        h.lastLeaf = le::load32(pg + hLastLeaf);
        h.freeList = le::load32(pg + hFreeList);
        h.height = le::load16(pg + hHeight);
        h.checkWord = le::load16(pg + hCheckWord);
        if (checkWordOf(pg) != h.checkWord) reason = idx::BadCheckWord;
        else if (!headerSound(h)) reason = idx::TreeDamaged;
        f->stored = h;
        PageFile::releaseUnchanged(f->pages, pg);
    }
    return reason;
}

// An unchanged header is already in page 0.
bool headerChanged(const IndexFile* f) {
    // The check word is refreshed just when the header is written, so it is made equal here and
    // the comparison rests on the other fields.
    IndexHeader now = f->header;
    now.checkWord = f->stored.checkWord;
    return !(now == f->stored);
}

// Passes over every open file even after a failure, so one bad file does not keep the others from
// being written. A changed header is put into the cache before writeBack runs for that file.
bool writeBackAll() {
    bool ok = true;
    for (IndexFile* f = lib().files; f; f = f->nextFile) {
        if (headerChanged(f) && !writeHeader(f, 49)) ok = false;
        if (PageFile::writeBack(f->pages) < 0) ok = false;
    }
    return ok;
}

// Drops the cached pages and takes each header from the file again, for when memory no longer
// matches it. The tree may have other leaves afterwards, so no cursor may keep state 1, which
// means standing on an entry.
bool reloadAll() {
    bool ok = true;
    for (IndexFile* f = lib().files; f; f = f->nextFile) {
        PageFile::forgetPages(f->pages);
        if (readHeader(f) != 0) ok = false;
    }
    for (IndexCursor* c = lib().cursors; c; c = c->nextCursor) c->state_ = -2;
    return ok;
}

}  // namespace ixi

namespace {

// The new cursor is linked into the library's list at once, so a caller that fails later must undo
// this with dropCursor. It does not count itself in openCount; create and open do that.
IndexCursor* makeCursor(IndexFile* f, KeyCompare compare, const void* context) {
    IndexCursor* c = new (std::nothrow) IndexCursor;
    if (!c) return nullptr;
    c->file_ = f;
    c->compare = compare ? compare : defaultKeyCompare;
    c->context = context;
    c->nextCursor = library.cursors;
    library.cursors = c;
    return c;
}

// Unlinks and frees the cursor. lastChecked is cleared because a later allocation could get the
// same address and pass checkCursor on the strength of the old one.
void dropCursor(IndexCursor* c) {
    IndexCursor** link = &library.cursors;
    while (*link && *link != c) link = &(*link)->nextCursor;
    if (*link) *link = c->nextCursor;
    library.lastChecked = nullptr;
    delete c;
}

// Frees the file record and its path but does not touch the page file, which must be closed or
// discarded before.
void dropFile(IndexFile* f) {
    IndexFile** link = &library.files;
    while (*link && *link != f) link = &(*link)->nextFile;
    if (*link) *link = f->nextFile;
    library.lastChecked = nullptr;
    delete[] f->path;
    delete f;
}

// Makes its own copy of the path, so the caller's string may go away, and links the record before
// its pages are open; every failure after this needs dropFile.
IndexFile* newFile(const char* path, const std::string& identity) {
    IndexFile* f = new (std::nothrow) IndexFile;
    if (!f) return nullptr;
    size_t n = std::strlen(path);
    f->path = new (std::nothrow) char[n + 1];
    if (!f->path) {
        delete f;
        return nullptr;
    }
    std::memcpy(f->path, path, n + 1);
    f->identity = identity;
    f->nextFile = library.files;
    library.files = f;
    return f;
}

IndexFile* findFile(const std::string& identity) {
    // An empty identity means that the path could not be resolved. Two such paths must not count
    // as the same file.
    if (identity.empty()) return nullptr;
    for (IndexFile* f = library.files; f; f = f->nextFile)
        if (f->identity == identity) return f;
    return nullptr;
}

// Leaf and entry become -1 so that no old position is left behind in a cursor that stands on
// nothing.
void leaveEntry(IndexCursor* c, int state) {
    c->state_ = state;
    c->leaf = -1;
    c->entry = -1;
}

void standOn(IndexCursor* c, uint32_t leaf, int entry) {
    c->state_ = 1;
    c->leaf = leaf;
    c->entry = entry;
}

// Positions on the first entry at or above (key, ref); see find.
int seek(IndexCursor* c, const uint8_t* key, int length, int32_t ref, int32_t* outRef,
         bool exact) {
    IndexFile* f = c->file_;
    Order order = orderOf(c);
    // Without a root there is no leaf to visit, so any key lies past the end.
    if (f->header.root == 0) {
        leaveEntry(c, idx::AfterLast);
        return idx::AfterLast;
    }
    Path path;
    if (!descend(f, order, key, length, ref, 0, path, 20)) return -1;
    uint32_t page = path.step[path.depth - 1].page;
    uint8_t* pg = pinTree(f, page, order, 20);
    if (!pg) return -1;
    int i;
    int r = searchPage(pg, order, key, length, ref, &i);
    // The key is above everything in this leaf, yet the answer can be in the next one. With leaves
    // 10, 20 and 30, 40, a search for 25 descends to the first leaf and must end on 30.
    if (r == 1) {
        uint32_t next = nextOf(pg);
        unpin(f, pg, false, 20);
        if (next == 0) {
            leaveEntry(c, idx::AfterLast);
            return idx::AfterLast;
        }
        page = next;
        pg = pinTree(f, page, order, 20);
        if (!pg) return -1;
        // Slot 0 is about to be read, so the neighbour must be a leaf with at least one entry.
        if (!isLeaf(pg) || countOf(pg) < 1) {
            unpin(f, pg, false, 20);
            return failAt(20, idx::TreeDamaged);
        }
        i = 0;
    }
    Slots s = slotsOf(pg, true);
    standOn(c, page, i);
    int32_t found = s.ref(i);
    bool same = order.keys(s.key(i), s.keyLength(i), key, length) == 0;
    // For an exact search an equal key with another reference counts as not found. The cursor
    // still stands on that entry, and its reference is handed out.
    if (exact) same = same && found == ref;
    *outRef = found;
    if (!unpin(f, pg, false, 19)) return -1;
    return same ? idx::Found : idx::NotFound;
}

// The leaf of a cursor on an entry, pinned and checked; -1 on failure.
uint8_t* pinCursorLeaf(IndexCursor* c, int location) {
    IndexFile* f = c->file_;
    uint8_t* pg = pinTree(f, uint32_t(c->leaf), orderOf(c), location);
    if (!pg) return nullptr;
    // The position was noted in an earlier call, so it is compared with the entries the leaf has
    // now before a slot is read.
    if (!isLeaf(pg) || c->entry < 0 || c->entry >= countOf(pg)) {
        unpin(f, pg, false, location);
        failAt(location, idx::EntryOutsidePage);
        return nullptr;
    }
    return pg;
}

// Moves to the first (forward) or last entry of the neighbouring leaf,
// checking that the walk keeps ascending (a loop of links would not).
int crossLeaf(IndexCursor* c, uint8_t* pg, bool forward, int32_t* ref, int location) {
    // The caller's pin on pg passes to this function, which releases it on each way out; next and
    // previous can therefore return its result directly.
    IndexFile* f = c->file_;
    Order order = orderOf(c);
    uint32_t to = forward ? nextOf(pg) : prevOf(pg);
    if (to == 0) {
        unpin(f, pg, false, location);
        leaveEntry(c, forward ? idx::AfterLast : idx::BeforeFirst);
        return c->state_;
    }
    uint8_t* other = pinTree(f, to, order, location);
    if (!other) {
        unpin(f, pg, false, location);
        return -1;
    }
    Slots a = slotsOf(pg, true), b = slotsOf(other, true);
    int n = countOf(pg), m = countOf(other);
    bool sound = isLeaf(other) && m > 0 && n > 0;
    if (sound) {
        // Picks the two entries that face each other across the link. Going forward from a leaf
        // ending in 30, the next one must start above it; a link back to a leaf starting with 10
        // fails as damage.
        int last = forward ? n - 1 : 0, first = forward ? 0 : m - 1;
        int cmp = order.pairs(a.key(last), a.keyLength(last), a.ref(last), b.key(first),
                              b.keyLength(first), b.ref(first));
        sound = forward ? cmp < 0 : cmp > 0;
    }
    int result = 1;
    if (!sound) {
        result = failAt(location, idx::TreeDamaged);
    } else {
        int i = forward ? 0 : m - 1;
        // The cursor moves after the test has passed, so on damage it stays on the entry it had.
        standOn(c, to, i);
        *ref = b.ref(i);
    }
    unpin(f, other, false, location);
    unpin(f, pg, false, location);
    return result;
}

// First entry of the first leaf or last entry of the last leaf.
int toEnd(IndexCursor* c, bool first, int32_t* ref, int location) {
    IndexFile* f = c->file_;
    uint32_t page = first ? f->header.firstLeaf : f->header.lastLeaf;
    // In an empty tree, asking for the first entry gives AfterLast and asking for the last gives
    // BeforeFirst, both being results other than 1. That is how findRoom learns that there is no
    // last key.
    if (f->header.root == 0 || page == 0) {
        leaveEntry(c, first ? idx::AfterLast : idx::BeforeFirst);
        return c->state_;
    }
    uint8_t* pg = pinTree(f, page, orderOf(c), location);
    if (!pg) return -1;
    int n = countOf(pg);
    if (!isLeaf(pg) || n < 1) {
        unpin(f, pg, false, location);
        return failAt(location, idx::TreeDamaged);
    }
    int i = first ? 0 : n - 1;
    standOn(c, page, i);
    *ref = slotsOf(pg, true).ref(i);
    return unpin(f, pg, false, location) ? 1 : -1;
}

// Takes the reference when the caller passes null, so the helpers can write through their pointer
// without testing it.
int32_t scratchRef;

}  // namespace

// Compares unsigned bytes with the letters A to Z folded to lower case. "AB" equals "ab", and when
// one key is the start of the other the shorter comes first, so "ab" is below "abc". Binary keys
// are folded too: byte 65 compares as 97.
int defaultKeyCompare(const uint8_t* a, int la, const uint8_t* b, int lb, const void*) {
    int n = la < lb ? la : lb;
    for (int i = 0; i < n; ++i) {
        int x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
        if (x != y) return x - y;
    }
    return la - lb;
}

const IndexError& IndexFile::lastError() { return library.error; }

// Creates the page cache and must succeed before any file is created or opened. A count of 0 gives
// 5 buffers and any other count below 4 gives 4; a size below 26 gives 512.
int IndexFile::initialise(int count, int size) {
    begin(idx::OpInitialise);
    if (library.cache) return failAt(4, idx::AlreadyInitialised);
    if (count == 0) count = 5;
    else if (count < 4) count = 4;
    if (size <= 0 || size < 26) size = 512;
    // A page size is stored in 16 bits in the header, so no buffer needs to be larger.
    if (size > 65535) size = 65535;
    library.cache = PageCache::create(size, count);
    if (!library.cache) return failAt(4, idx::OutOfMemory);
    library.bufferSize = size;
    library.bufferCount = count;
    return 1;
}

int IndexFile::terminate() {
    begin(idx::OpTerminate);
    if (!library.cache) return failAt(3, idx::NotInitialised);
    // A cursor that cannot be closed is discarded: the library ends either
    // way, so that the next initialise starts afresh.
    bool closed = true;
    // Later closes overwrite the library's error, so the first one is kept aside to be reported at
    // the end.
    IndexError firstError;
    while (library.cursors) {
        if (IndexCursor::close(library.cursors) < 0) {
            if (closed) firstError = library.error;
            closed = false;
            IndexCursor::discard(library.cursors);
        }
    }
    // The closes above have left their own operation number in the error.
    library.error.operation = idx::OpTerminate;
    int r = PageCache::destroy(library.cache);
    library.cache = nullptr;
    library.bufferSize = library.bufferCount = 0;
    if (!closed) {
        library.error = firstError;
        library.error.operation = idx::OpTerminate;
        return -1;
    }
    return r < 0 ? failAt(5, idx::AlreadyInitialised) : 1;
}

int IndexFile::bufferCount() {
    begin(idx::OpBufferCount);
    return library.bufferCount;
}

int IndexFile::bufferSize() {
    begin(idx::OpBufferSize);
    return library.bufferSize;
}

// Returns how many buffers were really added. Getting fewer than asked records OutOfMemory, so a
// caller must compare the count or look at lastError; a request of 0 or less adds nothing and is
// no error.
int IndexFile::addBuffers(int n) {
    begin(idx::OpAddBuffers);
    if (!library.cache) return failAt(4, idx::NotInitialised), 0;
    int added = n > 0 ? PageCache::addBuffers(library.cache, n) : 0;
    if (added < 0) added = 0;
    library.bufferCount += added;
    if (added < n) failAt(4, idx::OutOfMemory);
    return added;
}

int IndexFile::removeBuffers(int n) {
    begin(idx::OpRemoveBuffers);
    if (!library.cache) return failAt(4, idx::NotInitialised), 0;
    // Four buffers must remain, the same floor that initialise keeps. With 10 buffers and a
    // request for 8, at most 6 go.
    int allowed = library.bufferCount - 4;
    if (n > allowed) n = allowed;
    int removed = n > 0 ? PageCache::removeBuffers(library.cache, n) : 0;
    if (removed < 0) removed = 0;
    library.bufferCount -= removed;
    return removed;
}

// Makes a file with an empty tree and returns its first cursor. Each step that fails undoes the
// ones before it, so no half-made file or cursor stays in the lists.
IndexCursor* IndexFile::create(const char* path, KeyCompare compare, int P, const void* context) {
    begin(idx::OpCreate);
    if (P == 0) P = 512;
    else if (P < kMinPageSize) P = kMinPageSize;
    if (!library.cache) return failAt(1, idx::NotInitialised), nullptr;
    // Pages are held in the cache's buffers, so a page larger than a buffer could not be loaded.
    if (P > library.bufferSize) return failAt(9, idx::PageTooLarge), nullptr;
    // Truncating a file that other cursors use would pull it from under them.
    if (findFile(engine_file::identity(path))) return failAt(1, idx::CreateFailed), nullptr;

    int handle = engine_file::createNew(path);
    if (handle < 0) return failAt(1, idx::CreateFailed), nullptr;
    // PageFile::open is given just a path and the cache, no page size, so the size is put into the
    // first two bytes of the file beforehand.
    uint8_t size[2];
    le::store16(size, uint16_t(P));
    bool written = engine_file::writeAt(handle, 0, size, 2) == 2;
    // The handle is closed even after a failed write, and a failed close counts as a failed write.
    if (engine_file::close(handle) != 0) written = false;
    if (!written) return failAt(1, idx::WriteFailed), nullptr;

    IndexFile* f = newFile(path, engine_file::identity(path));
    if (!f) return failAt(6, idx::OutOfMemory), nullptr;
    IndexCursor* c = makeCursor(f, compare, context);
    if (!c) {
        dropFile(f);
        return failAt(11, idx::OutOfMemory), nullptr;
    }
    f->pages = PageFile::open(path, library.cache);
    if (!f->pages) {
        dropCursor(c);
        dropFile(f);
        return failAt(2, idx::OpenFailed), nullptr;
    }
    f->header = IndexHeader{};
    f->header.pageSize = P;
    uint8_t* pg = PageFile::newPage(f->pages, 0);
    bool ok = pg != nullptr;
    if (ok) {
        le::store16(pg, uint16_t(P));
        f->header.checkWord = checkWordOf(pg);
        le::store16(pg + hCheckWord, f->header.checkWord);
        ok = PageFile::releaseChanged(f->pages, pg, true) > 0;
    }
    if (!ok) {
        PageFile::close(f->pages);
        dropCursor(c);
        dropFile(f);
        // A null pg tells that no page was obtained; otherwise the release of the written page
        // failed.
        return failAt(9, pg ? idx::WriteFailed : idx::NewPageFailed), nullptr;
    }
    f->openCount = 1;
    return c;
}

IndexCursor* IndexFile::open(const char* path, KeyCompare compare, const void* context) {
    begin(idx::OpOpen);
    if (!library.cache) return failAt(2, idx::NotInitialised), nullptr;
    std::string identity = engine_file::identity(path);
    if (identity.empty()) return failAt(2, idx::OpenFailed), nullptr;
    IndexFile* f = findFile(identity);
    // A file that is already open gets another cursor on the same record. Header and pages are
    // shared, so the cursors see each other's changes, and nothing is read from the disk again.
    if (f) {
        IndexCursor* c = makeCursor(f, compare, context);
        if (!c) return failAt(11, idx::OutOfMemory), nullptr;
        ++f->openCount;
        return c;
    }
    f = newFile(path, identity);
    if (!f) return failAt(6, idx::OutOfMemory), nullptr;
    IndexCursor* c = makeCursor(f, compare, context);
    if (!c) {
        dropFile(f);
        return failAt(11, idx::OutOfMemory), nullptr;
    }
    f->pages = PageFile::open(path, library.cache);
    if (!f->pages) {
        int code = PageCache::lastError() == cacheerr::PageTooLarge ? idx::PageTooLarge
                                                                     : idx::OpenFailed;
        dropCursor(c);
        dropFile(f);
        return failAt(2, code), nullptr;
    }
    int reason = readHeader(f);
    // A file shorter than the pages its header counts lost its tail (a cut,
    // a disk that filled up): the tree is not whole.
    if (reason == 0 && engine_file::length(f->pages->handle) <
                           (long(f->header.lastPage) + 1) * long(f->header.pageSize))
        reason = idx::TreeDamaged;
    if (reason) {
        // The pages are closed first, while the file record that holds them still exists; dropFile
        // frees that record.
        PageFile::close(f->pages);
        dropCursor(c);
        dropFile(f);
        return failAt(7, reason), nullptr;
    }
    f->openCount = 1;
    return c;
}

// Writes out the whole file, not just this cursor's changes. If the header cannot be written the
// pages are not flushed, and the error reported is FlushFailed in place of the inner one.
int IndexCursor::flush(IndexCursor* c) {
    begin(idx::OpFlush);
    if (!checkCursor(c)) return -1;
    IndexFile* f = c->file_;
    // The header goes out with the pages, so one commit covers both; a file
    // only read (a check at open) is written nothing and not committed.
    if ((headerChanged(f) && !writeHeader(f, 49)) || PageFile::flush(f->pages) < 0)
        return failAt(49, idx::FlushFailed);
    return 1;
}

int IndexCursor::close(IndexCursor* c) {
    begin(idx::OpClose);
    if (!checkCursor(c)) return -1;
    // After a failed flush the cursor stays open, so the caller can try again or give it up with
    // discard.
    if (flush(c) < 0) {
        library.error.operation = idx::OpClose;
        return -1;
    }
    library.error.operation = idx::OpClose;
    IndexFile* f = c->file_;
    dropCursor(c);
    // Other cursors still use the file, so its pages and record stay until the count reaches 0.
    if (--f->openCount > 0) return 1;
    int r = PageFile::close(f->pages);
    dropFile(f);
    return r < 0 ? failAt(18, idx::CloseFailed) : 1;
}

// Gives a cursor up without flushing. With the last cursor the page file is discarded instead of
// closed; while others remain, the shared pages are left as they are. Errors are reported under
// the close operation.
int IndexCursor::discard(IndexCursor* c) {
    begin(idx::OpClose);
    if (!checkCursor(c)) return -1;
    IndexFile* f = c->file_;
    dropCursor(c);
    if (--f->openCount > 0) return 1;
    int r = PageFile::discard(f->pages);
    dropFile(f);
    return r < 0 ? failAt(18, idx::CloseFailed) : 1;
}

int IndexCursor::find(IndexCursor* c, const void* key, int length, int32_t* reference) {
    begin(idx::OpFind);
    if (!checkCursor(c)) return -1;
    if (length < 0) length = 0;
    // The lowest possible reference makes the search stop at the first of several equal keys: with
    // references 7 and 9 under one key, it lands on 7.
    return seek(c, static_cast<const uint8_t*>(key), length, INT32_MIN,
                reference ? reference : &scratchRef, false);
}

int IndexCursor::findExact(IndexCursor* c, const void* key, int length, int32_t* reference) {
    begin(idx::OpFindExact);
    if (!checkCursor(c)) return -1;
    if (length < 0) length = 0;
    int32_t* out = reference ? reference : &scratchRef;
    // The reference is both input and output, so the wanted value is read before seek writes the
    // found one through the same pointer. Null asks for reference 0.
    int32_t want = reference ? *reference : 0;
    return seek(c, static_cast<const uint8_t*>(key), length, want, out, true);
}

int IndexCursor::next(IndexCursor* c, int32_t* reference) {
    begin(idx::OpNext);
    if (!checkCursor(c)) return -1;
    int32_t* out = reference ? reference : &scratchRef;
    // A cursor past the end stays there, while one before the first entry steps onto the first. A
    // walk can thus turn round at either end.
    if (c->state_ == idx::AfterLast) return idx::AfterLast;
    if (c->state_ == idx::BeforeFirst) return toEnd(c, true, out, 16);
    uint8_t* pg = pinCursorLeaf(c, 16);
    if (!pg) return -1;
    if (c->entry + 1 < countOf(pg)) {
        ++c->entry;
        *out = slotsOf(pg, true).ref(c->entry);
        return unpin(c->file_, pg, false, 16) ? 1 : -1;
    }
    return crossLeaf(c, pg, true, out, 16);
}

int IndexCursor::previous(IndexCursor* c, int32_t* reference) {
    begin(idx::OpPrevious);
    if (!checkCursor(c)) return -1;
    int32_t* out = reference ? reference : &scratchRef;
    if (c->state_ == idx::BeforeFirst) return idx::BeforeFirst;
    // From past the end, the step back lands on the last entry; giveBack relies on this when the
    // position it looks up is above every key.
    if (c->state_ == idx::AfterLast) return toEnd(c, false, out, 17);
    uint8_t* pg = pinCursorLeaf(c, 17);
    if (!pg) return -1;
    if (c->entry > 0) {
        --c->entry;
        *out = slotsOf(pg, true).ref(c->entry);
        return unpin(c->file_, pg, false, 17) ? 1 : -1;
    }
    return crossLeaf(c, pg, false, out, 17);
}

int IndexCursor::last(IndexCursor* c, int32_t* reference) {
    begin(idx::OpLast);
    if (!checkCursor(c)) return -1;
    return toEnd(c, false, reference ? reference : &scratchRef, 14);
}

int IndexCursor::currentRef(IndexCursor* c, int32_t* reference) {
    begin(idx::OpCurrentRef);
    if (!checkCursor(c)) return -1;
    // A cursor that is not on an entry has its state returned as the result and the output left
    // untouched, so callers test for 1. The two functions below do the same.
    if (c->state_ != 1) return c->state_;
    uint8_t* pg = pinCursorLeaf(c, 13);
    if (!pg) return -1;
    if (reference) *reference = slotsOf(pg, true).ref(c->entry);
    return unpin(c->file_, pg, false, 13) ? 1 : -1;
}

int IndexCursor::currentKey(IndexCursor* c, void* buffer, int bufferLength) {
    begin(idx::OpCurrentKey);
    if (!checkCursor(c)) return -1;
    if (c->state_ != 1) return c->state_;
    uint8_t* pg = pinCursorLeaf(c, 15);
    if (!pg) return -1;
    Slots s = slotsOf(pg, true);
    int length = s.keyLength(c->entry);
    // Copies what fits and reports no truncation: a 5-byte key in a 3-byte buffer gives its first
    // 3 bytes. A zero byte is added when there is room, so a 3-byte key in a 5-byte buffer sets
    // buffer[3] to 0.
    int n = bufferLength < length ? bufferLength : length;
    if (n > 0) std::memcpy(buffer, s.key(c->entry), size_t(n));
    if (length < bufferLength) static_cast<uint8_t*>(buffer)[length] = 0;
    return unpin(c->file_, pg, false, 15) ? 1 : -1;
}

// Gives the full length of the key, which callers need because currentKey does not tell whether it
// cut the key short.
int IndexCursor::currentKeyLength(IndexCursor* c, int* length) {
    begin(idx::OpCurrentKeyLength);
    if (!checkCursor(c)) return -1;
    if (c->state_ != 1) return c->state_;
    uint8_t* pg = pinCursorLeaf(c, 15);
    if (!pg) return -1;
    if (length) *length = slotsOf(pg, true).keyLength(c->entry);
    return unpin(c->file_, pg, false, 15) ? 1 : -1;
}

}  // namespace db
