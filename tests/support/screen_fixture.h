// The headless console with the toolkit started and the program's shared
// state reset, optionally with the standard windows laid out, and readers of
// the presented screen.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/headless.h"

namespace test_support {

// Start the headless console and the toolkit (uiResetForTests, uiInit).
void startToolkit(const platform::headless::Options& console = {});

struct ScreenOptions {
    platform::headless::Options console{};
    // Run setEnvironmentDefaults() after the reset (it reads the current
    // directory, so enter the home first).
    bool environmentDefaults = false;
};

// startToolkit, then: no fatal code (and no Abort of an earlier test remembered),
// fresh environment settings on a colour
// monitor, no hot-key hooks, database keys allowed, and the standard windows.
// Fails the test (fatally) when a step fails: call it inside
// ASSERT_NO_FATAL_FAILURE.
void startStandardScreen(const ScreenOptions& options = {});
// Free the standard windows, unbind the settings and stop the console.
void stopStandardScreen();

// The presented screen now: row text (80 bytes), one cell, a search.
std::string presentedRow(int row);
uint8_t presentedChar(int column, int row);
uint8_t presentedAttribute(int column, int row);
bool presentedScreenHas(const std::string& text);

// Queue: store the screen text (25 rows joined with '\n') in *screen when
// the program next waits for a key, or append it there when `append`.
void captureScreenAtNextKey(std::string* screen, bool append = false);

}  // namespace test_support
