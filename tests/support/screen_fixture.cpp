/*
 * Puts the headless console into a known state for a test and reads back what it shows.
 * startStandardScreen resets the shared state before it lays out the windows, and
 * stopStandardScreen frees those windows while the console still runs. The readers present the
 * screen first, so they see whatever has been drawn up to the call.
 */
#include "tests/support/screen_fixture.h"

#include <gtest/gtest.h>

#include "platform/video.h"
#include "shell/season_display.h"
#include "store/environment.h"
#include "ui/critical_error.h"
#include "ui/global_keys.h"
#include "ui/standard_windows.h"
#include "ui/window.h"

namespace test_support {

namespace headless = platform::headless;

void startToolkit(const headless::Options& console) {
    headless::start(console);
    uiResetForTests();
    uiInit();
}

void startStandardScreen(const ScreenOptions& options) {
    startToolkit(options.console);
    setFatalCode(kFatalNone);
    forgetAbandonedRun();  // each test is a run of its own
    // Replaces the settings whole, so values left by an earlier test are gone; the colour flag and
    // the optional defaults must come after it.
    environment() = EnvironmentSettings{};
    environment().colourMonitor = 1;
    if (options.environmentDefaults) {
        ASSERT_EQ(setEnvironmentDefaults(), 0);
    }
    globalKeyHooks() = GlobalKeyHooks{};
    setDatabaseKeysRefused(false);
    installSeasonDisplay();
    ASSERT_EQ(createStandardWindows(false), 0);
}

void stopStandardScreen() {
    freeStandardWindows();
    headless::stop();
}

std::string presentedRow(int row) {
    platform::present();
    return headless::rowText(row);
}

uint8_t presentedChar(int column, int row) {
    platform::present();
    return static_cast<uint8_t>(headless::charAt(column, row));
}

uint8_t presentedAttribute(int column, int row) {
    platform::present();
    return headless::attributeAt(column, row);
}

bool presentedScreenHas(const std::string& text) {
    platform::present();
    return headless::screenContains(text);
}

void captureScreenAtNextKey(std::string* screen, bool append) {
    // Captures the pointer, not the text: the string must still exist when the queued call runs.
    headless::call([screen, append] {
        platform::present();
        if (append)
            *screen += headless::screenText();
        else
            *screen = headless::screenText();
    });
}

}  // namespace test_support
