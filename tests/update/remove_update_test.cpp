// Removing the last update and resetting the database, with real tables,
// team files and the player list in a temporary home, answered through the
// headless console.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "fantasy/compile.h"
#include "platform/critical.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "store/dates.h"
#include "store/league_files.h"
#include "store/periods.h"
#include "store/player_list.h"
#include "store/season_tables.h"
#include "store/season_units.h"
#include "store/tables.h"
#include "tests/support/league_data.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_home.h"
#include "ui/text.h"
#include "update/remove_update.h"
#include "update/update_menu.h"

namespace {

namespace fs = std::filesystem;
namespace headless = platform::headless;
using namespace platform::key;

// Both slots open with the same three characters, 001, which are what stays of a slot once its
// period is removed. The hits differ (2 and 4), so a team total tells which periods it still
// holds.
const char* const kSlot0 = "0010300020000000000000000";  // 3 AB, 2 H
const char* const kSlot1 = "0010500040000000000000000";  // 5 AB, 4 H

// Each test starts from the same season: two teams, one player on each, two compiled periods, one
// transaction and one farm player, all in files of a temporary home. Answers must be queued before
// the code under test runs, because it takes its keys from that queue; a test then reads the
// tables and files back. TearDown runs before the members are destroyed, so the season is closed
// while the temporary home still exists.
class RemoveUpdateTest : public ::testing::Test {
protected:
    // The order matters: teams and players are stored first because compiling turns the players'
    // slots into team totals. Afterwards the last period is 1 and team 0 has 6 hits.
    void SetUp() override {
        ASSERT_TRUE(temporary.entered());
        // A fatal assertion inside a helper returns from that helper alone; the wrapper makes the
        // caller stop too, instead of going on with half a season.
        ASSERT_NO_FATAL_FAILURE(test_support::openSeasonTables());
        LeagueSettings league{};
        ASSERT_EQ(saveLeague(league), 0);
        for (int n = 0; n < 2; ++n) {
            FantasyTeam team;
            team.number = int16_t(n);
            copyText(team.name, n == 0 ? "Aces" : "Bats");
            ASSERT_EQ(saveTeam(team), 0);
        }
        PlayerRecord p = test_support::makePlayerRecord(
            {.id = "100001", .name = "GRACE, MARK", .mlPos = "03", .flTeam = "00", .flPos = "00",
             .status = "1", .salary = "000012", .ltContract = "1"});
        copyText(p.Period[0], kSlot0);
        copyText(p.Period[1], kSlot1);
        ASSERT_NO_FATAL_FAILURE(test_support::storePlayer(p));
        PlayerRecord q = test_support::makePlayerRecord(
            {.id = "100002", .name = "MAY, DERRICK", .flTeam = "01", .flPos = "01", .status = "1"});
        // This slot begins with 01, the other team, so this player adds nothing to the totals of
        // team 0 that the tests compare.
        copyText(q.Period[0], "0110100010000000000000000");
        ASSERT_NO_FATAL_FAILURE(test_support::storePlayer(q));
        // Compiled in index order, so that index 1 is the last period and the first one to be
        // removed.
        ASSERT_EQ(compilePeriod(mark(0, "040394")), 0);
        ASSERT_EQ(compilePeriod(mark(1, "041094")), 0);
        ASSERT_NO_FATAL_FAILURE(addTransAndFarm("100009"));
    }
    void TearDown() override {
        // Cleared first, so that a fault still armed by a test cannot strike while the season is
        // being closed.
        platform::clearFaults();
        test_support::closeSeason();
    }

    static PeriodMark mark(int index, const char* date) {
        PeriodMark m;
        m.index = int16_t(index);
        copyText(m.date, date);
        return m;
    }
    // One transaction and one farm player, added through the shared handles.
    static void addTransAndFarm(const char* id) {
        TransRecord t{};
        copyText(t.Date, "040394");
        copyText(t.Fl_team, "00");
        copyText(t.Player_id, id);
        copyText(t.Type, "1");
        ASSERT_EQ(transRecord(t, tables().trans.date, RECORD_ADD), 0);
        FarmRecord f{};
        copyText(f.Id, id);
        copyText(f.Lname, "FARM");
        copyText(f.Ml_team, "00");
        copyText(f.Ml_pos, "00");
        copyText(f.Fl_team, "00");
        ASSERT_EQ(farmRecord(f, tables().farm.id, RECORD_ADD), 0);
    }
    // The tests rely on the index being -1 when no period is compiled, so the result of the call
    // itself is not looked at.
    static int lastPeriod() {
        PeriodMark m;
        lastCompiledPeriod(m);
        return m.index;
    }
    // Anything but 1 from the first-record call counts as empty, whatever the reason.
    static bool empty(db::Table* table, db::Index* index) {
        return db::Table::first(table, index) != 1;
    }
    // Reads the team from its file at each call, so a check sees what was saved and not a copy in
    // memory. EXPECT is used because a fatal assertion cannot stand in a function that returns a
    // value.
    static FantasyTeam team(int number) {
        FantasyTeam t;
        t.number = int16_t(number);
        EXPECT_EQ(loadTeam(t), 0);
        return t;
    }
    static PlayerRecord player(const char* id) { return test_support::findPlayer(id); }
    // Queue the answers (Enter on the first button, Down + Enter on the
    // second), keeping the screen at each box.
    void answer(std::initializer_list<int> buttons) {
        // For {1, 0} the queue receives Down, Enter, Enter. The capture is asked for after Down
        // and before Enter, so the box is recorded with the chosen button already selected.
        for (int b : buttons) {
            if (b == 1) headless::key(Down);
            test_support::captureScreenAtNextKey(&boxes, true);
            headless::key(Enter);
        }
    }
    bool shown(const char* text) const { return boxes.find(text) != std::string::npos; }

    std::string boxes;
    test_support::TemporaryHome temporary{"quillor-reset-"};
};

TEST_F(RemoveUpdateTest, RemovingTheLastUpdateAsksThenDropsThePeriodAndRestoresTotals) {
    // 2 hits from slot 0 and 4 from slot 1.
    ASSERT_EQ(team(0).totals[CAT_HITS], 6);
    answer({0});  // No
    removeLastUpdate();
    EXPECT_TRUE(shown("DELETE your LAST update?")) << boxes;
    EXPECT_EQ(lastPeriod(), 1);

    answer({1});  // Yes
    removeLastUpdate();
    // Nothing left in the queue shows that exactly the expected boxes were asked; an unasked
    // question would leave its keys behind.
    EXPECT_EQ(headless::pending(), 0u);
    EXPECT_EQ(lastPeriod(), 0);
    // The 4 hits of period 1 are gone: 6 - 4 = 2.
    EXPECT_EQ(team(0).totals[CAT_HITS], 2);
    // The removed period's slot keeps only the team and status.
    EXPECT_STREQ(player("100001").Period[1], "0010000000000000000000000");
    EXPECT_STREQ(player("100001").Period[0], kSlot0);

    // The second removal takes the only period left, which must bring the index to -1 and every
    // category to zero, not just hits.
    answer({1});
    removeLastUpdate();
    EXPECT_EQ(lastPeriod(), -1);
    for (int c = 0; c < kCategoryCount; ++c) EXPECT_EQ(team(0).totals[c], 0) << c;
}

TEST_F(RemoveUpdateTest, TheResetStopsOnExitOrNoStop) {
    // The first list stops at the first box, the second passes it and stops at the next one.
    // Neither may change anything, so the second round can use the same season without a new
    // setup.
    const std::initializer_list<int> stops[] = {{0}, {1, 0}};
    for (const auto& answers : stops) {
        answer(answers);
        resetDatabase();
        EXPECT_EQ(headless::pending(), 0u);
        EXPECT_EQ(lastPeriod(), 1);
        // The transaction from SetUp is the witness that no table was emptied.
        EXPECT_FALSE(empty(tables().trans.table, tables().trans.date));
    }
    EXPECT_TRUE(shown("will DELETE ALL Fantasy Stats!")) << boxes;
    EXPECT_TRUE(shown("Are You SURE?"));
}

TEST_F(RemoveUpdateTest, AResetKeepingTeamFieldsEmptiesStatsAndTransAndClearsTotals) {
    // Yes to both warnings, then No to resetting the team fields.
    answer({1, 1, 0});
    resetDatabase();
    EXPECT_EQ(headless::pending(), 0u);
    EXPECT_TRUE(shown("Reset Fantasy League Team fields?")) << boxes;
    EXPECT_EQ(lastPeriod(), -1);
    EXPECT_TRUE(empty(tables().stats.table, tables().stats.period));
    EXPECT_TRUE(empty(tables().trans.table, tables().trans.date));
    EXPECT_FALSE(empty(tables().farm.table, tables().farm.id));  // the farm stays
    for (int n = 0; n < 2; ++n) {
        const FantasyTeam t = team(n);
        for (int c = 0; c < kCategoryCount; ++c) EXPECT_EQ(t.totals[c], 0) << n << " " << c;
        EXPECT_EQ(t.rates[0], 0.0);
    }
    EXPECT_STREQ(player("100001").Fl_team, "00");  // the rosters stay
    // The reset empties the stats table but leaves the slots in the player records, so the same
    // period can be compiled again below.
    EXPECT_STREQ(player("100001").Period[1], kSlot1);  // and the slots
    LeagueSettings league;
    EXPECT_EQ(loadLeague(league), 0);
    EXPECT_TRUE(fs::exists(temporary.path() / "yearly" / "plist.db"));

    // Every table works through the handles fetched again.
    ASSERT_EQ(compilePeriod(mark(0, "040394")), 0);
    EXPECT_EQ(lastPeriod(), 0);
    // Another id than in SetUp, because the farm was kept and 100009 is still in it.
    ASSERT_NO_FATAL_FAILURE(addTransAndFarm("100010"));
    EXPECT_EQ(addPlayerListEntry("00", "00", "100001"), 0);
}

TEST_F(RemoveUpdateTest, AResetWithTeamFieldsDeletesTheLeagueAndFreesEveryPlayer) {
    // The third Yes is the one that also gives up the league, the teams and the farm.
    answer({1, 1, 1});
    resetDatabase();
    EXPECT_EQ(headless::pending(), 0u);
    EXPECT_TRUE(empty(tables().stats.table, tables().stats.period));
    EXPECT_TRUE(empty(tables().trans.table, tables().trans.date));
    EXPECT_TRUE(empty(tables().farm.table, tables().farm.id));
    // With these two files gone, team() can no longer be used in this test; the players carry the
    // remaining checks.
    EXPECT_FALSE(fs::exists(temporary.path() / kLeagueFileName));
    EXPECT_FALSE(fs::exists(temporary.path() / kTeamFileName));
    char today[kDateTextSize];
    todayText(today);
    // One player from each team, so that freeing just the first team's roster would fail here.
    for (const char* id : {"100001", "100002"}) {
        const PlayerRecord p = player(id);
        EXPECT_STREQ(p.Fl_team, "-1") << id;
        EXPECT_STREQ(p.Fl_pos, "-1");
        EXPECT_STREQ(p.Status, "0");
        EXPECT_STREQ(p.Salary, "000000");
        // The year is the last two characters of the six-digit date: "040394" + 4 gives "94".
        EXPECT_EQ(std::string(p.Fa_year), std::string(today + 4, 2));
        EXPECT_STREQ(p.Lt_contract, "0");
    }
    EXPECT_STREQ(player("100001").Period[1], kSlot1);
    ASSERT_NO_FATAL_FAILURE(addTransAndFarm("100010"));  // the farm table is open again
}

TEST_F(RemoveUpdateTest, AFailingDeleteStopsWithAnAlertAndLosesNothing) {
    // The fault is tied to the stats table's files, so the delete fails with a permission error in
    // the middle of a reset that was already confirmed.
    platform::injectFault(platform::FileCall::Delete, EACCES, 1, 0, "stats");
    // The fourth answer closes the alert about the failed delete.
    answer({1, 1, 0, 0});
    resetDatabase();
    EXPECT_EQ(headless::pending(), 0u);
    EXPECT_TRUE(shown("Could not delete")) << boxes;
    EXPECT_EQ(lastPeriod(), 1);
    EXPECT_FALSE(empty(tables().trans.table, tables().trans.date));
    EXPECT_EQ(team(0).totals[CAT_HITS], 6);
    // Adding records shows that the handles are usable again after the reset gave up.
    ASSERT_NO_FATAL_FAILURE(addTransAndFarm("100010"));
}

// The reset killed at moments spread over its run: the next start (the
// journal undone, the reset's files deleted, the tables opened, the reset
// finished) finds the season
// as it was or the reset done, never a part of it.
TEST_F(RemoveUpdateTest, AResetKilledAtAnyMomentIsFinishedAtTheNextStart) {
    // Closed before the copy, so that the saved files are complete, and before the fork, so that
    // no child shares open table handles with the parent.
    closePlayerList();
    closeTables();
    const fs::path home = temporary.path();
    // Beside the home and not inside it, because restore empties the home.
    const fs::path saved = home.string() + "-saved";
    fs::copy(home, saved, fs::copy_options::recursive);
    auto restore = [&] {
        for (const auto& entry : fs::directory_iterator(home)) fs::remove_all(entry.path());
        fs::copy(saved, home, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    };
    // The child opens the season and resets it, team fields kept.
    auto runChild = [&](long killAfterMicros) {
        pid_t child = fork();
        if (child == 0) {
            // The answers are queued in the child: its queue is its own copy after the fork, and
            // the parent's stays empty.
            answer({1, 1, 0});
            if (openTables() != 0) _exit(2);
            resetDatabase();
            // Leaves without running destructors or exit handlers, which would otherwise act on
            // the parent's fixture from the child.
            _exit(0);
        }
        // A negative time lets the child run to its end, which is how the full duration is
        // measured.
        if (killAfterMicros >= 0) {
            usleep(useconds_t(killAfterMicros));
            kill(child, SIGKILL);
        }
        int status = 0;
        // Waits until the child is really gone, so that it cannot write to the files while the
        // parent recovers them.
        waitpid(child, &status, 0);
    };
    const auto t0 = std::chrono::steady_clock::now();
    runChild(-1);
    // The measured time includes the fork and the opening of the tables, so some kills fall before
    // the reset has begun.
    const long whole = long(std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - t0).count());
    const int kTrials = 12;
    // The fixed seed repeats the same draws, but the moments still depend on the measured duration
    // and on the machine.
    std::mt19937 random(11);
    int before = 0, done = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE(trial);
        restore();
        // The remainder lies between 0 and the whole duration, both included: with 5000 measured,
        // from 0 to 5000 microseconds.
        runChild(long(random() % std::uint32_t(whole + 1)));
        std::string undone;
        // Zero and positive results both pass, since the kill may come before or after a journal
        // was written; a negative one ends the test.
        ASSERT_GE(recoverSeasonJournal(undone), 0);
        deleteFilesOfInterruptedReset();
        // (A killed run did not close its tables.)
        ASSERT_EQ(openTablesRebuildingIndexes(), 0);
        ASSERT_GE(finishInterruptedReset(), 0);
        EXPECT_FALSE(fs::exists(home / "reset.jnl"));
        EXPECT_FALSE(fs::exists(home / "unit.jnl"));
        // -1 stands for a finished reset. Every other value goes to the branch that demands 1, so
        // a season left at period 0 fails.
        const bool reset = lastPeriod() == -1;
        if (reset) {
            ++done;
            EXPECT_TRUE(empty(tables().trans.table, tables().trans.date));
            EXPECT_TRUE(empty(tables().stats.table, tables().stats.period));
            for (int n = 0; n < 2; ++n)
                for (int c = 0; c < kCategoryCount; ++c) EXPECT_EQ(team(n).totals[c], 0) << n << " " << c;
        } else {
            ++before;
            EXPECT_EQ(lastPeriod(), 1);
            EXPECT_FALSE(empty(tables().trans.table, tables().trans.date));
            EXPECT_EQ(team(0).totals[CAT_HITS], 6);
        }
        closePlayerList();
        closeTables();
    }
    // How the trials divide between the two outcomes depends on timing, so just their sum is
    // checked.
    EXPECT_EQ(before + done, kTrials);
    restore();
    fs::remove_all(saved);
    // TearDown closes the season, so it is put back and opened again first.
    ASSERT_EQ(openTables(), 0);
}

TEST_F(RemoveUpdateTest, UpdateMenuEntriesSevenAndEightAsk) {
    // The keys are queued in the order they are read: the menu entry, then the answer to its box,
    // and at last X, without which the menu would wait for more input.
    headless::key('7');
    answer({0});
    headless::key('8');
    answer({0});
    headless::key('X');
    EXPECT_EQ(updateMenu(), 0);
    EXPECT_EQ(headless::pending(), 0u);
    EXPECT_TRUE(shown("DELETE your LAST update?")) << boxes;
    EXPECT_TRUE(shown("CAUTION!"));
    EXPECT_EQ(lastPeriod(), 1);
}

}  // namespace
