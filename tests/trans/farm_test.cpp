// The farm system through its screens: the farm menu, adding and deleting
// farm players, their fees, and the call-up of a farm player.
#include "tests/trans/trans_fixture.h"

#include <map>

#include "store/farm_call_up.h"
#include "store/farm_players.h"
#include "store/season_display.h"
#include "trans/farm_screens.h"
#include "trans/transaction_kinds.h"

namespace trans_test {
namespace {

class FarmTest : public TransTest {
protected:
    // Adds a farm player without the screens, names padded to 18 as the form stores them.
    // addFarmPlayer also leaves a provisional transaction, which the deletion test counts.
    static void addFarm(const char* id, const char* lname, const char* team) {
        FarmRecord f{};
        copyText(f.Id, id);
        copyText(f.Lname, lname);
        padText(f.Lname, ' ', 18, 1);
        copyText(f.Fname, "X");
        padText(f.Fname, ' ', 18, 1);
        copyText(f.Ml_team, "00");
        copyText(f.Ml_pos, "05");
        copyText(f.Fl_team, team);
        ASSERT_EQ(addFarmPlayer(f), 0);
    }
    static std::vector<FarmRecord> farm() {
        std::vector<FarmRecord> all;
        FarmTable& t = tables().farm;
        // A result other than 1 means there is no first record, so an empty table gives an empty
        // list.
        if (db::Table::first(t.table, t.id) != 1) return all;
        do {
            FarmRecord f{};
            EXPECT_EQ(farmRecord(f, t.id, RECORD_READ), 0);
            all.push_back(f);
        } while (db::Table::next(t.table, t.id) == 1);
        return all;
    }
    // The Add form: names typed, the Reds, Catcher, then the save answer.
    void addThroughForm(const char* last, const char* first, int saveAnswer) {
        // These calls just queue input; the form is worked through when the test later runs
        // farmTransactions or farmMenu. The queue must therefore stand at the farm menu here.
        headless::key('1');
        look();
        headless::keys(last);
        headless::key(Enter);
        headless::keys(first);
        headless::key(Enter);
        // List keys count from 1 and the stored codes from 0, so '1' is stored as team "00" and
        // '6' as position "05".
        headless::key('1');  // Reds
        headless::key('6');  // Catcher
        // The form waits for one more key after the position; without it the save answer would be
        // taken as that key.
        headless::key(Enter);
        // Answer 0 saves the player and 1 drops him.
        button(saveAnswer);
    }
};

TEST_F(FarmTest, PlayersAddedGetIdsInSequenceAndTheirFeesAreBooked) {
    dateAndTeam('1', "040493");
    look();
    addThroughForm("smith", "joe", 0);
    addThroughForm("jones", "al", 0);
    addThroughForm("nobody", "no", 1);  // not saved
    headless::key('X');
    // Fee screens come after the menu is left, one for each saved player; the unsaved third has
    // none, so two are answered here.
    keepFees();  // SMITH's fee
    look();
    keepFees();  // JONES's fee
    farmTransactions();
    // Nothing left in the queue shows that the screens asked for as many keys as the script
    // expected.
    EXPECT_EQ(headless::pending(), 0u);
    EXPECT_TRUE(saw(" Maintain Farm System "));
    EXPECT_TRUE(saw(" Add a Farm Player"));

    const std::vector<FarmRecord> players = farm();
    ASSERT_EQ(players.size(), 2u);
    EXPECT_STREQ(players[0].Id, "010001");
    // The names were typed in small letters and are stored in capitals, padded to 18.
    EXPECT_STREQ(players[0].Lname, "SMITH             ");
    EXPECT_STREQ(players[0].Fname, "JOE               ");
    EXPECT_STREQ(players[0].Ml_team, "00");
    EXPECT_STREQ(players[0].Ml_pos, "05");
    EXPECT_STREQ(players[0].Fl_team, "00");
    EXPECT_STREQ(players[1].Id, "010002");
    const std::vector<TransRecord> all = transactions();
    ASSERT_EQ(all.size(), 2u);
    for (const TransRecord& r : all) {
        EXPECT_STREQ(r.Type, "6");
        EXPECT_STREQ(r.Date, "040493");
        EXPECT_STREQ(r.Cost, "00010");
        EXPECT_STREQ(r.Fl_pos, "05");
    }
    // Two fees of 10 make 20, and both offered payments were kept, so the paid total matches.
    EXPECT_EQ(team(0).totalCost, 20);
    EXPECT_EQ(team(0).totalPaid, 20);
}

TEST_F(FarmTest, TheAddFormAnswersEachKeyAsItsLineSays) {
    // Lines: last name, first name, pro team (1 Reds), position (6
    // Catcher, then a key is awaited); "Save this transaction?" unless the
    // form was left with Esc or Alt-X.
    struct Case { const char* what; std::vector<int> keys; bool asked; const char* lname; };
    const std::vector<int> names = {'a', 'b', Enter, 'c', 'd', Enter};
    // Puts a case's own keys after both names, so those cases begin at the pro-team list.
    auto with = [&](std::vector<int> tail) {
        std::vector<int> keys = names;
        keys.insert(keys.end(), tail.begin(), tail.end());
        return keys;
    };
    // A case with asked set ends in one extra Enter, which takes Yes at the save question. Typing
    // on a line returned to replaces its text: "a", then Up and "xy", gives XY and not AXY.
    const Case cases[] = {
        {"every line, then Yes", with({'1', '6', Enter, Enter}), true, "AB"},
        {"any key after the position ends the form", with({'1', '6', 'x', Enter}), true, "AB"},
        {"Esc on the last name", {Esc}, false, nullptr},
        {"Alt-X on the first name", {'a', Enter, AltX}, false, nullptr},
        {"the pro-team list left", with({Esc}), false, nullptr},
        {"Alt-X after the position", with({'1', '6', AltX}), false, nullptr},
        {"Esc after the position", with({'1', '6', Esc}), false, nullptr},
        {"Up on the last name stays there", {Up, 'e', 'f', Enter, 'g', Enter, '1', '6', Enter, Enter}, true, "EF"},
        {"Up from the first name", {'a', Enter, Up, 'x', 'y', Enter, 'g', Enter, '1', '6', Enter, Enter}, true, "XY"},
        {"Up after the position: the pro team again", with({'1', '6', Up, '1', '6', Enter, Enter}), true, "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with no farm players or transactions, so the counts below are 0 or 1.
        freshSeason();
        headless::key('1');
        for (int k : c.keys) headless::key(k);
        headless::key('X');
        EXPECT_EQ(farmMenu(0), c.asked ? 1 : 0);
        EXPECT_EQ(headless::pending(), 0u);
        EXPECT_FALSE(headless::exhausted());
        const std::vector<FarmRecord> players = farm();
        ASSERT_EQ(players.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(transactions().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            std::string lname = players[0].Lname;
            // Cuts the padding off at the first blank, which works because the names typed here
            // are single words.
            EXPECT_EQ(lname.substr(0, lname.find(' ')), c.lname);
            EXPECT_STREQ(players[0].Ml_pos, "05");
        }
    }
}

TEST_F(FarmTest, TheFeesBookOnlyThisTeamsWaitingMovesDeletionsFirst) {
    // Waiting moves in the order they were made: Bombers add 010001, Cubs
    // add 010002, Bombers add 010003, Bombers delete 010004.
    struct Move { const char* id; const char* team; char type; };
    // Type Z is a waiting addition and Y a waiting deletion. The records go straight into the
    // trans table, so the farm table needs no such players.
    for (const Move& m : {Move{"010001", "00", 'Z'}, Move{"010002", "01", 'Z'},
                          Move{"010003", "00", 'Z'}, Move{"010004", "00", 'Y'}}) {
        FarmRecord f{};
        copyText(f.Id, m.id);
        copyText(f.Ml_pos, "05");
        copyText(f.Fl_team, m.team);
        TransRecord r;
        makeProvisionalRecord(f, m.type, r);
        ASSERT_EQ(transRecord(r, tables().trans.date, RECORD_ADD), 0);
    }
    dateAndTeam('1', "041193");
    headless::key('X');  // the farm menu left at once
    // Fee screens: a digit over the amount due's 10, the payment kept; the
    // last one abandoned with Alt-X, which books its offer all the same.
    for (int digit : {'1', '2'}) {
        headless::key(digit);
        keepFees();
    }
    headless::key(AltX);
    farmTransactions();
    EXPECT_EQ(headless::pending(), 0u);

    struct Expected { const char* type; const char* date; const char* cost; };
    // Keyed by player, so the check does not depend on the order in which the records are read. A
    // null date skips the Date and Paid checks for the move still waiting.
    const std::map<std::string, Expected> expected = {
        {"010004", {"6", "041193", "00010"}},
        {"010001", {"6", "041193", "00020"}},
        {"010003", {"6", "041193", "00010"}},
        {"010002", {"Z", nullptr, "00000"}},  // the Cubs' move still waits
    };
    const std::vector<TransRecord> all = transactions();
    ASSERT_EQ(all.size(), 4u);
    for (const TransRecord& r : all) {
        SCOPED_TRACE(r.Player_id);
        const Expected& e = expected.at(r.Player_id);
        EXPECT_STREQ(r.Type, e.type);
        EXPECT_STREQ(r.Cost, e.cost);
        if (e.date != nullptr) {
            EXPECT_STREQ(r.Date, e.date);
            EXPECT_STREQ(r.Paid, "00010");
        }
    }
    // Costs are 10 + 20 + 10 = 40, while each of the three payments stayed at 10, giving 30.
    EXPECT_EQ(team(0).totalCost, 40);
    EXPECT_EQ(team(0).totalPaid, 30);
    EXPECT_EQ(team(1).totalCost, 0);
}

TEST_F(FarmTest, DeletingWalksTheTeamsFarmPlayersOneByOne) {
    addFarm("010001", "FIRST", "00");
    addFarm("010002", "OTHER", "01");
    addFarm("010003", "SECOND", "00");
    struct Case { const char* what; std::vector<int> answers; int deleted; const char* left; };
    // The cases share one season: the first deletes nobody, so the second still finds both
    // Bombers. Two answers are enough because the Cubs' player is passed over.
    const Case cases[] = {
        {"No to both", {1, 1}, 0, nullptr},
        {"Yes to the second", {1, 0}, 1, "010003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Forgets the screens of the case before, so the texts checked below come from this run.
        seen.clear();
        headless::key('2');
        look();
        for (int answer : c.answers) button(answer);
        headless::key('X');
        EXPECT_EQ(farmMenu(0), c.deleted);
        EXPECT_EQ(headless::pending(), 0u);
        EXPECT_TRUE(saw(" Delete a Farm Player "));
        EXPECT_TRUE(saw("FIRST"));
        EXPECT_FALSE(saw("OTHER"));
    }
    // The provisional records: three added, SECOND deleted.
    std::vector<TransRecord> fees;
    // For the Bombers this gives the deletion of 010003 first, then the additions of 010001 and
    // 010003, three in all; the Cubs' addition is left out.
    provisionalFarmRecords(0, fees);
    ASSERT_EQ(fees.size(), 3u);
    EXPECT_STREQ(fees[0].Type, "Y");
    EXPECT_STREQ(fees[0].Player_id, "010003");
    EXPECT_EQ(farm().size(), 2u);
}

TEST_F(FarmTest, ATeamWithoutFarmPlayersIsTold) {
    // The farm table has a player, but a Cub, so the message must depend on the team and not on an
    // empty table.
    addFarm("010001", "OTHER", "01");
    headless::key('2');
    look();
    headless::key(Enter);
    headless::key('X');
    EXPECT_EQ(farmMenu(0), 0);
    EXPECT_TRUE(saw("No players listed in Farm DB"));
    EXPECT_TRUE(saw("for Bombers"));
}

TEST_F(FarmTest, AFarmPlayerAddedOnTheScreenIsCalledUpWhenHeJoinsThePlayerTable) {
    dateAndTeam('2');  // Cubs
    addThroughForm("wood", "kerry", 0);
    headless::key('X');
    keepFees();
    farmTransactions();
    ASSERT_EQ(farm().size(), 1u);

    // The team's name as the team screen keeps it, blank-padded; the alert
    // names it without the blanks.
    changeTeam(1, [](FantasyTeam& t) { padText(t.name, ' ', 20, 1); });
    // Static because a lambda without captures can still write to it; cleared next, as it would
    // keep its text if the test were repeated in one process.
    static std::string told;
    told.clear();
    SeasonDisplay& display = seasonDisplay();
    // The display is shared by the whole program, so a copy is kept and put back before the
    // results are checked.
    const SeasonDisplay screen = display;
    display.alert = [](int help, const char* text) -> int16_t {
        told = std::to_string(help) + " " + text;
        return 0;
    };
    FarmRecord query{};
    // One "LAST, FIRST" name has to match the farm record's two padded fields; team and position
    // repeat what the form stored.
    copyText(query.Lname, "WOOD, KERRY");
    copyText(query.Ml_team, "00");
    copyText(query.Ml_pos, "05");
    const int result = farmCallUpCheck(query);
    display = screen;
    EXPECT_EQ(result, 0);
    // The text starts with the help number, here -1, and shows the padded team name cut back to
    // "Cubs".
    EXPECT_EQ(told, "-1 [WOOD, KERRY|Cubs|is called up to the Majors!|Deleting him from the Farm DB][Ok]");
    EXPECT_TRUE(farm().empty());
}

}  // namespace
}  // namespace trans_test
