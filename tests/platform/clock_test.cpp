/*
 * Checks the program's clock, mostly under the headless console, where time stands still until a
 * sleep, a wait or a scripted pause moves it, so exact readings can be expected. One test has no
 * fixture and reads the host's real clock, so it allows a tolerance.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/keyboard.h"

namespace {

using namespace platform;

struct ClockTest : ::testing::Test {
    void SetUp() override { headless::start(); }
    void TearDown() override { headless::stop(); }
};

TEST_F(ClockTest, StartsOnFirstAprilNineteenNinetyThreeAtNine) {
    LocalTime t = localTime();
    EXPECT_EQ(t.year, 1993);
    EXPECT_EQ(t.month, 4);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.weekday, 4);  // a Thursday
    EXPECT_EQ(t.hour, 9);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.second, 0);
    EXPECT_EQ(t.hundredths, 0);
    EXPECT_EQ(monotonicMs(), 0);
}

TEST_F(ClockTest, SleepMovesTheClockWithoutWaiting) {
    sleepMs(1500);
    EXPECT_EQ(monotonicMs(), 1500);
    EXPECT_EQ(coarseMonotonicMs(), 1500);
    LocalTime t = localTime();
    EXPECT_EQ(t.second, 1);
    EXPECT_EQ(t.hundredths, 50);
}

// The coarse reading is taken between two fine ones, so it may not be later than the second, and
// it may lag the first by up to 50 ms.
TEST(HostClock, TheCheapReadingTrailsTheMonotonicScaleByAFewMillisecondsAtMost) {
    for (int i = 0; i < 100; ++i) {
        const int64_t before = monotonicMs();
        const int64_t coarse = coarseMonotonicMs();
        const int64_t after = monotonicMs();
        EXPECT_LE(coarse, after);
        EXPECT_GE(coarse, before - 50);
    }
}

// The cases cover a year's end, February with and without a leap day, and the century year 2000.
// The one with an advance of 0 checks the weekday of a date that was merely set.
TEST_F(ClockTest, SetTimeCarriesOverMidnightAndMonthEnds) {
    struct Case { int y, mo, d, h, mi, s; int64_t advance; int ey, emo, ed, ewd, eh, emi; };
    const Case cases[] = {
        {1993, 12, 31, 23, 59, 30, 60000, 1994, 1, 1, 6, 0, 0},
        {1996, 2, 28, 23, 0, 0, 3600000, 1996, 2, 29, 4, 0, 0},
        {1993, 2, 28, 23, 0, 0, 3600000, 1993, 3, 1, 1, 0, 0},
        {2000, 2, 29, 12, 0, 0, 0, 2000, 2, 29, 2, 12, 0},
        {1999, 12, 31, 23, 59, 59, 1000, 2000, 1, 1, 6, 0, 0},
    };
    for (const Case& c : cases) {
        headless::setTime(c.y, c.mo, c.d, c.h, c.mi, c.s);
        sleepMs(c.advance);
        LocalTime t = localTime();
        EXPECT_EQ(t.year, c.ey) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_EQ(t.month, c.emo);
        EXPECT_EQ(t.day, c.ed);
        EXPECT_EQ(t.weekday, c.ewd);
        EXPECT_EQ(t.hour, c.eh);
        EXPECT_EQ(t.minute, c.emi);
    }
}

// Fractions of a tick are dropped: one second is 18.2 ticks and reads 18, ten seconds read 182.
TEST_F(ClockTest, BiosTicksRunAtEighteenPointTwoPerSecond) {
    EXPECT_EQ(biosTicks(), 0u);
    sleepMs(1000);
    EXPECT_EQ(biosTicks(), 18u);
    sleepMs(9000);
    EXPECT_EQ(biosTicks(), 182u);
    // A day of ticks does not wrap at midnight.
    headless::setTime(1993, 4, 1, 23, 59, 0);
    sleepMs(24 * 3600 * 1000);
    EXPECT_GT(biosTicks(), 1573040u);
}

TEST_F(ClockTest, ClockStepsMoveTimeUpToAWaitsDeadline) {
    headless::advance(10000);
    headless::key('a');
    // The key lies behind a pause of 10000 ms, so this wait runs out first and uses up 4000 of it.
    EXPECT_EQ(waitInput(4000), kInputTimeout);
    EXPECT_EQ(monotonicMs(), 4000);
    EXPECT_EQ(waitInput(20000), 'a');
    // The second wait ends when the remaining 6000 ms have passed and the key arrives, not at its
    // own limit of 20000.
    EXPECT_EQ(monotonicMs(), 10000);
}

TEST_F(ClockTest, SleepUsesUpTheScriptsPauses) {
    headless::advance(3000);
    headless::key('k');
    sleepMs(1000);
    EXPECT_EQ(keyAvailable(), 0);
    // The first sleep left 2000 ms of the pause, so the key arrives during this one, which still
    // runs its full length to 3500.
    sleepMs(2500);
    EXPECT_EQ(monotonicMs(), 3500);
    EXPECT_EQ(keyAvailable(), 1);
    EXPECT_EQ(keyRead(), 'k');
}

}  // namespace
