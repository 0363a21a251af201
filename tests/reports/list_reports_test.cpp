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
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/critical.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "reports/free_agent_report.h"
#include "reports/owners_report.h"
#include "reports/report_teams.h"
#include "reports/player_stats_report.h"
#include "reports/report_output.h"
#include "reports/roster_report.h"
#include "reports/stat_lines.h"
#include "reports/transaction_report.h"
#include "shell/report_verb.h"
#include "store/league_files.h"
#include "store/player_list.h"
#include "store/tables.h"
#include "tests/reports/report_league.h"
#include "tests/support/league_data.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_home.h"
#include "tests/support/verb_run.h"
#include "ui/csv_rows.h"
#include "ui/critical_error.h"
#include "ui/standard_windows.h"
#include "ui/text.h"

namespace {

namespace headless = platform::headless;
using namespace platform::key;

TEST(StatLines, FiguresAreRightAlignedAndCutToTheirColumns) {
    struct Case {
        StatsLineFigures figures;
        bool pitcher;
        const char* shown;
    };
    // Counts are right-aligned, so one that fills its five columns runs into its neighbour: 123456
    // is cut to 12345 and follows the previous 0 as "012345". The leading figure has six columns,
    // which turns 1234567 into 123456. For a pitcher the first two figures are whole innings and
    // thirds, so {0, 1} shows as 0.1.
    const Case cases[] = {
        {{4, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0}, 0.2505}, false,
         "Ytd       4     1     0    0    0     0     0     0     0     0  .250"},
        {{3, 0, {3}, 1.0005}, false,
         "Ytd       3     3     0    0    0     0     0     0     0     0 1.000"},
        // 99 earned runs in a third of an inning: 2970.00 keeps its first six.
        {{0, 1, {0, 99}, 2970.005, 0.0005}, true,
         "Ytd     0.1     0    99    0    0     0     0     0     0     02970.0  0.000"},
        // A count wider than its five columns keeps its first five digits.
        {{1234567, 0, {0, 0, 123456}, 0.0005}, false,
         "Ytd  123456     0     012345    0     0     0     0     0     0  .000"},
    };
    for (const Case& c : cases) {
        // 76 columns and the terminator. The line is padded with blanks to its full width, which
        // is checked before the blanks are trimmed for the comparison.
        char line[77];
        formatStatsLine(line, "Ytd  ", c.figures, c.pitcher);
        std::string text(line);
        EXPECT_EQ(text.size(), 76u);
        text.erase(text.find_last_not_of(' ') + 1);
        EXPECT_EQ(text, c.shown);
    }
}

// Runs each test on a freshly built league in its own temporary home. The keys for a whole report
// are queued first, in the order its questions come, and the report then consumes them as it asks;
// a test therefore has to know the exact sequence of questions.
class ListReportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.entered());
        ASSERT_NO_FATAL_FAILURE(test_support::openSeason());
        // The clock is fixed so that the report headings agree with the golden files and between
        // two runs of the same report.
        headless::setTime(1994, 5, 2, 14, 5, 9);
        ASSERT_NO_FATAL_FAILURE(report_league::build());
        // The cancelled mark is program-wide state and not part of the league, so it is reset here
        // for each test.
        setReportCancelled(false);
    }
    void TearDown() override {
        // Faults and the environment outlive the fixture object; left in place they would reach
        // the tests that follow.
        platform::clearFaults();
        unsetenv("QUILLOR_PRINTER");
        test_support::closeSeason();
    }

    // Answer "[Display to...]" with Disk and the "Wrote report" box.
    static void toDisk() {
        // The first three keys choose the third destination and the last Enter dismisses the box.
        // Queue these after the answers to the report's own questions, because the destination is
        // asked once the report has been made up.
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
            // With no CR LF left, the remainder counts as one last line; at then moves past the
            // end of the bytes and the loop stops after recording the failure.
            if (end == std::string::npos) end = bytes.size();
            std::string line = bytes.substr(at, end - at);
            EXPECT_EQ(line.size(), 76u) << line;
            // The form feed is one of the 76 characters, so the width is checked before it is
            // replaced by the two characters ^L.
            if (!line.empty() && line[0] == '\f') line = "^L" + line.substr(1);
            // On a line of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the
            // whole line is erased and only the LF is left.
            line.erase(line.find_last_not_of(' ') + 1);
            text += line + "\n";
            at = end + 2;
        }
        return text;
    }
    static std::string golden(const std::string& name) {
        return test_support::readHostFile(std::filesystem::path(QUILLOR_GOLDEN_DIR) / name);
    }
    // Also checks how the run ended: the working .tmp file is gone, no question went without a
    // key, and no key was left over. A report that asks one question more or less fails here even
    // if its text is right.
    void expectGolden(const std::string& report, const std::string& goldenName) {
        EXPECT_FALSE(home_.exists(report + ".tmp"));
        const std::string expected = golden(goldenName);
        // An empty golden text stops the check, since an empty report would otherwise match it.
        ASSERT_FALSE(expected.empty()) << goldenName;
        EXPECT_EQ(reportText(report + ".rpt"), expected);
        EXPECT_FALSE(headless::exhausted());
        EXPECT_EQ(headless::pending(), 0u);
    }

    // Reads the stored record afresh by team number. Numbers start at 0, so Aces is 0 and Bats is
    // 1, while the keys '1' and '2' pick them on the screen.
    static FantasyTeam team(int number) {
        FantasyTeam t;
        t.number = int16_t(number);
        EXPECT_EQ(loadTeam(t), 0);
        return t;
    }
    // Puts an executable shell script into the home. The scripts find the home again through the
    // directory of $0, so they do not depend on the directory they are started in.
    void printerScript(const std::string& body) {
        home_.write("print.sh", "#!/bin/sh\n" + body);
        chmod((home_ / "print.sh").c_str(), 0755);
    }
    // The screen is taken when the next queued key is read, so the call goes just before the key
    // that answers the wanted prompt. With append the texts of several prompts gather in one
    // string.
    static void capture(std::string* screen, bool append = true) {
        test_support::captureScreenAtNextKey(screen, append);
    }

    // Constructed before SetUp and destroyed after TearDown, so the directory is still there while
    // the season is being closed.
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

TEST_F(ListReportsTest, ProfessionalRostersShowPositionsAndStatusWithoutCounts) {
    keys({Down, Enter, Enter});  // Professional League; List ALL teams
    toDisk();
    rosterReport();
    const std::string text = reportText("rost.rpt");
    const std::string cubs = "ABLE, ADAM                 SS  10    Active\n"
                             "BAKER, BEN                 P    5    Reserved\n"
                             "EVANS, ED                  OF   0    Free Agent\n";
    // The three lines are searched for as one string, so their order and adjacency are checked as
    // well as their text.
    EXPECT_NE(text.find(cubs), std::string::npos) << text;
    EXPECT_NE(text.find("DUNN, DAVE                 Rp   0    Free Agent\n"), std::string::npos);
    EXPECT_NE(text.find(std::string(16, ' ') + "Player                     P  Salary Status\n"),
              std::string::npos);
    EXPECT_EQ(text.find("Total Players:"), std::string::npos);
}

TEST_F(ListReportsTest, OwnersReport) {
    toDisk();
    ownersReport();
    expectGolden("owner", "owner.txt");
}

TEST_F(ListReportsTest, FreeAgents) {
    // The digit answers the league question without an Enter; the Enter that follows belongs to
    // the positions question.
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

TEST_F(ListReportsTest, OnTheScreenTheReportIsShownInTheViewer) {
    std::string shown;
    keys({Enter, Down, Enter});  // List ALL Fantasy Teams; Screen
    // Armed after the three answers are queued, so the picture is taken as the viewer waits for
    // Esc and not at an earlier question.
    capture(&shown, false);
    headless::key(Esc);
    transactionReport();
    EXPECT_NE(shown.find("0403 ABLE, ADAM         Cubs    SS 10    10    Drafted"), std::string::npos)
        << shown;
    EXPECT_FALSE(home_.exists("trans.tmp"));
    EXPECT_FALSE(home_.exists("trans.rpt"));
}

TEST_F(ListReportsTest, FantasyTeamReportStoresItsListedPlayersAtBatsAndInnings) {
    // Bats hold ABLE (traded in), COLE and, waived since, DUNN; ABLE is
    // also entered once as a pitcher of theirs, and is listed only once.
    ASSERT_EQ(addPlayerListEntry("01", "06", "100001"), 0);
    FantasyTeam bats = team(1);
    const FantasyTeam compiled = bats;
    EXPECT_EQ(compiled.totals[18], 29);  // the compile: 8 + 12 + 9
    // The three slots are given wrong values and saved, so finding the right ones afterwards
    // proves that the report itself wrote them back. The copy made before this keeps the compiled
    // values for comparison.
    bats.totals[18] = 0;
    bats.totals[19] = 99;
    bats.totals[20] = 1;
    ASSERT_EQ(saveTeam(bats), 0);
    keys({Enter, Down, Enter, '2', Enter, Down, Enter});  // Fantasy, one team, Bats, all players, All
    toDisk();
    playerStatisticsReport();
    const FantasyTeam after = team(1);
    EXPECT_EQ(after.totals[18], 29);  // ABLE's 12 for Bats, COLE's 8 + 9
    // Slots 19 and 20 hold whole innings and the odd thirds: 2 2/3 innings are stored as 2 and 2.
    EXPECT_EQ(after.totals[19], 2);   // DUNN's 2 2/3 while on Bats
    EXPECT_EQ(after.totals[20], 2);
    // The rewrite must be confined to slots 18 to 20; the eighteen before them have to come
    // through as they were compiled.
    for (int c = 0; c < 18; ++c) EXPECT_EQ(after.totals[c], compiled.totals[c]) << c;
    const std::string text = reportText("stats.rpt");
    // Counts the places where the name occurs. Moving one character past a hit is enough to keep
    // the search from finding the same place again.
    size_t able = 0, at = 0;
    while ((at = text.find("ABLE, ADAM", at)) != std::string::npos) ++able, ++at;
    EXPECT_EQ(able, 1u);
    EXPECT_NE(text.find("DUNN, DAVE"), std::string::npos) << "waived, still in the player list";
    // The average is worked out from the sums and not from the players' averages: 8 hits in 29 at
    // bats give .276.
    EXPECT_NE(text.find("Team     29     8     1    1    1     4     3     0     2     9  .276"),
              std::string::npos)
        << text;
}

TEST_F(ListReportsTest, ProfessionalTeamLinesSumTheListedPlayers) {
    keys({Down, Enter,  // "[League to list:]" Professional League
          '2',          // Tigers
          Enter,        // all players
          Enter});      // "[Periods to list:]" Current
    toDisk();
    playerStatisticsReport();
    const std::string text = reportText("stats.rpt");
    // Period 1 only is listed; every slot counts whatever team it shows.
    EXPECT_NE(text.find("Major League Team Statistics\n"), std::string::npos);
    EXPECT_NE(text.find("0410      9     2     1    0    0     1     1     0     0     3  .222"),
              std::string::npos);
    // COLE 8 + 9 at bats, 3 + 2 hits: .294; DUNN and FOX pitch for the Tigers.
    EXPECT_NE(text.find("Team     17     5     1    1    0     2     2     0     1     5  .294"),
              std::string::npos)
        << text;
    // Four earned runs in 7.0 innings give 4 * 9 / 7 = 5.14, so this rate too comes from the
    // summed figures.
    EXPECT_NE(text.find("Team    7.0     7     4    0    2     1     5     0     3     6  5.14  1.429"),
              std::string::npos)
        << text;
}

TEST_F(ListReportsTest, ChosenPlayersOfAFantasyTeam) {
    // The lookup comes after the periods question. It offers only players still unlisted who can
    // be chosen, and the closing question has No first, so a plain Enter ends the selection.
    keys({Enter, Down, Enter, '1',  // Fantasy, one team: Aces
          Down, Enter,              // "[List ALL players?]" No
          Down, Enter,              // "[Periods to list:]" All
          '1', Enter,               // the lookup: BAKER, the one player left, then Enter
          Enter});                  // "[List another player?][No|Yes]" No
    toDisk();
    playerStatisticsReport();
    const std::string text = reportText("stats.rpt");
    EXPECT_NE(text.find("BAKER, BEN"), std::string::npos) << text;
    EXPECT_EQ(text.find("ABLE, ADAM"), std::string::npos);
    EXPECT_EQ(text.find("\nTeam "), std::string::npos) << "no team lines for chosen players";
    EXPECT_NE(text.find("0410           NOT on team's active roster for this period."),
              std::string::npos);
}

// Team 3 "Dry" has neither players nor transactions.
void addDryTeam() {
    // On the screen the new team is picked with '3' because it stands third after Aces and Bats,
    // not because its number is 3. Saving it again from a later case stores the same record under
    // the same number.
    FantasyTeam dry;
    setNewTeam(dry, 3, 260);
    copyText(dry.name, "Dry");
    ASSERT_EQ(saveTeam(dry), 0);
}

TEST_F(ListReportsTest, ReportsThatCannotBeMadeSaySo) {
    // The set-up steps are plain function pointers, so a lambda used here must not capture
    // anything.
    struct Case {
        const char* what;
        void (*setUp)();
        void (*report)();
        std::vector<int> answers;
        const char* shown;
    };
    // The cases share one home and run in this order. A removed file stays removed: the
    // professional roster case relies on mlteams.db having been deleted by the case before it, and
    // the transactions case relies in the same way on flteams.db. Rows that repeat the same keys
    // look for two messages shown one after the other in one run.
    const Case cases[] = {
        {"stats of a team without players", addDryTeam, playerStatisticsReport,
         {Enter, Down, Enter, '3', Enter, Down, Enter, Enter, Enter},
         "No players listed on team's roster!"},
        {"the same, then", addDryTeam, playerStatisticsReport,
         {Enter, Down, Enter, '3', Enter, Down, Enter, Enter, Enter}, "Error making up report!"},
        {"the roster of a team without players", addDryTeam, rosterReport,
         {Enter, Down, Enter, '3', Enter}, "No players found on roster!"},
        {"a team without transactions", addDryTeam, transactionReport, {Down, Enter, '3', Enter},
         "No transaction's to report!"},
        {"no free agent in the National League at Pitcher", [] {}, freeAgentReport,
         {'1', Down, Enter, '7', Enter, Enter, Enter}, "No Free Agents at this position!"},
        {"nobody at the one position asked for", [] {}, freeAgentReport,
         {'1', Down, Enter, '7', Enter, Enter, Enter}, "No Free Agents found"},
        {"stats without professional teams", [] { std::filesystem::remove("mlteams.db"); },
         playerStatisticsReport, {Enter}, "Can't find Pro teams file!"},
        {"rosters of professional teams without them", [] {}, rosterReport, {Down, Enter, Enter},
         "Can't do roster report."},
        {"owner's report without teams", [] { std::filesystem::remove("flteams.db"); },
         ownersReport, {Enter}, "NO Fantasy Teams listed!"},
        {"transactions without teams", [] {}, transactionReport, {Enter},
         "Fantasy Teams are NOT set up!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An ASSERT inside a set-up function returns from that function only; this wrapper is what
        // stops the test when one fails.
        ASSERT_NO_FATAL_FAILURE(c.setUp());
        std::string shown;
        // Armed again for each key, because one call covers one key. The gathered text then holds
        // the alert whichever of the keys dismisses it.
        for (int k : c.answers) {
            capture(&shown);
            headless::key(k);
        }
        c.report();
        EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
        EXPECT_EQ(headless::pending(), 0u);
        EXPECT_FALSE(headless::exhausted());
        // All five names are tried in each case, which also catches a file left behind under
        // another report's name.
        for (const char* name : {"stats", "rost", "owner", "trans", "fa"}) {
            EXPECT_FALSE(home_.exists(std::string(name) + ".tmp")) << name;
            EXPECT_FALSE(home_.exists(std::string(name) + ".rpt")) << name;
        }
    }
}

TEST_F(ListReportsTest, AReportWhoseFileCannotBeWrittenIsAnError) {
    // The fault is tied to writes on owner.tmp, the working file, and TearDown removes it.
    platform::injectFault(platform::FileCall::Write, EACCES, 100, 0, "owner.tmp");
    std::string shown;
    capture(&shown);
    // This single key is the whole script: the alert has to come up before the destination is
    // asked, and no second question may follow.
    headless::key(Enter);  // "[Error making up report!][Sorry]"
    ownersReport();
    EXPECT_NE(shown.find("Error making up report!"), std::string::npos) << shown;
    EXPECT_FALSE(home_.exists("owner.tmp"));
    EXPECT_FALSE(home_.exists("owner.rpt"));
    EXPECT_EQ(headless::pending(), 0u);
}

TEST_F(ListReportsTest, PrinterRunsTheCommandWithTheReportAsItsLastArgument) {
    // The command reads its file only after a while: the program must wait
    // for it before the copy goes.
    printerScript("printf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/args\"\n"
                  "sleep 0.2\n"
                  "cat \"$3\" > \"$(dirname \"$0\")/printed\"\n"
                  "echo 'request id is lp-1'\n");
    // The variable holds a command with its own arguments. They are split at the blanks and the
    // report's path is added after them, which makes the path $3 in the script.
    setenv("QUILLOR_PRINTER", ((home_ / "print.sh").string() + " -o raw").c_str(), 1);
    headless::key(Enter);  // Printer
    ownersReport();
    // The first line is the argument count, so a path broken into several words or an extra
    // argument would show. The command gets a full path to a copy named owner.$00, not the .tmp
    // file.
    EXPECT_EQ(home_.read("args"), "3\n-o\nraw\n" + (home_ / "owner.$00").string() + "\n");
    // What was printed is the report as it would be kept on disk.
    toDisk();
    // The second run makes the same report, since neither the league nor the clock has changed,
    // and gives the bytes to compare with the printed copy.
    ownersReport();
    EXPECT_EQ(home_.read("printed"), home_.read("owner.rpt"));
    EXPECT_FALSE(home_.exists("owner.$00"));
    // What the command writes to its standard output must not reach the program's screen.
    EXPECT_FALSE(headless::screenContains("request id"));
}

TEST_F(ListReportsTest, AFailingPrintCommandGivesTheHardwareDeviceAlert) {
    // Any status other than 0 would do; the script fails without reading the report.
    printerScript("exit 3\n");
    setenv("QUILLOR_PRINTER", (home_ / "print.sh").c_str(), 1);
    installCriticalErrorHandler();
    std::string shown;
    headless::key(Enter);  // List ALL Fantasy Teams
    headless::key(Enter);  // Printer
    // Armed after the two Enters, so the picture shows the alert that is waiting for the first
    // Down.
    capture(&shown);
    keys({Down, Down, Enter});  // Fail
    transactionReport();
    EXPECT_NE(shown.find("Error on current hardware device."), std::string::npos) << shown;
    // Choosing Fail gives up this printout only: no fatal code is set, and both the copy and the
    // working file are cleared away.
    EXPECT_EQ(fatalCode(), kFatalNone);
    EXPECT_FALSE(home_.exists("trans.$00"));
    EXPECT_FALSE(home_.exists("trans.tmp"));
    EXPECT_EQ(headless::pending(), 0u);
}

}  // namespace

namespace {

test_support::VerbRun reportVerb(const std::vector<std::string>& arguments) {
    return test_support::runVerbFunction(runReportVerb, arguments);
}

// Expects one record per line, so a quoted field with a line break in it would be split. A row
// that does not parse is reported but still added, which keeps the row numbers in step with the
// lines.
std::vector<std::vector<std::string>> csvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        EXPECT_TRUE(splitCsvRow(line, fields)) << line;
        rows.push_back(fields);
    }
    return rows;
}

// Counts without overlap by stepping over each hit. The searched text must not be empty, or the
// position would stand still.
std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
    return n;
}

// The stored field without its trailing blanks.
std::string trimmed(const char* text) {
    std::string s = text;
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Tables closed: the verbs open the home themselves.
void closeForVerbs() {
    // Whatever a test needs from the stored records has to be read before this call. The player
    // list is closed ahead of the tables.
    std::filesystem::create_directory("update");
    closePlayerList();
    closeTables();
}

}  // namespace

// Each report through the verb, its questions answered by options, is the
// Disk route's file byte for byte (the headless clock stands still, so the
// headings agree).
TEST_F(ListReportsTest, TheReportVerbAnswersTheQuestionsAndWritesTheDiskRoutesText) {
    struct Case {
        const char* report;
        std::vector<int> answers;  // on the screen
        void (*generator)();
        std::vector<std::string> options;  // of the verb
    };
    // Each row pairs screen keys with the options that ask for the same report. The options differ
    // on purpose: a team is given by name in any case or by number, a period by word or by date,
    // and a report by its short or long name. The Tigers row answers Current on the screen and
    // gives 041094 to the verb, which is the same period.
    const Case cases[] = {
        {"stats", {Enter, Down, Enter, '1', Enter, Down, Enter}, playerStatisticsReport,
         {"stats", "--team", "aces", "--period", "all"}},
        {"stats", {Enter, Enter, Enter}, playerStatisticsReport, {"statistics", "--period", "current"}},
        {"stats", {Down, Enter, '2', Enter, Enter}, playerStatisticsReport,
         {"stats", "--pro", "--team", "Tigers", "--period", "041094"}},
        {"stats", {Enter, Down, Enter, '1', Down, Enter, Down, Enter, '1', Enter, Enter},
         playerStatisticsReport, {"stats", "--team", "0", "--player", "baker, ben", "--period", "all"}},
        {"trans", {Enter}, transactionReport, {"trans"}},
        {"trans", {Down, Enter, '2'}, transactionReport, {"transactions", "--team", "1"}},
        {"fa", {'3', Enter}, freeAgentReport, {"fa"}},
        {"fa", {'2', Down, Enter, '7', Enter}, freeAgentReport,
         {"free-agents", "--league", "AL", "--position", "P"}},
        {"rost", {Enter, Enter}, rosterReport, {"rost", "--fantasy"}},
        {"rost", {Down, Enter, Down, Enter, '1'}, rosterReport, {"rosters", "--pro", "--team", "cubs"}},
        {"owner", {}, ownersReport, {"owner"}},
    };
    // Holds the Disk texts in the order of the cases, so the second loop can match them by index.
    // Two passes are needed because the screen reports use the open tables and the verbs want them
    // closed.
    std::vector<std::string> disk;
    for (const Case& c : cases) {
        for (int k : c.answers) headless::key(k);
        toDisk();
        c.generator();
        // Read at once, because several cases write to the same file name and the next one
        // replaces it.
        disk.push_back(home_.read(std::string(c.report) + ".rpt"));
        EXPECT_FALSE(disk.back().empty()) << c.options[0];
        EXPECT_EQ(headless::pending(), 0u) << c.options[0];
    }
    closeForVerbs();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const test_support::VerbRun run = reportVerb(cases[i].options);
        EXPECT_EQ(run.status, 0) << cases[i].options[0] << ": " << run.err;
        // The comparison covers the blanks that pad the lines and the CR LF ends too, which the
        // golden comparison trims or replaces.
        EXPECT_EQ(run.out, disk[i]) << "case " << i << ": " << cases[i].options[0];
    }
}

// The csv rows are the stored records; the html pages hold a table per
// section and nothing from outside.
TEST_F(ListReportsTest, TheReportVerbGivesEveryReportAsCsvAndHtml) {
    struct StoredPlayer {
        std::string team, name, position, salary, status;
    };
    // The expected values are taken from the stored records here, while the tables are still open,
    // and not from another report.
    std::map<std::string, StoredPlayer> players;  // by Id, the players on fantasy teams
    for (const char* id : {"100001", "100002", "100003", "100004", "100005", "100006"}) {
        const PlayerRecord p = test_support::readPlayer(id);
        // A player without a fantasy team is left out. The sign is tested separately, so a field
        // that starts with '-' is skipped even where its number does not read as negative.
        if (textToInt(p.Fl_team) < 0 || p.Fl_team[0] == '-') continue;
        players[id] = {std::to_string(textToInt(p.Fl_team)), trimmed(p.Name),
                       trimmed(positionAbbreviation(p.Fl_pos)),
                       std::to_string(textToLong(p.Salary)),
                       p.Status[0] == '5' ? "Reserved" : p.Status[0] == '0' ? "Free Agent" : "Active"};
    }
    // A multiset, because two transactions may agree in all five parts and both must be listed,
    // while the order of the rows does not matter. A record whose type starts with '9' is expected
    // with cost 0, whatever its stored cost.
    std::multiset<std::string> transactions;  // team, Id, date, cost, paid
    for (const TransRecord& t : test_support::readTransactions())
        transactions.insert(std::to_string(textToInt(t.Fl_team)) + " " + trimmed(t.Player_id) + " " +
                            trimmed(t.Date) + " " +
                            std::to_string(t.Type[0] == '9' ? 0 : textToLong(t.Cost)) + " " +
                            std::to_string(textToLong(t.Paid)));
    closeForVerbs();

    test_support::VerbRun run = reportVerb({"rost", "--format", "csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::vector<std::string>> rows = csvRows(run.out);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Team", "Team name", "Id", "Name", "Pro team",
                                                 "Position", "Salary", "Status"}));
    // One row for each player and the heading row.
    EXPECT_EQ(rows.size(), players.size() + 1);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 8u);
        // Checked before the lookup below, since operator[] would quietly add an empty player for
        // an unknown Id.
        ASSERT_EQ(players.count(rows[i][2]), 1u) << rows[i][2];
        const StoredPlayer& p = players[rows[i][2]];
        EXPECT_EQ(rows[i][0], p.team);
        EXPECT_EQ(rows[i][3], p.name);
        EXPECT_EQ(rows[i][5], p.position);
        EXPECT_EQ(rows[i][6], p.salary);
        EXPECT_EQ(rows[i][7], p.status);
    }

    run = reportVerb({"trans", "--format", "csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    rows = csvRows(run.out);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].size(), 10u);
    std::multiset<std::string> listed;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 10u);
        // Picks the columns in the order used for the stored records: team, Id, date, cost, paid.
        // The date stands before the Id in the row, hence 3 before 2.
        listed.insert(rows[i][0] + " " + rows[i][3] + " " + rows[i][2] + " " + rows[i][7] + " " +
                      rows[i][8]);
        if (rows[i][3] == "100001") {
            EXPECT_EQ(rows[i][4], "ABLE, ADAM") << "named on every line";
        }
    }
    EXPECT_EQ(listed, transactions);

    // Every report as a page: its sections' tables, no scripts or links.
    const std::pair<std::vector<std::string>, std::size_t> pages[] = {
        {{"stats"}, 4},           // Aces and Bats, batting and pitching each
        {{"trans"}, 2},           // Aces, Bats
        {{"fa"}, 3},              // outfield, pitcher, relief pitcher
        {{"rost"}, 4},            // per team its players and its position counts
        {{"owner"}, 1},
        {{"standing"}, 2},
        {{"summary"}, 1},
    };
    // The table count is exact, so a section that is lost or split shows. It depends on the
    // league: two teams with batting and pitching give four tables for the statistics.
    for (const auto& [options, tables] : pages) {
        std::vector<std::string> arguments = options;
        arguments.insert(arguments.end(), {"--format", "html"});
        run = reportVerb(arguments);
        EXPECT_EQ(run.status, 0) << options[0] << ": " << run.err;
        // Searching backwards from position 0 can match only at the very start, so nothing may
        // come before the doctype.
        EXPECT_EQ(run.out.rfind("<!DOCTYPE html>", 0), 0u) << options[0];
        EXPECT_EQ(occurrences(run.out, "<table>"), tables) << options[0] << "\n" << run.out;
        EXPECT_EQ(occurrences(run.out, "</table>"), tables) << options[0];
        for (const char* outside : {"<script", "http:", "https:", "src=", "href=", "<link"})
            EXPECT_EQ(run.out.find(outside), std::string::npos) << options[0] << " " << outside;
        EXPECT_NE(run.out.find("</html>"), std::string::npos) << options[0];
        run = reportVerb({options[0], "--format", "csv"});
        EXPECT_EQ(run.status, 0) << options[0] << ": " << run.err;
        // More than the heading row, so each report has data in this form as well.
        EXPECT_GT(csvRows(run.out).size(), 1u) << options[0];
    }
    run = reportVerb({"stats", "--format", "html"});
    EXPECT_NE(run.out.find("<caption>Aces: Pitching Statistics</caption>"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("<tfoot>"), std::string::npos) << "the team lines";
}

TEST_F(ListReportsTest, AReportTheVerbCannotMakeTellsItsOwnMessageWithStatusTwo) {
    // The team has to be stored before the tables are closed, as the verb reads it from the files.
    ASSERT_NO_FATAL_FAILURE(addDryTeam());
    closeForVerbs();
    struct Case {
        std::vector<std::string> options;
        const char* told;  // on standard error
    };
    // The first five rows get as far as the report and repeat the alert texts of the screen; the
    // others are refused for their options. The free-agent request stands twice because one run
    // gives both messages, and the format must not change them.
    const Case cases[] = {
        {{"trans", "--team", "Dry"}, "No transaction's to report!"},
        {{"rost", "--team", "3", "--format", "csv"}, "No players found on roster!"},
        {{"stats", "--team", "dry"}, "No players listed on team's roster!"},
        {{"fa", "--league", "NL", "--position", "P"}, "No Free Agents at this position!"},
        {{"fa", "--league", "NL", "--position", "P", "--format", "html"}, "No Free Agents found"},
        // The command line itself.
        {{"trans", "--team", "Nobody"}, "there is no fantasy team Nobody"},
        {{"stats", "--pro"}, "needs --team"},
        {{"stats", "--team", "Aces", "--player", "COLE, CARL"}, "the team has no player COLE, CARL"},
        {{"owner", "--team", "Aces"}, "takes no --team"},
        {{"fa", "--league", "XL"}, "the league is NL, AL or both"},
        {{"fa", "--position", "QB"}, "QB is not a position"},
        {{"rost", "--pro", "--fantasy"}, "not both"},
        {{"standing", "--period", "010101"}, "no compiled period"},
    };
    for (const Case& c : cases) {
        const test_support::VerbRun run = reportVerb(c.options);
        // Both kinds of failure share this status, so the text on standard error is what tells
        // them apart.
        EXPECT_EQ(run.status, 2) << c.told;
        EXPECT_NE(run.err.find(c.told), std::string::npos) << run.err;
        // Standard output stays empty on failure, so a caller who redirects it does not get half a
        // report.
        EXPECT_TRUE(run.out.empty()) << c.told;
    }
    for (const char* name : {"stats", "rost", "owner", "trans", "fa"}) {
        EXPECT_FALSE(home_.exists(std::string(name) + ".tmp")) << name;
        EXPECT_FALSE(home_.exists(std::string(name) + ".rpt")) << name;
    }
}
