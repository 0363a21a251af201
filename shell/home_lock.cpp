// The home-directory lock. It needs the host's advisory locks, which DOS
// never had, so it talks to the host directly.
#include "shell/home_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

constexpr const char* kLockName = "quillor.lck";
constexpr const char kRunning[] = "running\n";

int lockFd = -1;
bool unclean = false;

}  // namespace

HomeLockResult takeHomeLock(const char* directory) {
    releaseHomeLock();
    unclean = false;
    std::string path = directory != nullptr ? directory : "";
    if (!path.empty() && path.back() != '/') path += '/';
    path += kLockName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return HomeLockResult::Unavailable;
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? HomeLockResult::Busy : HomeLockResult::Unavailable;
    }
    char buffer[16] = {};
    ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    unclean = n > 0;
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, kRunning, sizeof kRunning - 1, 0) != ssize_t(sizeof kRunning - 1)) {
        // A marker that cannot be written still leaves the lock useful.
    }
    ::fsync(fd);
    lockFd = fd;
    return HomeLockResult::Taken;
}

bool previousRunUnclean() { return lockFd >= 0 && unclean; }

void releaseHomeLock() {
    if (lockFd < 0) return;
    if (::ftruncate(lockFd, 0) == 0) ::fsync(lockFd);
    ::close(lockFd);
    lockFd = -1;
}
