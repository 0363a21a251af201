/*
 * Builds a small league on disk by calling the program's own store, booking, update and compile
 * functions in sequence. The steps share no variables: a booking reads the team or player it needs
 * from the tables, changes the copy and hands it over, so the order in build() matters. Teams and
 * players must be stored before the drafts load them, and the second week's transactions lie
 * between the two compiled periods. A failed ASSERT leaves just the helper it stands in, so calls
 * to these helpers are wrapped in ASSERT_NO_FATAL_FAILURE to stop the caller as well.
 */
#include "tests/reports/report_league.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fantasy/compile.h"
#include "store/farm_players.h"
#include "store/league_files.h"
#include "store/tables.h"
#include "store/transaction_booking.h"
#include "tests/support/league_data.h"
#include "ui/text.h"
#include "update/update_file.h"
#include "update/update_record.h"

namespace report_league {
namespace {

struct Player {
    const char* id;
    const char* name;
    const char* league;
    const char* proTeam;
    const char* position;
    const char* period0;  // the statistics of the two update files
    const char* period1;
};
// The rows at positions 06 and 10 carry statistics with a decimal point, the others without one,
// so a row's position and its two strings have to be changed together.
const Player kPlayers[] = {
    {"100001", "ABLE, ADAM", "0", "00", "03", "-101000040100010302010203", "-101200030000010201000104"},
    {"100002", "BAKER, BEN", "0", "00", "06", "-1006.1050201000003000207", "-1005.2060300010004000304"},
    {"100003", "COLE, CARL", "1", "01", "04", "-100800030001000101000102", "-100900020100000101000003"},
    {"100004", "DUNN, DAVE", "1", "01", "10", "-1002.2010000010101000103", "-1001.1020100000001000002"},
    {"100005", "EVANS, ED", "0", "00", "04", "-100400010100000001000001", "-100300010000000000000000"},
    {"100006", "FOX, FRED", "1", "01", "06", "-1003.0040300010003000201", "-1000.0000000000000000000"},
};

// `texts` follows the order of `fields` below. The array reference rejects a list of more than ten
// at compile time, but a shorter one would leave null pointers, so unused texts are passed as "".
void saveFantasyTeam(int number, const char* const (&texts)[10], uint8_t deleted = 0) {
    FantasyTeam team;
    setNewTeam(team, int16_t(number), 260);
    char* fields[] = {team.name,    team.name2,    team.owner, team.owner2, team.address,
                      team.address2, team.city,    team.state, team.zip,    team.phone};
    // The pointers in `fields` have lost their array sizes, so the sizes stand here in the same
    // order. Each leaves room for the terminator: "IL" needs 3, the nine-digit zip 10 and the
    // ten-digit phone 11.
    const int sizes[] = {21, 21, 21, 21, 21, 21, 21, 3, 10, 11};
    for (int i = 0; i < 10; ++i) copyText(fields[i], texts[i], std::size_t(sizes[i]));
    team.deleted = deleted;
    ASSERT_EQ(saveTeam(team), 0);
}

// The number is the key and is set before the load. ASSERT cannot be used in a function that
// returns a value, so a failed load is recorded and the caller still gets a team.
FantasyTeam loadedTeam(int number) {
    FantasyTeam team;
    team.number = int16_t(number);
    EXPECT_EQ(loadTeam(team), 0);
    return team;
}

// Read anew for each booking, so that the copy being edited holds what earlier bookings stored,
// such as the salary the waiver needs.
PlayerRecord storedPlayer(const char* id) { return test_support::readPlayer(id); }

// Starts from a zeroed record and turns both amounts into text. A `tradeTeam` of "-1" stands for
// no other team; the two records of the trade are the ones that pass a real number.
TransRecord transaction(const char* date, const char* team, const char* id, const char* position,
                        const char* type, int cost, int paid, const char* tradeTeam = "-1") {
    TransRecord r{};
    copyText(r.Date, date);
    copyText(r.Fl_team, team);
    copyText(r.Player_id, id);
    copyText(r.Fl_pos, position);
    EXPECT_TRUE(amountText(cost, r.Cost));
    EXPECT_TRUE(amountText(paid, r.Paid));
    copyText(r.Type, type);
    copyText(r.Trade_team, tradeTeam);
    return r;
}

// A draft: the player joins the team at the position for `cost` units.
void draft(const char* id, int team, const char* position, int cost, int paid) {
    PlayerRecord p = storedPlayer(id);
    char number[12];
    longToText(team, number);
    // Team numbers are stored as two digits: 1 becomes "1" and then "01".
    padText(number, '0', 2, 0);
    copyText(p.Fl_team, number);
    copyText(p.Fl_pos, position);
    copyText(p.Status, "1");
    ASSERT_TRUE(amountText(cost, p.Salary));
    copyText(p.Fa_year, "95");
    FantasyTeam charged = loadedTeam(team);
    TransactionBooking b;
    b.player = &p;
    // The amount after the team is negative when a salary is taken on and positive when the waiver
    // releases it: a draft for 10 passes -10. The booking points at the locals `p` and `charged`,
    // which must live until bookTransaction returns.
    b.teams[0] = {&charged, -cost, cost, paid};
    b.records[0] = transaction("040394", number, id, position, "1", cost, paid);
    b.recordCount = 1;
    ASSERT_EQ(bookTransaction(b), BOOKING_DONE) << id;
}

// Writes one record per player to an update file, merges it and then compiles. The same mark goes
// to both calls, so the merged and the compiled period cannot differ.
void applyPeriod(int index, const char* date, bool second) {
    std::vector<UpdateRecord> records;
    for (const Player& p : kPlayers)
        records.push_back(test_support::makeUpdateRecord({.id = p.id,
                                                          .name = p.name,
                                                          .mlTeam = p.proTeam,
                                                          .mlPos = p.position,
                                                          .stats = second ? p.period1 : p.period0,
                                                          .mlLeague = p.league}));
    // The date is part of the name, as in update/u040394.upd, so the two periods use separate
    // files.
    const std::string path = std::string("update/u") + date + ".upd";
    ASSERT_NO_FATAL_FAILURE(test_support::writeUpdateFile(path.c_str(), records));
    PeriodMark mark;
    mark.index = int16_t(index);
    copyText(mark.date, date);
    ASSERT_EQ(applyUpdateFile(path.c_str(), mark), 0);
    ASSERT_EQ(compilePeriod(mark), 0);
}

// The transactions of 04/10: Aces reserve BAKER, Bats trade for ABLE,
// Bats waive DUNN, pay 15 units and book a farm player's fee.
void secondWeek() {
    {
        PlayerRecord p = storedPlayer("100002");
        copyText(p.Status, "5");
        FantasyTeam aces = loadedTeam(0);
        TransactionBooking b;
        b.player = &p;
        // The player stays with his team at the same salary, so the amount after the team is 0 and
        // just the cost of 10 is booked.
        b.teams[0] = {&aces, 0, 10, 10};
        b.records[0] = transaction("041094", "00", "100002", "06", "5", 10, 10);
        b.recordCount = 1;
        ASSERT_EQ(bookTransaction(b), BOOKING_DONE);
    }
    {
        PlayerRecord p = storedPlayer("100001");
        copyText(p.Fl_team, "01");
        copyText(p.Status, "2");
        FantasyTeam bats = loadedTeam(1), aces = loadedTeam(0);
        TransactionBooking b;
        b.player = &p;
        // Two teams take part, and each record names the other side as its trade team. Both carry
        // the cost of 5, but Bats alone pay it. recordCount has to cover both records.
        b.teams[0] = {&bats, 0, 5, 5};
        b.teams[1] = {&aces, 0, 5, 0};
        b.records[0] = transaction("041094", "01", "100001", "03", "2", 5, 5, "00");
        b.records[1] = transaction("041094", "00", "100001", "03", "B", 5, 0, "01");
        b.recordCount = 2;
        ASSERT_EQ(bookTransaction(b), BOOKING_DONE);
    }
    {
        PlayerRecord p = storedPlayer("100004");
        // Taken before Salary is overwritten with zeros below: DUNN was drafted for 3, and those 3
        // go into the booking.
        const int salary = textToInt(p.Salary);
        copyText(p.Fl_team, "-1");
        copyText(p.Fl_pos, "-1");
        copyText(p.Status, "0");
        copyText(p.Salary, "000000");
        copyText(p.Fa_year, "94");
        copyText(p.Lt_contract, "0");
        FantasyTeam bats = loadedTeam(1);
        TransactionBooking b;
        b.player = &p;
        b.teams[0] = {&bats, salary, 10, 0};
        b.records[0] = transaction("041094", "01", "100004", "10", "0", 10, 0);
        b.recordCount = 1;
        ASSERT_EQ(bookTransaction(b), BOOKING_DONE);
    }
    {
        FantasyTeam bats = loadedTeam(1);
        TransactionBooking b;
        // A payment concerns no player, so `player` is left unset and the record carries the id
        // 999999 with position "-1".
        b.teams[0] = {&bats, 0, 0, 15};
        b.records[0] = transaction("041094", "01", "999999", "-1", "9", 0, 15);
        b.recordCount = 1;
        ASSERT_EQ(bookTransaction(b), BOOKING_DONE);
    }
    {
        FarmRecord farm{};
        ASSERT_TRUE(nextFarmId(farm.Id));
        copyText(farm.Lname, "GRAY");
        copyText(farm.Fname, "GUS");
        copyText(farm.Ml_team, "01");
        copyText(farm.Ml_pos, "04");
        copyText(farm.Fl_team, "01");
        ASSERT_EQ(addFarmPlayer(farm), 0);
        std::vector<TransRecord> fees;
        // Runs after the farm player is stored and yields one record for team 1. The amounts are
        // filled in here, and the size check above them guards fees[0].
        provisionalFarmRecords(1, fees);
        ASSERT_EQ(fees.size(), 1u);
        ASSERT_TRUE(amountText(10, fees[0].Cost));
        ASSERT_TRUE(amountText(10, fees[0].Paid));
        FantasyTeam bats = loadedTeam(1);
        ASSERT_EQ(bookFarmFees(bats, "041094", fees), BOOKING_DONE);
    }
}

}  // namespace

void build() {
    LeagueSettings league;
    setLeagueDefaults(league, "040394");
    copyText(league.name, "Test League");
    ASSERT_EQ(saveLeague(league), 0);

    // Starts the pro team file empty, so that it holds just the two teams added next.
    ASSERT_NO_FATAL_FAILURE(test_support::writeRecordFile("mlteams.db", kProTeamRecordLength, {}));
    ASSERT_NO_FATAL_FAILURE(test_support::addProTeam("00", "0", "Cubs"));
    ASSERT_NO_FATAL_FAILURE(test_support::addProTeam("01", "1", "Tigers"));

    ASSERT_NO_FATAL_FAILURE(saveFantasyTeam(0, {"Aces", "Club", "Ann", "Lee", "1 Main St", "Apt 2",
                                                "Springfield", "IL", "627011234", "2175550101"}));
    ASSERT_NO_FATAL_FAILURE(saveFantasyTeam(1, {"Bats", "Inc", "Bob", "Ray", "9 Elm Rd", "Box 7",
                                                "Dover", "DE", "199010000", "3025550199"}));
    ASSERT_NO_FATAL_FAILURE(saveFantasyTeam(2, {"Gone", "", "Gil", "", "", "", "", "", "", ""}, 1));

    for (const Player& player : kPlayers) {
        PlayerRecord p = test_support::makePlayerRecord({.id = player.id,
                                                         .name = player.name,
                                                         .mlLeague = player.league,
                                                         .mlTeam = player.proTeam,
                                                         .mlPos = player.position});
        // The name is filled with blanks to 18 characters: "ABLE, ADAM" has 10 and gains 8.
        padText(p.Name, ' ', 18, 1);
        ASSERT_EQ(playerRecord(p, tables().player.id, RECORD_ADD), 0) << player.id;
    }
    ASSERT_NO_FATAL_FAILURE(draft("100001", 0, "03", 10, 10));
    ASSERT_NO_FATAL_FAILURE(draft("100002", 0, "06", 5, 0));
    ASSERT_NO_FATAL_FAILURE(draft("100003", 1, "04", 8, 8));
    ASSERT_NO_FATAL_FAILURE(draft("100004", 1, "10", 3, 3));
    // Period 0 is compiled while ABLE is with Aces and DUNN with Bats; period 1 follows the trade
    // and the waiver.
    ASSERT_NO_FATAL_FAILURE(applyPeriod(0, "040394", false));
    ASSERT_NO_FATAL_FAILURE(secondWeek());
    ASSERT_NO_FATAL_FAILURE(applyPeriod(1, "041094", true));
}

}  // namespace report_league
