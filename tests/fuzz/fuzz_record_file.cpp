// Fuzz target: arbitrary bytes opened as a record file, every slot read,
// records added, rewritten and deleted, the file closed and read again.
// Nothing may crash or hang whatever the header claims, and an add that
// succeeds names a slot inside the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "db/record_file.h"
#include "tests/fuzz/fuzz_scratch.h"

namespace {

using db::RecordFile;

const std::string& filePath() {
    static const std::string path = fuzzing::scratchDirectory() + "/fuzz.db";
    return path;
}

// Reads slots 1 to the slot count (at most `limit` of them) and a few
// numbers outside that range.
void readAll(RecordFile& f, int32_t limit) {
    std::vector<uint8_t> buffer(size_t(f.recordLength()) + 1);
    int32_t slots = f.slotCount();
    for (int32_t n = 1; n <= slots && n <= limit; ++n) RecordFile::readRecord(f, n, buffer.data());
    const int32_t beyond = slots == INT32_MAX ? INT32_MAX : slots + 1;
    for (int32_t n : {0, -1, beyond, INT32_MAX, INT32_MIN}) RecordFile::readRecord(f, n, buffer.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = filePath();
    fuzzing::writeFile(path, data, size);
    RecordFile f;
    if (RecordFile::open(path.c_str(), f) == 0) {
        readAll(f, 4096);
        std::vector<uint8_t> payload(size_t(f.recordLength()) + 1, 0x5A);
        // Changes only where the file stays small: a damaged slot count
        // could otherwise make an add grow the file to gigabytes.
        if (f.slotCount() >= 0 && f.slotCount() < 4096) {
            for (int i = 0; i < 4; ++i) {
                int32_t n = 0;
                if (RecordFile::addRecord(f, n, payload.data()) == 0) {
                    if (n < 1 || n > f.slotCount()) std::abort();
                    RecordFile::writeRecord(f, n, payload.data());
                }
            }
            int32_t slots = f.slotCount();
            for (int32_t n = 1; n <= slots && n <= 8; ++n) RecordFile::deleteRecord(f, n);
            RecordFile::deleteRecord(f, f.slotCount());
        }
        RecordFile::close(f);
        if (f.isOpen()) std::abort();
        if (RecordFile::open(path.c_str(), f) == 0) {
            readAll(f, 4096);
            RecordFile::close(f);
        }
    }
    RecordFile::lastError();
    return 0;
}
