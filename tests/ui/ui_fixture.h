// A started toolkit on a fresh headless console, and screen readers.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/video.h"
#include "tests/support/screen_fixture.h"
#include "ui/window.h"

class UiTest : public ::testing::Test {
protected:
    void SetUp() override { startUi({}); }
    void TearDown() override { platform::headless::stop(); }

    static void startUi(platform::headless::Options options) { test_support::startToolkit(options); }

    // The screen as presented now.
    static std::string row(int y) { return test_support::presentedRow(y); }
    static uint8_t ch(int x, int y) { return test_support::presentedChar(x, y); }
    static uint8_t attr(int x, int y) { return test_support::presentedAttribute(x, y); }
    static std::vector<Cell> screenCells() {
        platform::present();
        std::vector<Cell> cells;
        for (int y = 0; y < platform::kScreenRows; ++y)
            for (int x = 0; x < platform::kScreenColumns; ++x)
                cells.push_back(Cell{static_cast<uint8_t>(platform::headless::charAt(x, y)),
                                     platform::headless::attributeAt(x, y)});
        return cells;
    }
    // Every cell different, so that a misplaced restore shows.
    static void paintPattern() {
        for (int y = 0; y < platform::kScreenRows; ++y)
            for (int x = 0; x < platform::kScreenColumns; ++x)
                writeScreenCell(x, y, static_cast<uint8_t>('!' + (x + 3 * y) % 90),
                                static_cast<uint8_t>((x + y) % 0x7F + 1));
        platform::present();
    }
};

// A window held by value and released at the end of the test.
struct ScopedWindow {
    Window w;
    ~ScopedWindow() { windowRelease(&w); }
    Window* operator->() { return &w; }
    Window* get() { return &w; }
};
