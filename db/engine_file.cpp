// Engine file services over the platform's DOS file layer, or over the
// images of an open unit of work.
#include "db/engine_file.h"

#include "db/unit_files.h"
#include "platform/dosfs.h"

namespace db::engine_file {

// Routes record-file access to one of two places: while a unit is active, reads, writes and
// lengths go to its images, otherwise straight to the platform. The choice is made afresh on each
// call, but handles come from the platform either way.
bool holdingChanges() { return unitfiles::active(); }

int openReadWrite(const char* path) { return platform::dosOpen(path, platform::kOpenReadWrite); }

int createNew(const char* path) {
    if (!unitfiles::active()) return platform::dosCreate(path);
    // Inside a unit, an existing file is opened and cut to length 0 through the unit instead of
    // going to dosCreate. A failed open skips the cut and returns its negative handle.
    if (platform::dosIsFile(path)) {
        int handle = platform::dosOpen(path, platform::kOpenReadWrite);
        if (handle >= 0 && unitfiles::setLength(handle, 0) != 0) {
            platform::dosClose(handle);
            return -1;
        }
        return handle;
    }
    int handle = platform::dosCreate(path);
    // Only a file that was really created is reported to the unit.
    if (handle >= 0) unitfiles::created(handle);
    return handle;
}

long readAt(int handle, long offset, void* buffer, long count) {
    if (unitfiles::active()) return unitfiles::readAt(handle, offset, buffer, count);
    return platform::dosReadAt(handle, offset, buffer, count);
}

long writeAt(int handle, long offset, const void* buffer, long count) {
    if (unitfiles::active()) return unitfiles::writeAt(handle, offset, buffer, count);
    return platform::dosWriteAt(handle, offset, buffer, count);
}

int setLength(int handle, long length) {
    if (unitfiles::active()) return unitfiles::setLength(handle, length);
    return platform::dosSetLength(handle, length) < 0 ? -1 : 0;
}

long length(int handle) {
    if (unitfiles::active()) return unitfiles::length(handle);
    return platform::dosFileSize(handle);
}

int commit(int handle) {
    // During a unit, 0 does not mean the data has reached the disk.
    if (unitfiles::active()) return 0;
    return platform::dosCommit(handle) < 0 ? -1 : 0;
}

int close(int handle) {
    // The unit hears of the close first, while the handle is still open.
    if (unitfiles::active()) unitfiles::closing(handle);
    return platform::dosClose(handle) < 0 ? -1 : 0;
}

std::string identity(const char* path) { return platform::hostPath(path); }

}  // namespace db::engine_file
