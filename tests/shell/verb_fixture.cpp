// The verb fixture.
#include "tests/shell/verb_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace test_support {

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
