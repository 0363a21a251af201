// Engine file services, for now straight on the host (the DOS file layer
// takes their place once it is in the tree).
#include "db/engine_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace db::engine_file {

int openReadWrite(const char* path) {
    int fd;
    do fd = ::open(path, O_RDWR | O_CLOEXEC); while (fd < 0 && errno == EINTR);
    return fd;
}
int createNew(const char* path) {
    int fd;
    do fd = ::open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666); while (fd < 0 && errno == EINTR);
    return fd;
}
long read(int handle, void* buffer, long count) {
    long done = 0;
    while (done < count) {
        ssize_t n = ::read(handle, static_cast<char*>(buffer) + done, size_t(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += n;
    }
    return done;
}
long write(int handle, const void* buffer, long count) {
    long done = 0;
    while (done < count) {
        ssize_t n = ::write(handle, static_cast<const char*>(buffer) + done, size_t(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -1;
        done += n;
    }
    return done;
}
long seekTo(int handle, long offset) { return long(::lseek(handle, off_t(offset), SEEK_SET)); }
int commit(int handle) { return ::fsync(handle) == 0 ? 0 : -1; }
int close(int handle) { return ::close(handle) == 0 ? 0 : -1; }
std::string identity(const char* path) {
    char resolved[PATH_MAX];
    if (!::realpath(path, resolved)) return "";
    return resolved;
}

}  // namespace db::engine_file
