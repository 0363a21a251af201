// The home-directory lock. It needs the host's advisory locks, which DOS
// never had, so it talks to the host directly.
#include "platform/home_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

constexpr const char* kLockName = "quillor.lck";
constexpr const char kRunning[] = "running\n";

int lockFd = -1;
bool unclean = false;
std::string lockPath;

// A lock file is removed when its run ends, so a copy that opened it just
// before may hold a lock on a file that is no longer there. The lock is
// good only when the path still names the locked file.
bool stillNamed(int fd, const std::string& path) {
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

int lockExclusive(int fd) {
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    return rc;
}

void closeLock() {
    ::close(lockFd);
    lockFd = -1;
    lockPath.clear();
}

}  // namespace

namespace platform {

HomeLockResult takeHomeLock(const char* directory) {
    releaseHomeLock();
    unclean = false;
    std::string path = directory != nullptr ? directory : "";
    if (!path.empty() && path.back() != '/') path += '/';
    path += kLockName;
    int fd = -1;
    for (int attempt = 0; attempt < 10 && fd < 0; ++attempt) {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return errno == EROFS || errno == EACCES || errno == EPERM ? HomeLockResult::ReadOnly
                                                                       : HomeLockResult::Unavailable;
        if (lockExclusive(fd) != 0) {
            bool busy = errno == EWOULDBLOCK;
            ::close(fd);
            return busy ? HomeLockResult::Busy : HomeLockResult::Unavailable;
        }
        if (!stillNamed(fd, path)) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) return HomeLockResult::Busy;
    char buffer[16] = {};
    ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    unclean = n > 0;
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, kRunning, sizeof kRunning - 1, 0) != ssize_t(sizeof kRunning - 1)) {
        // A marker that cannot be written still leaves the lock useful.
    }
    ::fsync(fd);
    lockFd = fd;
    lockPath = path;
    return HomeLockResult::Taken;
}

bool previousRunUnclean() { return lockFd >= 0 && unclean; }

void releaseHomeLock() {
    if (lockFd < 0) return;
    ::unlink(lockPath.c_str());
    closeLock();
}

void keepHomeLockMarked() {
    if (lockFd >= 0) closeLock();
}

void abandonHomeLock() {
    if (lockFd < 0) return;
    if (unclean) {
        closeLock();  // the marker stays until a start has rebuilt the indexes
        return;
    }
    releaseHomeLock();
}

}  // namespace platform
