// Compiling periods with real tables and team files in a temporary home:
// the rate formulas, ranking with ties, a small league's totals and stored
// standings, deleted teams, removal of the last period and recompiling.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "fantasy/compile.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "store/league_files.h"
#include "store/player_list.h"
#include "store/tables.h"
#include "tests/support/league_data.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_home.h"
#include "ui/standard_windows.h"
#include "ui/text.h"

namespace {

namespace fs = std::filesystem;
namespace headless = platform::headless;

// ------------------------------------------------------------- formulas

TEST(RateFormulas, FollowTheirDefinitionsIncludingThirdsAsTenths) {
    struct Case {
        const char* what;
        double got, want;
    };
    // The wanted values carry the half unit that the formulas add (0.0005, or 0.005 for the earned
    // run average), so that cutting the digits later rounds the figure. Thirds count as tenths: 4
    // 1/3 innings divide as 4.3, not 4.333. A zero divisor gives just the half unit.
    const Case cases[] = {
        {"2 for 3", battingAverage(2, 3), 2.0 / 3.0 + 0.0005},
        {"no at bats", battingAverage(0, 0), 0.0005},
        {"hits without at bats", battingAverage(5, 0), 0.0005},
        {"hitless", battingAverage(0, 7), 0.0005},
        {"3 ER in 4 1/3", earnedRunAverage(3, 4, 1), 27.0 / 4.3 + 0.005},
        {"9 ER in 9 2/3", earnedRunAverage(9, 9, 2), 81.0 / 9.6 + 0.005},
        {"ER without innings", earnedRunAverage(3, 0, 0), 0.005},
        {"no ER", earnedRunAverage(0, 6, 0), 0.005},
        {"7 on in 4 1/3", compositeRatio(5, 2, 4, 1), 7.0 / 4.3 + 0.0005},
        {"nothing", compositeRatio(0, 0, 0, 0), 0.0005},
        {"innings 5 2/3", inningsValue(5, 2), 5.6},
        {"innings 5 0/3", inningsValue(5, 0), 5.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.got, c.want) << c.what;
}

TEST(RateFormulas, AtBatsComeBackFromTheStoredAverageToTheNearestWholeNumber) {
    struct Case {
        int hits;
        double average;
        int atBats;
    };
    // Hits divided by the average, then rounded: 2 / 0.667 is 2.9985 and gives 3, 1 / 0.333 is
    // 3.003 and also gives 3. An average of zero gives 0 at bats whatever the hits, and 32767 /
    // 0.001 is held at 32767, the top of a 16-bit integer.
    const Case cases[] = {
        {2, 0.667, 3}, {4, 0.400, 10}, {1, 0.333, 3}, {150, 0.300, 500},
        {0, 0.000, 0}, {5, 0.000, 0},  {32767, 0.001, 32767},
    };
    for (const Case& c : cases)
        EXPECT_EQ(atBatsFromAverage(c.hits, c.average), c.atBats) << c.hits << " / " << c.average;
}

TEST(SlotTotals, PitchersCarryThirdsAndTotalsSaturate) {
    FantasyTeam team;
    team.totals[19] = 3;
    team.totals[20] = 2;
    // The slot brings 5 2/3 innings to the 3 2/3 already there: 8 innings and 4 thirds, which
    // become 9 innings and 1 third. Its nine counts, 01 to 09, land in totals 9 to 17 and leave
    // the batting totals alone.
    addSlotToTotals(team, "00005.2010203040506070809", true);
    EXPECT_EQ(team.totals[19], 9);
    EXPECT_EQ(team.totals[20], 1);
    for (int c = 9; c <= 17; ++c) EXPECT_EQ(team.totals[c], c - 8) << c;
    EXPECT_EQ(team.totals[0], 0);

    FantasyTeam batter;
    batter.totals[0] = 32760;
    // 99 at bats and 99 in the first count. 32760 + 99 would be 32859, past the 16-bit limit, so
    // the total stops at 32767.
    addSlotToTotals(batter, "0009900990000000000000000", false);
    EXPECT_EQ(batter.totals[0], 32767);  // not wrapped to a negative total
    EXPECT_EQ(batter.totals[18], 99);
    EXPECT_EQ(batter.totals[20], 0);
}

// Thirds of an inning carry into whole innings across pitchers, not only
// within one slot. Each pitcher here also brings one whole inning.
TEST(SlotTotals, ThirdsOfAnInningCarryOverSeveralPitchers) {
    struct Case {
        const char* thirds;  // one digit per pitcher
        int innings, leftOver;
    };
    const Case cases[] = {
        {"22", 3, 1},    // 2 + 4/3
        {"111", 4, 0},   // 3 + 3/3
        {"2222", 6, 2},  // 4 + 8/3
    };
    for (const Case& c : cases) {
        FantasyTeam team;
        for (const char* t = c.thirds; *t != 0; ++t) {
            // A writable copy for each pitcher: one whole inning, with the thirds digit at index
            // 6, just after the point. For "22" the team gets 2 innings and 4 thirds, that is 3
            // innings and 1 third.
            char slot[] = "00001.0000000000000000000";
            slot[6] = *t;
            addSlotToTotals(team, slot, true);
        }
        EXPECT_EQ(team.totals[TOTAL_INNINGS], c.innings) << c.thirds;
        EXPECT_EQ(team.totals[TOTAL_THIRDS], c.leftOver) << c.thirds;
    }
}

// ------------------------------------------------------------- ranking

StandingsList listOf(std::initializer_list<double> values) {
    StandingsList list;
    int n = 0;
    for (double v : values) {
        // The team number is the place in the input, so a test can still find the expected points
        // after ranking has reordered the entries.
        list.entries[n] = StandingsEntry{int16_t(n), int16_t(n), v, 0.0, 0};
        ++n;
    }
    // The marker goes in the entry after the last value and is all that tells the ranking
    // functions where the list ends, since no count is set here.
    list.entries[n].team = kStandingsEnd;
    return list;
}

TEST(Ranking, TiesShareTheAveragePointsAndPositionsCountOn) {
    struct Case {
        std::initializer_list<double> values;
        bool highest;
        std::initializer_list<double> points;  // by team
    };
    // Of n teams the best earns n points and the last 1, and tied teams share the mean of the
    // places they cover. In 10, 5, 10 with the highest first, the two tens cover 3 and 2 points
    // and get 2.5 each; with the lowest first they cover 2 and 1 and get 1.5.
    const Case cases[] = {
        {{10, 5, 10}, true, {2.5, 1, 2.5}},
        {{10, 5, 10}, false, {1.5, 3, 1.5}},
        {{4, 4, 4}, true, {2, 2, 2}},
        {{1, 2, 3, 4}, true, {1, 2, 3, 4}},
        {{0.0005, 0.4005, 0.0005, 6.284}, false, {3.5, 2, 3.5, 1}},
        {{7}, true, {0}},  // a single team keeps points 0 and position 0
    };
    for (const Case& c : cases) {
        StandingsList list = listOf(c.values);
        if (c.highest) {
            rankHighestFirst(list);
        } else {
            rankLowestFirst(list);
        }
        const int n = int(c.values.size());
        for (int j = 0; j < n; ++j) {
            const StandingsEntry& e = list.entries[j];
            // Looked up by team and not by j, because the list is now in ranked order.
            EXPECT_DOUBLE_EQ(e.points, c.points.begin()[e.team]) << "team " << e.team;
            // Sorted best first, places 1..n (ties in either order).
            EXPECT_EQ(e.position, n == 1 ? 0 : j + 1);
            if (j > 0) {
                EXPECT_TRUE(c.highest ? list.entries[j - 1].value >= e.value
                                      : list.entries[j - 1].value <= e.value);
            }
        }
        EXPECT_EQ(list.entries[n].team, kStandingsEnd);
    }
}

// ------------------------------------------------------------- a league

// Period slots (positions from 1: team, status, at bats or innings, "00"
// or "." and thirds, then nine two-digit counts).
const char* const kAcesBatter = "0001000040100010302000102";   // 10 AB, 4 H
const char* const kAcesPitcher = "00004.1050301000003000206";  // 4 1/3 IP, 5 HA, 3 ER, 2 BB
const char* const kBatsBatter = "0100300020000000101010001";   // 3 AB, 2 H
const char* const kBatsPitcher = "01005.2040200010102000105";  // 5 2/3 IP, 4 HA, 2 ER, 1 BB
// Status 5 instead of 0, with 99 at bats and 99 hits, so that counting this player by mistake
// would show at once in the totals of the Bats.
const char* const kBatsReserve = "0159900990000000000000000";  // reserved: not counted
// The Cubs have no pitcher, so their earned run average is the bare 0.005. Their 4 hits tie with
// the Aces.
const char* const kCubsBatter = "0201000040000000000000000";   // 10 AB, 4 H

// Sets up a league of three live teams and one deleted team, with six players whose statistics are
// all in slot 0, the first period. Tests for later periods fill further slots with setSlot,
// compile, and then check both the team files and the stored standings.
class CompileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stops here if the temporary home was not entered, before any table is opened or team
        // saved.
        ASSERT_TRUE(temporary.entered());
        // A failed ASSERT inside a helper returns only from that helper; this wrapper makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(test_support::openSeasonTables());
        addTeam(0, "Aces");
        addTeam(1, "Bats");
        addTeam(2, "Cubs");
        addTeam(3, "Dead", 1);  // deleted, no players
        addPlayer("100001", "Aces Batter", "00", "03", 0, kAcesBatter);
        addPlayer("100002", "Aces Pitcher", "00", "06", 0, kAcesPitcher);
        addPlayer("100003", "Bats Batter", "01", "04", 0, kBatsBatter);
        addPlayer("100004", "Bats Pitcher", "01", "10", 0, kBatsPitcher);
        addPlayer("100005", "Bats Reserve", "01", "04", 0, kBatsReserve);
        addPlayer("100006", "Cubs Batter", "02", "05", 0, kCubsBatter);
    }
    void TearDown() override { test_support::closeSeason(); }

    static void addTeam(int number, const char* name, uint8_t deleted = 0) {
        FantasyTeam team;
        team.number = int16_t(number);
        copyText(team.name, name);
        team.deleted = deleted;
        ASSERT_EQ(saveTeam(team), 0);
    }
    static void addPlayer(const char* id, const char* name, const char* team, const char* pos,
                          int slot, const char* stats) {
        // The team is given twice: as flTeam in the record and as the first two digits of the slot
        // text. They agree here, but a compile goes by the digits in the slot.
        PlayerRecord p = test_support::makePlayerRecord(
            {.id = id, .name = name, .mlPos = pos, .flTeam = team, .flPos = "00"});
        copyText(p.Period[slot], stats);
        test_support::storePlayer(p);
    }
    // Give player `id` the statistics `stats` in slot `slot`.
    static void setSlot(const char* id, int slot, const char* stats) {
        const char* keys[] = {id, nullptr};
        ASSERT_EQ(db::Table::seek(tables().player.table, tables().player.id, keys), 2);
        // The whole record is read first, so that the update changes this one slot and writes the
        // other fields back as they were. flTeam in particular stays the same, even if the new
        // slot names another team.
        PlayerRecord p{};
        ASSERT_EQ(playerRecord(p, tables().player.id, RECORD_READ), 0);
        copyText(p.Period[slot], stats);
        ASSERT_EQ(playerRecord(p, tables().player.id, RECORD_UPDATE), 0);
    }
    static FantasyTeam team(int number) {
        FantasyTeam t;
        t.number = int16_t(number);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_EQ(loadTeam(t), 0);
        return t;
    }
    // The stored record of (team, period, category); Period "" when none.
    static StatsRecord stored(int teamNumber, int period, int category) {
        // The index holds numbers as two-character text, so 1 must be sought as "01". The
        // placeholder's team, -1, already has two characters.
        char t[12], p[12], c[12];
        longToText(teamNumber, t);
        padText(t, '0', 2, 0);
        longToText(period, p);
        padText(p, '0', 2, 0);
        longToText(category, c);
        padText(c, '0', 2, 0);
        const char* keys[] = {t, p, c, nullptr};
        StatsRecord r{};
        // A seek result of 2 means that the key was found. Otherwise r stays zeroed, and its
        // Period reads as "".
        if (db::Table::seek(tables().stats.table, tables().stats.date, keys) == 2) {
            EXPECT_EQ(statsRecord(r, tables().stats.date, RECORD_READ), 0);
        }
        return r;
    }
    static int recordsOfPeriod(int period) {
        char p[12];
        longToText(period, p);
        padText(p, '0', 2, 0);
        const char* keys[] = {p, nullptr};
        db::Table* t = tables().stats.table;
        if (db::Table::seek(t, tables().stats.period, keys) != 2) return 0;
        int n = 0;
        do {
            // The index goes on into the records of other periods, so the walk must end at the
            // first key that no longer matches. Without this, period 0 would also count the
            // records of period 1.
            if (db::Table::matches(t, tables().stats.period, keys) != 1) break;
            ++n;
        } while (db::Table::next(t, tables().stats.period) == 1);
        return n;
    }
    // The index counts periods from 0, while the screen numbers them from 1.
    static PeriodMark mark(int index, const char* date) {
        PeriodMark m;
        m.index = int16_t(index);
        copyText(m.date, date);
        return m;
    }

    // Built before SetUp and destroyed after TearDown, so the tables are closed before the home
    // goes.
    test_support::TemporaryHome temporary{"quillor-compile-"};
};

TEST_F(CompileTest, APeriodAddsActivePlayersRanksLiveTeamsAndStoresStandings) {
    ASSERT_EQ(compilePeriod(mark(0, "040394")), 0);

    FantasyTeam aces = team(0), bats = team(1), cubs = team(2);
    EXPECT_EQ(aces.totals[CAT_HITS], 4);
    // Totals 18, 19 and 20 hold at bats, whole innings and left-over thirds.
    EXPECT_EQ(aces.totals[18], 10);
    EXPECT_EQ(aces.totals[CAT_HITS_ALLOWED], 5);
    EXPECT_EQ(aces.totals[CAT_EARNED_RUNS_ALLOWED], 3);
    EXPECT_EQ(aces.totals[CAT_WALKS_ALLOWED], 2);
    EXPECT_EQ(aces.totals[CAT_STRIKE_OUTS_MADE], 6);
    EXPECT_EQ(aces.totals[19], 4);
    EXPECT_EQ(aces.totals[20], 1);
    EXPECT_DOUBLE_EQ(aces.rates[1], 27.0 / 4.3 + 0.005);
    EXPECT_EQ(bats.totals[CAT_HITS], 2);  // the reserved player is left out
    EXPECT_EQ(bats.totals[18], 3);
    EXPECT_EQ(bats.totals[19], 5);
    EXPECT_EQ(bats.totals[20], 2);
    EXPECT_DOUBLE_EQ(cubs.rates[1], 0.005);  // no innings, no earned runs

    // Stored as text, cut (not rounded) after the rounding addition.
    StatsRecord r = stored(1, 0, CAT_BATTING_AVERAGE);
    // 2/3 + 0.0005 is 0.66717, cut to 0.667. That beats the 0.400 of the other two teams, hence 3
    // points and place 01.
    EXPECT_STREQ(r.v, "000000.667");
    EXPECT_STREQ(r.Points, "0000003.00");
    EXPECT_STREQ(r.Pos, "01");
    EXPECT_STREQ(r.Date, "040394");
    // 27 / 4.3 + 0.005 is 6.28407, cut to 6.284; the ratio below is 7 / 4.3 + 0.0005, or 1.62841,
    // cut to 1.628.
    EXPECT_STREQ(stored(0, 0, CAT_EARNED_RUN_AVERAGE).v, "000006.284");
    EXPECT_STREQ(stored(0, 0, CAT_COMPOSITE_RATIO).v, "000001.628");
    EXPECT_STREQ(stored(0, 0, CAT_HITS).v, "000004.000");
    // Hits 4, 2, 4 over three live teams: 2.5, 1 and 2.5.
    EXPECT_STREQ(stored(0, 0, CAT_HITS).Points, "0000002.50");
    EXPECT_STREQ(stored(2, 0, CAT_HITS).Points, "0000002.50");
    EXPECT_STREQ(stored(1, 0, CAT_HITS).Points, "0000001.00");
    EXPECT_STREQ(stored(1, 0, CAT_HITS).Pos, "03");
    // The lowest ERA is best: the Cubs' 0.005 comes first.
    EXPECT_STREQ(stored(2, 0, CAT_EARNED_RUN_AVERAGE).Points, "0000003.00");

    // The deleted team takes no part: three live teams, 21 categories.
    EXPECT_EQ(recordsOfPeriod(0), 3 * 21);
    EXPECT_STREQ(stored(3, 0, CAT_HITS).Period, "");

    PeriodMark last;
    lastCompiledPeriod(last);
    EXPECT_EQ(last.index, 0);
}

TEST_F(CompileTest, ALiveTeamWithoutPlayersGivesOnlyThePlaceholder) {
    // Unlike "Dead", this team is live, so its lack of players counts. The compile still returns
    // 0, but stores a single record under team -1 and category 0 in place of standings, and the
    // totals of the other teams stay at zero too.
    addTeam(4, "Empty");
    ASSERT_EQ(compilePeriod(mark(0, "040394")), 0);
    EXPECT_EQ(recordsOfPeriod(0), 1);
    StatsRecord r = stored(-1, 0, 0);
    EXPECT_STREQ(r.Pos, "01");
    EXPECT_STREQ(r.v, "000000.000");
    EXPECT_STREQ(r.Points, "0000000.00");
    EXPECT_STREQ(r.Date, "040394");
    EXPECT_EQ(team(0).totals[CAT_HITS], 0);
}

TEST_F(CompileTest, RemovingTheLastPeriodRestoresTotalsFromThePeriodBefore) {
    ASSERT_EQ(compilePeriod(mark(0, "040394")), 0);
    // 5 at bats and 3 hits in the second period, which take the Aces from 4 hits to 7. The
    // pitcher's slot below adds 2 innings and a hit allowed.
    setSlot("100001", 1, "0000500030000000000000000");
    setSlot("100002", 1, "00002.0010000000000000000");
    ASSERT_EQ(compilePeriod(mark(1, "041794")), 0);
    EXPECT_EQ(team(0).totals[CAT_HITS], 7);

    PeriodMark remove;
    // This special index asks for the last compiled period to be removed instead of compiling one,
    // so the mark needs no date.
    remove.index = COMPILE_REMOVE_AND_RESTORE;
    ASSERT_EQ(compilePeriod(remove), 0);
    EXPECT_EQ(recordsOfPeriod(1), 0);
    EXPECT_EQ(recordsOfPeriod(0), 63);
    FantasyTeam aces = team(0);
    EXPECT_EQ(aces.totals[CAT_HITS], 4);
    // The totals are rebuilt from the stored standings, whose values have three decimals: 4 /
    // 0.400 gives 10 at bats, and 7 / 1.628 is 4.2998, which must come back as 4 innings and 1
    // third.
    EXPECT_EQ(aces.totals[18], 10);   // at bats from hits / average
    EXPECT_EQ(aces.totals[19], 4);    // innings from (HA + BB) / ratio: 4.29...
    EXPECT_EQ(aces.totals[20], 1);

    // Removing the only period leaves every total at zero.
    ASSERT_EQ(compilePeriod(remove), 0);
    EXPECT_EQ(recordsOfPeriod(0), 0);
    aces = team(0);
    for (int c = 0; c < kCategoryCount; ++c) EXPECT_EQ(aces.totals[c], 0) << c;
    // Exactly zero, not the 0.0005 that the formula gives for no at bats: the rates are cleared,
    // not computed from empty totals.
    EXPECT_EQ(aces.rates[0], 0.0);
}

TEST_F(CompileTest, RecompilingKeepsEachPeriodsDateAndFollowsTheStampedTeam) {
    ASSERT_EQ(compilePeriod(mark(0, "040394")), 0);
    setSlot("100001", 1, "0000500030000000000000000");
    // The uneven gap matters: a recompile that worked out the date by adding a week would store
    // the wrong one.
    ASSERT_EQ(compilePeriod(mark(1, "042494")), 0);  // two weeks on, not one
    ASSERT_EQ(compilePeriod(mark(2, "050194")), 0);
    // A transaction moved the Aces' batter to the Cubs for period 1.
    setSlot("100001", 1, "0200500030000000000000000");

    std::string screen;
    // The capture and the key must be set up before the call, because recompileFrom shows its
    // question and reads the answer before it returns.
    test_support::captureScreenAtNextKey(&screen);
    headless::key(platform::key::Enter);  // "Continue"
    EXPECT_EQ(recompileFrom(1), 0);
    // Indexes 1 and 2 appear as #2 and #3, and the estimate allows 5 minutes for each of the two
    // periods.
    EXPECT_NE(screen.find("Period #2 to Period #3."), std::string::npos) << screen;
    EXPECT_NE(screen.find("approx 10 Minutes!"), std::string::npos) << screen;
    EXPECT_STREQ(stored(0, 1, CAT_HITS).Date, "042494");
    EXPECT_STREQ(stored(0, 2, CAT_HITS).Date, "050194");
    EXPECT_STREQ(stored(2, 1, CAT_HITS).v, "000007.000");  // Cubs 4 + 3
    // Only the 4 hits of period 0 are left to the Aces.
    EXPECT_STREQ(stored(0, 1, CAT_HITS).v, "000004.000");
    EXPECT_EQ(team(2).totals[CAT_HITS], 7);
    EXPECT_EQ(db::Table::index(tables().player.table, "Temp"), nullptr);
    PeriodMark last;
    lastCompiledPeriod(last);
    EXPECT_EQ(last.index, 2);
}

TEST_F(CompileTest, AbortingTheRecompileQuestionChangesNothing) {
    ASSERT_EQ(compilePeriod(mark(0, "040394")), 0);
    std::string screen;
    test_support::captureScreenAtNextKey(&screen);
    // Down moves from "Continue" to "Abort". The answer makes recompileFrom return 1, apart from 0
    // for success and -1 for failure.
    headless::key(platform::key::Down);
    headless::key(platform::key::Enter);  // "Abort"
    EXPECT_EQ(recompileFrom(0), 1);
    EXPECT_NE(screen.find("Having to Re-Update from"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Period #1."), std::string::npos) << screen;
    EXPECT_NE(screen.find("This will take approx 5 Minutes!"), std::string::npos) << screen;
    EXPECT_EQ(recordsOfPeriod(0), 63);
}

TEST_F(CompileTest, ALeftoverTempIndexIsDroppedAlsoWhenTheRecompileFails) {
    ASSERT_EQ(compilePeriod(mark(0, "040394")), 0);
    const char* specs[] = {"Period01:0,2", nullptr};
    // Stands for an index left by a recompile that did not finish. recompileFrom uses the same
    // name, so it has to cope with one that already exists.
    ASSERT_EQ(db::Table::defineIndex(tables().player.table, "Temp", specs), 1);
    // The team file loses its last record while its header still counts it.
    const fs::path file = temporary.path() / "flteams.db";
    // Takes 272 bytes, one team record, off the end, so that the recompile fails after the
    // question has been answered.
    fs::resize_file(file, fs::file_size(file) - 272);

    headless::key(platform::key::Enter);
    EXPECT_EQ(recompileFrom(0), -1);
    EXPECT_EQ(db::Table::index(tables().player.table, "Temp"), nullptr);
}

TEST_F(CompileTest, ACriticalErrorAnsweredAbortStopsTheCompile) {
    setFatalCode(kFatalAbort);
    EXPECT_EQ(compilePeriod(mark(0, "040394")), -1);
    // The code stays set after the compile, so it is cleared before the checks below use the
    // tables and before another test runs.
    setFatalCode(kFatalNone);
    EXPECT_EQ(recordsOfPeriod(0), 0);
    EXPECT_EQ(team(0).totals[CAT_HITS], 0);
}

TEST_F(CompileTest, TheProgressLineIsCentredInTheUpdateFantasyStatsBox) {
    // The blanks after the name must not count in the centring, or the text would sit further
    // left.
    showCompileLine("Compiling", "Aces    ");
    EXPECT_NE(test_support::presentedRow(9).find(" Update Fantasy Stats "), std::string::npos);
    const std::string row = test_support::presentedRow(11);
    const size_t at = row.find("Compiling: Aces");
    ASSERT_NE(at, std::string::npos) << row;
    // Centred without the name's trailing blanks: the interior starts at
    // column 2, and 46 / 2 - 1 - 15 / 2 = 15.
    EXPECT_EQ(at, 17u);
    // The blanks before "Sorting" are part of the label and must be kept. The new line replaces
    // the old one in the same row.
    showCompileLine("  Sorting", "Hits");
    EXPECT_NE(test_support::presentedRow(11).find("  Sorting: Hits"), std::string::npos);
    EXPECT_EQ(test_support::presentedRow(11).find("Compiling"), std::string::npos);
}

}  // namespace
