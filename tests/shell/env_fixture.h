// The shell screen fixture run in a fresh temporary directory that is the
// program's current directory (where envir.dat and help.dat live), with
// helpers for reading files and the screen.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/keyboard.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/standard_screen_test.h"
#include "tests/support/temp_home.h"

class ShellDirectoryTest : public StandardScreenTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(temporary_.entered());
        home_ = temporary_.path();
        StandardScreenTest::SetUp();
        useProgramEnvironment();
    }
    // A fresh program-wide record (colour monitor, defaults), the one the
    // shell's own drawing reads.
    static void useProgramEnvironment() {
        environment() = EnvironmentSettings{};
        environment().colourMonitor = 1;
        screenState.snowCheck = 0;
    }
    void TearDown() override {
        StandardScreenTest::TearDown();
        unsetenv("QUILLOR_DRIVE_A");
        unsetenv("QUILLOR_DRIVE_D");
    }

    // "C:\TMP\X" for the host path /tmp/x.
    static std::string dosPath(const std::filesystem::path& path) {
        return test_support::TemporaryHome::dosPath(path);
    }

    std::string file(const std::string& name) const { return temporary_.read(name); }
    void writeFile(const std::string& name, const std::string& bytes) const {
        temporary_.write(name, bytes);
    }

    static std::string screenRow(int row) { return test_support::presentedRow(row); }
    static uint8_t attributeAt(int column, int row) {
        return test_support::presentedAttribute(column, row);
    }
    static bool screenHas(const std::string& text) { return test_support::presentedScreenHas(text); }
    // Run `check` on the screen when the script reaches this point.
    static void atThisPoint(std::function<void()> check) {
        platform::headless::call(std::move(check));
    }

    // Del over every place of the 47-character path field, then the text.
    static void typePath(const char* text) {
        for (int i = 0; i < 47; ++i) headless::key(platform::key::Del);
        headless::keys(text);
        headless::key(platform::key::Enter);
    }
    // Answers to the dialog's two questions (No is the first button).
    static void answer(bool yes) {
        if (yes) headless::key(platform::key::Down);
        headless::key(platform::key::Enter);
    }

    test_support::TemporaryHome temporary_{"quillor-env-"};
    std::filesystem::path home_;
};
