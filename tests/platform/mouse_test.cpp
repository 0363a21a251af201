/*
 * Checks the emulated mouse driver, first with scripted headless events and then with terminal
 * bytes sent through KeyDecoder and deliverInputEvents(). The fixture starts a headless session
 * and resets the driver for each test. Scripted events are queued, so a test calls takeEvents() or
 * reads a key before it looks at the driver. Reading motion or press counts clears them, while
 * position and held buttons stay.
 */
#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/internal/input_events.h"
#include "platform/internal/key_decoder.h"

#include <string>
#include <vector>

namespace {

using namespace platform;

struct MouseTest : ::testing::Test {
    void SetUp() override {
        headless::start();
        ASSERT_NE(mouseDriverReset(), 0);
    }
    void TearDown() override { headless::stop(); }
    // Let the program take every scripted mouse event.
    static void takeEvents() {
        while (headless::pending() > 0) ASSERT_EQ(waitInput(-1), kInputMouse);
    }
};

TEST_F(MouseTest, ResetCentresThePointer) {
    int x, y;
    EXPECT_EQ(mouseDriverStatus(x, y), 0);
    // The middle of 640 x 200 pixels, which lies in cell (40, 12) at eight pixels a cell; the
    // motion figures below count from that cell.
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 100);
}

TEST_F(MouseTest, PositionIsEightPixelsPerCellAndMotionCountsMickeys) {
    headless::mouseMoveTo(10, 5);
    takeEvents();
    int x, y, dx, dy;
    mouseDriverStatus(x, y);
    EXPECT_EQ(x, 80);
    EXPECT_EQ(y, 40);
    mouseDriverMotion(dx, dy);
    EXPECT_EQ(dx, (10 - 40) * 8);
    // Motion has its own scale, 16 per row against 8 pixels of position: from row 12 to row 5 is
    // -7 * 16 = -112.
    EXPECT_EQ(dy, (5 - 12) * 16);
    // The first read took the motion, so a second one without new events gives zero.
    mouseDriverMotion(dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    headless::mouseMoveBy(2, -1);
    takeEvents();
    mouseDriverStatus(x, y);
    EXPECT_EQ(x, 96);
    EXPECT_EQ(y, 32);
    mouseDriverMotion(dx, dy);
    EXPECT_EQ(dx, 16);
    EXPECT_EQ(dy, -16);
}

TEST_F(MouseTest, RangeConfinesThePositionButNotTheMotion) {
    // A new range moves the pointer at once: (320, 100) becomes (200, 96) before any event
    // arrives.
    mouseDriverSetRangeX(200, 200);
    mouseDriverSetRangeY(96, 16);  // given the wrong way round
    int x, y, dx, dy;
    mouseDriverStatus(x, y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 96);
    headless::mouseMoveTo(40, 20);
    takeEvents();
    mouseDriverStatus(x, y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 96);
    mouseDriverMotion(dx, dy);
    EXPECT_EQ(dx, 0);
    // Motion follows the reported cells and not the confined pointer: row 12 to row 20 gives 8 *
    // 16, and column 40 is where it started.
    EXPECT_EQ(dy, 8 * 16);
    mouseDriverSetPosition(0, 0);
    mouseDriverStatus(x, y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 16);
}

TEST_F(MouseTest, PressesAreCountedPerButtonUntilRead) {
    headless::mouseClick(0);
    headless::mouseClick(0);
    headless::mousePress(1);
    takeEvents();
    int x, y;
    // Each click also releases, so only button 1 is still down, and its bit is 1 << 1 = 2.
    EXPECT_EQ(mouseDriverStatus(x, y), 2);  // right held
    EXPECT_EQ(mouseDriverPresses(0), 2);
    EXPECT_EQ(mouseDriverPresses(0), 0);
    EXPECT_EQ(mouseDriverPresses(1), 1);
    EXPECT_EQ(mouseDriverPresses(2), 0);
    headless::mouseRelease(1);
    takeEvents();
    EXPECT_EQ(mouseDriverStatus(x, y), 0);
}

TEST_F(MouseTest, APressKeepsTheCellTheTerminalReportedOutsideTheRange) {
    int column, row;
    EXPECT_FALSE(mouseDriverPressCell(0, column, row));
    // Without a recorded press the call returns false and sets the column to -1.
    EXPECT_EQ(column, -1);
    mouseDriverSetRangeX(400, 400);
    headless::mouseMoveTo(62, 7);
    headless::mouseClick(0);
    takeEvents();
    int x, y;
    mouseDriverStatus(x, y);
    EXPECT_EQ(x, 400);  // the pointer is confined, the press cell is not
    ASSERT_TRUE(mouseDriverPressCell(0, column, row));
    EXPECT_EQ(column, 62);
    EXPECT_EQ(row, 7);
    EXPECT_FALSE(mouseDriverPressCell(1, column, row));
    // A reset also forgets the recorded press cell.
    mouseDriverReset();
    EXPECT_FALSE(mouseDriverPressCell(0, column, row));
}

TEST_F(MouseTest, WheelNotchIsOneRowOfMotion) {
    headless::mouseWheel(3);
    headless::mouseWheel(-1);
    takeEvents();
    int x, y, dx, dy;
    mouseDriverMotion(dx, dy);
    EXPECT_EQ(dx, 0);
    // Notches add up, 3 - 1 = 2 rows of 16, and the position stays where it was.
    EXPECT_EQ(dy, 2 * 16);
    mouseDriverStatus(x, y);
    EXPECT_EQ(y, 100);
}

TEST_F(MouseTest, KeyReadAbsorbsMouseEvents) {
    headless::mouseClick(0);
    headless::key('q');
    EXPECT_EQ(keyRead(), 'q');
    EXPECT_EQ(mouseDriverPresses(0), 1);
}

// Does not use the fixture, whose SetUp() insists that the reset finds a mouse.
TEST(MouseAbsent, EveryCallDoesNothing) {
    headless::start({.mouse = false});
    EXPECT_EQ(mouseDriverReset(), 0);
    headless::mouseClick(0);
    headless::key('k');
    // The click queued first is passed over and does not wake the wait.
    EXPECT_EQ(waitInput(-1), 'k');
    // Starting from 1 shows that the calls really write zeros.
    int x = 1, y = 1, dx = 1, dy = 1;
    EXPECT_EQ(mouseDriverStatus(x, y), 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(mouseDriverPresses(0), 0);
    mouseDriverMotion(dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    headless::stop();
}

}  // namespace

namespace {

// Terminal bytes through the decoder into the driver, with the screen
// centred at terminal cell (5, 2).
void terminalSays(const std::string& bytes) {
    // The decoder lives for one call and is not expired, so the bytes must end with a complete
    // sequence.
    platform::detail::KeyDecoder decoder;
    std::vector<platform::detail::InputEvent> events;
    decoder.feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0, events);
    platform::detail::deliverInputEvents(events, 5, 2);
}

TEST_F(MouseTest, SgrReportsDriveTheEmulatedDriver) {
    terminalSays("\x1b[<0;16;8M");  // terminal (15, 7) is screen (10, 5)
    int x, y, dx, dy;
    EXPECT_EQ(mouseDriverStatus(x, y), 1);
    EXPECT_EQ(x, 80);
    EXPECT_EQ(y, 40);
    EXPECT_EQ(mouseDriverPresses(0), 1);
    mouseDriverMotion(dx, dy);
    EXPECT_EQ(dx, -30 * 8);
    EXPECT_EQ(dy, -7 * 16);
    terminalSays("\x1b[<32;17;8M\x1b[<0;17;8m\x1b[<65;17;8M");
    EXPECT_EQ(mouseDriverStatus(x, y), 0);
    EXPECT_EQ(x, 88);
    mouseDriverMotion(dx, dy);
    EXPECT_EQ(dx, 8);
    EXPECT_EQ(dy, 16);  // the wheel notch
    // Cell (199, 99) less the origin (5, 2) is (194, 97), which is clipped to (79, 24).
    terminalSays("\x1b[<2;200;100M");  // beyond the screen: its corner
    EXPECT_EQ(mouseDriverStatus(x, y), 2);
    EXPECT_EQ(x, 79 * 8);
    EXPECT_EQ(y, 24 * 8);
}

TEST_F(MouseTest, RefusedCharactersBeepAndKeysQueue) {
    // The literal is split so that the b is not read as part of the hex escape. The two UTF-8
    // bytes are one character and so beep once.
    terminalSays("a\xc3\xa9" "b");
    EXPECT_EQ(headless::beepCount(), 1);
    EXPECT_EQ(keyRead(), 'a');
    EXPECT_EQ(keyRead(), 'b');
}

}  // namespace
