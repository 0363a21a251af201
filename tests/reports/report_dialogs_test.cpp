// The periods-to-list question and the report progress window.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/headless.h"
#include "reports/report_progress.h"
#include "store/periods.h"
#include "store/season_tables.h"
#include "store/stats_block.h"
#include "store/tables.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_home.h"
#include "ui/standard_windows.h"
#include "ui/text.h"

namespace {

namespace headless = platform::headless;
using namespace platform::key;

// Works on a home with no compiled periods; tests add what they need through compilePeriods. The
// tables are closed before the screen is stopped, the reverse of the set-up.
class ReportDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.entered());
        std::filesystem::create_directory(home_ / "yearly");
        ASSERT_NO_FATAL_FAILURE(test_support::startStandardScreen({.environmentDefaults = true}));
        ASSERT_EQ(openTables(), 0);
    }
    void TearDown() override {
        closeTables();
        test_support::stopStandardScreen();
    }
    // Periods 0 to count - 1 compiled, one Sunday apart.
    static void compilePeriods(int count) {
        // The list holds one entry and then the end mark, which tells the reader where to stop.
        // Compiling starts from period 0 on each call, so earlier periods are done again. There
        // are four dates, so count must not exceed 4.
        StandingsList list;
        list.entries[0] = {-1, 1, 0.0, 0.0, 0};
        list.entries[1].team = kStandingsEnd;
        const char* dates[] = {"040493", "041193", "041893", "042593"};
        for (int16_t k = 0; k < count; ++k) {
            PeriodMark m{k, {}};
            copyText(m.date, dates[k]);
            ASSERT_EQ(statsBlock(nullptr, STATS_STORE, m, nullptr, list), 0);
        }
    }

    test_support::TemporaryHome home_{"reportdlg_"};
};

TEST_F(ReportDialogsTest, PeriodsToListOffersLastThreeOnlyFromTheFourthPeriod) {
    struct Case {
        int compiled;
        std::initializer_list<int> answer;
        bool asked;
        int first;
    };
    // The result is the first period to list, counted from 0. With four compiled, Current gives 3,
    // All gives 0 and Last Three gives 4 - 3 = 1. With one or none there is nothing to choose, so
    // 0 comes back without a question.
    const Case cases[] = {
        {0, {}, false, 0},
        {1, {}, false, 0},
        {3, {Enter}, true, 2},
        {3, {Down, Enter}, true, 0},
        {4, {Down, Down, Enter}, true, 1},
        {4, {Enter}, true, 3},
    };
    int compiled = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.compiled);
        // Periods are only added and not taken away, so the rows must stay in rising order of
        // compiled.
        if (c.compiled > compiled) {
            ASSERT_NO_FATAL_FAILURE(compilePeriods(c.compiled));
            compiled = c.compiled;
        }
        std::string screen;
        if (c.asked) test_support::captureScreenAtNextKey(&screen);
        for (int k : c.answer) headless::key(k);
        EXPECT_EQ(askPeriodsToList(), c.first);
        EXPECT_EQ(headless::pending(), 0u);
        EXPECT_FALSE(headless::exhausted());
        if (!c.asked) continue;
        EXPECT_NE(screen.find("Periods to list:"), std::string::npos);
        EXPECT_EQ(screen.find("Last Three") != std::string::npos, c.compiled > 3);
    }
}

TEST_F(ReportDialogsTest, ProgressWindowShowsTheLabelAndInModeTwoTheText) {
    showReportProgress(2, " Fantasy Standings ", "Working on:", "Sluggers", true);
    EXPECT_TRUE(test_support::presentedScreenHas(" Fantasy Standings "));
    EXPECT_TRUE(test_support::presentedScreenHas("Working on: Sluggers"));
    // No title is passed and the last argument is false, so the title drawn by the first call has
    // to remain. The text is passed again but must vanish, because mode 1 shows the label alone.
    showReportProgress(1, nullptr, "Sorting...", "Sluggers", false);
    EXPECT_TRUE(test_support::presentedScreenHas(" Fantasy Standings "));
    EXPECT_TRUE(test_support::presentedScreenHas("Sorting..."));
    EXPECT_FALSE(test_support::presentedScreenHas("Sluggers"));
}

}  // namespace
