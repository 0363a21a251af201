// The shell screen fixture run in a fresh temporary directory that is the
// program's current directory (where envir.dat and help.dat live), with
// helpers for reading files and the screen.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "platform/video.h"
#include "shell_fixture.h"

class ShellDirectoryTest : public ShellScreenTest {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        char pattern[] = "/tmp/quillor-env-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        enterDirectory(home_);
        ShellScreenTest::SetUp();
        useProgramEnvironment();
    }
    // A fresh program-wide record (colour monitor, defaults), bound as the
    // one the shell's own drawing reads, as start-up binds it.
    static void useProgramEnvironment() {
        environment() = EnvironmentSettings{};
        environment().colourMonitor = 1;
        screenState.snowCheck = 0;
        bindEnvironmentSettings(&environment());
    }
    void TearDown() override {
        bindEnvironmentSettings(nullptr);
        ShellScreenTest::TearDown();
        unsetenv("QUILLOR_DRIVE_A");
        unsetenv("QUILLOR_DRIVE_D");
        enterDirectory(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }

    // The host directory as the program's current directory.
    static void enterDirectory(const std::filesystem::path& path) {
        ASSERT_EQ(chdir(path.c_str()), 0);
        platform::dosSetDrive(2);
        ASSERT_EQ(platform::dosChangeDirectory(dosPath(path).c_str()), 0);
    }
    // "C:\TMP\X" for the host path /tmp/x.
    static std::string dosPath(const std::filesystem::path& path) {
        std::string text = "C:" + path.string();
        for (char& c : text) {
            if (c == '/') c = '\\';
        }
        return text;
    }

    std::string file(const std::string& name) const {
        std::ifstream in(home_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void writeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream out(home_ / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    static std::string screenRow(int row) {
        platform::present();
        return platform::headless::rowText(row);
    }
    static uint8_t attributeAt(int column, int row) {
        platform::present();
        return platform::headless::attributeAt(column, row);
    }
    static bool screenHas(const std::string& text) {
        platform::present();
        return platform::headless::screenContains(text);
    }
    // Run `check` on the screen when the script reaches this point.
    static void atThisPoint(std::function<void()> check) {
        platform::headless::call(std::move(check));
    }

    std::filesystem::path home_;
    std::filesystem::path previous_;
};
