// The index-file checker (see db/index_check.h for the invariants).
#include "db/index_check.h"

#include <cstring>
#include <vector>

#include "db/index_internal.h"

namespace db {

using namespace ixf;
using namespace ixi;

namespace {

// An owned copy of an entry. Page bytes cannot be kept by pointer here, since each readPage
// overwrites the same buffer. With set false it stands for a missing bound.
struct Pair {
    std::vector<uint8_t> key;
    int32_t ref = 0;
    bool set = false;
};

// The state of one check. subtree must run first, as chains needs the complete levels and
// freeChain needs the pages marked in seen.
struct Checker {
    IndexFile* f;
    Order o;
    IndexCheck result;
    // Indexed by page number, with one more element than lastPage. The tree walk and the free
    // chain share it, which is how a page used by both is noticed.
    std::vector<char> seen;
    // The pages of each depth in the order visited, which is left to right and so key order.
    std::vector<std::vector<uint32_t>> levels;
    std::vector<uint8_t> copy;

    // Keeps the first problem and ignores later ones. The result is false in each case so that
    // callers can return it directly; page 0 means that no page is named.
    bool bad(const std::string& what, uint32_t page = 0) {
        if (result.problem.empty())
            result.problem = page ? what + " (page " + std::to_string(page) + ")" : what;
        return false;
    }
    int cmp(const Pair& a, const Pair& b) const {
        return o.pairs(a.key.data(), int(a.key.size()), a.ref, b.key.data(), int(b.key.size()), b.ref);
    }

    // Copies the page and releases it at once, so the recursion holds no pins in the cache however
    // deep it goes. It uses pinRaw because pinTree would skip the structure check for a page
    // already marked verified.
    bool readPage(uint32_t page) {
        uint8_t* pg = pinRaw(f, page, 0);
        if (!pg) return bad("page cannot be read", page);
        std::memcpy(copy.data(), pg, copy.size());
        PageFile::releaseUnchanged(f->pages, pg);
        return true;
    }

    // Checks the subtree of `page` at `depth`; `low` is its separator (unset
    // for the leftmost edge) and `high` the next separator (unset: none).
    // Returns its smallest pair in `smallest`.
    bool subtree(uint32_t page, int depth, const Pair& low, const Pair& high, Pair& smallest) {
        const int P = f->header.pageSize;
        // The range test must come before seen is indexed, and the seen test stops a loop of child
        // links from recursing without end.
        if (page == 0 || page > f->header.lastPage) return bad("page number out of range", page);
        if (seen[page]) return bad("page reached twice", page);
        seen[page] = 1;
        if (!readPage(page)) return false;
        uint8_t* pg = copy.data();
        // The slot reads below rely on offsets and lengths that this call has bounded.
        if (!pageSound(pg, P, f->header.lastPage, o)) return bad("page structure or order", page);
        bool leaf = isLeaf(pg);
        // In a tree of height 3 the leaves must be at depth 2. This also keeps depth + 1 within
        // levels, since an internal page on the last level is refused.
        if (leaf != (depth == f->header.height - 1)) return bad("page kind does not fit its depth", page);
        levels[size_t(depth)].push_back(page);
        Slots s = slotsOf(pg, leaf);
        int n = countOf(pg);
        if (leaf && n < 1) return bad("empty leaf", page);
        // A removal that leaves the root with one child makes that child
        // the root; an internal root with a single child is a page left
        // under its minimum.
        if (!leaf && depth == 0 && n < 1) return bad("internal root with a single child", page);
        // Key area: packed against the end, shared exactly where equal.
        int expect = P;
        // Walks from the last entry back, lowering the expected offset by each key not shared with
        // its successor. With P = 512 and keys of 5 and 3 bytes, the second must start at 509 and
        // the first at 504.
        for (int i = n - 1; i >= 0; --i) {
            bool shareNext = i + 1 < n && s.shares(i, i + 1);
            bool equalNext = i + 1 < n && s.keyLength(i) == s.keyLength(i + 1) &&
                             o.keys(s.key(i), s.keyLength(i), s.key(i + 1), s.keyLength(i + 1)) == 0;
            if (shareNext != equalNext) return bad("equal keys not shared, or unequal keys shared", page);
            if (!shareNext) expect -= s.keyLength(i);
            if (s.keyOffset(i) != expect) return bad("key area not packed in entry order", page);
        }
        if (keyStartOf(pg) != expect) return bad("key area start", page);
        for (int b = kPageHead + n * s.size; b < expect; ++b)
            if (pg[b] != 0) return bad("free space not zero", page);
        // The entries and child numbers are copied out before descending, because pg points into
        // the buffer that the children will overwrite.
        std::vector<Pair> pairs(static_cast<size_t>(n));
        std::vector<uint32_t> children(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            pairs[size_t(i)].key.assign(s.key(i), s.key(i) + s.keyLength(i));
            pairs[size_t(i)].ref = s.ref(i);
            pairs[size_t(i)].set = true;
            if (!leaf) children[size_t(i)] = s.child(i);
        }
        uint32_t lm = leaf ? 0 : leftmost(pg);
        for (const Pair& p : pairs) {
            // The lower bound is inclusive and the upper one exclusive: a pair equal to the next
            // separator belongs to the next subtree.
            if (low.set && cmp(p, low) < 0) return bad("entry below its subtree's separator", page);
            if (high.set && cmp(p, high) >= 0) return bad("entry above the next separator", page);
        }
        if (leaf) {
            result.entries += n;
            smallest = pairs[0];
            return true;
        }
        Pair first;
        // The leftmost child has no separator in this page, so it inherits the lower bound from
        // above. Without entries here, it inherits the upper bound too.
        if (!subtree(lm, depth + 1, low, n > 0 ? pairs[0] : high, first)) return false;
        // Along the left edge of the tree low is unset and there is no separator to compare with.
        if (low.set && cmp(first, low) != 0) return bad("separator is not the smallest pair below", page);
        smallest = first;
        for (int i = 0; i < n; ++i) {
            Pair sub;
            const Pair& next = i + 1 < n ? pairs[size_t(i) + 1] : high;
            if (!subtree(children[size_t(i)], depth + 1, pairs[size_t(i)], next, sub)) return false;
            if (cmp(sub, pairs[size_t(i)]) != 0)
                return bad("separator is not the smallest pair below", page);
        }
        return true;
    }

    bool chains() {
        for (size_t d = 0; d < levels.size(); ++d) {
            const std::vector<uint32_t>& pages = levels[d];
            for (size_t k = 0; k < pages.size(); ++k) {
                if (!readPage(pages[k])) return false;
                // Zero stands for no neighbour, so the first page of a level must have no previous
                // link and the last no next link.
                uint32_t prev = k ? pages[k - 1] : 0, next = k + 1 < pages.size() ? pages[k + 1] : 0;
                if (prevOf(copy.data()) != prev || nextOf(copy.data()) != next)
                    return bad("level chain broken", pages[k]);
            }
        }
        // levels is empty when the file has no tree; headerSound has then already required both
        // leaf fields to be 0.
        if (!levels.empty()) {
            const std::vector<uint32_t>& leaves = levels.back();
            if (leaves.empty() || f->header.firstLeaf != leaves.front() ||
                f->header.lastLeaf != leaves.back())
                return bad("first or last leaf in the header");
        }
        return true;
    }

    bool freeChain() {
        uint32_t page = f->header.freeList;
        while (page) {
            if (page > f->header.lastPage) return bad("free page out of range", page);
            // Marking each page as it is met also ends the walk if the chain loops back on itself.
            if (seen[page]) return bad("free page in use or listed twice", page);
            seen[page] = 1;
            if (!readPage(page)) return false;
            if (le::load32(copy.data()) != 0) return bad("free page not marked", page);
            ++result.freePages;
            page = le::load32(copy.data() + 4);
        }
        // Once the tree and the free chain are both marked, an unmarked page belongs to neither.
        for (uint32_t p = 1; p <= f->header.lastPage; ++p)
            if (!seen[p]) return bad("page neither in the tree nor free", p);
        return true;
    }
};

}  // namespace

// Reads go through helpers that record errors in the library, so the error found on entry is put
// back on both ways out and a check does not disturb lastError.
IndexCheck checkIndexFile(IndexCursor* cursor) {
    IndexError saved = lib().error;
    Checker k{};
    if (!checkCursor(cursor)) {
        lib().error = saved;
        k.result.problem = "not a cursor";
        return k.result;
    }
    k.f = cursor->file_;
    k.o = orderOf(cursor);
    const IndexHeader& h = k.f->header;
    k.result.height = h.height;
    if (!headerSound(h)) {
        k.bad("header fields");
    } else if (h.lastPage > 50000000u) {
        // seen takes a byte per page and its size comes from the header, so the count is limited
        // before anything is allocated.
        k.bad("file too large to check");
    } else {
        k.seen.assign(size_t(h.lastPage) + 1, 0);
        k.levels.resize(size_t(h.height));
        k.copy.resize(size_t(h.pageSize));
        Pair none, smallest;
        bool ok = h.root == 0 || k.subtree(h.root, 0, none, none, smallest);
        ok = ok && k.chains() && k.freeChain();
        if (ok) {
            for (IndexCursor* c = lib().cursors; c; c = c->nextCursor) {
                // Cursors of other files, and those not on an entry, have no leaf position to
                // verify.
                if (c->file_ != k.f || c->state_ != 1) continue;
                bool onLeaf = false;
                if (c->leaf > 0 && !k.levels.empty())
                    for (uint32_t p : k.levels.back())
                        if (p == uint32_t(c->leaf)) onLeaf = true;
                // The order of the tests matters: the leaf must be read into copy before its entry
                // count is taken from there.
                if (!onLeaf || !k.readPage(uint32_t(c->leaf)) || c->entry < 0 ||
                    c->entry >= countOf(k.copy.data())) {
                    ok = k.bad("a cursor stands outside the entries");
                    break;
                }
            }
        }
        k.result.sound = ok;
    }
    lib().error = saved;
    return k.result;
}

}  // namespace db
