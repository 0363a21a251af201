// Record files.
//
// Layout (integers little-endian):
//
//   offset  width  field
//        0      2  magic          0x1248 (bytes 48 12)
//        2      2  record length  L, unsigned: payload bytes per record
//        4      4  live count     signed: records in use
//        8      4  deleted count  signed: slots on the free chain
//       12      4  first free     signed: head of the free chain, 0 = empty
//       16      4  slot count     signed: slots in the file, live and deleted
//       20    ...  slots          slot count x (1 + L) bytes
//
//   slot n (from 1) starts at 20 + (n - 1) x (L + 1):
//        0      1  status         ' ' live, '*' deleted
//        1      L  payload        in a deleted slot the first four bytes are
//                                 the next slot of the free chain (0 ends it)
//
// The file is exactly 20 + slot count x (L + 1) bytes long, and
// slot count = live count + deleted count. The free chain is last-deleted
// first. Deleting the last slot cuts the file instead of chaining the slot.
#include "db/record_file.h"

#include <cstring>

#include "db/engine_file.h"
#include "db/little_endian.h"
#include "platform/dosfs.h"

namespace db {

namespace {

struct RecordFileState {
    int16_t lastError = recerr::None;
};
RecordFileState state;

constexpr int kMagicAt = 0, kLengthAt = 2, kLiveAt = 4, kDeletedAt = 8,
              kFirstFreeAt = 12, kSlotsAt = 16;
constexpr uint8_t kLive = ' ', kDeleted = '*';
// DOS file offsets are 32-bit.
constexpr int64_t kMaxOffset = 0x7FFFFFFF;

int fail(int16_t code) {
    state.lastError = code;
    return -1;
}

// A counter moved by one. A damaged header may hold any value, so the step
// wraps in 32 bits as the stored counter would rather than overflow.
int32_t stepped(int32_t value, int32_t step) { return int32_t(uint32_t(value) + uint32_t(step)); }

void setLive(RecordFile& f, int32_t v) { le::storeInt32(f.header + kLiveAt, v); }
void setDeleted(RecordFile& f, int32_t v) { le::storeInt32(f.header + kDeletedAt, v); }
void setFirstFree(RecordFile& f, int32_t v) { le::storeInt32(f.header + kFirstFreeAt, v); }
void setSlots(RecordFile& f, int32_t v) { le::storeInt32(f.header + kSlotsAt, v); }

int64_t slotOffset(const RecordFile& f, int32_t n) {
    return kRecordFileHeaderSize + int64_t(n - 1) * (int64_t(f.recordLength()) + 1);
}

// The offset of slot n's status byte; n must lie in 1..slots.
int slotAt(RecordFile& f, int32_t n, long& offset) {
    if (n < 1 || n > f.slotCount()) return fail(recerr::SeekFailed);
    int64_t at = slotOffset(f, n);
    if (at > kMaxOffset) return fail(recerr::SeekFailed);
    offset = long(at);
    return 0;
}

// Looks at slot n: reads its status byte; `payload` is the offset of the
// slot's first payload byte.
int lookAtSlot(RecordFile& f, int32_t n, uint8_t& status, long& payload) {
    if (!f.isOpen()) return fail(recerr::BadState);
    long offset = 0;
    if (slotAt(f, n, offset) != 0) return -1;
    if (engine_file::readAt(f.handle, offset, &status, 1) != 1) return fail(recerr::ReadFailed);
    payload = offset + 1;
    return 0;
}

// Writes slot n's status byte; `payload` as for lookAtSlot.
int writeStatus(RecordFile& f, int32_t n, uint8_t status, long& payload) {
    if (!f.isOpen() || n < 1 || n > f.slotCount()) return fail(recerr::BadState);
    long offset = 0;
    if (slotAt(f, n, offset) != 0) return -1;
    f.dirty = true;
    if (engine_file::writeAt(f.handle, offset, &status, 1) != 1) return fail(recerr::WriteFailed);
    payload = offset + 1;
    return 0;
}

// Writes the payload of the slot whose payload starts at `payload`.
int writePayload(RecordFile& f, long payload, const void* bytes) {
    long length = f.recordLength();
    f.dirty = true;
    if (length > 0 && engine_file::writeAt(f.handle, payload, bytes, length) != length)
        return fail(recerr::WriteFailed);
    return 0;
}

long fileLengthFor(const RecordFile& f, int32_t slots) {
    return long(kRecordFileHeaderSize + int64_t(slots) * (int64_t(f.recordLength()) + 1));
}

int setFileLength(RecordFile& f, int32_t slots) {
    int64_t length = kRecordFileHeaderSize + int64_t(slots) * (int64_t(f.recordLength()) + 1);
    if (slots < 0 || length > kMaxOffset) return fail(recerr::LengthFailed);
    f.dirty = true;
    if (engine_file::setLength(f.handle, fileLengthFor(f, slots)) != 0)
        return fail(recerr::LengthFailed);
    return 0;
}

int writeHeader(RecordFile& f) {
    if (engine_file::writeAt(f.handle, 0, f.header, kRecordFileHeaderSize) != kRecordFileHeaderSize)
        return fail(recerr::WriteFailed);
    return 0;
}

}  // namespace

uint16_t RecordFile::magic() const { return le::load16(header + kMagicAt); }
uint16_t RecordFile::recordLength() const { return le::load16(header + kLengthAt); }
int32_t RecordFile::liveCount() const { return le::loadInt32(header + kLiveAt); }
int32_t RecordFile::deletedCount() const { return le::loadInt32(header + kDeletedAt); }
int32_t RecordFile::firstFree() const { return le::loadInt32(header + kFirstFreeAt); }
int32_t RecordFile::slotCount() const { return le::loadInt32(header + kSlotsAt); }

int16_t RecordFile::lastError() {
    int16_t code = state.lastError;
    state.lastError = recerr::None;
    return code;
}

int RecordFile::checkPath(const char* path) {
    platform::EntryStatus status;
    platform::dosStatus(path, status);
    switch (status.kind) {
    case platform::EntryKind::File: return 0;
    case platform::EntryKind::Directory: return fail(recerr::IsDirectory);
    default: return fail(recerr::PathMissing);
    }
}

int RecordFile::create(const char* path, uint16_t length) {
    if (checkPath(path) != 0) {
        if (state.lastError == recerr::IsDirectory) return -1;
        // Never open a FIFO, device or socket for writing: it can block or
        // do harm. Only a truly absent entry is created.
        platform::EntryStatus status;
        platform::dosStatus(path, status);
        if (status.kind == platform::EntryKind::Other) return fail(recerr::CreateFailed);
    } else if (!engine_file::holdingChanges()) {
        // (Inside a unit of work the old contents stay on the disk until
        // the unit commits; createNew empties the unit's image instead.)
        platform::dosDelete(path);
    }
    int handle = engine_file::createNew(path);
    if (handle < 0) return fail(recerr::CreateFailed);
    uint8_t fresh[kRecordFileHeaderSize] = {};
    le::store16(fresh + kMagicAt, kRecordFileMagic);
    le::store16(fresh + kLengthAt, length);
    if (engine_file::writeAt(handle, 0, fresh, kRecordFileHeaderSize) != kRecordFileHeaderSize) {
        engine_file::close(handle);
        platform::dosDelete(path);
        return fail(recerr::WriteFailed);
    }
    if (engine_file::close(handle) != 0) {
        platform::dosDelete(path);
        return fail(recerr::CloseFailed);
    }
    return 0;
}

int RecordFile::open(const char* path, RecordFile& file) {
    file.handle = -1;
    file.dirty = false;
    le::store16(file.header + kMagicAt, kRecordFileClosed);
    if (checkPath(path) != 0) return -1;
    int handle = engine_file::openReadWrite(path);
    if (handle < 0) return fail(recerr::OpenFailed);
    uint8_t loaded[kRecordFileHeaderSize];
    if (engine_file::readAt(handle, 0, loaded, kRecordFileHeaderSize) != kRecordFileHeaderSize) {
        engine_file::close(handle);
        return fail(recerr::ReadFailed);
    }
    if (le::load16(loaded + kMagicAt) != kRecordFileMagic) {
        engine_file::close(handle);
        return fail(recerr::BadState);
    }
    std::memcpy(file.header, loaded, kRecordFileHeaderSize);
    file.handle = handle;
    return 0;
}

int RecordFile::close(RecordFile& file) {
    if (!file.isOpen()) return fail(recerr::BadState);
    if (file.dirty && writeHeader(file) != 0) return -1;
    if (engine_file::close(file.handle) != 0) return fail(recerr::CloseFailed);
    le::store16(file.header + kMagicAt, kRecordFileClosed);
    file.handle = -1;
    file.dirty = false;
    return 0;
}

int RecordFile::commit(RecordFile& file) {
    if (!file.isOpen()) return fail(recerr::BadState);
    if (file.dirty) {
        if (writeHeader(file) != 0) return -1;
        file.dirty = false;
    }
    if (engine_file::commit(file.handle) != 0) return fail(recerr::WriteFailed);
    return 0;
}

int RecordFile::addRecord(RecordFile& file, int32_t& number, const void* payload) {
    number = -1;
    if (!file.isOpen()) return fail(recerr::BadState);
    int32_t n = file.firstFree();
    if (n != 0) {
        if (n < 1 || n > file.slotCount()) return fail(recerr::BadState);
        uint8_t status = 0;
        long at = 0;
        if (lookAtSlot(file, n, status, at) != 0) return -1;
        if (status != kDeleted) return fail(recerr::BadState);
        uint8_t link[4];
        if (engine_file::readAt(file.handle, at, link, 4) != 4) return fail(recerr::ReadFailed);
        // The header changes only once the record is stored, so a failed
        // write leaves the slot on the chain.
        if (writeStatus(file, n, kLive, at) != 0 || writePayload(file, at, payload) != 0) {
            int16_t code = state.lastError;
            if (writeStatus(file, n, kDeleted, at) == 0) engine_file::writeAt(file.handle, at, link, 4);
            state.lastError = code;
            return -1;
        }
        setFirstFree(file, le::loadInt32(link));
        setDeleted(file, stepped(file.deletedCount(), -1));
    } else {
        int32_t slots = file.slotCount();
        if (slots == INT32_MAX) return fail(recerr::LengthFailed);
        setSlots(file, slots + 1);
        if (setFileLength(file, slots + 1) != 0) {
            setSlots(file, slots);
            return -1;
        }
        n = slots + 1;
        long at = 0;
        if (writeStatus(file, n, kLive, at) != 0 || writePayload(file, at, payload) != 0) {
            int16_t code = state.lastError;
            setSlots(file, slots);
            setFileLength(file, slots);
            state.lastError = code;
            return -1;
        }
    }
    number = n;
    file.dirty = true;
    setLive(file, stepped(file.liveCount(), 1));
    return 0;
}

int RecordFile::readRecord(RecordFile& file, int32_t number, void* buffer) {
    uint8_t status = 0;
    long at = 0;
    if (lookAtSlot(file, number, status, at) != 0) return -1;
    if (status != kLive) return fail(recerr::BadState);
    long length = file.recordLength();
    if (length == 0) return 0;
    long got = engine_file::readAt(file.handle, at, buffer, length);
    if (got <= 0) return fail(recerr::ReadFailed);
    // A truncated last record: what was read counts, the rest is zeros
    // rather than the previous record's bytes.
    if (got < length) std::memset(static_cast<uint8_t*>(buffer) + got, 0, size_t(length - got));
    return 0;
}

int RecordFile::writeRecord(RecordFile& file, int32_t number, const void* payload) {
    uint8_t status = 0;
    long at = 0;
    if (lookAtSlot(file, number, status, at) != 0) return -1;
    if (status != kLive) return fail(recerr::BadState);
    return writePayload(file, at, payload);
}

int RecordFile::deleteRecord(RecordFile& file, int32_t number) {
    uint8_t status = 0;
    long at = 0;
    if (lookAtSlot(file, number, status, at) != 0) return -1;
    if (status != kLive) return 0;
    int32_t slots = file.slotCount();
    if (number == slots) {
        setSlots(file, slots - 1);
        if (setFileLength(file, slots - 1) != 0) {
            setSlots(file, slots);
            return -1;
        }
    } else {
        if (writeStatus(file, number, kDeleted, at) != 0) return -1;
        uint8_t link[4];
        le::storeInt32(link, file.firstFree());
        if (engine_file::writeAt(file.handle, at, link, 4) != 4) return fail(recerr::WriteFailed);
        setFirstFree(file, number);
        setDeleted(file, stepped(file.deletedCount(), 1));
    }
    setLive(file, stepped(file.liveCount(), -1));
    file.dirty = true;
    return 0;
}

int RecordFile::removeFile(const char* path) {
    if (checkPath(path) != 0) {
        if (state.lastError == recerr::IsDirectory) return -1;
        return 0;  // nothing to remove (FIFOs and devices are left alone)
    }
    if (platform::dosDelete(path) != 0) {
        int code = platform::dosLastError();
        if (code == platform::doserr::FileNotFound || code == platform::doserr::PathNotFound)
            return 0;
        return fail(recerr::WriteFailed);
    }
    return 0;
}

}  // namespace db
