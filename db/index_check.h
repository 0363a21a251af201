// The invariants of an index file, checked in one place (tests, debug
// builds, the fuzz target):
//   - the header fields lie within the file and agree with each other;
//   - every tree page is sound: slots and keys inside the page, keys packed
//     against the page end in entry order with nothing but zeros between the
//     slots and the key area, equal neighbouring keys sharing their bytes
//     and only those, entries in ascending (key, reference) order;
//   - no page under its minimum: every leaf holds an entry, an internal
//     root links at least two children;
//   - all leaves at one depth; internal pages above them; each separator is
//     the smallest pair of its child's subtree and every pair of a subtree
//     lies between its separator and the next one;
//   - each level is chained through its previous/next links in key order,
//     the header's first and last leaf are the ends of the leaf level;
//   - the free chain holds pages whose first word is 0, each once, and
//     every page 1..last page is either in the tree or on the free chain;
//   - every cursor on an entry stands on an existing entry of a leaf.
#pragma once
#include <cstdint>
#include <string>

#include "db/index_file.h"

namespace db {

struct IndexCheck {
    bool sound = false;
    std::string problem;   // the first broken invariant, when not sound
    long entries = 0;      // entries in the leaves
    long freePages = 0;
    int height = 0;
};

// Checks the file that `cursor` is on (with its comparison). Reading
// failures count as unsound. The cursors are not moved.
IndexCheck checkIndexFile(IndexCursor* cursor);

}  // namespace db
