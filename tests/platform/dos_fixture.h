// A scratch directory mapped as drive D: for the file-service tests.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/critical.h"
#include "platform/dosfs.h"
#include "tests/support/temp_home.h"

// The QUILLOR_DRIVE_D variable, injected faults and critical error handler belong to the whole
// process, so both SetUp and TearDown reset the last two.
struct DosFixture : ::testing::Test {
    test_support::TemporaryDirectory scratch{"quillor-dosfs-"};
    std::string root;
    void SetUp() override {
        ASSERT_TRUE(scratch.made());
        root = scratch.path().string();
        setenv("QUILLOR_DRIVE_D", root.c_str(), 1);
        platform::clearFaults();
        platform::setCriticalErrorHandler(nullptr);
    }
    void TearDown() override {
        platform::clearFaults();
        platform::setCriticalErrorHandler(nullptr);
        // A test may have made another drive current; 2 is C:, which needs no mapping from this
        // fixture.
        platform::dosSetDrive(2);
        unsetenv("QUILLOR_DRIVE_D");
    }
    std::string host(const std::string& relative) const { return root + "/" + relative; }
    // Existing content is truncated. The default of one byte gives each such file a size of 1.
    void makeFile(const std::string& relative, const std::string& bytes = "x") const {
        std::ofstream(host(relative), std::ios::binary) << bytes;
    }
    void makeDirectory(const std::string& relative) const { mkdir(host(relative).c_str(), 0777); }
    bool exists(const std::string& relative) const {
        struct stat st {};
        // lstat does not follow links, so a dangling link still counts as existing.
        return lstat(host(relative).c_str(), &st) == 0;
    }
    std::string contents(const std::string& relative) const { return scratch.read(relative); }
};
