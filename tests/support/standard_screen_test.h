// A headless console with the toolkit started and the standard windows laid
// out, for the tests of the menu driver, the alert box, the handlers and the
// screens above them.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/headless.h"
#include "tests/support/screen_fixture.h"
#include "ui/environment_settings.h"
#include "ui/global_keys.h"
#include "ui/standard_windows.h"
#include "ui/window.h"

namespace headless = platform::headless;

class StandardScreenTest : public ::testing::Test {
protected:
    void SetUp() override { startScreen({}); }
    void TearDown() override { test_support::stopStandardScreen(); }
    void startScreen(headless::Options options) {
        ASSERT_NO_FATAL_FAILURE(test_support::startStandardScreen({.console = options}));
    }
    // The screen text from `column` on, `length` characters.
    static std::string textAt(int column, int row, int length) {
        return headless::rowText(row).substr(column, length);
    }
};
