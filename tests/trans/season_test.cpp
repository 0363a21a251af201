// One small season booked through the screens: three teams drafted, three
// weekly update files applied, then a trade and a reservation dated back
// into compiled periods and the recompile on leaving the menu. The stored
// standings, the team totals and the standings report are compared with
// figures worked out by hand below.
#include "tests/trans/trans_fixture.h"

#include <cstdio>

#include "pick/pick_list.h"
#include "pick/pick_player.h"
#include "reports/standings_report.h"
#include "trans/transactions_menu.h"
#include "update/automatic_update.h"
#include "update/update_record.h"

namespace trans_test {
namespace {

// The batters' lines by period: at bats, hits, home runs. CLARK (a
// pitcher) is in no file.
struct Line { const char* id; const char* name; const char* mlPos; int ab, h, hr; };
const Line kPeriod0[] = {
    {"100001", "ADAMS, AL", "04", 10, 3, 1}, {"100002", "BAKER, BO", "00", 10, 2, 0},
    {"100004", "DAVIS, DI", "05", 8, 4, 0},  {"100005", "EVANS, ED", "04", 10, 5, 2},
    {"100006", "FOX, FAY", "04", 10, 1, 0},
};
const Line kPeriod1[] = {
    {"100001", "ADAMS, AL", "04", 10, 4, 1}, {"100002", "BAKER, BO", "00", 10, 3, 0},
    {"100004", "DAVIS, DI", "05", 10, 2, 0}, {"100005", "EVANS, ED", "04", 10, 2, 0},
    {"100006", "FOX, FAY", "04", 10, 5, 1},
};
const Line kPeriod2[] = {
    {"100001", "ADAMS, AL", "04", 10, 2, 0}, {"100002", "BAKER, BO", "00", 10, 1, 0},
    {"100004", "DAVIS, DI", "05", 10, 3, 1}, {"100005", "EVANS, ED", "04", 10, 4, 1},
    {"100006", "FOX, FAY", "04", 10, 4, 0},
};

// Season by hand (Bombers = ADAMS + BAKER, Cubs = CLARK + DAVIS, Dodgers =
// EVANS + FOX; categories Hits, Home Runs and Batting Average; 3, 2 and 1
// points by rank):
//   period 0  Bombers 20 AB  5 H 1 HR .250 | Cubs  8 AB 4 H 0 HR .500 | Dodgers 20 AB  6 H 2 HR .300
//   period 1  Bombers 40 AB 12 H 2 HR .300 | Cubs 18 AB 6 H 0 HR .333 | Dodgers 40 AB 13 H 3 HR .325
// Then FOX is traded to the Bombers dated 04/11 (period 1) and BAKER
// reserved dated 04/18 (period 2). Only the last period is compiled again,
// now with FOX for the Bombers and without BAKER:
//   period 2  Bombers 60 AB 18 H 2 HR .300 | Cubs 28 AB 9 H 1 HR .321 | Dodgers 50 AB 17 H 4 HR .340
//   points    Bombers H 3 HR 2 BA 1 = 6    | Cubs H 1 HR 1 BA 2 = 4   | Dodgers H 2 HR 3 BA 3 = 8
// Period 1 keeps the standings it had (FOX still counted for the Dodgers).

UpdateRecord updateLine(const Line& l) {
    UpdateRecord u{};
    copyText(u.Name, l.name);
    padText(u.Name, ' ', 18, 1);
    copyText(u.Id, l.id);
    copyText(u.Ml_league, "0");
    copyText(u.Ml_team, "00");
    copyText(u.Ml_pos, l.mlPos);
    copyText(u.Elig_pos, "00000000000");
    char stats[32];
    std::snprintf(stats, sizeof stats, "-10%02d00%02d0000%02d0000000000", l.ab, l.h, l.hr);
    copyText(u.Stats, stats);
    return u;
}

template <std::size_t N> void writeUpdateFile(const char* name, const Line (&lines)[N]) {
    std::vector<std::vector<uint8_t>> records;
    for (const Line& l : lines) {
        const UpdateRecord u = updateLine(l);
        const auto* p = reinterpret_cast<const uint8_t*>(&u);
        records.emplace_back(p, p + sizeof u);
    }
    const std::string path = std::string("update/") + name;
    test_support::writeRecordFile(path.c_str(), kUpdateRecordLength, records);
}

class SeasonTest : public TransTest {
protected:
    void SetUp() override {
        TransTest::SetUp();
        changeLeague([](LeagueSettings& l) { copyText(l.categoryFlags, "YNNYNNNNNNNNNNNNNNYNN"); });
        addPlayer({.id = "100005", .name = "EVANS, ED", .mlPos = "04", .eligPos = "00001000000"});
        addPlayer({.id = "100006", .name = "FOX, FAY", .mlPos = "04", .eligPos = "00001000000"});
    }
    // Two drafts for the team of key `teamKey`, the first free agent each
    // time, at the positions of the keys given.
    static void draftTwo(char teamKey, char firstPosition, char secondPosition) {
        headless::key('2');
        dateAndTeam(teamKey);
        freeAgent('1');
        position(firstPosition);
        keepFees();
        button(0);
        freeAgent('1');
        position(secondPosition);
        keepFees();
        button(1);
    }
    // The list key of a player among his fantasy team's players.
    static char listKey(const char* team, const char* id) {
        const int count = listTeamPlayers(team, PICK_FANTASY_TEAM);
        for (int i = 0; i < count; ++i)
            if (pickTable().values[i] == textToLong(id)) return char('1' + i);
        ADD_FAILURE() << id << " not on team " << team;
        return '1';
    }
    static StatsRecord standing(const char* team, const char* period, const char* cat) {
        StatsRecord s{};
        StatsTable& t = tables().stats;
        const char* keys[] = {team, period, cat, nullptr};
        EXPECT_EQ(db::Table::seek(t.table, t.date, keys), 2) << team << period << cat;
        EXPECT_EQ(statsRecord(s, t.date, RECORD_READ), 0);
        return s;
    }
};

TEST_F(SeasonTest, DraftUpdatesAndABackDatedTradeAndReservationGiveTheHandWorkedStandings) {
    draftTwo('1', '5', '1');  // Bombers: ADAMS outfield, BAKER first base
    draftTwo('2', '7', '6');  // Cubs: CLARK pitcher, DAVIS catcher
    draftTwo('3', '5', '5');  // Dodgers: EVANS and FOX outfield
    headless::key('X');
    ASSERT_EQ(transactionsMenu(), 0);
    ASSERT_EQ(headless::pending(), 0u);
    ASSERT_EQ(transactions().size(), 6u);

    writeUpdateFile("w040493.upd", kPeriod0);
    writeUpdateFile("w041193.upd", kPeriod1);
    writeUpdateFile("w041893.upd", kPeriod2);
    headless::setTime(1993, 4, 22, 9, 0, 0);
    headless::key(Enter);  // three files: Continue
    headless::key(Enter);  // all files updated
    automaticUpdate();
    ASSERT_EQ(headless::pending(), 0u);
    EXPECT_STREQ(standing("02", "02", "00").v, "000021.000");  // FOX still a Dodger

    headless::key('3');  // trade
    dateAndTeam('3', "041193");  // the Dodgers trade
    headless::key('1');          // to the Bombers
    headless::key(Enter);
    teamPlayer(listKey("02", "100006"));
    position('5');
    keepFees();
    keepFees();
    headless::key('6');  // reserve
    dateAndTeam('1', "041893");
    teamPlayer(listKey("00", "100002"));
    keepFees();
    headless::key('X');
    look();
    headless::key(Enter);  // compile again: Continue
    ASSERT_EQ(transactionsMenu(), 0);
    ASSERT_EQ(headless::pending(), 0u);
    EXPECT_TRUE(saw("Having to Re-Update from"));
    EXPECT_TRUE(saw("Period #3."));

    // FOX and BAKER carry their new team and status from the dated period on.
    const PlayerRecord fox = player("100006");
    EXPECT_EQ(std::string(fox.Period[0]).substr(0, 3), "021");
    EXPECT_EQ(std::string(fox.Period[1]).substr(0, 3), "002");
    EXPECT_EQ(std::string(fox.Period[2]).substr(0, 3), "002");
    EXPECT_EQ(std::string(player("100002").Period[2]).substr(0, 3), "005");

    struct Expected { const char* team; const char* period; const char* cat; const char* v; const char* points; };
    const Expected stored[] = {
        {"00", "01", "00", "000012.000", "0000002.00"}, {"02", "01", "00", "000013.000", "0000003.00"},
        {"00", "01", "03", "000002.000", "0000002.00"}, {"01", "01", "18", "000000.333", "0000003.00"},
        {"00", "02", "00", "000018.000", "0000003.00"}, {"01", "02", "00", "000009.000", "0000001.00"},
        {"02", "02", "00", "000017.000", "0000002.00"}, {"00", "02", "03", "000002.000", "0000002.00"},
        {"01", "02", "03", "000001.000", "0000001.00"}, {"02", "02", "03", "000004.000", "0000003.00"},
        {"00", "02", "18", "000000.300", "0000001.00"}, {"01", "02", "18", "000000.321", "0000002.00"},
        {"02", "02", "18", "000000.340", "0000003.00"},
    };
    for (const Expected& e : stored) {
        const StatsRecord s = standing(e.team, e.period, e.cat);
        EXPECT_STREQ(s.v, e.v) << e.team << " " << e.period << " " << e.cat;
        EXPECT_STREQ(s.Points, e.points) << e.team << " " << e.period << " " << e.cat;
    }

    struct Totals { int team; int16_t hits, homeRuns, atBats, capLeft, cost; };
    const Totals totals[] = {
        {0, 18, 2, 60, 257, 17},  // 2 drafts, the trade's 5 and the reservation's 10; FOX's 1 unit
        {1, 9, 1, 28, 258, 2},
        {2, 17, 4, 50, 259, 7},
    };
    for (const Totals& t : totals) {
        const FantasyTeam saved = team(t.team);
        EXPECT_EQ(saved.totals[CAT_HITS], t.hits) << t.team;
        EXPECT_EQ(saved.totals[CAT_HOME_RUNS], t.homeRuns) << t.team;
        EXPECT_EQ(saved.totals[18], t.atBats) << t.team;
        EXPECT_EQ(saved.salaryCapLeft, t.capLeft) << t.team;
        EXPECT_EQ(saved.totalCost, t.cost) << t.team;
    }

    headless::key(Down);
    headless::key(Enter);  // periods: All
    headless::key(Enter);  // every team
    for (int k : {Down, Down, Enter, Enter}) headless::key(k);  // to disk, then its box
    standingsReport();
    ASSERT_EQ(headless::pending(), 0u);
    const std::string report = home_.read("standing.rpt");
    auto line76 = [](const std::string& text) { return text + std::string(76 - text.size(), ' ') + "\r\n"; };
    for (const char* expected : {
             "041893    18   1   3.00    2    2   2.00   .300  3   1.00      6.00  2  ",
             "041893    9    3   1.00    1    3   1.00   .321  2   2.00      4.00  3  ",
             "041893    17   2   2.00    4    1   3.00   .340  1   3.00      8.00  1  ",
             "Standings to date:",
             "Dodgers 8.00",
             "Bombers 6.00",
             "Cubs 4.00",
         })
        EXPECT_NE(report.find(line76(expected)), std::string::npos) << expected << "\n" << report;
}

}  // namespace
}  // namespace trans_test
