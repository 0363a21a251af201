// The data file of a table (".DB"). All integers little-endian.
//
//   offset   width  field
//   0        2      L: length of the field-name block in bytes
//   2        2      N: number of fields
//   4        L      the field names, each followed by a 0 byte, in field order
//   4 + L    ...    record area: a sequence of blocks
//
// Each block of the record area starts with a signed 16-bit length word s:
//
//   s > 0    a live record: s bytes of record data follow
//   s < 0    a free block: -s bytes of free space follow
//   s = 0    (or the end of the file) the end of the record area
//
//   Fields Id, Name, Salary:  0F 00 03 00 'I' 'd' 00 'N' 'a' 'm' 'e' 00
//                             'S' 'a' 'l' 'a' 'r' 'y' 00        (area at 19)
//   Record 7, Smith, "":      09 00 37 00 53 6D 69 74 68 00 00  (at 19)
//   Deleted again:            F7 FF ...                        (-9)
//
// A record's reference is the file offset of its length word; the physical
// order of a table is the order of its live blocks in the file. A record
// may sit in a block longer than its data; the rest of the block is unused.
//
// These functions do the I/O on an open DOS handle; each returns 1 on
// success and -1 when a seek, read or write failed (table error 7).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace db {

struct DataHeader {
    std::vector<char> nameBlock;      // the L bytes of names
    std::vector<const char*> names;   // N pointers into nameBlock, then null
    int fieldCount = 0;
    long areaStart = 0;               // 4 + L
};

// Writes the header of a new data file for the null-terminated `names`.
int writeDataHeader(int handle, const char* const* names);

// Reads and checks the header: the name block must hold exactly N
// NUL-terminated names and N must be at least 1. Returns 1, -1 for a short
// read or a damaged header.
int readDataHeader(int handle, DataHeader& header);

int readAt(int handle, long position, void* buffer, long count, long& got);
int writeAt(int handle, long position, const void* buffer, long count);

// Counts the changes to data files: every write above, whatever its
// outcome, and every return of the files to an earlier state. Record bytes
// read while the count stood still are what the file still holds, whichever
// table (or second spelling of one file's path) wrote in between.
unsigned long dataFileChanges();
// The files went back to an earlier state (a unit of work rolled back).
void dataFilesChanged();

// Writes the length word `word` at `position`.
int writeLengthWord(int handle, long position, int word);
// Reads the length word at `position`: 1, or -1 when two bytes cannot be read.
int readLengthWord(int handle, long position, int& word);

// Reads the block at `position`: its length word into `word` and, for a
// live block, its s bytes of data into `data`. Returns 1, or -1 when the
// length word or the data cannot be read whole.
int readBlock(int handle, long position, int& word, std::vector<std::uint8_t>& data);

// Writes the length word `blockLength` and then `data` at `position`.
int writeRecordBlock(int handle, long position, int blockLength, const std::uint8_t* data,
                     std::size_t length);

// Rewrites the data of the live block at `position` (its length word stays)
// from `was`, the data it holds, to `data`, both `length` bytes: only the
// bytes from the first to the last that differ are written, or none.
int rewriteRecordData(int handle, long position, const std::uint8_t* was, const std::uint8_t* data,
                      std::size_t length);

// The first live block at or after `position` (skipping free blocks):
// 1 and its position in `found`, 0 at the end of the record area (a zero
// length word, or a read that comes short at the end of the file).
int nextLiveBlock(int handle, long position, long& found);

// The length of the file, or -1.
long dataFileLength(int handle);

}  // namespace db
