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
#include "tests/fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    bool withIndex = data[0] & 1;
    std::size_t dataLength = data[1] | std::size_t(data[2]) << 8;
    data += 3;
    size -= 3;
    if (dataLength > size) dataLength = size;
    const std::string& dir = fuzzing::scratchDirectory();
    fuzzing::writeFile(dir + "/fuzz.db", data, dataLength);
    std::string index = dir + "/fuzz.idx";
    if (withIndex)
        fuzzing::writeFile(index, data + dataLength, size - dataLength);
    else
        unlink(index.c_str());
    dbtest::exerciseTable(fuzzing::dosScratchDirectory() + "\\fuzz");
    return 0;
}
