// The verb fixture.
#include "tests/shell/verb_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace test_support {

namespace {

std::string readAll(std::FILE* file) {
    std::string text;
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
        ADD_FAILURE() << "no temporary file";
        return run;
    }
    run.status = verb(arguments, out, err);
    run.out = readAll(out);
    run.err = readAll(err);
    return run;
}

std::string updateRecordBytes(const std::string& hostPath, int number) {
    // The record file: a 20-byte header, then a status byte and 72 bytes
    // per record.
    const std::string bytes = readHostFile(hostPath);
    const std::size_t at = 20 + std::size_t(number - 1) * 73 + 1;
    return at + 72 <= bytes.size() ? bytes.substr(at, 72) : "";
}

VerbHome::VerbHome() : TemporaryHome("quillor-verb-") {
    std::filesystem::create_directory(path() / "yearly");
    std::filesystem::create_directory(path() / "update");
    std::filesystem::copy_file(QUILLOR_MLTEAMS_DB, path() / "mlteams.db");
}

}  // namespace test_support
