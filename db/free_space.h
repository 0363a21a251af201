// Free space of a table's data file, kept as two lists of keys in the
// table's index file (formats in table_keys.h):
//
//   FF hi lo            -> position   one per free block, by size (duplicates
//                                     allowed)
//   FE b3 b2 b1 b0      -> size       one per free block, by position
//
// Room for a record is taken only from the block whose size key is the
// LAST key of the whole index file (by the odd size order that is not
// always the biggest block); a block given back merges only with the
// blocks next to it in the position-key order, and only when they touch.
// The on-disk length word is always written before the keys change, so a
// failure leaves at worst a free block that no list knows (space lost),
// never a listed block that holds a record.
#pragma once
#include "db/index_file.h"

namespace db {

struct FreeSpace {
    IndexCursor* cursor = nullptr;  // null when the table has no index file
    int handle = -1;                // the data file
    long areaStart = 0;
    int minimumLength = 2;          // the table's minimum record length
};

constexpr int kFreeOk = 1;
constexpr int kFreeIndexError = -1;  // the index file failed (table error 9)
constexpr int kFreeDataError = -7;   // the data file failed (table error 7)

// Finds room for a record of `dataLength` bytes: `position` and the block
// length its length word must say (dataLength, or more when the record
// takes a whole free block). Appends at the end of the file when no free
// block serves. When the free-space keys cannot be updated nothing must be
// written.
int findRoom(FreeSpace& space, int dataLength, long& position, int& blockLength);

// Gives back the block at `position` holding `size` bytes after its length
// word, merging it with touching neighbours.
int giveBack(FreeSpace& space, long position, int size);

}  // namespace db
