// Engine file services over the platform's DOS file layer.
#include "db/engine_file.h"

#include "platform/dosfs.h"

namespace db::engine_file {

int openReadWrite(const char* path) { return platform::dosOpen(path, platform::kOpenReadWrite); }
int createNew(const char* path) { return platform::dosCreate(path); }
long read(int handle, void* buffer, long count) { return platform::dosRead(handle, buffer, count); }
long write(int handle, const void* buffer, long count) {
    return platform::dosWrite(handle, buffer, count);
}
long seekTo(int handle, long offset) { return platform::dosSeek(handle, offset, platform::kSeekSet); }
int commit(int handle) { return platform::dosCommit(handle) < 0 ? -1 : 0; }
int close(int handle) { return platform::dosClose(handle) < 0 ? -1 : 0; }
std::string identity(const char* path) { return platform::hostPath(path); }

}  // namespace db::engine_file
