// A temporary home directory that is the current directory of the process
// and of the DOS file services, removed again afterwards.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/dosfs.h"

class TemporaryHome {
public:
    TemporaryHome() {
        previous_ = std::filesystem::current_path();
        char pattern[] = "/tmp/quillor-shell-XXXXXX";
        if (mkdtemp(pattern) == nullptr) ADD_FAILURE() << "no temporary directory";
        path_ = pattern;
        enter(path_);
    }
    ~TemporaryHome() {
        enter(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }
    // Make `directory` current for the process and for the DOS services.
    static void enter(const std::filesystem::path& directory) {
        std::filesystem::current_path(directory);
        std::string dos = "C:" + directory.string();
        for (char& c : dos)
            if (c == '/') c = '\\';
        platform::dosSetDrive(2);
        platform::dosChangeDirectory(dos.c_str());
    }

private:
    std::filesystem::path previous_, path_;
};
