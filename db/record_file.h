// Record files: binary files of numbered, fixed-length records.
//
// A RecordFile value belongs to its caller (usually a local). Every call goes
// straight to the file (inside a unit of work, db/unit_of_work.h, to the
// unit's image of it); only the 20-byte header is kept in memory while the
// file is open, and it is written back by close (or commit). Between open and
// close the header on disk is the one of the previous close. A record file
// written inside a unit is closed before the unit ends.
//
// Every operation returns 0 on success and -1 on failure, leaving one of the
// codes below in the module's last error. The last error is never cleared by
// a success; lastError() returns it and resets it to 0.
//
// Record numbers run from 1 to slotCount(). A caller that needs a fixed record
// length checks recordLength() after open: the file decides L, and reading
// copies exactly L bytes into the caller's buffer.
#pragma once
#include <cstdint>

namespace db {

namespace recerr {
constexpr int16_t None = 0;
constexpr int16_t PathMissing = -50;   // no such entry (or not a regular file)
constexpr int16_t OpenFailed = -51;
constexpr int16_t CloseFailed = -52;
constexpr int16_t ReadFailed = -53;    // a read failed or read nothing
constexpr int16_t WriteFailed = -54;   // a write failed or was short
constexpr int16_t CreateFailed = -55;
constexpr int16_t SeekFailed = -56;    // also: a record number outside 1..slots
constexpr int16_t LengthFailed = -57;  // changing the file's length failed
constexpr int16_t IsDirectory = -58;
constexpr int16_t BadState = -59;      // not open, wrong record status, damaged free chain
}  // namespace recerr

constexpr uint16_t kRecordFileMagic = 0x1248;
constexpr uint16_t kRecordFileClosed = 0xFFFF;
constexpr int kRecordFileHeaderSize = 20;

struct RecordFile {
    // The header exactly as on disk; see record_file.cpp for the drawing.
    uint8_t header[kRecordFileHeaderSize] = {};
    int handle = -1;
    bool dirty = false;

    // Makes a new file holding only the header (record length `length`, all
    // counters 0), replacing an existing file. Fails with -58 on a directory,
    // -55 when the file cannot be created (or the entry is not a regular
    // file), -54 when the header cannot be written, -52 when closing fails;
    // a half-made file is deleted again. A path that did not exist leaves -50
    // in the last error although create succeeds.
    static int create(const char* path, uint16_t length);

    // Opens an existing file for reading and writing and loads its header:
    // -50 missing, -58 a directory, -51 cannot be opened, -53 fewer than 20
    // header bytes, -59 wrong magic. On failure `file` is not open.
    static int open(const char* path, RecordFile& file);

    // Writes the header back when it changed, then closes the handle (-52).
    // A failed header write (-56, -54) leaves the file open and unchanged.
    static int close(RecordFile& file);

    // Writes the header back when it changed and commits the file's buffers
    // to the disk (-54 when the commit fails). The file stays open.
    static int commit(RecordFile& file);

    // Stores `payload` (recordLength() bytes) as a new record, reusing the
    // most recently deleted slot when there is one; `number` gets its number
    // (-1 on failure). -59 when the free chain is damaged, -57 when the file
    // cannot grow, -54 when the write fails or is short.
    static int addRecord(RecordFile& file, int32_t& number, const void* payload);

    // Reads the payload of live record `number` into `buffer` (recordLength()
    // bytes). -56 outside 1..slots, -59 not live, -53 nothing read. A short
    // read at the end of a truncated file succeeds and zero-fills the rest.
    static int readRecord(RecordFile& file, int32_t number, void* buffer);

    // Overwrites the payload of live record `number`: -56, -59 as for read,
    // -54 when the write fails or is short.
    static int writeRecord(RecordFile& file, int32_t number, const void* payload);

    // Deletes live record `number`; deleting a deleted record does nothing
    // and succeeds. Deleting the last slot shortens the file (-57).
    static int deleteRecord(RecordFile& file, int32_t number);

    // Deletes the file. A missing file is a success; a directory fails (-58);
    // a delete that fails for another reason fails with -54.
    static int removeFile(const char* path);

    // Succeeds when the path names a regular file (or a link to one): -50
    // when nothing (or a FIFO, device or socket) is there, -58 a directory.
    static int checkPath(const char* path);

    // The last error code; resets it to 0.
    static int16_t lastError();

    // Header fields.
    uint16_t magic() const;
    uint16_t recordLength() const;
    int32_t liveCount() const;
    int32_t deletedCount() const;
    int32_t firstFree() const;
    int32_t slotCount() const;
    bool isOpen() const { return magic() == kRecordFileMagic; }
};

}  // namespace db
