// The bytes of an index file. All integers little-endian. P = page size;
// page n starts at byte n x P.
//
// Header page (page 0); bytes 26 .. P-1 are zero:
//
//   offset width field
//        0     2 page size    P
//        2     4 root         root page, 0 when the tree is empty
//        6     4 last page    highest page ever allocated (file = pages 0..last)
//       10     4 first leaf   leftmost leaf, 0 when empty
//       14     4 last leaf    rightmost leaf, 0 when empty
//       18     4 free list    first free page, 0 when none
//       22     2 height       levels; 1 when the root is a leaf, 0 when empty
//       24     2 check word   XOR of the twelve 16-bit words at 0, 2, .. 22
//
// Leaf and internal page:
//
//   offset width field
//        0     4 FF FF FF FF in a leaf; leftmost child in an internal page
//        4     4 previous page on the same level, 0 if none
//        8     4 next page on the same level, 0 if none
//       12     2 entry count n (signed; -1: an internal page without even a
//                leftmost child, a state that exists only inside a removal)
//       14     2 key area start: the lowest stored key byte, P when none
//       16       slots: entry i at 16 + 8i (leaf) or 16 + 12i (internal)
//          ...   free space, zero
//   key start    key area: the key bytes, in entry order, up to P
//
//   slot: offset width field
//              0     2 key offset from the start of the page
//              2     2 key length (0 allowed)
//              4     4 record reference (signed)
//              8     4 internal pages only: child page
//
// Adjacent entries whose keys compare equal store the bytes once and carry
// the same key offset (the spelling kept is the first one stored). Removing
// an entry zeroes its slot and, unless shared, its key bytes.
//
// Free page:
//
//   offset width field
//        0     4 0
//        4     4 next free page, 0 ends the chain
//          ...   zero (pages are cleared when they are freed)
#pragma once
#include <cstdint>
#include <cstring>

#include "db/little_endian.h"

namespace db::ixf {

constexpr int kHeaderUsed = 26;
constexpr int kPageHead = 16;
constexpr int kLeafSlot = 8;
constexpr int kInternalSlot = 12;
constexpr int kMinPageSize = 38;
constexpr uint32_t kLeafMark = 0xFFFFFFFFu;

// Header page.
constexpr int hPageSize = 0, hRoot = 2, hLastPage = 6, hFirstLeaf = 10, hLastLeaf = 14,
              hFreeList = 18, hHeight = 22, hCheckWord = 24;
inline uint16_t checkWordOf(const uint8_t* header) {
    uint16_t x = 0;
    for (int i = 0; i < 24; i += 2) x ^= le::load16(header + i);
    return x;
}

// Tree pages.
constexpr int pFirst = 0, pPrev = 4, pNext = 8, pCount = 12, pKeyStart = 14;
inline bool isLeaf(const uint8_t* pg) { return le::load32(pg + pFirst) == kLeafMark; }
inline uint32_t leftmost(const uint8_t* pg) { return le::load32(pg + pFirst); }
inline uint32_t prevOf(const uint8_t* pg) { return le::load32(pg + pPrev); }
inline uint32_t nextOf(const uint8_t* pg) { return le::load32(pg + pNext); }
inline int countOf(const uint8_t* pg) { return int16_t(le::load16(pg + pCount)); }
inline int keyStartOf(const uint8_t* pg) { return le::load16(pg + pKeyStart); }
inline void setPrev(uint8_t* pg, uint32_t v) { le::store32(pg + pPrev, v); }
inline void setNext(uint8_t* pg, uint32_t v) { le::store32(pg + pNext, v); }
inline void setCount(uint8_t* pg, int n) { le::store16(pg + pCount, uint16_t(int16_t(n))); }
inline void setKeyStart(uint8_t* pg, int v) { le::store16(pg + pKeyStart, uint16_t(v)); }
inline int slotSize(bool leaf) { return leaf ? kLeafSlot : kInternalSlot; }

struct Slots {
    uint8_t* page;
    int size;  // 8 or 12
    uint8_t* at(int i) const { return page + kPageHead + i * size; }
    int keyOffset(int i) const { return le::load16(at(i)); }
    int keyLength(int i) const { return le::load16(at(i) + 2); }
    int32_t ref(int i) const { return int32_t(le::load32(at(i) + 4)); }
    uint32_t child(int i) const { return le::load32(at(i) + 8); }
    const uint8_t* key(int i) const { return page + keyOffset(i); }
    bool shares(int i, int j) const {
        return keyOffset(i) == keyOffset(j) && keyLength(i) == keyLength(j);
    }
};
inline Slots slotsOf(uint8_t* pg) { return Slots{pg, slotSize(isLeaf(pg))}; }
inline Slots slotsOf(uint8_t* pg, bool leaf) { return Slots{pg, slotSize(leaf)}; }

// Bytes in use: page head, slots and key area.
inline int usedBytes(const uint8_t* pg, int pageSize, bool leaf) {
    int n = countOf(pg);
    return kPageHead + (n > 0 ? n : 0) * slotSize(leaf) + (pageSize - keyStartOf(pg));
}
inline int freeBytes(const uint8_t* pg, int pageSize, bool leaf) {
    return pageSize - usedBytes(pg, pageSize, leaf);
}

// Inserts an entry at index i (0..n) of a page that has room for it. When
// `shareWith` is i-1 or i (an existing entry with an equal key) the new
// entry takes that entry's key offset and stores no bytes.
inline void insertEntry(uint8_t* pg, int pageSize, int i, const uint8_t* key, int length,
                        int32_t ref, uint32_t child, int shareWith) {
    bool leaf = isLeaf(pg);
    Slots s = slotsOf(pg, leaf);
    int n = countOf(pg);
    if (n < 0) n = 0;
    int offset;
    if (shareWith >= 0) {
        offset = s.keyOffset(shareWith);
    } else {
        int place = i < n ? s.keyOffset(i) : pageSize;
        int start = keyStartOf(pg);
        if (length > 0) {
            std::memmove(pg + start - length, pg + start, size_t(place - start));
            for (int j = 0; j < i; ++j) le::store16(s.at(j), uint16_t(s.keyOffset(j) - length));
            std::memcpy(pg + place - length, key, size_t(length));
        }
        setKeyStart(pg, start - length);
        offset = place - length;
    }
    std::memmove(s.at(i + 1), s.at(i), size_t((n - i) * s.size));
    uint8_t* slot = s.at(i);
    le::store16(slot, uint16_t(offset));
    le::store16(slot + 2, uint16_t(length));
    le::store32(slot + 4, uint32_t(ref));
    if (!leaf) le::store32(slot + 8, child);
    setCount(pg, n + 1);
}

// Removes entry i (0..n-1): the slots above move down, the freed slot is
// zeroed, and unshared key bytes are cut out and the freed bytes zeroed.
inline void removeEntry(uint8_t* pg, int i) {
    bool leaf = isLeaf(pg);
    Slots s = slotsOf(pg, leaf);
    int n = countOf(pg);
    bool shared = (i > 0 && s.shares(i, i - 1)) || (i + 1 < n && s.shares(i, i + 1));
    int offset = s.keyOffset(i), length = s.keyLength(i);
    if (!shared && length > 0) {
        int start = keyStartOf(pg);
        std::memmove(pg + start + length, pg + start, size_t(offset - start));
        std::memset(pg + start, 0, size_t(length));
        for (int j = 0; j < i; ++j) le::store16(s.at(j), uint16_t(s.keyOffset(j) + length));
        setKeyStart(pg, start + length);
    }
    std::memmove(s.at(i), s.at(i + 1), size_t((n - 1 - i) * s.size));
    std::memset(s.at(n - 1), 0, size_t(s.size));
    setCount(pg, n - 1);
}

}  // namespace db::ixf
