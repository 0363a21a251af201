// A headless console with the toolkit started and the standard windows laid
// out, for the tests of the menu driver, the alert box and the handlers.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/headless.h"
#include "shell/environment.h"
#include "shell/global_keys.h"
#include "shell/standard_windows.h"
#include "ui/window.h"

namespace headless = platform::headless;

class ShellScreenTest : public ::testing::Test {
protected:
    void SetUp() override { startScreen({}); }
    void TearDown() override {
        freeStandardWindows();
        headless::stop();
    }
    void startScreen(headless::Options options) {
        headless::start(options);
        uiResetForTests();
        uiInit();
        setFatalCode(kFatalNone);
        environment() = EnvironmentSettings{};
        environment().colourMonitor = 1;
        globalKeyHooks() = GlobalKeyHooks{};
        setDatabaseKeysRefused(false);
        ASSERT_EQ(createStandardWindows(false), 0);
    }
    // The screen text from `column` on, `length` characters.
    static std::string textAt(int column, int row, int length) {
        return headless::rowText(row).substr(column, length);
    }
};
