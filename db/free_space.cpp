/*
 * Finds room for records in a table's data file and takes back the room they leave, keeping the
 * length word of a free block in step with its two index keys. A block at p of size n covers n + 2
 * bytes, the first two being its length word, and a negated size in that word marks the block
 * free. findRoom judges the block under the last key of the index, takes it whole or splits it,
 * and otherwise appends. giveBack looks up the neighbours by position key, merges those that touch
 * and rewrites the keys. Both move the caller's cursor, and with a null cursor the keys are left
 * out altogether.
 */
#include "db/free_space.h"

#include <cstdint>

#include "db/table_data_file.h"
#include "db/table_keys.h"

namespace db {
namespace {

// A free block's size is stored negated in a two-byte length word, so a merged size must stay
// within a signed 16-bit number.
constexpr int kMaxBlock = 32767;

// Moves both entries of one block to a new position and size. The size key carries the position as
// its reference and the position key carries the size, so either change touches both entries. If
// the second replace fails the first is not undone.
int replaceKeys(IndexCursor* cursor, long oldPosition, int oldSize, long newPosition, int newSize) {
    std::uint8_t a[5], b[5];
    sizeKey(oldSize, a);
    sizeKey(newSize, b);
    // Blocks of equal size share a size key and differ in the reference, hence the flag that
    // differs from the position key's call, where a key belongs to one block.
    if (IndexCursor::replace(cursor, a, 3, int32_t(oldPosition), b, 3, int32_t(newPosition), true) != 1)
        return kFreeIndexError;
    positionKey(oldPosition, a);
    positionKey(newPosition, b);
    if (IndexCursor::replace(cursor, a, 5, oldSize, b, 5, newSize, false) != 1) return kFreeIndexError;
    return kFreeOk;
}

int removeKeys(IndexCursor* cursor, long position, int size) {
    std::uint8_t key[5];
    sizeKey(size, key);
    if (IndexCursor::remove(cursor, key, 3, int32_t(position)) != 1) return kFreeIndexError;
    positionKey(position, key);
    if (IndexCursor::remove(cursor, key, 5, size) != 1) return kFreeIndexError;
    return kFreeOk;
}

int addKeys(IndexCursor* cursor, long position, int size) {
    std::uint8_t key[5];
    sizeKey(size, key);
    if (IndexCursor::insert(cursor, key, 3, int32_t(position), true) != 1) return kFreeIndexError;
    positionKey(position, key);
    if (IndexCursor::insert(cursor, key, 5, size, false) != 1) return kFreeIndexError;
    return kFreeOk;
}

// The free block the entry under the cursor describes, when it is a
// position key (FE): its position and size (the reference).
bool positionEntry(IndexCursor* cursor, long& position, int& size) {
    std::uint8_t key[6];
    int length = 0;
    int32_t reference = 0;
    // The length is tested before the prefix because the entry next to a position key may be any
    // other key of the table. A failed read also gives false, so the caller sees no neighbour and
    // does not merge.
    if (IndexCursor::currentKeyLength(cursor, &length) != 1 || length != 5) return false;
    if (IndexCursor::currentKey(cursor, key, 5) != 1 || key[0] != kFreeByPositionPrefix) return false;
    if (IndexCursor::currentRef(cursor, &reference) != 1) return false;
    position = positionFromKey(key);
    size = int(reference);
    // The size comes from the index, so it is range-checked before it enters the merge arithmetic.
    return size > 0 && size <= kMaxBlock;
}

long appendPosition(FreeSpace& space) {
    long end = dataFileLength(space.handle);
    // A length of -1 from a failed call, or a file cut short of the record area, ends here as -1
    // and becomes kFreeDataError in findRoom.
    if (end < space.areaStart) return -1;
    return end;
}

}  // namespace

int findRoom(FreeSpace& space, int dataLength, long& position, int& blockLength) {
    position = -1;
    blockLength = dataLength;
    if (space.cursor != nullptr) {
        int32_t reference = 0;
        int last = IndexCursor::last(space.cursor, &reference);
        if (last == -1) return kFreeIndexError;
        std::uint8_t key[4] = {};
        int keyLength = 0;
        bool candidate = false;
        if (last == 1) {
            // currentKey copies at most 3 bytes, so the true length is asked for separately; a
            // longer key with the same first byte is no size key.
            if (IndexCursor::currentKeyLength(space.cursor, &keyLength) != 1 ||
                IndexCursor::currentKey(space.cursor, key, 3) != 1)
                return kFreeIndexError;
            candidate = keyLength == 3 && key[0] == kFreeBySizePrefix;
        }
        long p = reference;
        int b = candidate ? sizeFromKey(key) : 0;
        // A size key that disagrees with the block on disk (a damaged index
        // file) must never hand out space that holds a record.
        if (candidate && (b < 1 || b > kMaxBlock || p < space.areaStart)) candidate = false;
        if (candidate && b >= dataLength) {
            int word = 0;
            // The word on disk has the last say: for a key of size 100 it must read -100, or the
            // record is appended instead.
            if (readLengthWord(space.handle, p, word) != 1 || word != -b) candidate = false;
        }
        if (candidate && b >= dataLength) {
            // A spare part too small to be a record, or too small to be a
            // free block of its own (a zero length word would end the
            // record area), stays with the record.
            int minimum = space.minimumLength < 3 ? 3 : space.minimumLength;
            // With a minimum of 3, a 50-byte block asked for 48 bytes goes out whole, as the spare
            // 2 would just hold a length word. Asked for 47, it splits and leaves a free block of
            // 1 byte.
            if (b - dataLength < minimum) {
                if (removeKeys(space.cursor, p, b) != kFreeOk) return kFreeIndexError;
                position = p;
                blockLength = b;
                return kFreeOk;
            }
            // For p = 1000, b = 100 and 40 bytes of data, the rest starts at 1042 with size 58,
            // and both old and new layout end at 1102.
            long rest = p + dataLength + 2;
            int restSize = b - dataLength - 2;
            // This word falls inside a block that is still free and listed as a whole, so a
            // failure here leaves the old entry true.
            if (writeLengthWord(space.handle, rest, -restSize) != 1) return kFreeDataError;
            if (replaceKeys(space.cursor, p, b, rest, restSize) != kFreeOk) return kFreeIndexError;
            position = p;
            blockLength = dataLength;
            return kFreeOk;
        }
    }
    position = appendPosition(space);
    return position < 0 ? kFreeDataError : kFreeOk;
}

int giveBack(FreeSpace& space, long position, int size) {
    if (space.cursor == nullptr)
        return writeLengthWord(space.handle, position, -size) == 1 ? kFreeOk : kFreeDataError;

    std::uint8_t key[5];
    positionKey(position, key);
    int32_t reference = 0;
    // The search ends on the first entry at or above this position, which can be the next free
    // block; the entry before it can be the previous one. Past the last entry, positionEntry gives
    // false and the step back lands on the last entry.
    int found = IndexCursor::find(space.cursor, key, 5, &reference);
    if (found == -1) return kFreeIndexError;
    long nextPosition = 0, previousPosition = 0;
    int nextSize = 0, previousSize = 0;
    bool hasNext = (found == 2 || found == 3) && positionEntry(space.cursor, nextPosition, nextSize);
    int back = IndexCursor::previous(space.cursor, &reference);
    if (back == -1) return kFreeIndexError;
    bool hasPrevious = back == 1 && positionEntry(space.cursor, previousPosition, previousSize);

    bool previousTouches = hasPrevious && previousPosition + previousSize + 2 == position;
    bool nextTouches = hasNext && position + size + 2 == nextPosition;
    // Merging three blocks also gains the two length words between them: sizes 40, 20 and 30 give
    // 94.
    long both = long(previousSize) + size + nextSize + 4;
    if (previousTouches && nextTouches && both <= kMaxBlock) {
        int merged = int(both);
        if (writeLengthWord(space.handle, previousPosition, -merged) != 1) return kFreeDataError;
        if (removeKeys(space.cursor, nextPosition, nextSize) != kFreeOk) return kFreeIndexError;
        return replaceKeys(space.cursor, previousPosition, previousSize, previousPosition, merged);
    }
    // Also reached when both neighbours touch but the three together exceed kMaxBlock; the
    // previous block is then tried first.
    if (previousTouches && long(previousSize) + size + 2 <= kMaxBlock) {
        int merged = previousSize + size + 2;
        if (writeLengthWord(space.handle, previousPosition, -merged) != 1) return kFreeDataError;
        return replaceKeys(space.cursor, previousPosition, previousSize, previousPosition, merged);
    }
    // The merged block starts at the returned position, so the next block's keys move down to it,
    // and its old length word becomes plain free bytes.
    if (nextTouches && long(size) + nextSize + 2 <= kMaxBlock) {
        int merged = size + nextSize + 2;
        if (writeLengthWord(space.handle, position, -merged) != 1) return kFreeDataError;
        return replaceKeys(space.cursor, nextPosition, nextSize, position, merged);
    }
    if (writeLengthWord(space.handle, position, -size) != 1) return kFreeDataError;
    return addKeys(space.cursor, position, size);
}

}  // namespace db
