// The calendar pop-up, driven through the headless console.
#include "shell/calendar.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless.h"
#include "platform/video.h"
#include "tests/support/screen_fixture.h"
#include "ui/environment_settings.h"
#include "ui/global_keys.h"
#include "ui/standard_windows.h"
#include "ui/window.h"

namespace {

namespace headless = platform::headless;

// calendarWindow covers columns 55-76, rows 1-10; its interior starts at
// column 56, row 2.
constexpr int kInteriorColumn = 56;
constexpr int kInteriorRow = 2;

// Returns the text between the side frames: columns 55 to 76 are 22 cells, less two for the frame
// leaves 20. Interior row 0 is the title, 1 the weekday letters, and 2 to 7 the week rows.
std::string interiorRow(int row) {
    return headless::rowText(kInteriorRow + row).substr(kInteriorColumn, 20);
}

// The value -100 means that no help was asked for since SetUp.
int helpTopicShown = -100;

class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure inside a helper ends only the helper; the macro makes SetUp return as
        // well, so nothing goes on with a screen that did not start.
        ASSERT_NO_FATAL_FAILURE(test_support::startStandardScreen());
        globalKeyHooks().showHelp = [](int topic) { helpTopicShown = topic; };
        helpTopicShown = -100;
    }
    void TearDown() override { test_support::stopStandardScreen(); }
};

// The checks and keys are queued first and run inside showCalendar, which is why they stand before
// the call. The 1st falls on a Saturday, so six empty columns of three cells precede it.
TEST_F(CalendarTest, February1992HasTwentyNineDaysFromTheSaturdayColumn) {
    headless::setTime(1992, 2, 10, 9, 0, 0);
    headless::call([] {
        EXPECT_EQ(interiorRow(0), "    February 1992   ");
        EXPECT_EQ(interiorRow(1), " S  M  T  W  T  F  S");
        EXPECT_EQ(interiorRow(2), "                   1");
        EXPECT_EQ(interiorRow(3), " 2  3  4  5  6  7  8");
        EXPECT_EQ(interiorRow(4), " 9 10 11 12 13 14 15");
        EXPECT_EQ(interiorRow(5), "16 17 18 19 20 21 22");
        EXPECT_EQ(interiorRow(6), "23 24 25 26 27 28 29");
        EXPECT_EQ(interiorRow(7), std::string(20, ' '));
        EXPECT_EQ(headless::attributeAt(kInteriorColumn + 4, kInteriorRow),
                  windowAttribute(calendarWindow));
        // The frame, and the shadow from the environment's settings.
        EXPECT_EQ(uint8_t(headless::charAt(55, 1)), 0xC9);
        // Column 77 lies just right of the frame. The cast matters where char is signed: 177 would
        // otherwise read as -79.
        EXPECT_EQ(uint8_t(headless::charAt(77, 5)), environment().shadowChar);
        EXPECT_EQ(headless::attributeAt(77, 5), environment().shadowAttribute);
    });
    headless::key(key::Enter);
    showCalendar();
    platform::present();
    EXPECT_FALSE(headless::screenContains("February"));
    // The text being gone is not enough; the window must also be marked as no longer shown.
    EXPECT_FALSE(standardWindow(calendarWindow)->flags & WIN_SHOWN);
}

// Up and PgUp go one month forward, Down and PgDn one back, and Home returns to the clock's month.
// From December 1992 the steps reach February 1993, then go back to November 1992.
TEST_F(CalendarTest, KeysMoveByMonthsAcrossYearsAndHomeReturns) {
    headless::setTime(1992, 12, 25, 9, 0, 0);
    struct Step { int key; const char* title; const char* firstRow; };
    const Step steps[] = {
        {key::Up, "    January 1993    ", "                1  2"},  // a Friday
        {key::PgUp, "    February 1993   ", "    1  2  3  4  5  6"},
        {key::Down, "    January 1993    ", "                1  2"},
        {key::PgDn, "    December 1992   ", "       1  2  3  4  5"},
        {key::PgDn, "    November 1992   ", " 1  2  3  4  5  6  7"},
        {'x', "    November 1992   ", " 1  2  3  4  5  6  7"},  // other keys do nothing
        {key::Home, "    December 1992   ", "       1  2  3  4  5"},
    };
    for (const Step& s : steps) {
        headless::key(s.key);
        // The check runs only once showCalendar reads the script, after this loop has ended, so it
        // carries its own copy of the step.
        headless::call([s] {
            EXPECT_EQ(interiorRow(0), s.title);
            EXPECT_EQ(interiorRow(2), s.firstRow) << s.title;
        });
    }
    headless::key(key::F1);
    headless::call([] { EXPECT_EQ(helpTopicShown, 2); });
    headless::key(key::Esc);
    showCalendar();
    EXPECT_EQ(helpTopicShown, 2);
    // Together these two checks show that the calendar took exactly the queued keys: none is left
    // behind Esc, and it never waited for another.
    EXPECT_EQ(headless::pending(), 0u);
    EXPECT_FALSE(headless::exhausted());
}

// With the 1st on a Friday the first row holds two days and the next four hold 28, up to the 30th,
// so the 31st needs interior row 7.
TEST_F(CalendarTest, ThirtyOneDayMonthsUseASixthWeekRow) {
    headless::setTime(2000, 12, 1, 9, 0, 0);  // 1 December 2000 was a Friday
    headless::call([] {
        EXPECT_EQ(interiorRow(0), "    December 2000   ");
        EXPECT_EQ(interiorRow(2), "                1  2");
        EXPECT_EQ(interiorRow(7), "31                  ");
    });
    headless::key(key::Esc);
    showCalendar();
}

}  // namespace
