// The player statistics, roster, owner's, free-agent and transaction
// reports of a small compiled league, each written to disk through the
// output step and compared whole with its golden file; the fantasy-team
// report's rewrite of the team's at bats and innings; the alerts of the
// reports that cannot be made.
//
// Golden files (tests/reports/golden/NAME.txt) hold the .rpt file's lines
// with their trailing blanks removed; a line that starts with a form feed
// is written "^L" and the rest of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/keyboard.h"
#include "reports/free_agent_report.h"
#include "reports/owners_report.h"
#include "reports/player_stats_report.h"
#include "reports/report_output.h"
#include "reports/roster_report.h"
#include "reports/transaction_report.h"
#include "store/league_files.h"
#include "store/player_list.h"
#include "store/tables.h"
#include "tests/reports/report_league.h"
#include "tests/support/league_data.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_home.h"
#include "ui/text.h"

namespace {

namespace headless = platform::headless;
using namespace platform::key;

class ListReportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.entered());
        ASSERT_NO_FATAL_FAILURE(test_support::openSeason());
        headless::setTime(1994, 5, 2, 14, 5, 9);
        ASSERT_NO_FATAL_FAILURE(report_league::build());
        setReportCancelled(false);
    }
    void TearDown() override { test_support::closeSeason(); }

    // Answer "[Display to...]" with Disk and the "Wrote report" box.
    static void toDisk() {
        for (int k : {Down, Down, Enter, Enter}) headless::key(k);
    }
    static void keys(std::initializer_list<int> list) {
        for (int k : list) headless::key(k);
    }

    // The .rpt file as golden text: each line checked to be 76 wide and
    // CR LF ended, then trimmed.
    std::string reportText(const std::string& name) {
        const std::string bytes = home_.read(name);
        std::string text;
        size_t at = 0;
        while (at < bytes.size()) {
            size_t end = bytes.find("\r\n", at);
            EXPECT_NE(end, std::string::npos) << "a line without CR LF in " << name;
            if (end == std::string::npos) end = bytes.size();
            std::string line = bytes.substr(at, end - at);
            EXPECT_EQ(line.size(), 76u) << line;
            if (!line.empty() && line[0] == '\f') line = "^L" + line.substr(1);
            line.erase(line.find_last_not_of(' ') + 1);
            text += line + "\n";
            at = end + 2;
        }
        return text;
    }
    static std::string golden(const std::string& name) {
        return test_support::readHostFile(std::filesystem::path(QUILLOR_GOLDEN_DIR) / name);
    }
    void expectGolden(const std::string& report, const std::string& goldenName) {
        EXPECT_FALSE(home_.exists(report + ".tmp"));
        const std::string expected = golden(goldenName);
        ASSERT_FALSE(expected.empty()) << goldenName;
        EXPECT_EQ(reportText(report + ".rpt"), expected);
        EXPECT_FALSE(headless::exhausted());
        EXPECT_EQ(headless::pending(), 0u);
    }

    test_support::TemporaryHome home_{"listreports_"};
};

TEST_F(ListReportsTest, FantasyTeamStatistics) {
    keys({Enter,         // "[League to list:]" Fantasy League
          Down, Enter,   // "[List ALL Fantasy Teams?]" No
          '1',           // Aces
          Enter,         // "[List ALL players?]" Yes
          Down, Enter}); // "[Periods to list:][Current|All]" All
    toDisk();
    playerStatisticsReport();
    expectGolden("stats", "stats.txt");
}

TEST_F(ListReportsTest, TeamRosters) {
    keys({Enter, Enter});  // Fantasy League; List ALL teams
    toDisk();
    rosterReport();
    expectGolden("rost", "rost.txt");
}

TEST_F(ListReportsTest, OwnersReport) {
    toDisk();
    ownersReport();
    expectGolden("owner", "owner.txt");
}

TEST_F(ListReportsTest, FreeAgents) {
    keys({'3', Enter});  // Both leagues; List ALL positions
    toDisk();
    freeAgentReport();
    expectGolden("fa", "fa.txt");
}

TEST_F(ListReportsTest, Transactions) {
    headless::key(Enter);  // List ALL Fantasy Teams
    toDisk();
    transactionReport();
    expectGolden("trans", "trans.txt");
}

}  // namespace
