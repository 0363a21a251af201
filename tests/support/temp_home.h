// Temporary directories for the tests: a scratch directory that is removed
// again, and a temporary home that is also the current directory of the
// process and of the DOS file services while it lives.
#pragma once
#include <filesystem>
#include <string>

namespace test_support {

// A fresh directory "/tmp/<prefix>XXXXXX", removed with everything in
// it when the object goes. A directory that cannot be made is reported as a
// test failure and leaves made() false.
class TemporaryDirectory {
public:
    explicit TemporaryDirectory(const std::string& prefix);
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    bool made() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }
    // The host path of `relative` inside the directory.
    std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }

    // The whole of a file inside the directory ("" when it cannot be read).
    std::string read(const std::string& relative) const;
    // Replace a file inside the directory with `bytes`.
    void write(const std::string& relative, const std::string& bytes) const;
    bool exists(const std::string& relative) const;

private:
    std::filesystem::path path_;
};

// A temporary directory entered as the current directory of the process and
// of the DOS services (drive C:); the directory that was current before is
// entered again before the directory is removed. entered() is false when the
// directory could not be made or entered (reported as a test failure).
class TemporaryHome : public TemporaryDirectory {
public:
    explicit TemporaryHome(const std::string& prefix);
    ~TemporaryHome();

    bool entered() const { return entered_; }

    // Make `directory` current for the process and for the DOS services;
    // false when either refuses it.
    static bool enter(const std::filesystem::path& directory);
    // "C:\TMP\X" for the host path /tmp/x.
    static std::string dosPath(const std::filesystem::path& path);

private:
    std::filesystem::path previous_;
    bool entered_ = false;
};

// Bytes of a host file ("" when it cannot be read) and a whole new content.
std::string readHostFile(const std::filesystem::path& path);
void writeHostFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace test_support
