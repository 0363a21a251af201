// Verb runs.
#include "tests/support/verb_run.h"

#include <gtest/gtest.h>

namespace test_support {

namespace {

// Takes over the stream: closing a tmpfile also deletes it, so the caller must not use it again.
std::string readAll(std::FILE* file) {
    std::string text;
    // The verb leaves the position after its last write; without this the read would find nothing.
    std::rewind(file);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
    return text;
}

}  // namespace

VerbRun runVerbFunction(VerbFunction verb, const std::vector<std::string>& arguments) {
    VerbRun run;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    if (out == nullptr || err == nullptr) {
        // The verb is not run, and the caller gets status -1 with empty texts.
        ADD_FAILURE() << "no temporary file";
        return run;
    }
    run.status = verb(arguments, out, err);
    run.out = readAll(out);
    run.err = readAll(err);
    return run;
}

}  // namespace test_support
