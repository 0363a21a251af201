// The booking of a transaction and of the farm fees, on real tables in a
// temporary season: the records written, the period stamps, the refusals.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/critical.h"
#include "store/farm_players.h"
#include "store/league_files.h"
#include "store/player_list.h"
#include "store/tables.h"
#include "store/transaction_booking.h"
#include "tests/support/league_data.h"
#include "tests/support/temp_home.h"
#include "ui/text.h"

namespace {

using test_support::makePlayerRecord;

// The text expected in a Period slot that was not stamped. A stamped slot is expected to differ
// from it only in the first three characters, "-10", which become "005".
const char* const kSlot = "-100000000000000000000000";

// Each test starts with team 0 at a cap of 260, team 1 "Cubs" at 260 and player 100001 with salary
// 000000 and no team. The helpers read from the tables again on each call, so the checks see what
// was stored and not the records the test still holds.
class BookingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.entered());
        // A fatal assertion inside a helper only leaves that helper. The wrapper makes SetUp stop
        // too, instead of going on without open tables.
        ASSERT_NO_FATAL_FAILURE(test_support::openSeason());
        FantasyTeam second;
        setNewTeam(second, 1, 260);
        copyText(second.name, "Cubs");
        ASSERT_EQ(saveTeam(second), 0);
        PlayerRecord p = makePlayerRecord({.id = "100001", .name = "Able", .salary = "000000"});
        ASSERT_EQ(playerRecord(p, tables().player.id, RECORD_ADD), 0);
    }
    void TearDown() override { test_support::closeSeason(); }

    // Gives a fresh copy, so a change to it reaches the table only through saveTeam or a booking.
    // EXPECT is used because a fatal assertion cannot stand in a function that returns a value.
    static FantasyTeam team(int number) {
        FantasyTeam t;
        t.number = int16_t(number);
        EXPECT_EQ(loadTeam(t), 0);
        return t;
    }
    static PlayerRecord player(const char* id = "100001") { return test_support::readPlayer(id); }
    static std::vector<TransRecord> transactions() { return test_support::readTransactions(); }
    // Paid starts out equal to Cost; a test that needs them to differ overwrites Paid afterwards.
    static TransRecord record(const char* date, const char* team, const char* type,
                              const char* cost, const char* pos = "04",
                              const char* id = "100001", const char* tradeTeam = "-1") {
        TransRecord r{};
        copyText(r.Date, date);
        copyText(r.Fl_team, team);
        copyText(r.Player_id, id);
        copyText(r.Fl_pos, pos);
        copyText(r.Cost, cost);
        copyText(r.Paid, cost);
        copyText(r.Type, type);
        copyText(r.Trade_team, tradeTeam);
        return r;
    }
    // A group that is not found gives an empty vector, the same result as a group without entries.
    static std::vector<std::string> listed(const char* team, int pitchers) {
        std::vector<std::string> ids;
        if (findPlayerListGroup(team, pitchers) != 0) return ids;
        char id[7];
        while (nextPlayerListEntry(id) == 0) ids.push_back(id);
        return ids;
    }

    // As a member it is destroyed after TearDown has run, so the tables are closed before the
    // temporary home goes.
    test_support::TemporaryHome home_{"booking_"};
};

// The new team's figures go from a cap of 260 to 260 - 12 = 248, the cost total from 0 to 12 and
// the paid total from 0 to 10.
TEST_F(BookingTest, DraftWritesPlayerTeamTransactionAndPlayerList) {
    PlayerRecord p = player();
    copyText(p.Fl_team, "00");
    copyText(p.Fl_pos, "04");
    copyText(p.Status, "1");
    copyText(p.Salary, "000012");
    FantasyTeam bombers = team(0);
    // The caller sets the roster count itself; the booking has to store it along with the charged
    // figures.
    bombers.rosterCount = 1;
    TransactionBooking b;
    b.player = &p;
    // The figures after the team are the change to the cap, the cost and the amount paid. The cap
    // change carries its own sign, so a purchase for 12 is -12.
    b.teams[0] = {&bombers, -12, 12, 10};
    b.records[0] = record("041094", "00", "1", "00012");
    // Paid is made unlike Cost so that mixing up the two would show in the checks.
    copyText(b.records[0].Paid, "00010");
    b.recordCount = 1;
    ASSERT_EQ(bookTransaction(b), BOOKING_DONE);

    const PlayerRecord stored = player();
    EXPECT_STREQ(stored.Fl_team, "00");
    EXPECT_STREQ(stored.Status, "1");
    EXPECT_STREQ(stored.Salary, "000012");
    const FantasyTeam saved = team(0);
    EXPECT_EQ(saved.salaryCapLeft, 248);
    EXPECT_EQ(saved.totalCost, 12);
    EXPECT_EQ(saved.totalPaid, 10);
    EXPECT_EQ(saved.rosterCount, 1);
    const std::vector<TransRecord> all = transactions();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_STREQ(all[0].Type, "1");
    EXPECT_STREQ(all[0].Paid, "00010");
    EXPECT_EQ(listed("00", 0), std::vector<std::string>{"100001"});
}

// A booking whose files cannot be written (each fault once, while the
// booking is saved) leaves the player, the team, the trans table, the
// player list and the caller's team record as they were; once the fault is
// gone the same booking, retried with the same team record, charges once.
TEST_F(BookingTest, ABookingThatCannotBeSavedLeavesNothingAndGoesOnceThereIsRoom) {
    // The faults hit different files and both kinds of call, so the booking is broken off at
    // different stages of saving.
    struct Case {
        const char* what;
        platform::FileCall call;
        int hostErrno;
        const char* path;
    } cases[] = {
        {"disk full at the journal", platform::FileCall::Write, ENOSPC, "unit.jnl"},
        {"disk full at the player table", platform::FileCall::Write, ENOSPC, "player.db"},
        {"write error at the trans index", platform::FileCall::Write, EIO, "trans.idx"},
        {"flteams.db cannot be synced", platform::FileCall::Commit, EIO, "flteams.db"},
        {"the player list cannot be written", platform::FileCall::Write, EIO, "plist.db"},
    };
    // The player, team and booking are built once and shared by all rounds and the final retry.
    // That is what shows whether a failed booking altered the caller's records.
    PlayerRecord p = player();
    copyText(p.Fl_team, "00");
    copyText(p.Fl_pos, "04");
    copyText(p.Status, "1");
    FantasyTeam bombers = team(0);
    bombers.rosterCount = 1;
    TransactionBooking b;
    b.player = &p;
    b.teams[0] = {&bombers, -12, 12, 12};
    b.records[0] = record("041094", "00", "1", "00012");
    b.recordCount = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::injectFault(c.call, c.hostErrno, 1, 0, c.path);
        EXPECT_EQ(bookTransaction(b), BOOKING_FAILED);
        // Cleared before the checks, so that a fault that did not strike during the booking cannot
        // hit the reads below.
        platform::clearFaults();
        EXPECT_STREQ(player().Fl_team, "-1");
        EXPECT_EQ(team(0).salaryCapLeft, 260);
        EXPECT_TRUE(transactions().empty());
        EXPECT_TRUE(listed("00", 0).empty());
        EXPECT_FALSE(home_.exists("unit.jnl"));
        // A charge left behind in the caller's record would add up from round to round: after five
        // failures the cap would be 260 - 5 * 12 = 200, and the retry would store 188 instead of
        // 248.
        EXPECT_EQ(bombers.salaryCapLeft, 260);
        EXPECT_EQ(bombers.totalCost, 0);
        EXPECT_EQ(bombers.totalPaid, 0);
    }
    ASSERT_EQ(bookTransaction(b), BOOKING_DONE);
    EXPECT_STREQ(player().Fl_team, "00");
    EXPECT_EQ(team(0).salaryCapLeft, 248);
    EXPECT_EQ(team(0).totalCost, 12);
    EXPECT_EQ(team(0).totalPaid, 12);
    EXPECT_EQ(bombers.salaryCapLeft, 248);
    EXPECT_EQ(bombers.totalCost, 12);
    EXPECT_EQ(transactions().size(), 1u);
    EXPECT_EQ(listed("00", 0), std::vector<std::string>{"100001"});
}

// The stats records make periods 0 to 2 compiled, each with its date. Stamping starts at the
// period whose date equals the transaction date and ends at the last compiled one: 041094 matches
// period 1, so 1 and 2 are stamped, while 0 and 3 stay as they were.
TEST_F(BookingTest, CompiledPeriodsFromTheTransactionDateOnAreStamped) {
    test_support::addPlaceholderStats(0, "040394");
    test_support::addPlaceholderStats(1, "041094");
    test_support::addPlaceholderStats(2, "041794");
    struct Case { const char* date; std::string stamped; };  // one mark per period 0-3
    const Case cases[] = {
        {"040394", "SSS-"}, {"041094", "-SS-"}, {"041794", "--S-"},
        {"042494", "----"},  // after the last compiled period
        {"041294", "----"},  // no period has that date
    };
    for (const Case& c : cases) {
        // Team "00" and status "5" together spell the "005" looked for at the front of a stamped
        // slot.
        PlayerRecord p = makePlayerRecord({.id = "100001", .flTeam = "00", .status = "5"});
        stampCompiledPeriods(p, c.date);
        std::string marks;
        for (int k = 0; k < 4; ++k) {
            const std::string slot = p.Period[k];
            // The whole slot is compared, so a stamp that damaged the remaining characters gives
            // '?' and fails the case.
            marks += slot == "005" + std::string(kSlot + 3) ? 'S' : slot == kSlot ? '-' : '?';
        }
        EXPECT_EQ(marks, c.stamped) << c.date;
    }
}

TEST_F(BookingTest, FiguresThatDoNotFitAreRefusedBeforeAnythingIsWritten) {
    // The field start is the cost total the team has before the booking, not its cap; the cap is
    // 260 in each case.
    struct Case { const char* what; int32_t cap; int32_t cost; const char* costText; const char* salary; int16_t start; };
    // Worked out, the first three give 260 + 32600 = 32860, 260 - 33100 = -32840 and 15000 + 20000
    // = 35000, each just outside or beyond the range of -32767 to 32767. The last two fail on text
    // that cannot be read as a number.
    const Case cases[] = {
        {"cap above 32767", 32600, 0, "00000", "000099", 260},
        {"cap below -32767", -33100, 0, "00000", "000099", 260},
        {"cost total above 32767", 0, 20000, "20000", "000099", 15000},
        {"cost that is no number", 0, 0, "1x000", "000099", 0},
        {"salary that is no number", 0, 0, "00000", "", 0},
    };
    for (const Case& c : cases) {
        PlayerRecord p = player();
        copyText(p.Salary, c.salary);
        FantasyTeam bombers = team(0);
        bombers.totalCost = c.start;
        // Saved first, so that the stored team and the caller's record agree on the starting
        // total.
        ASSERT_EQ(saveTeam(bombers), 0);
        TransactionBooking b;
        b.player = &p;
        b.teams[0] = {&bombers, c.cap, c.cost, 0};
        b.records[0] = record("041094", "00", "1", "00000");
        copyText(b.records[0].Cost, c.costText);
        b.recordCount = 1;
        EXPECT_EQ(bookTransaction(b), BOOKING_OUT_OF_RANGE) << c.what;
        EXPECT_TRUE(transactions().empty()) << c.what;
        EXPECT_EQ(team(0).salaryCapLeft, 260) << c.what;
        // The caller's record holds the case's salary, so finding 000000 shows that the player was
        // not written either.
        EXPECT_STREQ(player().Salary, "000000") << c.what;
    }
    // Five digits and the terminator fill the buffer, which makes 99999 the largest amount that
    // fits; a negative amount is refused as well.
    char text[6];
    EXPECT_TRUE(amountText(99999, text));
    EXPECT_STREQ(text, "99999");
    EXPECT_FALSE(amountText(100000, text));
    EXPECT_FALSE(amountText(-1, text));
}

// One booking carries both sides: the cap moves by 20 from one team to the other, 260 - 20 = 240
// and 260 + 20 = 280, and a transaction is written for each.
TEST_F(BookingTest, TradeChargesBothTeamsAndListsOnlyTheAcquiringRecord) {
    PlayerRecord p = player();
    copyText(p.Fl_team, "00");
    copyText(p.Status, "2");
    copyText(p.Salary, "000020");
    FantasyTeam acquiring = team(0), trading = team(1);
    TransactionBooking b;
    b.player = &p;
    b.teams[0] = {&acquiring, -20, 5, 5};
    b.teams[1] = {&trading, 20, 5, 0};
    // Each record names the other team as its Trade_team, and the acquiring side comes first in
    // both arrays.
    b.records[0] = record("041094", "00", "2", "00005", "03", "100001", "01");
    b.records[1] = record("041094", "01", "B", "00005", "04", "100001", "00");
    // The trading team is charged 5 but pays 0, so its record has to say the same as teams[1].
    copyText(b.records[1].Paid, "00000");
    b.recordCount = 2;
    ASSERT_EQ(bookTransaction(b), BOOKING_DONE);
    EXPECT_EQ(team(0).salaryCapLeft, 240);
    EXPECT_EQ(team(1).salaryCapLeft, 280);
    EXPECT_EQ(team(1).totalPaid, 0);
    EXPECT_EQ(transactions().size(), 2u);
    EXPECT_EQ(listed("00", 0), std::vector<std::string>{"100001"});
    EXPECT_TRUE(listed("01", 0).empty());
}

TEST_F(BookingTest, FarmPlayersGetIdsAndProvisionalRecordsWhoseFeesAreBookedPerTeam) {
    char id[7];
    ASSERT_TRUE(nextFarmId(id));
    EXPECT_STREQ(id, "010001");
    auto farmPlayer = [](const char* farmId, const char* name, const char* team) {
        FarmRecord f{};
        copyText(f.Id, farmId);
        copyText(f.Lname, name);
        padText(f.Lname, ' ', 18, 1);
        copyText(f.Fname, "A");
        padText(f.Fname, ' ', 18, 1);
        copyText(f.Ml_team, "03");
        copyText(f.Ml_pos, "05");
        copyText(f.Fl_team, team);
        return f;
    };
    ASSERT_EQ(addFarmPlayer(farmPlayer("010001", "ONE", "00")), 0);
    ASSERT_TRUE(nextFarmId(id));
    EXPECT_STREQ(id, "010002");
    ASSERT_EQ(addFarmPlayer(farmPlayer("010002", "TWO", "00")), 0);
    ASSERT_EQ(addFarmPlayer(farmPlayer("010003", "OTHER", "01")), 0);
    // Delete ONE again: the farm "Fl_team" index must stand on him.
    ASSERT_EQ(seekMatching(tables().farm.table, tables().farm.flTeam, "00"), 0);
    FarmRecord first{};
    ASSERT_EQ(farmRecord(first, tables().farm.flTeam, RECORD_READ), 0);
    ASSERT_EQ(deleteFarmPlayer(first), 0);

    std::vector<TransRecord> fees;
    provisionalFarmRecords(0, fees);
    ASSERT_EQ(fees.size(), 3u);  // Y for the deleted one first, then both Z
    EXPECT_STREQ(fees[0].Type, "Y");
    EXPECT_STREQ(fees[1].Type, "Z");
    // Only the amounts are filled in here. The date and the final type "6" come from bookFarmFees,
    // as the loop below checks. Three fees of 10 and 4 make the totals 30 and 12.
    for (TransRecord& r : fees) {
        copyText(r.Cost, "00010");
        copyText(r.Paid, "00004");
    }
    FantasyTeam bombers = team(0);
    ASSERT_EQ(bookFarmFees(bombers, "041094", fees), BOOKING_DONE);
    EXPECT_EQ(team(0).totalCost, 30);
    EXPECT_EQ(team(0).totalPaid, 12);
    int booked = 0, provisional = 0;
    for (const TransRecord& r : transactions()) {
        if (compareText(r.Type, "6") == 0) {
            ++booked;
            EXPECT_STREQ(r.Date, "041094");
            EXPECT_STREQ(r.Fl_team, "00");
        } else {
            ++provisional;
            EXPECT_STREQ(r.Fl_team, "01");  // another team's record is left alone
        }
    }
    EXPECT_EQ(booked, 3);
    EXPECT_EQ(provisional, 1);
    // The vector still holds the three old fees, so it is empty afterwards only if the call clears
    // it and the booking left no provisional record for team 0.
    provisionalFarmRecords(0, fees);
    EXPECT_TRUE(fees.empty());
}

}  // namespace
