// A scratch directory for the fuzz targets' files: in memory (/dev/shm) when
// the machine has it, so that writing an input and the engine's commits cost
// no disk work, else under /tmp. Made once per process and removed with
// everything in it when the process exits.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzing {

inline std::string makeScratchDirectory() {
    char shm[] = "/dev/shm/quillor_fuzz_XXXXXX";
    if (const char* made = mkdtemp(shm)) return made;
    char tmp[] = "/tmp/quillor_fuzz_XXXXXX";
    if (const char* made = mkdtemp(tmp)) return made;
    std::abort();
}

inline const std::string& scratchDirectory() {
    static const std::string dir = makeScratchDirectory();
    static const bool removedAtExit = std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }) == 0;
    (void)removedAtExit;
    return dir;
}

// The scratch directory as a DOS path, for code that takes DOS paths.
inline std::string dosScratchDirectory() {
    std::string dos = "C:";
    for (char c : scratchDirectory()) dos += c == '/' ? '\\' : c;
    return dos;
}

inline void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size != 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    if (std::fclose(f) != 0) std::abort();
}

}  // namespace fuzzing
