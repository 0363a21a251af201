// The standings report and the statistics summary of a small compiled
// league (three live teams and a deleted one) in a temporary home, written
// to disk through the output step; the shown figures; the checks' alerts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fantasy/compile.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "reports/standings_figures.h"
#include "reports/standings_report.h"
#include "reports/summary_report.h"
#include "shell/report_verb.h"
#include "store/league_files.h"
#include "store/player_list.h"
#include "store/tables.h"
#include "tests/support/league_data.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_home.h"
#include "tests/support/verb_run.h"
#include "ui/text.h"

namespace {

namespace fs = std::filesystem;
namespace headless = platform::headless;
using namespace platform::key;

TEST(StandingsFigures, ValuesRanksAndPointsAreShownInTheirColumns) {
    struct Case { const char* stored; int k; const char* shown; };
    // Digits beyond the column are cut, not rounded: 3.456 shows as 3.45. Averages lose the
    // leading zero, counts lose their decimals, and each text is 7 characters wide whatever its
    // category.
    const Case values[] = {
        {"000000.300", CAT_BATTING_AVERAGE, " .300  "},
        {"000003.456", CAT_EARNED_RUN_AVERAGE, " 3.45  "},
        {"000012.000", CAT_HITS, "  12   "},
        {"000000.000", CAT_HITS, "  0    "},
        {"000001.628", CAT_COMPOSITE_RATIO, "1.628  "},
        {"000037.500", kTotalPointsCategory, "37.50  "},
    };
    for (const Case& c : values) {
        char out[8];
        formatStandingsValue(out, c.stored, c.k);
        EXPECT_STREQ(out, c.shown) << c.stored;
    }
    // Five characters for points and three for a rank, plus the terminators. Leading zeros go:
    // "0000007.50" becomes " 7.50" and "01" becomes "1  ".
    char points[6], rank[4];
    formatStandingsPoints(points, "0000007.50");
    EXPECT_STREQ(points, " 7.50");
    formatStandingsPoints(points, "0000100.00");  // first of 100 teams: cut to the column
    EXPECT_STREQ(points, "100.0");
    formatStandingsRank(rank, "01");
    EXPECT_STREQ(rank, "1  ");
    formatStandingsRank(rank, "12");
    EXPECT_STREQ(rank, "12 ");
}

// Period slot 0 of each player (see the compile tests for the layout).
const char* const kAcesBatter = "0001000040100010302000102";   // 10 AB, 4 H
const char* const kAcesPitcher = "00004.1050301000003000206";  // 4 1/3 IP, 3 ER
// Two hits in three at bats give .667, the best average, although Bats have the fewest hits.
const char* const kBatsBatter = "0100300020000000101010001";   // 3 AB, 2 H
const char* const kBatsPitcher = "01005.2040200010102000105";  // 5 2/3 IP, 2 ER
// Cubs have no pitcher. Their earned run average of zero ranks first and earns the full 3 points,
// which is what puts them ahead in total.
const char* const kCubsBatter = "0201000040000000000000000";   // 10 AB, 4 H

// Opens the tables in a temporary home and stores the settings, teams and players there. Nothing
// is compiled yet: each test does that itself, after any change it makes to flags, teams or
// players, because the reports read the compiled standings.
class StandingsReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.entered());
        ASSERT_NO_FATAL_FAILURE(test_support::openSeasonTables());
        // Hits, batting average and earned run average.
        ASSERT_NO_FATAL_FAILURE(saveFlags("YNNNNNNNNNNNNNNNNNYYN"));
        addTeam(0, "Aces", "Ann");
        addTeam(1, "Bats", "Bob");
        addTeam(2, "Cubs", "Cy");
        addTeam(3, "Dead", "Di", 1);  // deleted, no players
        addPlayer("100001", "Aces Batter", "00", "03", kAcesBatter);
        addPlayer("100002", "Aces Pitcher", "00", "06", kAcesPitcher);
        addPlayer("100003", "Bats Batter", "01", "04", kBatsBatter);
        addPlayer("100004", "Bats Pitcher", "01", "10", kBatsPitcher);
        addPlayer("100005", "Cubs Batter", "02", "05", kCubsBatter);
    }
    void TearDown() override { test_support::closeSeason(); }
    // One Y or N for each category, in the order of the category flags. The settings are rebuilt
    // from the defaults and saved whole, so a second call replaces the first.
    static void saveFlags(const char* flags) {
        LeagueSettings league;
        setLeagueDefaults(league, "040394");
        copyText(league.categoryFlags, flags);
        ASSERT_EQ(saveLeague(league), 0);
    }
    // Saving under a number that exists writes over that team, which is how tests mark a team as
    // deleted later: the same call with `deleted` set to 1.
    static void addTeam(int number, const char* name, const char* owner, uint8_t deleted = 0) {
        FantasyTeam team;
        team.number = int16_t(number);
        copyText(team.name, name);
        copyText(team.owner, owner);
        team.deleted = deleted;
        ASSERT_EQ(saveTeam(team), 0);
    }
    static void addPlayer(const char* id, const char* name, const char* team, const char* pos,
                          const char* stats) {
        PlayerRecord p = test_support::makePlayerRecord(
            {.id = id, .name = name, .mlPos = pos, .flTeam = team, .flPos = "00"});
        // Just slot 0 is filled, so period 0 is the one with figures of its own.
        copyText(p.Period[0], stats);
        test_support::storePlayer(p);
    }
    // `index` counts periods from 0, and `date` is written as month, day and year: "040394".
    static void compile(int index, const char* date) {
        PeriodMark m;
        m.index = int16_t(index);
        copyText(m.date, date);
        ASSERT_EQ(compilePeriod(m), 0);
    }
    // The report file's lines (CR LF ended); every one must be 76 wide.
    std::vector<std::string> reportLines(const std::string& name) {
        const std::string bytes = home_.read(name);
        std::vector<std::string> lines;
        size_t at = 0;
        while (at < bytes.size()) {
            size_t end = bytes.find("\r\n", at);
            // A last line without CR LF runs to the end of the text; `at` then passes the size and
            // ends the loop.
            if (end == std::string::npos) end = bytes.size();
            lines.push_back(bytes.substr(at, end - at));
            // Checked here, so each test that reads a report checks its widths too. The closing
            // line passes as well, with its form feed and 75 blanks.
            EXPECT_EQ(lines.back().size(), 76u) << lines.back();
            at = end + 2;
        }
        return lines;
    }
    // `text` may have at most 76 characters: the count of blanks is unsigned and would wrap round
    // for a longer one.
    static std::string line76(const std::string& text) {
        return text + std::string(76 - text.size(), ' ');
    }
    // Compares whole lines, so the expected text has to be padded with line76 first.
    static bool has(const std::vector<std::string>& lines, const std::string& line) {
        for (const std::string& l : lines)
            if (l == line) return true;
        return false;
    }
    // Answer "[Display to...]" with Disk and the "Wrote report" box.
    static void toDisk() {
        // Disk is the third route, and the last Enter closes the box. Call this after queuing the
        // answers to the report's own questions, since keys are read in the order they were
        // queued.
        for (int k : {Down, Down, Enter, Enter}) headless::key(k);
    }

    test_support::TemporaryHome home_{"standings_"};
};

TEST_F(StandingsReportTest, StandingsListEveryLiveTeamWithSummedPointsBestFirst) {
    ASSERT_NO_FATAL_FAILURE(compile(0, "040394"));
    headless::key(Enter);  // "List ALL Fantasy Teams?" Yes (one period: no periods question)
    toDisk();
    standingsReport();
    EXPECT_FALSE(home_.exists("standing.tmp"));
    const std::vector<std::string> lines = reportLines("standing.rpt");
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(has(lines, line76(std::string(30, ' ') + "Standings Report")));
    EXPECT_TRUE(has(lines, line76(std::string(36, ' ') + "Bats")));
    EXPECT_TRUE(has(lines, line76(std::string(36, ' ') + "Bob")));
    EXPECT_TRUE(has(lines, line76(" Date   -----Hits------  --Batting-Avg--  ------ERA------  "
                                  "--Ttl-Points---  ")));
    // Bats: hits 2 (3rd of 3), average .667 (1st), ERA 3.21 (2nd) and
    // 1 + 3 + 2 points in total, 2nd.
    EXPECT_TRUE(has(lines, line76("040394    2    3   1.00   .667  1   3.00   3.21  2   2.00"
                                  "      6.00  2  ")));
    // Joined into one text so that the order of lines can be compared by position.
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    EXPECT_EQ(all.find("Dead"), std::string::npos);
    // Three sections, each ending with the standings to date.
    size_t sections = 0, at = 0;
    while ((at = all.find("Standings to date:", at)) != std::string::npos) ++sections, ++at;
    EXPECT_EQ(sections, 3u);
    // Hits of 4, 2 and 4 give Aces and Cubs 2.5 points each for sharing places one and two, and
    // Bats 1. Averages of .400, .667 and .400 give 1.5, 3 and 1.5. The earned run averages give 1,
    // 2 and 3. The totals are 5 for Aces, 6 for Bats and 7 for Cubs.
    const size_t cubs = all.find(line76("Cubs 7.00"));
    const size_t bats = all.find(line76("Bats 6.00"));
    const size_t aces = all.find(line76("Aces 5.00"));
    ASSERT_NE(cubs, std::string::npos);
    EXPECT_LT(cubs, bats);
    EXPECT_LT(bats, aces);
    // False means that the report asked for no more keys than were queued, so no unexpected
    // question came up.
    EXPECT_FALSE(headless::exhausted());
}

TEST_F(StandingsReportTest, TotalPointsSumTheUsedCategoriesAndTiesShareTheAverage) {
    ASSERT_NO_FATAL_FAILURE(compile(0, "040394"));
    // The list holds category codes up to kUsedCategoriesEnd. The total points category stands in
    // it too but adds nothing to the sum: the result is 4, from the two real categories.
    const int hitsAndAverage[] = {CAT_HITS, CAT_BATTING_AVERAGE, kTotalPointsCategory,
                                  kUsedCategoriesEnd};
    // 2.5 + 1.5, 1 + 3, 2.5 + 1.5: three teams tied on 4.
    for (int t = 0; t < 3; ++t) EXPECT_DOUBLE_EQ(totalPoints(t, 0, hitsAndAverage), 4.0);
    StandingsList list;
    ASSERT_EQ(totalPointsStandings(0, hitsAndAverage, list), 0);
    for (int j = 0; j < 3; ++j) {
        // Tied teams still get positions 1, 2 and 3 in turn, but share the points: (3 + 2 + 1) / 3
        // is 2 for each.
        EXPECT_EQ(list.entries[j].position, j + 1);
        EXPECT_DOUBLE_EQ(list.entries[j].points, 2.0);
    }
    EXPECT_EQ(list.entries[3].team, kStandingsEnd);  // the deleted team is not ranked
    StandingsEntry entry;
    const int withEra[] = {CAT_HITS, CAT_BATTING_AVERAGE, CAT_EARNED_RUN_AVERAGE,
                           kTotalPointsCategory, kUsedCategoriesEnd};
    // With the earned run average added, Cubs reach 2.5 + 1.5 + 3 = 7 and the tie is broken.
    ASSERT_EQ(rankTotalPoints(2, 0, withEra, entry), 0);
    EXPECT_DOUBLE_EQ(entry.value, 7.0);
    EXPECT_EQ(entry.position, 1);
    // Team 3 is deleted, so it has no rank and the call reports -1.
    EXPECT_EQ(rankTotalPoints(3, 0, withEra, entry), -1);
}

TEST_F(StandingsReportTest, SummaryRanksEveryPlaceInGroupsOfThreeThenTotals) {
    ASSERT_NO_FATAL_FAILURE(compile(0, "040394"));
    // The summary asks for neither periods nor teams here, so the route is its first question.
    toDisk();
    statisticsSummary();
    const std::vector<std::string> lines = reportLines("summary.rpt");
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(has(lines, line76(std::string(29, ' ') + "Statistics Summary")));
    EXPECT_TRUE(has(lines, line76("   -----Hits------          --Batting-Avg--          ------ERA------")));
    EXPECT_TRUE(has(lines, line76("   --Ttl-Points---")));
    // Third place in hits is the Bats; in ERA the Aces.
    bool third = false;
    // A row shows one place across three categories, each in a block of 25 characters: 8 for the
    // name, 1 blank, 7 for the value, 5 for the points and 4 blanks. Hits start at 0 and the
    // earned run average at 50.
    for (const std::string& l : lines)
        if (l.rfind("Bats    " + std::string(" ") + "  2    " + " 1.00" + "    ", 0) == 0) {
            third = true;
            EXPECT_EQ(l.substr(50, 25), "Aces    " + std::string(" ") + " 6.28  " + " 1.00" + "    ") << l;
        }
    // Without this the check inside the loop could be skipped unnoticed when no line matches.
    EXPECT_TRUE(third);
    EXPECT_TRUE(has(lines, line76("Cubs    " + std::string(" ") + "    " + " 7.00  " + "    ")));
    EXPECT_TRUE(has(lines, line76("Bats    " + std::string(" ") + "    " + " 6.00  " + "    ")));
    EXPECT_TRUE(has(lines, line76("Aces    " + std::string(" ") + "    " + " 5.00  " + "    ")));
    std::string all;
    for (const std::string& l : lines) all += l;
    EXPECT_EQ(all.find("Dead"), std::string::npos);
    EXPECT_FALSE(headless::exhausted());
}

TEST_F(StandingsReportTest, ALoneLiveTeamGetsItsSummaryThoughItIsNotRanked) {
    // Bats and Cubs are saved again as deleted, and their players are removed below, which leaves
    // Aces as the one live team.
    addTeam(1, "Bats", "Bob", 1);
    addTeam(2, "Cubs", "Cy", 1);
    for (const char* id : {"100003", "100004", "100005"}) {
        const char* keys[] = {id, nullptr};
        // The seek must land on the player with this id, since the delete below works on the
        // record the table stands on. That is also why `unused` can stay empty.
        ASSERT_EQ(db::Table::seek(tables().player.table, tables().player.id, keys), 2);
        PlayerRecord unused{};
        ASSERT_EQ(playerRecord(unused, tables().player.id, RECORD_DELETE), 0);
    }
    ASSERT_NO_FATAL_FAILURE(compile(0, "040394"));
    toDisk();
    statisticsSummary();
    const std::vector<std::string> lines = reportLines("summary.rpt");
    bool found = false;
    // Aces keep their 4 hits, but with no other team to rank against they earn 0.00 points, and
    // their total is 0.00 too.
    for (const std::string& l : lines)
        if (l.rfind("Aces    " + std::string(" ") + "  4    " + " 0.00", 0) == 0) found = true;
    EXPECT_TRUE(found);
    EXPECT_TRUE(has(lines, line76("Aces    " + std::string(" ") + "    " + " 0.00  " + "    ")));
}

// Six categories and the total make seven columns. The standings put four in a group, giving 4 +
// 3; the summary puts three, giving 3 + 3 + 1 with the total alone in the last.
TEST_F(StandingsReportTest, SixCategoriesMakeTwoStandingsGroupsAndThreeSummaryGroups) {
    // Changes the flags before compiling, so that the compiled period covers the same categories
    // as the reports.
    ASSERT_NO_FATAL_FAILURE(saveFlags("YNNYYNYNNNNNNNNNNNYYN"));
    ASSERT_NO_FATAL_FAILURE(compile(0, "040394"));
    // Answers the question about all teams; the summary that follows has no such question and
    // needs the route keys alone.
    headless::key(Enter);
    toDisk();
    standingsReport();
    toDisk();
    statisticsSummary();
    const std::vector<std::string> standings = reportLines("standing.rpt");
    EXPECT_TRUE(has(standings, line76(" Date   -----Hits------  ------HRs------  -----RBIs------  "
                                      "-----Steals----  ")));
    EXPECT_TRUE(has(standings, line76(" Date   --Batting-Avg--  ------ERA------  --Ttl-Points---  ")));
    const std::vector<std::string> summary = reportLines("summary.rpt");
    const std::string gap(10, ' ');
    EXPECT_TRUE(has(summary, line76("   -----Hits------" + gap + "------HRs------" + gap + "-----RBIs------")));
    EXPECT_TRUE(has(summary, line76("   -----Steals----" + gap + "--Batting-Avg--" + gap + "------ERA------")));
    EXPECT_TRUE(has(summary, line76("   --Ttl-Points---")));
}

TEST_F(StandingsReportTest, PickedTeamsAreListedOneByOneAndCancellingDiscardsTheReport) {
    ASSERT_NO_FATAL_FAILURE(compile(0, "040394"));
    std::string asked;
    headless::key(Down);
    headless::key(Enter);  // "List ALL Fantasy Teams?" No
    // The digit picks the team at once, without Enter. The list is sorted by name, so 2 is Bats,
    // whose team number is 1.
    headless::key('2');    // the second team by name: Bats
    // Takes the screen while the question about another team waits for its answer.
    test_support::captureScreenAtNextKey(&asked);
    headless::key(Enter);  // "List another team?" No
    toDisk();
    standingsReport();
    EXPECT_NE(asked.find("List another team?"), std::string::npos) << asked;
    std::string all;
    for (const std::string& l : reportLines("standing.rpt")) all += l + "\n";
    EXPECT_NE(all.find(line76(std::string(36, ' ') + "Bats")), std::string::npos);
    EXPECT_EQ(all.find(line76(std::string(36, ' ') + "Aces")), std::string::npos);
    EXPECT_NE(all.find(line76("Cubs 7.00")), std::string::npos);  // the standings to date still list all

    // Esc in the team list: no output question, nothing written.
    fs::remove(home_.path() / "standing.rpt");
    // The same path into the team list, but without toDisk: if cancelling still led to the route
    // question, it would run out of keys and exhausted() would show it.
    headless::key(Down);
    headless::key(Enter);
    headless::key(Esc);
    standingsReport();
    EXPECT_EQ(headless::pending(), 0u);
    EXPECT_FALSE(headless::exhausted());
    EXPECT_FALSE(home_.exists("standing.tmp"));
    EXPECT_FALSE(home_.exists("standing.rpt"));
}

TEST_F(StandingsReportTest, APeriodWithOnlyThePlaceholderFailsBothReports) {
    ASSERT_NO_FATAL_FAILURE(compile(0, "040394"));
    addTeam(4, "Empty", "Ed");  // a live team without players: period 1 gets no standings
    ASSERT_NO_FATAL_FAILURE(compile(1, "041094"));
    // Saving the team as deleted does not touch the compiled data, so period 1 still lacks
    // standings when the reports run.
    addTeam(4, "Empty", "Ed", 1);  // deleted afterwards, so the checks pass
    std::string told;
    // Two periods are compiled now, so the question about periods comes before the one about
    // teams.
    headless::key(Down);
    headless::key(Enter);  // periods: All
    headless::key(Enter);  // all teams
    test_support::captureScreenAtNextKey(&told);
    headless::key(Enter);
    standingsReport();
    EXPECT_NE(told.find("Error making up report!"), std::string::npos) << told;
    EXPECT_FALSE(home_.exists("standing.tmp"));
    EXPECT_FALSE(home_.exists("standing.rpt"));

    // The summary covers only that last period, and fails the same way.
    told.clear();
    // The summary asks nothing before it fails, so the one key is for the alert.
    test_support::captureScreenAtNextKey(&told);
    headless::key(Enter);
    statisticsSummary();
    EXPECT_NE(told.find("Error making up report!"), std::string::npos) << told;
    EXPECT_FALSE(home_.exists("summary.tmp"));
    EXPECT_FALSE(home_.exists("summary.rpt"));
    EXPECT_FALSE(headless::exhausted());
}

TEST_F(StandingsReportTest, ChecksTellWhatIsMissingAndWriteNothing) {
    // What a case does to the teams: nothing, adding a live one that has no players, or removing
    // the whole team file.
    enum Teams { kAsSetUp, kAnEmptyTeamAdded, kNoTeamFile };
    // The state to set up before both reports run, and the alert that each must then show. Null
    // `flags` means the fixture's usual categories.
    struct Case {
        const char* what;
        bool league;
        bool compiled;
        const char* flags;
        Teams teams;
        const char* told;
    };
    // Each case keeps what the ones before it changed.
    const Case cases[] = {
        {"no league", false, true, nullptr, kAsSetUp, "Fantasy League NOT set up!"},
        {"nothing compiled", true, false, nullptr, kAsSetUp, "Nothing to report!"},
        {"no category", true, true, "NNNNNNNNNNNNNNNNNNNNN", kAsSetUp, "No categories are listed"},
        {"a live team without players", true, true, nullptr, kAnEmptyTeamAdded,
         "Players NOT assigned to"},
        {"no teams", true, true, nullptr, kNoTeamFile, "Fantasy Teams NOT set up!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Compiles just when no period is there. The work comes before the settings file is
        // removed, while the settings of the round before still stand; the case after "nothing
        // compiled" needs it again.
        if (c.compiled) {
            PeriodMark last;
            lastCompiledPeriod(last);
            if (last.index < 0) {
                ASSERT_NO_FATAL_FAILURE(compile(0, "040394"));
            }
        } else {
            PeriodMark remove;
            // With this index compilePeriod removes what is compiled and adds nothing, undoing the
            // period that the first case made.
            remove.index = COMPILE_REMOVE_ONLY;
            compilePeriod(remove);
        }
        // Removed in each round and written again when the case wants a league, so the flags of
        // one case do not reach the next.
        fs::remove(home_.path() / "flleague.db");
        if (c.league) {
            ASSERT_NO_FATAL_FAILURE(saveFlags(c.flags ? c.flags : "YNNNNNNNNNNNNNNNNNYYN"));
        }
        // This team stays for the last case, which removes the team file and so expects a
        // different alert.
        if (c.teams == kAnEmptyTeamAdded) addTeam(4, "Empty", "Ed");
        if (c.teams == kNoTeamFile) fs::remove(home_.path() / "flteams.db");
        // Both reports run the same checks, so they must give the same alert and leave no working
        // file.
        for (void (*report)() : {standingsReport, statisticsSummary}) {
            std::string told;
            test_support::captureScreenAtNextKey(&told);
            headless::key(Enter);
            report();
            EXPECT_NE(told.find(c.told), std::string::npos) << told;
            EXPECT_FALSE(home_.exists("standing.tmp") || home_.exists("summary.tmp"));
            EXPECT_FALSE(headless::exhausted());
        }
    }
}

}  // namespace

namespace {

// Calls the verb inside the test process and returns its exit status with the text it wrote to
// standard output and standard error.
test_support::VerbRun reportVerb(const std::vector<std::string>& arguments) {
    return test_support::runVerbFunction(runReportVerb, arguments);
}

// Splits at each comma and knows no quoting, which suits names without commas. An empty field at
// the very end would be dropped, and the count of 15 checked below would then fail.
std::vector<std::string> csvRow(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    return fields;
}

}  // namespace

// The report verb makes its reports with the generators' own code; the
// clock of the headless console stands still, so the headings agree.
TEST_F(StandingsReportTest, TheReportVerbWritesTheDiskRoutesTextAndTheStandingsAsCsvAndHtml) {
    ASSERT_NO_FATAL_FAILURE(compile(0, "040394"));
    ASSERT_NO_FATAL_FAILURE(compile(1, "041094"));
    fs::create_directory(home_.path() / "update");
    fs::copy_file(QUILLOR_MLTEAMS_DB, home_.path() / "mlteams.db");
    headless::key(Down);  // "Periods to list": All
    headless::key(Enter);
    headless::key(Enter);  // all teams
    toDisk();
    standingsReport();
    // Kept in memory because the next standings report writes to the same file name.
    const std::string disk = home_.read("standing.rpt");
    ASSERT_FALSE(disk.empty());
    toDisk();
    statisticsSummary();
    const std::string summaryDisk = home_.read("summary.rpt");
    // One team picked: All periods, not all teams, Bats, no other team.
    for (int k : {int(Down), int(Enter), int(Down), int(Enter), int('2'), int(Enter)}) headless::key(k);
    toDisk();
    standingsReport();
    const std::string batsDisk = home_.read("standing.rpt");
    // The two reports must differ, or the comparison with one picked team below would prove
    // nothing.
    ASSERT_NE(batsDisk, disk);

    // The expected standings, read from the stats table before the verbs
    // close it.
    struct Stored {
        // Value, position and points as the table stores them, that is as text with leading zeros.
        std::string v, pos, points;
    };
    std::map<std::string, Stored> stored;  // "period team cat"
    for (int p : {0, 1})
        for (int t : {0, 1, 2})
            for (int k : {CAT_HITS, CAT_BATTING_AVERAGE, CAT_EARNED_RUN_AVERAGE}) {
                StatsRecord r{};
                ASSERT_TRUE(findTeamStats(t, p, k, r));
                stored[std::to_string(p) + " " + std::to_string(t) + " " + std::to_string(k)] = {
                    r.v, r.Pos, r.Points};
            }
    closePlayerList();
    // The tables are closed from here on, so the expected figures below come from `stored`.
    closeTables();

    // A period date makes the listing start there: the first date gives both periods and so the
    // same text as answering All. The name is accepted as "standings" and as "standing".
    test_support::VerbRun run = reportVerb({"standings", "--period", "040394"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, disk);
    // A team can be given by name, whatever the case of its letters, or by number as in the next
    // call.
    EXPECT_EQ(reportVerb({"standing", "--team", "bats", "--period", "all"}).out, batsDisk);
    // Without a period just the latest one is listed, so a single team makes two lines.
    run = reportVerb({"standing", "--team", "1", "--format", "csv"});
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2) << run.out;  // header, Bats now
    EXPECT_NE(run.out.find(",1,Bats,"), std::string::npos) << run.out;
    run = reportVerb({"summary", "--output", (home_.path() / "s.txt").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(home_.read("s.txt"), summaryDisk);

    run = reportVerb({"standing", "--period", "040394", "--format", "csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::stringstream lines(run.out);
    std::string line;
    std::getline(lines, line);
    // Four leading columns, three for each of the three categories and two for the total make 15.
    EXPECT_EQ(line, "Period,Date,Team,Name,Hits value,Hits rank,Hits points,Batting-Avg value,"
                    "Batting-Avg rank,Batting-Avg points,ERA value,ERA rank,ERA points,"
                    "Total points,Total rank");
    int rows = 0;
    while (std::getline(lines, line)) {
        const std::vector<std::string> f = csvRow(line);
        ASSERT_EQ(f.size(), 15u) << line;
        // The file counts periods from 1 and the table from 0; team numbers are the same in both.
        const int period = std::stoi(f[0]) - 1, team = std::stoi(f[2]);
        int column = 4;
        double total = 0;
        for (int k : {CAT_HITS, CAT_BATTING_AVERAGE, CAT_EARNED_RUN_AVERAGE}) {
            const Stored& s = stored[std::to_string(period) + " " + std::to_string(team) + " " +
                                     std::to_string(k)];
            // Compared as numbers, because the stored text has leading zeros: "000000.300" and
            // "0.300" are equal.
            EXPECT_DOUBLE_EQ(std::stod(f[column]), std::stod(s.v)) << line;
            EXPECT_EQ(std::stoi(f[column + 1]), std::stoi(s.pos)) << line;
            EXPECT_DOUBLE_EQ(std::stod(f[column + 2]), std::stod(s.points)) << line;
            total += std::stod(s.points);
            column += 3;
        }
        // Column 13 follows the nine category columns that start at 4. It must equal the sum of
        // the stored points.
        EXPECT_DOUBLE_EQ(std::stod(f[13]), total) << line;
        ++rows;
    }
    EXPECT_EQ(rows, 6);  // three live teams, two periods

    run = reportVerb({"standing", "--period", "040394", "--format", "html"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::size_t tables = 0;
    // Stepping `at` past each match keeps the search from finding the same tag again.
    for (std::size_t at = 0; (at = run.out.find("<table>", at)) != std::string::npos; ++at) ++tables;
    EXPECT_EQ(tables, 3u);  // one per live team
    EXPECT_NE(run.out.find("<caption>Cubs</caption>"), std::string::npos);
    // Each period's row is led by its date as the screens show it.
    EXPECT_NE(run.out.find("<tr><td class=\"name\">04/10/94</td>"), std::string::npos) << run.out;
    // The stored form of the date must not show anywhere on the page.
    EXPECT_EQ(run.out.find("041094"), std::string::npos);
    // The page has to stand alone, with no scripts and no links to the web.
    EXPECT_EQ(run.out.find("<script"), std::string::npos);
    EXPECT_EQ(run.out.find("http"), std::string::npos);
    run = reportVerb({"summary", "--format", "html"});
    EXPECT_NE(run.out.find("<caption>Period 2, 04/10/94</caption>"), std::string::npos) << run.out;

    // A date without a period, an unknown report and an unknown format each end with status 2.
    EXPECT_EQ(reportVerb({"standing", "--period", "010101"}).status, 2);
    EXPECT_EQ(reportVerb({"nothing"}).status, 2);
    EXPECT_EQ(reportVerb({"standing", "--format", "pdf"}).status, 2);
}
