// The alert box: layout, results, keyboard and mouse, the second window.
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/video.h"
#include "tests/support/standard_screen_test.h"
#include "ui/alert.h"

namespace {

using namespace platform::key;

// Keys and callbacks are queued before the call under test and used up in order while it waits for
// input. A lambda given to headless::call therefore sees the screen with the box up, provided it
// is queued ahead of the key that closes the box.
class AlertTest : public StandardScreenTest {};

// Where the box stands: the first screen row of its frame and of its
// shadow, found by looking for the frame's top-left corner in column 13.
int boxTop() {
    // 0xC9 is the double-line top-left corner in the PC character set. The cast matters where char
    // is signed, because a code above 0x7F would otherwise compare as negative.
    for (int row = 0; row < 25; ++row)
        if (uint8_t(headless::charAt(13, row)) == 0xC9) return row;
    return -1;
}
int boxBottom() {
    for (int row = 24; row >= 0; --row)
        if (uint8_t(headless::charAt(13, row)) == 0xC8) return row;
    return -1;
}

TEST_F(AlertTest, OneLineOneButtonBoxStandsOnRowsNineToFifteen) {
    int top = -1, bottom = -1;
    std::string line, button;
    uint8_t bar = 0, text = 0;
    headless::call([&] {
        top = boxTop();
        bottom = boxBottom();
        line = headless::rowText(11);
        button = headless::rowText(13);
        // Column 20 lies left of both texts, which begin at 28 and 39, so these reads give the
        // colours of the bar and the interior beside the words.
        bar = headless::attributeAt(20, 13);
        text = headless::attributeAt(20, 11);
    });
    headless::key(Enter);
    EXPECT_EQ(alert(-2, "[Player is already active!][Ok]"), 0);
    EXPECT_EQ(top, 9);
    EXPECT_EQ(bottom, 15);
    // Interior column 27 - 1 - 25 / 2 = 14, screen column 13 + 1 + 14.
    EXPECT_EQ(line.substr(28, 25), "Player is already active!");
    // M = 3, P = (51 - 3) / 2 + 1 = 25, screen column 39.
    EXPECT_EQ(button.substr(39, 2), "Ok");
    EXPECT_EQ(text, 0x4F);
    EXPECT_EQ(bar, 0x74);  // 0x4F without bit 3, halves swapped
    // The box is gone and the screen is as before.
    platform::present();
    EXPECT_FALSE(headless::screenContains("Player is already active!"));
}

// The box height is message lines plus buttons plus 5: here 3 + 2 + 5 = 10 rows, and 1 + 1 + 5 = 7
// for the box above. Centred on 25 rows it starts at (25 - 10) / 2 = 7.
TEST_F(AlertTest, ThreeLinesAndTwoButtonsGiveATenRowBox) {
    int top = -1, bottom = -1;
    std::string rows[10];
    headless::call([&] {
        top = boxTop();
        bottom = boxBottom();
        for (int i = 0; i < 10; ++i) rows[i] = headless::rowText(7 + i);
    });
    headless::key(Down);
    headless::key(Enter);
    EXPECT_EQ(alert(-2, "[One|Two lines|Three][First|Second]"), 1);
    EXPECT_EQ(top, 7);
    EXPECT_EQ(bottom, 16);
    EXPECT_NE(rows[2].find("One"), std::string::npos);
    EXPECT_NE(rows[3].find("Two lines"), std::string::npos);
    EXPECT_NE(rows[4].find("Three"), std::string::npos);
    EXPECT_EQ(rows[5].substr(14, 52), std::string(52, ' '));
    // M = max(5 + 1, 6) = 6, P = (51 - 6) / 2 + 1 = 23: column 37.
    EXPECT_EQ(rows[6].substr(37, 5), "First");
    EXPECT_EQ(rows[7].substr(37, 6), "Second");
}

struct ResultCase {
    const char* text;
    std::vector<int> keys;
    int16_t result;
    int beeps;
};

// Esc closes a box with one button, but beeps and leaves the box open when there are two. Up from
// the first button wraps to the last, and a third Down among three buttons wraps back to 0.
TEST_F(AlertTest, ResultsFollowTheButtonChosen) {
    const ResultCase cases[] = {
        {"[Player is already active!][Ok]", {Enter}, 0, 0},
        {"[Player is already active!][Ok]", {Esc}, 0, 0},
        {"[Team's Salary Cap is used up!][Continue|Exit]", {Esc, Down, Enter}, 1, 1},
        {"[Question?][No|Yes|Maybe]", {Up, Enter}, 2, 0},
        {"[Question?][No|Yes|Maybe]", {Down, Down, Down, Enter}, 0, 0},
        // No opening brackets: one line and the button Sorry.
        {"Problems opening Databases!][Sorry]", {Esc}, 0, 0},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The beep count has to start at zero for each case, since the third one leaves a beep
        // behind.
        startScreen({});
        for (int k : c.keys) headless::key(k);
        EXPECT_EQ(alert(-2, c.text), c.result);
        EXPECT_EQ(headless::beepCount(), c.beeps);
        freeStandardWindows();
        headless::stop();
    }
}

// A line of 51 characters fits and one of 52 does not; ten message lines fit beside one button and
// eleven do not. No key is queued for the refused texts, so they must return without waiting for
// an answer.
TEST_F(AlertTest, TextsThatDoNotFitShowNothing) {
    const std::string fits(51, 'w'), tooWide(52, 'w');
    std::string before = headless::screenText();
    EXPECT_EQ(alert(-2, ("[" + tooWide + "][Ok]").c_str()), ALERT_DOES_NOT_FIT);
    EXPECT_EQ(alert(-2, "[1|2|3|4|5|6|7|8|9|10|11][Ok]"), ALERT_DOES_NOT_FIT);
    EXPECT_EQ(alert(-2, "[Only a message]"), ALERT_DOES_NOT_FIT);
    EXPECT_EQ(headless::screenText(), before);
    EXPECT_EQ(headless::beepCount(), 0);

    bool shown = false;
    headless::call([&] { shown = headless::screenContains(fits); });
    headless::key(Enter);
    EXPECT_EQ(alert(-2, ("[" + fits + "][Ok]").c_str()), 0);
    EXPECT_TRUE(shown);
    headless::key(Enter);
    EXPECT_EQ(alert(-2, "[1|2|3|4|5|6|7|8|9|10][Ok]"), 0);
}

// The callbacks nest: the outer box runs the first, whose inner box runs the second. The third
// alert returns 0 without reading a key; had it taken Down and Enter, the inner box would lack the
// Down that makes its result 1.
TEST_F(AlertTest, AnAlertOverAnAlertUsesTheSecondWindowAndLeavesTheFirstIntact) {
    int16_t inner = -1, third = -1;
    bool secondWindowUsed = false, firstIntactAfter = false;
    headless::call([&] {
        inner = alert(-2, "[Inner box][Yes|No]");
        platform::present();
        firstIntactAfter = headless::screenContains("Outer box") &&
                           !headless::screenContains("Inner box");
    });
    headless::call([&] {
        secondWindowUsed = (standardWindow(alertWindow2)->flags & WIN_SHOWN) != 0 &&
                           headless::screenContains("Inner box");
        // With both windows up there is no room for a third box.
        third = alert(-2, "[Third][Ok]");
    });
    headless::key(Down);
    headless::key(Enter);  // the inner box: No
    headless::key(Enter);  // the outer box
    std::string before = headless::screenText();
    EXPECT_EQ(alert(-2, "[Outer box][Ok]"), 0);
    platform::present();
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(third, 0);
    EXPECT_TRUE(secondWindowUsed);
    EXPECT_TRUE(firstIntactAfter);
    EXPECT_EQ(headless::screenText(), before);
}

// The bar starts on the first button, so one step down puts it on the second and the click returns
// 1.
TEST_F(AlertTest, TheMouseMovesBetweenButtonsAndChooses) {
    headless::mouseMoveBy(0, 1);
    headless::advance(1);
    headless::mouseClick(0);
    EXPECT_EQ(alert(-2, "[Pick one][First|Second|Third]"), 1);

    // Both buttons leave a one-button box.
    headless::mousePress(0);
    headless::mousePress(1);
    EXPECT_EQ(alert(-2, "[Note][Ok]"), 0);
}

int topicAsked = -100;
void recordHelp(int topic) { topicAsked = topic; }

// The first argument of alert is the topic handed to the F1 hook. Neither F1 nor F9 closes the
// box, so Enter is still needed, and only F9 beeps.
TEST_F(AlertTest, HelpKeysShowTheAlertsTopicAndF9IsRefused) {
    globalKeyHooks().showHelp = &recordHelp;
    headless::key(F1);
    headless::key(F9);
    headless::key(Enter);
    EXPECT_EQ(alert(9, "[Something][Ok]"), 0);
    EXPECT_EQ(topicAsked, 9);
    EXPECT_EQ(headless::beepCount(), 1);
}

}  // namespace
