// DOS file handles: create, open, read, write, seek, change length, commit,
// close.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dosfs.h"
#include "platform/internal/dos_errors.h"
#include "platform/internal/dos_path.h"
#include "platform/internal/state.h"

namespace platform {

using detail::failCall;
using detail::failWith;
using detail::faultFor;
using detail::resolveFor;
using detail::state;
using detail::succeed;

namespace {

// Only handles registered here are found, so any other descriptor of the process is refused by the
// callers. The pointer must not be used after the entry is erased.
detail::OpenFile* fileOf(int handle) {
    auto& files = state().dos.files;
    auto it = files.find(handle);
    return it == files.end() ? nullptr : &it->second;
}

// O_CLOEXEC keeps the file from being inherited by commands the program runs, and O_NOCTTY keeps a
// terminal device from becoming the controlling terminal. An open interrupted by a signal is
// started again.
int openRetrying(const std::string& host, int flags, mode_t mode = 0) {
    int fd;
    do fd = ::open(host.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// The DOS handle is the host descriptor itself, which is why the functions below pass handle
// straight to the system calls. The host path is kept for matching faults and for finding the
// parent directory at commit.
int registerHandle(int fd, const detail::ResolvedPath& r, bool writable) {
    state().dos.files[fd] = detail::OpenFile{r.drive, writable, r.host};
    succeed();
    return fd;
}

// Shared by dosCreate, which empties an existing file, and dosCreateNew, which refuses it.
int createFile(const char* path, bool exclusive) {
    detail::ResolvedPath r;
    if (!resolveFor(FileCall::Create, path, true, r)) return -1;
    if (r.lastExists) {
        if (exclusive) return failWith(doserr::FileExists);
        struct stat st {};
        // Checked ahead of the open, which would otherwise reach into whatever device or FIFO has
        // the name.
        if (stat(r.host.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return failWith(doserr::AccessDenied);  // a directory, device, FIFO
    }
    if (r.components.empty()) return failWith(doserr::AccessDenied);
    if (int fault = faultFor(FileCall::Create, r.host))
        return failCall(FileCall::Create, fault, r.drive, true);
    // With O_EXCL the kernel refuses a file that appeared after the check above, instead of
    // opening it.
    int flags = O_RDWR | O_CREAT | (exclusive ? O_EXCL : O_TRUNC);
    int fd = openRetrying(r.host, flags, 0666);
    if (fd < 0) return failCall(FileCall::Create, errno, r.drive, true);
    // Only a new name changes the directory. The sync is left to dosCommit or dosCommitDirectory,
    // which take the entry out of the set again.
    if (!r.lastExists) state().dos.directoriesToSync.insert(detail::parentOf(r.host));
    return registerHandle(fd, r, true);
}

}  // namespace

int dosCreate(const char* path) { return createFile(path, false); }
int dosCreateNew(const char* path) { return createFile(path, true); }

// Opens an existing regular file. Only the low two bits of mode choose the access, so 0x42 counts
// as 2; the value 3 names no access and is refused.
int dosOpen(const char* path, int mode) {
    int access = mode & 3;
    bool writing = access == kOpenWrite || access == kOpenReadWrite;
    if (access == 3) return failWith(doserr::InvalidFunction);
    detail::ResolvedPath r;
    int flags = access == kOpenRead ? O_RDONLY : access == kOpenWrite ? O_WRONLY : O_RDWR;
    int fd = -1;
    // A second look, afresh, when the file went behind the program's back
    // since its path was resolved.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!resolveFor(FileCall::Open, path, writing, r)) return -1;
        if (!r.lastExists || r.components.empty()) return failWith(doserr::FileNotFound);
        if (int fault = faultFor(FileCall::Open, r.host))
            return failCall(FileCall::Open, fault, r.drive, writing);
        // Non-blocking while we make sure it is a regular file: opening a
        // FIFO would otherwise wait for a writer.
        fd = openRetrying(r.host, flags | O_NONBLOCK);
        // Only a missing file is worth a second round; success or another error leaves the loop at
        // once.
        if (fd >= 0 || errno != ENOENT) break;
        detail::forgetResolvedPaths();
    }
    if (fd < 0) {
        // ENXIO comes from a FIFO without a reader or a device without a driver, and EISDIR from a
        // directory opened for writing. Passed on to failCall, ENXIO would raise a "not ready"
        // critical error.
        if (errno == ENXIO || errno == EISDIR) return failWith(doserr::FileNotFound);
        return failCall(FileCall::Open, errno, r.drive, writing);
    }
    struct stat st {};
    // Asks the open descriptor, not the name, so the answer holds for the very file that was
    // opened.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return failWith(doserr::FileNotFound);
    }
    // Non-blocking mode was needed only for the check; the other status flags are kept.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return registerHandle(fd, r, writing);
}

// The handle is gone after this call even when it reports a failure, so a caller must not close it
// again.
int dosClose(int handle) {
    detail::OpenFile* f = fileOf(handle);
    if (f == nullptr) return failWith(doserr::InvalidHandle);
    // A copy, because erase destroys the entry and its drive, path and writable flag are still
    // needed for reporting.
    detail::OpenFile file = *f;
    state().dos.files.erase(handle);
    int fault = faultFor(FileCall::Close, file.hostPath);
    // close() is not retried on EINTR: the descriptor is gone either way.
    int r = ::close(handle);
    // Reported only now, so that an injected fault does not leave the descriptor open.
    if (fault != 0) return failCall(FileCall::Close, fault, file.drive, file.writable);
    if (r != 0 && errno != EINTR) return failCall(FileCall::Close, errno, file.drive, file.writable);
    succeed();
    return 0;
}

namespace {

// One read or write, at the file position (at < 0) or at a file offset,
// retried until it is whole, over EINTR and partial transfers.
long transferRead(int handle, void* buffer, long count, long at) {
    detail::OpenFile* f = fileOf(handle);
    if (f == nullptr) return failWith(doserr::InvalidHandle);
    if (count < 0) return failWith(doserr::InvalidParameter);
    // Tested once per call, not per partial transfer, so one read uses up at most one count of a
    // fault.
    if (int fault = faultFor(FileCall::Read, f->hostPath))
        return failCall(FileCall::Read, fault, f->drive, false);
    char* p = static_cast<char*>(buffer);
    long done = 0;
    while (done < count) {
        std::size_t want = std::size_t(count - done);
        // pread leaves the file position alone, and at + done continues after the part already
        // read.
        ssize_t n = at < 0 ? ::read(handle, p + done, want) : ::pread(handle, p + done, want, off_t(at + done));
        if (n < 0 && errno == EINTR) continue;
        // An error after a partial transfer gives -1 for the whole call; the bytes read so far are
        // in the buffer, but their number is not returned.
        if (n < 0) return failCall(FileCall::Read, errno, f->drive, false);
        if (n == 0) break;  // end of file: a short read, not an error
        done += n;
    }
    succeed();
    return done;
}

long transferWrite(int handle, const void* buffer, long count, long at) {
    detail::OpenFile* f = fileOf(handle);
    if (f == nullptr) return failWith(doserr::InvalidHandle);
    if (count < 0) return failWith(doserr::InvalidParameter);
    // Stands before the fault test, so a refused write does not use up an injected fault.
    if (!f->writable) return failWith(doserr::AccessDenied);
    if (int fault = faultFor(FileCall::Write, f->hostPath))
        return failCall(FileCall::Write, fault, f->drive, true);
    const char* p = static_cast<const char*>(buffer);
    long done = 0;
    while (done < count) {
        std::size_t want = std::size_t(count - done);
        ssize_t n = at < 0 ? ::write(handle, p + done, want) : ::pwrite(handle, p + done, want, off_t(at + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failCall(FileCall::Write, errno, f->drive, true);
        // Nothing written and no errno: treated as a full disk, which for a write maps to critical
        // code 10.
        if (n == 0) return failCall(FileCall::Write, ENOSPC, f->drive, true);  // short write
        done += n;
    }
    succeed();
    return done;
}

}  // namespace

long dosRead(int handle, void* buffer, long count) { return transferRead(handle, buffer, count, -1); }

long dosWrite(int handle, const void* buffer, long count) { return transferWrite(handle, buffer, count, -1); }

long dosReadAt(int handle, long offset, void* buffer, long count) {
    // A negative offset has to stop here, since transferRead takes it to mean the current file
    // position.
    if (offset < 0) return failWith(doserr::InvalidParameter);
    return transferRead(handle, buffer, count, offset);
}

long dosWriteAt(int handle, long offset, const void* buffer, long count) {
    // Refused for the same reason as in dosReadAt: transferWrite would write at the file position.
    if (offset < 0) return failWith(doserr::InvalidParameter);
    return transferWrite(handle, buffer, count, offset);
}

// Returns the new position from the start of the file. Going past the end is allowed and does not
// lengthen the file until something is written there; a position before the start fails with
// EINVAL, reported as InvalidParameter.
long dosSeek(int handle, long offset, int origin) {
    detail::OpenFile* f = fileOf(handle);
    if (f == nullptr) return failWith(doserr::InvalidHandle);
    int whence = origin == kSeekSet ? SEEK_SET : origin == kSeekCurrent ? SEEK_CUR
                                                : origin == kSeekEnd   ? SEEK_END
                                                                       : -1;
    if (whence < 0) return failWith(doserr::InvalidFunction);
    if (int fault = faultFor(FileCall::Seek, f->hostPath))
        return failCall(FileCall::Seek, fault, f->drive, false);
    off_t r = ::lseek(handle, off_t(offset), whence);
    if (r < 0) return failCall(FileCall::Seek, errno, f->drive, false);
    succeed();
    return long(r);
}

// Cuts the file or extends it with zero bytes. The file position does not move, so after a cut it
// may lie past the end.
int dosSetLength(int handle, long length) {
    detail::OpenFile* f = fileOf(handle);
    if (f == nullptr) return failWith(doserr::InvalidHandle);
    if (length < 0) return failWith(doserr::InvalidParameter);
    if (!f->writable) return failWith(doserr::AccessDenied);
    if (int fault = faultFor(FileCall::SetLength, f->hostPath))
        return failCall(FileCall::SetLength, fault, f->drive, true);
    int r;
    do r = ::ftruncate(handle, off_t(length));
    while (r != 0 && errno == EINTR);
    if (r != 0) return failCall(FileCall::SetLength, errno, f->drive, true);
    succeed();
    return 0;
}

int dosCommit(int handle) {
    detail::OpenFile* f = fileOf(handle);
    if (f == nullptr) return failWith(doserr::InvalidHandle);
    if (int fault = faultFor(FileCall::Commit, f->hostPath))
        return failCall(FileCall::Commit, fault, f->drive, true);
    int r;
    // The data and what reading it needs (its length); times and the like
    // may follow later.
    do r = ::fdatasync(handle);
    while (r != 0 && errno == EINTR);
    if (r != 0) return failCall(FileCall::Commit, errno, f->drive, true);
    // A new file's directory entry too, so it survives a crash.
    auto& pending = state().dos.directoriesToSync;
    if (!pending.empty()) {
        // Looks for the directory noted by createFile. It is dropped from the set only when its
        // sync succeeds, so a later commit tries again.
        auto it = pending.find(detail::parentOf(f->hostPath));
        if (it != pending.end() && detail::syncParentDirectory(f->hostPath) == 0) pending.erase(it);
    }
    succeed();
    return 0;
}

// Takes the identity from the open descriptor, so it stays the same when the file is renamed.
// Comparing it with dosFileIdentity tells whether a path still leads to the open file.
bool dosHandleIdentity(int handle, FileIdentity& identity) {
    identity = FileIdentity{};
    if (fileOf(handle) == nullptr) {
        failWith(doserr::InvalidHandle);
        return false;
    }
    struct stat st {};
    if (fstat(handle, &st) != 0) {
        failWith(doserr::InvalidHandle);
        return false;
    }
    identity.device = uint64_t(st.st_dev);
    identity.inode = uint64_t(st.st_ino);
    succeed();
    return true;
}

// The path as resolved when the file was opened; a later rename does not change it. An unknown
// handle gives an empty string and leaves the last error as it was.
std::string dosHandleHostPath(int handle) {
    detail::OpenFile* f = fileOf(handle);
    return f ? f->hostPath : std::string();
}

// Reads the length with fstat, so the file position is not disturbed as it would be by seeking to
// the end.
long dosFileSize(int handle) {
    detail::OpenFile* f = fileOf(handle);
    if (f == nullptr) return failWith(doserr::InvalidHandle);
    if (int fault = faultFor(FileCall::Status, f->hostPath))
        return failCall(FileCall::Status, fault, f->drive, false);
    struct stat st {};
    if (fstat(handle, &st) != 0) return failCall(FileCall::Status, errno, f->drive, false);
    succeed();
    return long(st.st_size);
}

}  // namespace platform
