#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/video.h"

namespace {

using namespace platform;

struct HeadlessTest : ::testing::Test {
    void SetUp() override { headless::start(); }
    void TearDown() override { headless::stop(); }
};

// Writes straight to the cells with no check against the row's end, so the text has to fit in the
// 80 columns.
void put(int column, int row, const char* text, uint8_t attribute) {
    for (; *text; ++text, ++column) videoCell(column, row) = Cell{uint8_t(*text), attribute};
}

TEST_F(HeadlessTest, ScreenShowsWhatWasLastPresented) {
    EXPECT_TRUE(consoleActive());
    EXPECT_EQ(headless::rowText(0), std::string(80, ' '));
    put(10, 3, "Main Menu", 0x1F);
    EXPECT_FALSE(headless::screenContains("Main Menu"));
    present();
    EXPECT_TRUE(headless::screenContains("Main Menu"));
    EXPECT_EQ(headless::charAt(10, 3), 'M');
    EXPECT_EQ(headless::attributeAt(10, 3), 0x1F);
    EXPECT_EQ(headless::rowText(3).substr(10, 9), "Main Menu");
    // Each of the 25 rows gives 80 characters and a separator, except that the last has none: 25 *
    // 81 - 1 = 2024.
    EXPECT_EQ(headless::screenText().size(), 25u * 81 - 1);
}

TEST_F(HeadlessTest, EveryInputWaitPresentsFirst) {
    headless::key('x');
    put(0, 0, "Hi", 0x07);
    setCursorPosition(5, 6);
    setCursorShape(0x2000);
    // A key is already queued, yet the wait still presents first.
    EXPECT_EQ(keyRead(), 'x');
    EXPECT_TRUE(headless::screenContains("Hi"));
    int column, row;
    bool visible;
    uint16_t shape;
    headless::cursor(column, row, visible, shape);
    EXPECT_EQ(column, 5);
    EXPECT_EQ(row, 6);
    EXPECT_FALSE(visible);
    EXPECT_EQ(shape, 0x2000);
}

TEST_F(HeadlessTest, KeysArriveInScriptOrder) {
    headless::keys("ab");
    headless::key(key::F1);
    headless::key(key::AltX);
    EXPECT_EQ(headless::pending(), 4u);
    EXPECT_EQ(keyRead(), 'a');
    EXPECT_EQ(waitInput(-1), 'b');
    EXPECT_EQ(keyRead(), key::F1);
    EXPECT_EQ(keyRead(), key::AltX);
    EXPECT_EQ(headless::pending(), 0u);
    EXPECT_FALSE(headless::exhausted());
}

TEST_F(HeadlessTest, CallbacksRunInsideTheWaitWithTheScreenPresented) {
    put(0, 0, "Before", 0x07);
    std::string seen;
    // The callback is not a key: keyRead runs it and goes on to Enter.
    headless::call([&] { seen = headless::rowText(0).substr(0, 6); });
    headless::key(key::Enter);
    EXPECT_EQ(keyRead(), key::Enter);
    EXPECT_EQ(seen, "Before");
}

TEST_F(HeadlessTest, KeyAvailablePeeksWithoutTakingAndFlushDropsOnlyTakenKeys) {
    EXPECT_EQ(keyAvailable(), 0);
    headless::keys("12");
    EXPECT_EQ(keyAvailable(), 1);
    EXPECT_EQ(keyAvailable(), 1);
    keyFlush();  // '1' was typed already; '2' is still to come
    EXPECT_EQ(keyRead(), '2');
}

TEST_F(HeadlessTest, ExhaustedScriptAnswersEsc) {
    EXPECT_EQ(keyRead(), key::Esc);
    EXPECT_TRUE(headless::exhausted());
    // The long timeout does not matter, as an exhausted script answers at once.
    EXPECT_EQ(waitInput(100000), key::Esc);
}

TEST_F(HeadlessTest, ExhaustedScriptEndsAWaitingProgram) {
    // The loop has no end of its own and runs in a child process, where the message has to appear
    // as it dies.
    EXPECT_DEATH(
        {
            for (;;) keyRead();
        },
        "input script is exhausted");
}

TEST_F(HeadlessTest, QuitUnwindsEveryWait) {
    headless::quitSignal();
    headless::key('a');
    // The signal was queued ahead of 'a', and from then on each wait answers for the quit, so 'a'
    // is not delivered.
    EXPECT_EQ(waitInput(-1), kInputQuit);
    EXPECT_TRUE(quitRequested());
    EXPECT_EQ(keyRead(), key::Esc);
    EXPECT_EQ(keyAvailable(), 1);
    headless::start();
    EXPECT_FALSE(quitRequested());
}

TEST_F(HeadlessTest, BeepsAreCounted) {
    EXPECT_EQ(headless::beepCount(), 0);
    beep();
    beep();
    EXPECT_EQ(headless::beepCount(), 2);
}

TEST_F(HeadlessTest, VideoModeFollowsTheDisplayAndClearsTheScreen) {
    EXPECT_EQ(getVideoMode(), 3);
    EXPECT_TRUE(colourDisplay());
    put(0, 0, "X", 0x4E);
    // The mode is already 3; setting it again still clears the cells.
    setVideoMode(3);
    EXPECT_EQ(videoCell(0, 0), Cell{});
    headless::start({.colour = false});
    EXPECT_EQ(getVideoMode(), 7);
    EXPECT_FALSE(colourDisplay());
}

TEST_F(HeadlessTest, StartClearsScreenScriptAndBeeps) {
    put(0, 0, "Old", 0x07);
    headless::keys("abc");
    beep();
    headless::start();
    EXPECT_EQ(headless::pending(), 0u);
    EXPECT_EQ(headless::beepCount(), 0);
    EXPECT_FALSE(headless::screenContains("Old"));
    EXPECT_EQ(videoCell(0, 0), Cell{});
    EXPECT_TRUE(blinkEnabled());
}

}  // namespace
