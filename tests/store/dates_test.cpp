// Date texts, day numbers, weeks and period marks.
#include "store/dates.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/headless.h"

namespace {

namespace headless = platform::headless;

std::string textOf(int32_t number) {
    char text[kDateTextSize];
    dayNumberText(number, text);
    return text;
}

// weekStart rewrites its argument in place, so the literal is copied to a writable buffer first.
// The result has six digits even for eight-digit input: 03091994 gives 030694.
std::string weekStartOf(const char* date) {
    char text[16];
    std::strcpy(text, date);
    weekStart(text);
    return text;
}

// Day 1 is 1 January 1990, and two-digit years below 90 fall in the 2000s. For 022992, 1990 and
// 1991 give 730 days, January 31 and February 29, which makes 790.
TEST(Dates, DayNumbersOfKnownDates) {
    struct Case { const char* date; int32_t number; };
    const Case cases[] = {
        {"010190", 1},     {"013190", 31},    {"020190", 32},   {"123190", 365},
        {"010191", 366},   {"030192", 791},   {"022992", 790},  {"01011990", 1},
        {"030694", 1526},  {"010100", 3653},  {"030100", 3713}, // 2000 is a leap year
        {"091779", 32767}, {"091879", 32768},  // past a 16-bit count
        {"123189", 36525},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(dayNumber(c.date), c.number);
        // Day numbers turn back into the six-digit form, so the eight-digit case is checked in one
        // direction.
        if (std::strlen(c.date) == 6) {
            EXPECT_EQ(textOf(c.number), c.date);
        }
    }
}

// Every day of the window: the text of a day number reads back as that
// number, and the weekday agrees with the count (1 January 1990 was a Monday).
TEST(Dates, EveryDayOfTheWindowRoundTripsAndKeepsItsWeekday) {
    for (int32_t n = 1; n <= kLastDayNumber; ++n) {
        std::string text = textOf(n);
        int month, day, year;
        readDate(text.c_str(), month, day, year);
        ASSERT_EQ(dayNumber(month, day, year), n) << text;
        // Sunday is 0 and day 1 is a Monday, so the remainder by 7 is the weekday: 6 March 1994 is
        // day 1526, or 7 * 218, a Sunday.
        ASSERT_EQ(dayOfWeek(month, day, year), n % 7) << text;
        ASSERT_GE(day, 1);
        ASSERT_LE(day, daysInMonth(month, year)) << text;
    }
}

// Numbers off either end are clamped, not refused.
TEST(Dates, DayNumbersOutsideTheWindowGiveItsEnds) {
    EXPECT_EQ(textOf(0), "010190");
    EXPECT_EQ(textOf(-40), "010190");
    EXPECT_EQ(textOf(kLastDayNumber + 1), "123189");
}

// Years come in two or four digits, with the split at 90. 2100 is no leap year, as 400 does not
// divide it, and month 13 has length 0.
TEST(Dates, WeekdaysAndMonthLengths) {
    EXPECT_EQ(dayOfWeek(3, 9, 94), 3);     // a Wednesday
    EXPECT_EQ(dayOfWeek(3, 6, 1994), 0);   // a Sunday
    EXPECT_EQ(dayOfWeek(2, 1, 92), 6);     // a Saturday
    EXPECT_EQ(dayOfWeek(1, 1, 2000), 6);
    EXPECT_EQ(daysInMonth(2, 0), 29);      // 2000
    EXPECT_EQ(daysInMonth(2, 2000), 29);
    EXPECT_EQ(daysInMonth(2, 92), 29);
    EXPECT_EQ(daysInMonth(2, 93), 28);
    EXPECT_EQ(daysInMonth(2, 2100), 28);
    EXPECT_EQ(daysInMonth(4, 95), 30);
    EXPECT_EQ(daysInMonth(12, 95), 31);
    EXPECT_EQ(daysInMonth(13, 95), 0);
    EXPECT_EQ(fullYear(89), 2089);
    EXPECT_EQ(fullYear(90), 1990);
    EXPECT_EQ(fullYear(0), 2000);
    EXPECT_EQ(fullYear(1994), 1994);
}

TEST(Dates, WeekStartIsTheSundayOnOrBefore) {
    struct Case { const char* date; const char* sunday; };
    const Case cases[] = {
        {"030994", "030694"},   {"030694", "030694"}, {"03091994", "030694"},
        {"031294", "030694"},   {"030194", "022794"}, {"010100", "122699"},
        {"010190", "010190"},  // a Monday with no Sunday before it in the window
        {"0306", "0306"},      // too short: left alone
    };
    for (const Case& c : cases) EXPECT_EQ(weekStartOf(c.date), c.sunday) << c.date;
}

// The result is the first date minus the second. The whole window spans 36525 - 1 = 36524 days,
// more than a signed 16-bit value holds.
TEST(Dates, DifferencesCountDays) {
    EXPECT_EQ(dateDifference("031394", "030694"), 7);
    EXPECT_EQ(dateDifference("030694", "031394"), -7);
    EXPECT_EQ(dateDifference("030694", "03061994"), 0);
    EXPECT_EQ(dateDifference("010100", "123199"), 1);
    EXPECT_EQ(dateDifference("123189", "010190"), 36524);
}

// The headless platform carries the clock that setTime sets, so it is started before the test body
// and stopped after it.
class ClockTest : public ::testing::Test {
protected:
    void SetUp() override { headless::start(); }
    void TearDown() override { headless::stop(); }
};

TEST_F(ClockTest, TodayTextUsesTheLastTwoYearDigits) {
    headless::setTime(2001, 3, 15, 10, 0, 0);
    char text[kDateTextSize];
    todayText(text);
    EXPECT_STREQ(text, "031501");
    headless::setTime(1999, 12, 31, 23, 59, 59);
    todayText(text);
    EXPECT_STREQ(text, "123199");
}

TEST_F(ClockTest, StepWeekMovesAPeriodMarkBySundays) {
    headless::setTime(2001, 3, 15, 10, 0, 0);  // a Thursday
    PeriodMark mark;
    // The first step of a new mark takes the Sunday of the clock's current week and leaves the
    // index at 0.
    stepWeek(mark, 1);
    EXPECT_EQ(mark.index, 0);
    EXPECT_STREQ(mark.date, "031101");

    stepWeek(mark, -1);  // backward from 0: nothing
    EXPECT_EQ(mark.index, 0);
    EXPECT_STREQ(mark.date, "031101");

    // The new date is the Sunday of the old date's week moved by seven days. 010700 is a Friday,
    // its Sunday is 010200, and a week back is 122699. The index stops at 34.
    struct Case { int16_t index; const char* date; int direction; int16_t newIndex; const char* newDate; };
    const Case cases[] = {
        {33, "030694", 1, 34, "031394"},
        {34, "031394", 1, 34, "031394"},   // the last period: nothing
        {5, "030994", 1, 6, "031394"},     // a weekday date goes to the next Sunday
        {5, "030994", -1, 4, "022794"},    // or to the Sunday of the week before
        {1, "010700", -1, 0, "122699"},    // across the century
        {2, "122699", 1, 3, "010200"},
    };
    for (const Case& c : cases) {
        PeriodMark m;
        m.index = c.index;
        std::strcpy(m.date, c.date);
        stepWeek(m, c.direction);
        EXPECT_EQ(m.index, c.newIndex) << c.date;
        EXPECT_STREQ(m.date, c.newDate) << c.date;
    }
}

TEST(Dates, MonthNames) {
    EXPECT_STREQ(monthNames[0], "January");
    EXPECT_STREQ(monthNames[8], "September");
    EXPECT_STREQ(monthNames[11], "December");
}

}  // namespace
