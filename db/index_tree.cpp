// Changing the B+ tree: insert, remove, replace (page layout in
// db/index_format.h).
//
// The children of one parent, read left to right, form a sequence of
// elements: in a leaf each entry is one element; in an internal page the
// leftmost child is the first element (keyed by the smallest pair below it,
// which is the page's separator one level up) and each entry is one more.
// Shifting entries to a sibling, splitting and merging all cut such a
// sequence into consecutive pages anew; each page's first element is then
// its separator in the parent. A page whose separator changed has its old
// entry taken out of the parent and a new one linked in by a fresh descent,
// which may in turn shift or split the parent.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "db/index_check.h"
#include "db/index_internal.h"

namespace db {

using namespace ixf;
using namespace ixi;

namespace {

struct Elem {
    const uint8_t* key = nullptr;
    int len = 0;
    bool known = true;    // false: the pair is not known (never stored as an entry)
    int32_t ref = 0;
    uint32_t child = 0;
    uint32_t origin = 0;  // page it was read from, 0 for the new item
    bool stored = false;  // an entry of page `origin`, key in its key area
};

// A copy of a pair. Keys of the usual sizes stay in the object itself; a
// longer one (large pages) goes to the heap.
struct Key {
    static constexpr int kInline = 256;
    uint8_t inline_[kInline];
    std::vector<uint8_t> heap;
    int length = 0;
    int32_t ref = 0;
    void set(const uint8_t* k, int n, int32_t r) {
        length = n;
        ref = r;
        if (n <= kInline) {
            if (n > 0) std::memcpy(inline_, k, size_t(n));
        } else {
            heap.assign(k, k + n);
        }
    }
    const uint8_t* data() const { return length <= kInline ? inline_ : heap.data(); }
    int size() const { return length; }
};

struct Work {
    std::vector<uint8_t> pages;   // copies of the pages being redistributed
    std::vector<Elem> elems;
    std::vector<char> eq;         // eq[k]: elems k and k+1 may share key bytes
    std::vector<int> kb;          // prefix sums of unshared key bytes
};
Work work;

int underflowBound(int P) { return (3 * P - 48) / 4; }

bool sameKey(const Order& o, const uint8_t* a, int la, const uint8_t* b, int lb) {
    return la == lb && o.keys(a, la, b, lb) == 0;
}

// ---- cursors -------------------------------------------------------------

void cursorsInserted(IndexFile* f, uint32_t leaf, int i) {
    for (IndexCursor* c = lib().cursors; c; c = c->nextCursor)
        if (c->file_ == f && c->state_ == 1 && c->leaf == leaf && c->entry >= i) ++c->entry;
}

void cursorsRemoved(IndexFile* f, uint32_t leaf, int i, int newCount, uint32_t nextLeaf) {
    for (IndexCursor* c = lib().cursors; c; c = c->nextCursor) {
        if (c->file_ != f || c->state_ != 1 || c->leaf != leaf) continue;
        if (c->entry > i) --c->entry;
        else if (c->entry == i && i >= newCount) {
            if (nextLeaf) {
                c->leaf = nextLeaf;
                c->entry = 0;
            } else {
                c->state_ = idx::AfterLast;
                c->leaf = -1;
                c->entry = -1;
            }
        }
    }
}

void cursorsMoved(IndexFile* f, uint32_t from, int fromIndex, uint32_t to, int toIndex) {
    for (IndexCursor* c = lib().cursors; c; c = c->nextCursor)
        if (c->file_ == f && c->state_ == 1 && c->leaf == from && c->entry >= fromIndex) {
            c->leaf = to;
            c->entry = c->entry - fromIndex + toIndex;
        }
}

// ---- sequences -----------------------------------------------------------

void prepareSums(const Order& o) {
    const size_t n = work.elems.size();
    work.eq.resize(n);
    work.kb.resize(n + 1);
    const Elem* e = work.elems.data();
    char* eq = work.eq.data();
    int* kb = work.kb.data();
    kb[0] = 0;
    bool previousEqual = false;
    for (size_t k = 0; k < n; ++k) {
        kb[k + 1] = kb[k] + (previousEqual ? 0 : e[k].len);
        if (k + 1 == n) {
            eq[k] = 0;
            break;
        }
        const Elem &a = e[k], &b = e[k + 1];
        // Neighbours of one page share their key bytes exactly when their
        // keys are equal (a checked page keeps that invariant).
        if (a.stored && b.stored && a.origin == b.origin)
            previousEqual = a.key == b.key && a.len == b.len;
        else
            previousEqual = a.known && b.known && sameKey(o, a.key, a.len, b.key, b.len);
        eq[k] = previousEqual;
    }
}

// Bytes a page holding elements [a, b) would use.
int chunkBytes(bool leaf, int a, int b) {
    if (!leaf) ++a;  // the first element is the leftmost link
    if (b <= a) return kPageHead;
    int slots = (b - a) * slotSize(leaf);
    int keys = work.elems[a].len + (work.kb[b] - work.kb[a + 1]);
    return kPageHead + slots + keys;
}

// Lays out elements [a, b) as a page: keys packed against the end in entry
// order, equal neighbours sharing bytes (kept in the spelling that was
// already in this page, when there is one).
void writeChunk(uint8_t* pg, int P, bool leaf, int a, int b, uint32_t prev, uint32_t next,
                uint32_t dest) {
    std::memset(pg, 0, size_t(P));
    le::store32(pg, leaf ? kLeafMark : work.elems[a].child);
    setPrev(pg, prev);
    setNext(pg, next);
    int first = leaf ? a : a + 1;
    int n = b - first;
    Slots s = slotsOf(pg, leaf);
    int pos = P;
    int j = b - 1;
    while (j >= first) {
        int start = j;
        while (start > first && work.eq[start - 1]) --start;
        const Elem* spelling = &work.elems[start];
        for (int k = start; k <= j; ++k)
            if (work.elems[k].origin == dest) {
                spelling = &work.elems[k];
                break;
            }
        pos -= spelling->len;
        if (spelling->len > 0) std::memcpy(pg + pos, spelling->key, size_t(spelling->len));
        for (int k = start; k <= j; ++k) {
            uint8_t* slot = s.at(k - first);
            le::store16(slot, uint16_t(pos));
            le::store16(slot + 2, uint16_t(work.elems[k].len));
            le::store32(slot + 4, uint32_t(work.elems[k].ref));
            if (!leaf) le::store32(slot + 8, work.elems[k].child);
        }
        j = start - 1;
    }
    setCount(pg, n);
    setKeyStart(pg, pos);
}

// Appends a page's elements (copied into work.pages at `copy`); `first` is
// the pair of an internal page's leftmost child (null key when unknown).
void appendElems(const uint8_t* copy, uint32_t page, const Elem& first) {
    uint8_t* pg = const_cast<uint8_t*>(copy);
    bool leaf = isLeaf(pg);
    Slots s = slotsOf(pg, leaf);
    if (!leaf) {
        Elem e = first;
        e.child = leftmost(pg);
        e.origin = page;
        work.elems.push_back(e);
    }
    int n = countOf(pg);
    if (n <= 0) return;
    size_t at = work.elems.size();
    work.elems.resize(at + size_t(n));
    Elem* out = work.elems.data() + at;
    for (int i = 0; i < n; ++i) {
        Elem& e = out[i];
        const uint8_t* slot = s.at(i);
        e.key = pg + le::load16(slot);
        e.len = le::load16(slot + 2);
        e.ref = int32_t(le::load32(slot + 4));
        e.child = leaf ? 0 : le::load32(slot + 8);
        e.known = true;
        e.origin = page;
        e.stored = true;
    }
}

// ---- pages ---------------------------------------------------------------

// A page for a new node: from the free list, else a new page at the end of
// the file (written at once, so the file grows). Returns it pinned.
uint8_t* allocatePage(IndexFile* f, uint32_t* page) {
    IndexHeader& h = f->header;
    if (h.freeList) {
        uint8_t* pg = pinRaw(f, h.freeList, 23);
        if (!pg) return nullptr;
        uint32_t next = le::load32(pg + 4);
        if (le::load32(pg) != 0 || next > h.lastPage || next == h.freeList) {
            unpin(f, pg, false, 23);
            failAt(23, idx::TreeDamaged);
            return nullptr;
        }
        *page = h.freeList;
        h.freeList = next;
        PageFile::setVerified(pg, false);
        return pg;
    }
    if (h.lastPage >= 0x7FFFFFFEu) return failAt(23, idx::NewPageFailed), nullptr;
    uint32_t fresh = h.lastPage + 1;
    uint8_t* pg = PageFile::newPage(f->pages, fresh);
    if (!pg) return failAt(23, idx::NewPageFailed), nullptr;
    if (PageFile::releaseChanged(f->pages, pg, true) < 0) return failAt(23, idx::WriteFailed), nullptr;
    h.lastPage = fresh;
    pg = PageFile::getPage(f->pages, fresh);
    if (!pg) return failAt(23, idx::ReadFailed), nullptr;
    *page = fresh;
    return pg;
}

// Puts an emptied page on the free list after unlinking it from its level.
bool releasePage(IndexFile* f, const Order& o, uint32_t page) {
    IndexHeader& h = f->header;
    uint8_t* pg = pinRaw(f, page, 39);
    if (!pg) return false;
    uint32_t prev = prevOf(pg), next = nextOf(pg);
    bool leaf = isLeaf(pg);
    if (leaf) {
        if (prev == 0) h.firstLeaf = next;
        if (next == 0) h.lastLeaf = prev;
    }
    int P = h.pageSize;
    std::memset(pg, 0, size_t(P));
    le::store32(pg + 4, h.freeList);
    h.freeList = page;
    PageFile::setVerified(pg, false);
    if (!unpin(f, pg, true, 39)) return false;
    if (prev) {
        uint8_t* p = pinTree(f, prev, o, 32);
        if (!p) return false;
        setNext(p, next);
        if (!unpin(f, p, true, 32)) return false;
    }
    if (next) {
        uint8_t* p = pinTree(f, next, o, 33);
        if (!p) return false;
        setPrev(p, prev);
        if (!unpin(f, p, true, 33)) return false;
    }
    return true;
}

// The smallest pair below `page` (its leftmost leaf's entry 0).
bool smallestUnder(IndexFile* f, const Order& o, uint32_t page, Key& out) {
    for (int guard = 0; guard <= kMaxHeight; ++guard) {
        uint8_t* pg = pinTree(f, page, o, 31);
        if (!pg) return false;
        if (isLeaf(pg)) {
            bool ok = countOf(pg) > 0;
            if (ok) {
                Slots s = slotsOf(pg, true);
                out.set(s.key(0), s.keyLength(0), s.ref(0));
            }
            unpin(f, pg, false, 31);
            return ok ? true : (failAt(31, idx::TreeDamaged), false);
        }
        page = leftmost(pg);
        if (!unpin(f, pg, false, 31)) return false;
    }
    return failAt(31, idx::TreeDamaged), false;
}

bool insertAt(IndexFile* f, const Order& o, Path& path, int level, const Elem& item,
              bool duplicates);

// Whether a key equal to `key` sits next to index i of leaf `pg` (also
// across the leaf's boundary): 1 yes, 0 no, -1 error.
int duplicateNear(IndexFile* f, const Order& o, uint8_t* pg, int i, const uint8_t* key, int len) {
    Slots s = slotsOf(pg, true);
    int n = countOf(pg);
    if (i > 0 && o.keys(key, len, s.key(i - 1), s.keyLength(i - 1)) == 0) return 1;
    if (i < n && o.keys(key, len, s.key(i), s.keyLength(i)) == 0) return 1;
    uint32_t other = i == n ? nextOf(pg) : (i == 0 ? prevOf(pg) : 0);
    if (!other) return 0;
    uint8_t* op = pinTree(f, other, o, 21);
    if (!op) return -1;
    int m = countOf(op), dup = 0;
    if (isLeaf(op) && m > 0) {
        Slots os = slotsOf(op, true);
        int k = i == n ? 0 : m - 1;
        dup = o.keys(key, len, os.key(k), os.keyLength(k)) == 0;
    }
    return unpin(f, op, false, 21) ? dup : -1;
}

// Links `child` under the page one level up that covers `pair`.
bool linkChild(IndexFile* f, const Order& o, int level, const Key& pair, uint32_t child) {
    Path path;
    if (!descend(f, o, pair.data(), pair.size(), pair.ref, level, path, 42)) return false;
    Elem item;
    item.key = pair.data();
    item.len = pair.size();
    item.ref = pair.ref;
    item.child = child;
    return insertAt(f, o, path, level, item, true);
}

// Takes the entry leading to `child` out of internal page `parent`.
bool unlinkChild(IndexFile* f, const Order& o, uint32_t parent, uint32_t child) {
    uint8_t* pg = pinTree(f, parent, o, 42);
    if (!pg) return false;
    Slots s = slotsOf(pg, false);
    int n = countOf(pg);
    for (int i = 0; i < n; ++i)
        if (s.child(i) == child) {
            removeEntry(pg, i);
            return unpin(f, pg, true, 42);
        }
    unpin(f, pg, false, 42);
    return failAt(42, idx::TreeDamaged), false;
}

struct Chunk {
    uint32_t page;
    int a, b;
};

// Redistributes the sequence of X (with the item) and its siblings under the
// same parent; see the file comment. xCopy is X's copy in work.pages.
bool restructure(IndexFile* f, const Order& o, Path& path, int level, const Elem& item,
                 int itemElem, bool leaf) {
    const int P = f->header.pageSize;
    const int depth = path.depth;
    const uint32_t X = path.step[depth - 1].page;
    const int d = path.step[depth - 1].inParent;
    const bool isRoot = depth == 1;
    uint32_t Y = isRoot ? 0 : path.step[depth - 2].page;

    // Copies: X, the parent, the siblings.
    work.pages.resize(size_t(P) * 4);
    uint8_t* xCopy = work.pages.data();
    uint8_t* yCopy = xCopy + P;
    uint8_t* lCopy = yCopy + P;
    uint8_t* rCopy = lCopy + P;
    auto copyPage = [&](uint32_t page, uint8_t* to, int loc) {
        uint8_t* pg = pinTree(f, page, o, loc);
        if (!pg) return false;
        std::memcpy(to, pg, size_t(P));
        return unpin(f, pg, false, loc);
    };
    if (!copyPage(X, xCopy, 21)) return false;
    if (isLeaf(xCopy) != leaf) return failAt(21, idx::TreeDamaged), false;
    uint32_t L = 0, R = 0;
    Elem xFirst, rFirst;
    xFirst.known = false;
    if (!isRoot) {
        if (!copyPage(Y, yCopy, 21)) return false;
        Slots ys = slotsOf(yCopy, false);
        int yn = countOf(yCopy);
        if (d >= yn) return failAt(21, idx::TreeDamaged), false;
        if (d + 1 < yn) {
            R = ys.child(d + 1);
            rFirst.key = ys.key(d + 1);
            rFirst.len = ys.keyLength(d + 1);
            rFirst.ref = ys.ref(d + 1);
        }
        if (d >= 0) {
            L = d == 0 ? leftmost(yCopy) : ys.child(d - 1);
            xFirst.key = ys.key(d);
            xFirst.len = ys.keyLength(d);
            xFirst.ref = ys.ref(d);
            xFirst.known = true;
        }
    }
    Key xSmallest;
    if (!leaf && itemElem == 0 && d < 0) {
        if (!smallestUnder(f, o, leftmost(xCopy), xSmallest)) return false;
        xFirst.key = xSmallest.data();
        xFirst.len = xSmallest.size();
        xFirst.ref = xSmallest.ref;
        xFirst.known = true;
    }
    if (R && !copyPage(R, rCopy, 28)) return false;
    if (R && isLeaf(rCopy) != leaf) return failAt(21, idx::TreeDamaged), false;

    if (L && !copyPage(L, lCopy, 29)) return false;
    if (L && isLeaf(lCopy) != leaf) return failAt(21, idx::TreeDamaged), false;

    work.elems.clear();
    Elem unknown;
    unknown.known = false;
    if (L) appendElems(lCopy, L, unknown);
    const int xa = int(work.elems.size());
    appendElems(xCopy, X, xFirst);
    const int ip = xa + itemElem;
    work.elems.insert(work.elems.begin() + ip, item);
    const int xb = int(work.elems.size());
    if (R) appendElems(rCopy, R, rFirst);
    const int end = int(work.elems.size());
    prepareSums(o);
    auto fits = [&](int a, int b) { return chunkBytes(leaf, a, b) <= P; };

    int cl = xa, cr = xb;
    bool placed = fits(cl, cr);
    if (!placed && R) {
        while (!(placed = fits(cl, cr))) {
            if (cr - 1 == ip || cr - 1 - cl < 1 || !fits(cr - 1, end)) break;
            --cr;
        }
        if (!placed && cr - 1 == ip && cr - 1 > cl && fits(cr - 1, end)) {
            --cr;
            placed = true;
        }
    }
    if (!placed && L) {
        while (!(placed = fits(cl, cr))) {
            if (cl == ip || cr - cl - 1 < 1 || !fits(0, cl + 1)) break;
            ++cl;
        }
        if (!placed && cl == ip && cr > cl + 1 && fits(0, cl + 1)) {
            ++cl;
            placed = true;
        }
    }
    // A shift of just enough leaves X full, so that the next insert there
    // (keys added in order land on the same page every time) shifts again,
    // relinking X's separator each time. The pages that gave or took are
    // evened out instead, as far as the sibling holds and without moving
    // the item.
    auto bytesOf = [&](int a, int b) { return chunkBytes(leaf, a, b); };
    if (placed && cl > xa)
        while (cl != ip && cr - cl > 1 && fits(0, cl + 1) && bytesOf(0, cl + 1) <= bytesOf(cl + 1, cr)) ++cl;
    if (placed && cr < xb)
        while (cr - 1 != ip && cr - cl > 1 && fits(cr - 1, end) && bytesOf(cr - 1, end) <= bytesOf(cl, cr - 1))
            --cr;

    // Chunks of X's part: one when placed, else a split into two (bytes
    // balanced) or, when no two pages hold it, as many as packing needs.
    // Kept between calls (a call made on the way up, through linkChild,
    // comes after this one has finished with them).
    static std::vector<int> cuts;
    cuts.assign(1, cl);
    if (placed) {
        cuts.push_back(cr);
    } else {
        int best = -1, bestDiff = 0;
        for (int k = cl + 1; k < cr; ++k) {
            int a = chunkBytes(leaf, cl, k), b = chunkBytes(leaf, k, cr);
            if (a > P || b > P) continue;
            int diff = a > b ? a - b : b - a;
            int far = k > ip ? k - ip : ip - k;
            int bestFar = best > ip ? best - ip : ip - best;
            if (best < 0 || diff < bestDiff || (diff == bestDiff && far < bestFar)) {
                best = k;
                bestDiff = diff;
            }
        }
        if (best >= 0) {
            cuts.push_back(best);
        } else {
            int a = cl;
            while (a < cr) {
                int b = a + 1;
                while (b < cr && fits(a, b + 1)) ++b;
                if (b < cr) cuts.push_back(b);
                a = b;
            }
        }
        cuts.push_back(cr);
    }

    static std::vector<Chunk> chunks;
    chunks.clear();
    if (L) chunks.push_back(Chunk{L, 0, cl});
    chunks.push_back(Chunk{X, cuts[0], cuts[1]});
    for (size_t k = 1; k + 1 < cuts.size(); ++k) {
        uint32_t page;
        uint8_t* pg = allocatePage(f, &page);
        if (!pg) return false;
        if (!unpin(f, pg, false, 34)) return false;
        chunks.push_back(Chunk{page, cuts[k], cuts[k + 1]});
    }
    if (R) chunks.push_back(Chunk{R, cr, end});

    // Level links: new pages go right after X.
    uint32_t xPrev = prevOf(xCopy), xNext = nextOf(xCopy);
    size_t xi = L ? 1 : 0;
    size_t lastNew = chunks.size() - (R ? 2 : 1);
    bool split = chunks.size() > size_t((L ? 1 : 0) + 1 + (R ? 1 : 0));
    for (size_t k = 0; k < chunks.size(); ++k) {
        const Chunk& c = chunks[k];
        // A sibling that neither gave nor took entries (nor, for R, got a
        // new page in front) keeps its page as it is: packed pages are laid
        // out the same way again.
        if (L && c.page == L && cl == xa) continue;
        if (R && c.page == R && cr == xb && !split) continue;
        uint32_t prev, next;
        if (c.page == L) {
            prev = prevOf(lCopy);
            next = nextOf(lCopy);
        } else if (c.page == R && R) {
            prev = chunks[k - 1].page;
            next = nextOf(rCopy);
        } else {
            prev = k == xi ? xPrev : chunks[k - 1].page;
            next = k == lastNew ? xNext : chunks[k + 1].page;
        }
        uint8_t* pg = pinRaw(f, c.page, 34);
        if (!pg) return false;
        writeChunk(pg, P, leaf, c.a, c.b, prev, next, c.page);
        PageFile::setVerified(pg);
        if (!unpin(f, pg, true, 34)) return false;
    }
    uint32_t lastNewPage = chunks[lastNew].page;
    if (split && xNext && xNext != R) {
        uint8_t* pg = pinTree(f, xNext, o, 33);
        if (!pg) return false;
        setPrev(pg, lastNewPage);
        if (!unpin(f, pg, true, 33)) return false;
    }
    if (split && leaf && f->header.lastLeaf == X) f->header.lastLeaf = lastNewPage;

    if (leaf) {
        // Old position of each cursor -> element -> new page and entry.
        for (IndexCursor* c = lib().cursors; c; c = c->nextCursor) {
            if (c->file_ != f || c->state_ != 1) continue;
            int e;
            if (L && c->leaf == L) e = c->entry;
            else if (c->leaf == X) e = xa + c->entry + (xa + c->entry >= ip ? 1 : 0);
            else if (R && c->leaf == R) e = xb + c->entry;
            else continue;
            for (const Chunk& ch : chunks)
                if (e >= ch.a && e < ch.b) {
                    c->leaf = ch.page;
                    c->entry = e - ch.a;
                    break;
                }
        }
    }

    // Separators: pages whose first element changed, and the new pages.
    struct Relink {
        Key pair;
        uint32_t page;
        bool hadEntry;
    };
    std::vector<Relink> relinks;
    auto relink = [&](const Chunk& c, bool hadEntry) {
        Relink r;
        const Elem& e = work.elems[size_t(c.a)];
        if (!e.known) return false;
        r.pair.set(e.key, e.len, e.ref);
        r.page = c.page;
        r.hadEntry = hadEntry;
        relinks.push_back(std::move(r));
        return true;
    };
    for (size_t k = 0; k < chunks.size(); ++k) {
        const Chunk& c = chunks[k];
        bool changed;
        if (c.page == L && L) changed = false;
        else if (c.page == X) changed = cl != xa || (ip == xa && cl == xa);
        else if (c.page == R && R) changed = cr != xb;
        else changed = true;
        if (!changed) continue;
        bool hadEntry = (c.page == X && d >= 0) || (c.page == R && R);
        if (c.page == X && d < 0) continue;  // the leftmost: no separator at this level
        if (!relink(c, hadEntry)) return failAt(42, idx::TreeDamaged), false;
    }
    if (relinks.empty()) return true;
    if (isRoot && f->header.height >= kMaxHeight) return failAt(38, idx::TreeDamaged), false;
    if (isRoot) {
        uint32_t page;
        uint8_t* pg = allocatePage(f, &page);
        if (!pg) return false;
        std::memset(pg, 0, size_t(P));
        le::store32(pg, X);
        setCount(pg, 0);
        setKeyStart(pg, P);
        PageFile::setVerified(pg);
        if (!unpin(f, pg, true, 38)) return false;
        f->header.root = page;
        ++f->header.height;
    }
    for (const Relink& r : relinks)
        if (r.hadEntry && !unlinkChild(f, o, Y, r.page)) return false;
    for (const Relink& r : relinks)
        if (!linkChild(f, o, level + 1, r.pair, r.page)) return false;
    return true;
}

// Inserts an element into the page at the end of `path` (which is `level`
// levels above the leaves).
bool insertAt(IndexFile* f, const Order& o, Path& path, int level, const Elem& item,
              bool duplicates) {
    const int P = f->header.pageSize;
    const uint32_t X = path.step[path.depth - 1].page;
    uint8_t* pg = pinTree(f, X, o, 21);
    if (!pg) return false;
    bool leaf = isLeaf(pg);
    if (leaf != (level == 0)) {
        unpin(f, pg, false, 21);
        return failAt(21, idx::TreeDamaged), false;
    }
    int i;
    int r = searchPage(pg, o, item.key, item.len, item.ref, &i);
    if (r == 0) {
        unpin(f, pg, false, 21);
        return failAt(21, idx::DuplicateInPage), false;
    }
    Slots s = slotsOf(pg, leaf);
    int n = countOf(pg);
    int itemElem = leaf ? i : i + 1;
    if (!leaf && i == 0) {
        // Only a page on the leftmost edge can be asked to take an item in
        // front of its leftmost child.
        bool edge = true;
        for (int k = 1; k < path.depth; ++k)
            if (path.step[k].inParent >= 0) edge = false;
        if (edge) {
            uint32_t lm = leftmost(pg);
            unpin(f, pg, false, 21);
            Key low;
            if (!smallestUnder(f, o, lm, low)) return false;
            int c = o.pairs(item.key, item.len, item.ref, low.data(), low.size(), low.ref);
            if (c == 0) return failAt(21, idx::AlreadyPresent), false;
            if (c < 0) return restructure(f, o, path, level, item, 0, false);
            pg = pinTree(f, X, o, 21);
            if (!pg) return false;
        }
    }
    int share = -1;
    if (i > 0 && sameKey(o, item.key, item.len, s.key(i - 1), s.keyLength(i - 1))) share = i - 1;
    else if (i < n && sameKey(o, item.key, item.len, s.key(i), s.keyLength(i))) share = i;
    if (leaf && !duplicates) {
        int dup = duplicateNear(f, o, pg, i, item.key, item.len);
        if (dup != 0) {
            unpin(f, pg, false, 21);
            return dup > 0 ? (failAt(21, idx::DuplicateInPage), false) : false;
        }
    }
    int need = slotSize(leaf) + (share >= 0 ? 0 : item.len);
    if (freeBytes(pg, P, leaf) >= need) {
        insertEntry(pg, P, i, item.key, item.len, item.ref, item.child, share);
        if (!unpin(f, pg, true, 21)) return false;
        if (leaf) cursorsInserted(f, X, i);
        return true;
    }
    if (!unpin(f, pg, false, 21)) return false;
    return restructure(f, o, path, level, item, itemElem, leaf);
}

// ---- removal -------------------------------------------------------------

// Merges the page at path step `k` with a neighbour under the same parent
// when the two fit below the underflow bound; the right one is released and
// its entry leaves the parent. 1 merged, 0 not, -1 error.
int tryMerge(IndexFile* f, const Order& o, Path& path, int k) {
    const int P = f->header.pageSize;
    uint32_t Q = path.step[k].page, Y = path.step[k - 1].page;
    int d = path.step[k].inParent;
    work.pages.resize(size_t(P) * 4);
    uint8_t* yCopy = work.pages.data();
    uint8_t* lCopy = yCopy + P;
    uint8_t* rCopy = lCopy + P;
    uint8_t* pg = pinTree(f, Y, o, 45);
    if (!pg) return -1;
    std::memcpy(yCopy, pg, size_t(P));
    if (!unpin(f, pg, false, 45)) return -1;
    Slots ys = slotsOf(yCopy, false);
    int yn = countOf(yCopy);
    uint32_t left, right;
    int rightIndex;
    if (d < 0) {
        if (yn < 1) return 0;
        left = Q;
        right = ys.child(0);
        rightIndex = 0;
    } else {
        if (d >= yn) return failAt(45, idx::TreeDamaged);
        left = d == 0 ? leftmost(yCopy) : ys.child(d - 1);
        right = Q;
        rightIndex = d;
    }
    for (int side = 0; side < 2; ++side) {
        uint32_t page = side ? right : left;
        uint8_t* p = pinTree(f, page, o, 45);
        if (!p) return -1;
        std::memcpy(side ? rCopy : lCopy, p, size_t(P));
        if (!unpin(f, p, false, 45)) return -1;
    }
    bool leaf = isLeaf(lCopy);
    if (isLeaf(rCopy) != leaf) return failAt(46, idx::TreeDamaged);
    Elem rFirst;
    rFirst.key = ys.key(rightIndex);
    rFirst.len = ys.keyLength(rightIndex);
    rFirst.ref = ys.ref(rightIndex);
    work.elems.clear();
    Elem unknown;
    unknown.known = false;
    appendElems(lCopy, left, unknown);
    int leftCount = int(work.elems.size());
    appendElems(rCopy, right, rFirst);
    int end = int(work.elems.size());
    prepareSums(o);
    bool bothEmpty = !leaf && countOf(lCopy) == 0 && countOf(rCopy) == 0;
    if (!bothEmpty && chunkBytes(leaf, 0, end) >= underflowBound(P)) return 0;
    if (chunkBytes(leaf, 0, end) > P) return 0;

    pg = pinRaw(f, left, 47);
    if (!pg) return -1;
    writeChunk(pg, P, leaf, 0, end, prevOf(lCopy), nextOf(lCopy), left);
    PageFile::setVerified(pg);
    if (!unpin(f, pg, true, 47)) return -1;
    if (leaf) cursorsMoved(f, right, 0, left, leftCount);
    if (!releasePage(f, o, right)) return -1;
    pg = pinTree(f, Y, o, 47);
    if (!pg) return -1;
    removeEntry(pg, rightIndex);
    if (!unpin(f, pg, true, 47)) return -1;
    return 1;
}

// Takes the link to a released child out of its parent; returns the
// parent's new count (-1: the parent lost its last child), or -2 on error.
int dropChild(IndexFile* f, const Order& o, uint32_t parent, int inParent) {
    uint8_t* pg = pinTree(f, parent, o, 48);
    if (!pg) return -2;
    int n = countOf(pg);
    if (inParent >= n) {
        unpin(f, pg, false, 48);
        return failAt(48, idx::TreeDamaged), -2;
    }
    if (inParent >= 0) {
        removeEntry(pg, inParent);
    } else if (n > 0) {
        le::store32(pg, slotsOf(pg, false).child(0));
        removeEntry(pg, 0);
    } else {
        setCount(pg, -1);
    }
    int count = countOf(pg);
    if (!unpin(f, pg, true, 48)) return -2;
    return count;
}

// After the entry `pair` left the tree, the one separator that still holds
// it (if any) gets the new smallest pair of its child.
bool fixSeparator(IndexFile* f, const Order& o, const Key& pair) {
    IndexHeader& h = f->header;
    uint32_t page = h.root;
    for (int depth = 0; depth + 1 < h.height; ++depth) {
        uint8_t* pg = pinTree(f, page, o, 42);
        if (!pg) return false;
        if (isLeaf(pg)) {
            unpin(f, pg, false, 42);
            return failAt(42, idx::TreeDamaged), false;
        }
        int i;
        int r = searchPage(pg, o, pair.data(), pair.size(), pair.ref, &i);
        Slots s = slotsOf(pg, false);
        if (r != 0) {
            page = i == 0 ? leftmost(pg) : s.child(i - 1);
            if (!unpin(f, pg, false, 42)) return false;
            continue;
        }
        uint32_t child = s.child(i);
        if (!unpin(f, pg, false, 42)) return false;
        Key low;
        if (!smallestUnder(f, o, child, low)) return false;
        pg = pinTree(f, page, o, 42);
        if (!pg) return false;
        removeEntry(pg, i);
        s = slotsOf(pg, false);
        int n = countOf(pg);
        int share = -1;
        if (i > 0 && sameKey(o, low.data(), low.size(), s.key(i - 1), s.keyLength(i - 1))) share = i - 1;
        else if (i < n && sameKey(o, low.data(), low.size(), s.key(i), s.keyLength(i))) share = i;
        int need = kInternalSlot + (share >= 0 ? 0 : low.size());
        if (freeBytes(pg, h.pageSize, false) >= need) {
            insertEntry(pg, h.pageSize, i, low.data(), low.size(), low.ref, child, share);
            return unpin(f, pg, true, 42);
        }
        if (!unpin(f, pg, true, 42)) return false;
        return linkChild(f, o, h.height - 1 - depth, low, child);
    }
    return true;
}

bool keyTooLong(const IndexFile* f, int length) {
    return length > lib().bufferSize - 28 || length > f->header.pageSize - 28;
}

int removePair(IndexCursor* c, const uint8_t* key, int length, int32_t ref) {
    IndexFile* f = c->file_;
    IndexHeader& h = f->header;
    Order o = orderOf(c);
    const int P = h.pageSize;
    if (h.root == 0) return failAt(25, idx::TreeEmpty);
    Path path;
    if (!descend(f, o, key, length, ref, 0, path, 26)) return -1;
    int depth = path.depth;
    uint32_t X = path.step[depth - 1].page;
    uint8_t* pg = pinTree(f, X, o, 27);
    if (!pg) return -1;
    int i;
    if (searchPage(pg, o, key, length, ref, &i) != 0) {
        unpin(f, pg, false, 27);
        return failAt(27, idx::NotPresent);
    }
    Key removed;
    bool wasFirst = i == 0;
    if (wasFirst) {
        Slots s = slotsOf(pg, true);
        removed.set(s.key(0), s.keyLength(0), s.ref(0));
    }
    removeEntry(pg, i);
    int left = countOf(pg);
    uint32_t next = nextOf(pg);
    bool underflow = usedBytes(pg, P, true) < underflowBound(P);
    if (!unpin(f, pg, true, 27)) return -1;
    cursorsRemoved(f, X, i, left, next);

    bool gone = left == 0;
    if (gone && !releasePage(f, o, X)) return -1;
    bool mergeHere = !gone && underflow;
    int k = depth - 1;
    while (k > 0) {
        if (gone) {
            int count = dropChild(f, o, path.step[k - 1].page, path.step[k].inParent);
            if (count == -2) return -1;
            --k;
            if (count == -1) {
                if (!releasePage(f, o, path.step[k].page)) return -1;
                continue;
            }
            gone = false;
            mergeHere = true;
            continue;
        }
        if (!mergeHere) break;
        int r = tryMerge(f, o, path, k);
        if (r < 0) return -1;
        if (r == 0) break;
        --k;
    }
    if (k == 0) {
        if (gone) {
            h.root = 0;
            h.height = 0;
            h.firstLeaf = h.lastLeaf = 0;
        } else {
            for (int guard = 0; guard < kMaxHeight && h.height > 1; ++guard) {
                uint8_t* rp = pinTree(f, h.root, o, 48);
                if (!rp) return -1;
                bool collapse = !isLeaf(rp) && countOf(rp) == 0;
                uint32_t child = leftmost(rp);
                if (!unpin(f, rp, false, 48)) return -1;
                if (!collapse) break;
                uint32_t old = h.root;
                h.root = child;
                --h.height;
                if (!releasePage(f, o, old)) return -1;
            }
        }
    }
    if (wasFirst && h.root != 0 && !fixSeparator(f, o, removed)) return -1;
    return 1;
}

int insertPair(IndexCursor* c, const uint8_t* key, int length, int32_t ref, bool duplicates) {
    IndexFile* f = c->file_;
    IndexHeader& h = f->header;
    Order o = orderOf(c);
    if (h.root == 0) {
        uint32_t page;
        uint8_t* pg = allocatePage(f, &page);
        if (!pg) {
            lib().error.location = 22;
            return -1;
        }
        const int P = h.pageSize;
        std::memset(pg, 0, size_t(P));
        le::store32(pg, kLeafMark);
        setKeyStart(pg, P);
        insertEntry(pg, P, 0, key, length, ref, 0, -1);
        PageFile::setVerified(pg);
        h.root = h.firstLeaf = h.lastLeaf = page;
        h.height = 1;
        if (!unpin(f, pg, true, 22)) return -1;
        return 1;
    }
    Path path;
    if (!descend(f, o, key, length, ref, 0, path, 21)) return -1;
    Elem item;
    item.key = key;
    item.len = length;
    item.ref = ref;
    return insertAt(f, o, path, 0, item, duplicates) ? 1 : -1;
}

int replacePair(IndexCursor* c, const uint8_t* oldKey, int oldLength, int32_t oldRef,
                const uint8_t* newKey, int newLength, int32_t newRef, bool duplicates) {
    IndexFile* f = c->file_;
    IndexHeader& h = f->header;
    Order o = orderOf(c);
    const int P = h.pageSize;
    if (o.pairs(oldKey, oldLength, oldRef, newKey, newLength, newRef) == 0) {
        if (c->state_ != 1) return 1;
        uint8_t* pg = pinTree(f, uint32_t(c->leaf), o, 20);
        if (!pg) return -1;
        bool on = isLeaf(pg) && c->entry >= 0 && c->entry < countOf(pg);
        if (on) {
            Slots s = slotsOf(pg, true);
            on = o.pairs(s.key(c->entry), s.keyLength(c->entry), s.ref(c->entry), oldKey, oldLength,
                         oldRef) == 0;
        }
        if (!unpin(f, pg, false, 20)) return -1;
        if (!on) return 1;
        int r = IndexCursor::next(c, nullptr);
        lib().error.operation = idx::OpReplace;
        return r < 0 && r != idx::AfterLast ? -1 : 1;
    }
    if (h.root == 0) return failAt(20, idx::NotPresent);
    Path np, op;
    if (!descend(f, o, newKey, newLength, newRef, 0, np, 20)) return -1;
    uint32_t newLeaf = np.step[np.depth - 1].page;
    uint8_t* pg = pinTree(f, newLeaf, o, 20);
    if (!pg) return -1;
    int ni;
    if (searchPage(pg, o, newKey, newLength, newRef, &ni) == 0) {
        unpin(f, pg, false, 21);
        return failAt(21, idx::AlreadyPresent);
    }
    if (!duplicates && o.keys(oldKey, oldLength, newKey, newLength) != 0) {
        int dup = duplicateNear(f, o, pg, ni, newKey, newLength);
        if (dup != 0) {
            unpin(f, pg, false, 21);
            return dup > 0 ? failAt(21, idx::DuplicateInPage) : -1;
        }
    }
    if (!unpin(f, pg, false, 20)) return -1;
    if (!descend(f, o, oldKey, oldLength, oldRef, 0, op, 20)) return -1;
    uint32_t oldLeaf = op.step[op.depth - 1].page;
    pg = pinTree(f, oldLeaf, o, 20);
    if (!pg) return -1;
    int oi;
    if (searchPage(pg, o, oldKey, oldLength, oldRef, &oi) != 0) {
        unpin(f, pg, false, 20);
        return failAt(20, idx::NotPresent);
    }
    if (oldLeaf != newLeaf) {
        if (!unpin(f, pg, false, 20)) return -1;
        if (removePair(c, oldKey, oldLength, oldRef) < 0) return -1;
        return insertPair(c, newKey, newLength, newRef, true);
    }
    // Both in one leaf: take the old entry out and put the new one in place.
    Key removed;
    Slots s = slotsOf(pg, true);
    removed.set(s.key(oi), s.keyLength(oi), s.ref(oi));
    removeEntry(pg, oi);
    int left = countOf(pg);
    cursorsRemoved(f, oldLeaf, oi, left, nextOf(pg));
    searchPage(pg, o, newKey, newLength, newRef, &ni);
    s = slotsOf(pg, true);
    int share = -1;
    if (ni > 0 && sameKey(o, newKey, newLength, s.key(ni - 1), s.keyLength(ni - 1))) share = ni - 1;
    else if (ni < left && sameKey(o, newKey, newLength, s.key(ni), s.keyLength(ni))) share = ni;
    int need = kLeafSlot + (share >= 0 ? 0 : newLength);
    bool direct = freeBytes(pg, P, true) >= need;
    if (direct) insertEntry(pg, P, ni, newKey, newLength, newRef, 0, share);
    if (!unpin(f, pg, true, 21)) return -1;
    if (direct) cursorsInserted(f, oldLeaf, ni);
    else if (insertPair(c, newKey, newLength, newRef, true) < 0) return -1;
    if (oi == 0 && !fixSeparator(f, o, removed)) return -1;
    return 1;
}

// Debug builds check the whole file after every change when the
// environment variable QUILLOR_CHECK_INDEXES is set.
int checked(IndexCursor* c, int result) {
#ifndef NDEBUG
    static const bool on = std::getenv("QUILLOR_CHECK_INDEXES") != nullptr;
    if (on && result == 1) {
        IndexError saved = lib().error;
        IndexCheck check = checkIndexFile(c);
        if (!check.sound) {
            std::fprintf(stderr, "index file %s: %s\n", c->file_->path, check.problem.c_str());
            std::abort();
        }
        lib().error = saved;
    }
#else
    (void)c;
#endif
    return result;
}

}  // namespace

int IndexCursor::replace(IndexCursor* c, const void* oldKey, int oldLength, int32_t oldReference,
                         const void* newKey, int newLength, int32_t newReference,
                         bool duplicatesAllowed) {
    begin(idx::OpReplace);
    if (!checkCursor(c)) return -1;
    if (oldLength < 0 || newLength < 0 || keyTooLong(c->file_, oldLength) ||
        keyTooLong(c->file_, newLength))
        return -1;
    return checked(c, replacePair(c, static_cast<const uint8_t*>(oldKey), oldLength, oldReference,
                                  static_cast<const uint8_t*>(newKey), newLength, newReference,
                                  duplicatesAllowed));
}

int IndexCursor::insert(IndexCursor* c, const void* key, int length, int32_t reference,
                        bool duplicatesAllowed) {
    begin(idx::OpInsert);
    if (!checkCursor(c)) return -1;
    if (length < 0 || keyTooLong(c->file_, length)) return -1;
    return checked(c, insertPair(c, static_cast<const uint8_t*>(key), length, reference,
                                 duplicatesAllowed));
}

int IndexCursor::remove(IndexCursor* c, const void* key, int length, int32_t reference) {
    begin(idx::OpRemove);
    if (!checkCursor(c)) return -1;
    if (length < 0 || keyTooLong(c->file_, length)) return -1;
    return checked(c, removePair(c, static_cast<const uint8_t*>(key), length, reference));
}

}  // namespace db
