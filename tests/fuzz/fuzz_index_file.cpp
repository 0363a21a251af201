// Fuzz target: arbitrary bytes opened as an index file, walked both ways,
// checked, changed a little and walked again. Nothing may crash, hang or
// leak; the walks are bounded by what the file could hold.
//
// An input that starts with 'Q' is instead a program: byte 1 picks the page
// size, then every 3 bytes are one insert, remove or replace on a new file,
// which must be sound at the end (and wherever an operation byte asks for a
// check on the way).
//
// Speed matters more than breadth per input: the file lives in memory, the
// library is started once per process, programs are cut at 100 operations
// and files at 2 KB (tests/fuzz/fuzz_index_file.options caps the inputs to
// match), and the full soundness check, which reads every page, runs once
// per input unless the input asks for more.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "db/index_check.h"
#include "db/index_file.h"
#include "tests/fuzz/fuzz_scratch.h"

namespace {

constexpr size_t kProgramOperations = 100;
constexpr size_t kFileBytes = 2048;

const std::string& filePath() {
    static const std::string path = fuzzing::scratchDirectory() + "/fuzz.idx";
    return path;
}

void walk(db::IndexCursor* c, size_t size, bool forward) {
    long limit = long(size) + 16;
    int32_t ref;
    for (long steps = 0;; ++steps) {
        int r = forward ? db::IndexCursor::next(c, &ref) : db::IndexCursor::previous(c, &ref);
        if (r != 1) return;
        if (steps > limit) std::abort();  // a walk longer than the file: a loop
        if ((steps & 7) == 0) {
            char key[64];
            int length;
            db::IndexCursor::currentKeyLength(c, &length);
            db::IndexCursor::currentKey(c, key, sizeof key);
        }
    }
}

void expectSound(db::IndexCursor* c) {
    db::IndexCheck check = db::checkIndexFile(c);
    if (!check.sound) {
        std::fprintf(stderr, "unsound: %s\n", check.problem.c_str());
        std::abort();
    }
}

void runProgram(const uint8_t* data, size_t size) {
    int P = 38 + data[1] % 90;
    db::IndexCursor* c = db::IndexFile::create(filePath().c_str(), nullptr, P);
    if (!c) std::abort();
    db::IndexCursor* watcher = db::IndexFile::open(filePath().c_str());
    int32_t ref;
    db::IndexCursor::next(watcher, &ref);
    if (size > 2 + 3 * kProgramOperations) size = 2 + 3 * kProgramOperations;
    for (size_t at = 2; at + 3 <= size; at += 3) {
        uint8_t op = data[at], k = data[at + 1];
        int32_t r = int8_t(data[at + 2]);
        // Keys from a small alphabet, so that equal keys and shared bytes abound.
        uint8_t key[10];
        int length = k % (P - 28 < 10 ? P - 28 + 1 : 11);
        for (int i = 0; i < length; ++i) key[i] = uint8_t("aAbB"[(k >> (i % 4)) & 3]);
        switch (op % 4) {
            case 0:
            case 1: db::IndexCursor::insert(c, key, length, r, op & 4); break;
            case 2: db::IndexCursor::remove(c, key, length, r); break;
            default: db::IndexCursor::replace(c, key, length, r, key, length ? length - 1 : 0, r ^ 1, op & 4);
        }
        if ((op & 0xF0) == 0xF0) expectSound(c);
    }
    expectSound(c);
    if (db::IndexCursor::close(watcher) < 0 || db::IndexCursor::close(c) < 0) std::abort();
}

void runFile(const uint8_t* data, size_t size);

}  // namespace

// The library (its cache of 5 buffers of 512 bytes) is started once: every
// input closes all it opened, so only empty buffers carry over.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = db::IndexFile::initialise(5, 512) == 1;
    if (!started) std::abort();
    if (size >= 2 && data[0] == 'Q') runProgram(data, size);
    else runFile(data, size < kFileBytes ? size : kFileBytes);
    return 0;
}

namespace {

void runFile(const uint8_t* data, size_t size) {
    const std::string& path = filePath();
    fuzzing::writeFile(path, data, size);
    db::IndexCursor* c = db::IndexFile::open(path.c_str());
    if (!c) return;
    db::IndexCursor* other = db::IndexFile::open(path.c_str());
    walk(c, size, true);
    walk(c, size, false);
    db::checkIndexFile(c);
    int32_t ref = 0;
    db::IndexCursor::find(other, "m", 1, &ref);
    // A few changes with keys taken from the input itself.
    for (size_t i = 0; i < 6 && i * 4 + 4 <= size; ++i) {
        const uint8_t* op = data + size - 4 - i * 4;
        uint8_t key[4] = {op[1], op[2], op[3], op[0]};
        int length = op[0] % 5;
        int32_t r = int32_t(op[1]);
        switch (op[2] % 3) {
            case 0: db::IndexCursor::insert(c, key, length, r, op[3] & 1); break;
            case 1: db::IndexCursor::remove(c, key, length, r); break;
            default: db::IndexCursor::replace(c, key, length, r, key + 1, length ? length - 1 : 0, r + 1, true);
        }
    }
    walk(other, size, true);
    db::IndexCursor::find(c, "", 0, &ref);
    walk(c, size, true);
    db::checkIndexFile(c);
    // Closing fails only when a page was left pinned.
    if (db::IndexCursor::close(other) < 0 || db::IndexCursor::close(c) < 0) std::abort();
}

}  // namespace
