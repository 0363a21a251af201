// Fuzz target: arbitrary bytes opened as a table and worked through.
//
// Input: byte 0 bit 0 set = an index file is present; bytes 1-2 the length
// n of the data file (little-endian); then n bytes of the data file (".DB");
// the rest is the index file (".IDX").
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "db/table.h"
#include "tests/db/table_exercise.h"

namespace {

const std::string& scratch() {
    static std::string dir = [] {
        char pattern[] = "/tmp/fuzz_table_XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return dir;
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    bool withIndex = data[0] & 1;
    std::size_t dataLength = data[1] | std::size_t(data[2]) << 8;
    data += 3;
    size -= 3;
    if (dataLength > size) dataLength = size;
    const std::string& dir = scratch();
    writeFile(dir + "/fuzz.db", data, dataLength);
    std::string index = dir + "/fuzz.idx";
    if (withIndex)
        writeFile(index, data + dataLength, size - dataLength);
    else
        unlink(index.c_str());
    std::string dos = "C:";
    for (char c : dir) dos += c == '/' ? '\\' : c;
    dbtest::exerciseTable(dos + "\\fuzz");
    return 0;
}
