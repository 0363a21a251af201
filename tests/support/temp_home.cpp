/*
 * Gives a test a scratch directory and, if wanted, makes it the current directory of both the
 * process and the DOS services. Construction reports a failure and carries on with an empty path
 * or a false flag, so the destructors check what was set up before they undo it. TemporaryHome
 * goes back to the old directory in its own destructor, which runs before the base class removes
 * the tree.
 */
#include "tests/support/temp_home.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/dosfs.h"

namespace test_support {

namespace fs = std::filesystem;

std::string readHostFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeHostFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TemporaryDirectory::TemporaryDirectory(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer that ends in a
    // zero byte.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
        ADD_FAILURE() << "no temporary directory for " << pattern;
        return;
    }
    path_ = name.data();
}

TemporaryDirectory::~TemporaryDirectory() {
    if (path_.empty()) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string TemporaryDirectory::read(const std::string& relative) const {
    return readHostFile(path_ / relative);
}

void TemporaryDirectory::write(const std::string& relative, const std::string& bytes) const {
    writeHostFile(path_ / relative, bytes);
}

bool TemporaryDirectory::exists(const std::string& relative) const {
    std::error_code ignored;
    // Looks at the link itself, so a symbolic link whose target is missing still counts as
    // existing.
    return fs::exists(fs::symlink_status(path_ / relative, ignored));
}

TemporaryHome::TemporaryHome(const std::string& prefix) : TemporaryDirectory(prefix) {
    std::error_code error;
    previous_ = fs::current_path(error);
    if (!made()) return;
    entered_ = enter(path());
    if (!entered_) ADD_FAILURE() << "cannot enter " << path();
}

TemporaryHome::~TemporaryHome() {
    if (!previous_.empty() && !enter(previous_)) ADD_FAILURE() << "cannot enter " << previous_ << " again";
}

bool TemporaryHome::enter(const fs::path& directory) {
    std::error_code error;
    fs::current_path(directory, error);
    if (error) return false;
    // DOS numbers drives from 0 for A:, so 2 is C:, the drive dosPath puts in front.
    platform::dosSetDrive(2);
    return platform::dosChangeDirectory(dosPath(directory).c_str()) == 0;
}

// Swaps the slashes and keeps the letter case: /tmp/ab becomes C:\tmp\ab.
std::string TemporaryHome::dosPath(const fs::path& path) {
    std::string text = "C:" + path.string();
    for (char& c : text)
        if (c == '/') c = '\\';
    return text;
}

}  // namespace test_support
