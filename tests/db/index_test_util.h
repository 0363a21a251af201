// Helpers shared by the index tests: a scratch directory and file bytes.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "db/index_file.h"
#include "tests/support/temp_home.h"

namespace dbtest {

// A fresh directory under the system temp dir, removed afterwards.
struct ScratchDir {
    test_support::TemporaryDirectory scratch{"quillor-db-"};
    std::string path(const std::string& name) const { return (scratch / name).string(); }
};

inline std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
           (uint32_t(b[at + 3]) << 24);
}
inline uint16_t le16(const std::vector<uint8_t>& b, size_t at) {
    return uint16_t(b[at] | (b[at + 1] << 8));
}

// Starts the library for one test and stops it afterwards.
struct Library {
    explicit Library(int count = 5, int size = 512) { db::IndexFile::initialise(count, size); }
    ~Library() { db::IndexFile::terminate(); }
};

}  // namespace dbtest
