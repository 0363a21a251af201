// The transactions menu and every kind of transaction, driven through the
// headless console over real tables in a temporary season.
#include "tests/trans/trans_fixture.h"

#include <cerrno>
#include <filesystem>

#include "platform/critical.h"
#include "trans/transaction_forms.h"
#include "trans/transaction_kinds.h"
#include "trans/transactions_menu.h"

namespace trans_test {
namespace {

// The key script is queued whole before draftPlayers runs, so the calls below must stand in the
// order in which the screens ask. A pending count of 0 afterwards shows that the series read the
// script to its end and stopped at the No.
TEST_F(TransTest, TheDraftSeriesBooksEachPlayerForOneTeamOnOneDate) {
    dateAndTeam('2');  // Cubs; no period compiled yet: the league's start date
    freeAgent('1');    // Adams
    position('5');     // Outfielder
    keepFees();
    button(0);         // draft another: Yes
    freeAgent('1');    // Baker, now the first free agent
    position('1');     // First Base
    keepFees();
    button(1);         // No
    draftPlayers();
    EXPECT_EQ(headless::pending(), 0u);

    // The loop over both records checks what the two drafts share: the date and team are asked
    // once and go into both records, which is why the second draft's script starts at freeAgent
    // rather than dateAndTeam.
    const std::vector<TransRecord> all = transactions();
    ASSERT_EQ(all.size(), 2u);
    for (const TransRecord& r : all) {
        EXPECT_STREQ(r.Date, "032893");
        EXPECT_STREQ(r.Fl_team, "01");
        EXPECT_STREQ(r.Type, "1");
        EXPECT_STREQ(r.Cost, "00001");
        EXPECT_STREQ(r.Paid, "00001");
    }
    const PlayerRecord adams = player("100001");
    EXPECT_STREQ(adams.Fl_team, "01");
    EXPECT_STREQ(adams.Fl_pos, "04");
    EXPECT_STREQ(adams.Status, "1");
    EXPECT_STREQ(adams.Salary, "000001");
    // The year follows the 1993 season, so a drafted man carries 94. The kinds that take a man
    // already on a team leave his 93 alone, as the table in the next test shows.
    EXPECT_STREQ(adams.Fa_year, "94");
    EXPECT_STREQ(player("100002").Fl_pos, "00");
    const FantasyTeam cubs = team(1);
    // Two drafts at the offered price of 1 leave 260 - 1 - 1 = 258 under the cap, and the same 2
    // units appear as both cost and payment.
    EXPECT_EQ(cubs.salaryCapLeft, 258);
    EXPECT_EQ(cubs.totalCost, 2);
    EXPECT_EQ(cubs.totalPaid, 2);
    EXPECT_EQ(cubs.rosterCount, 2);
    // The counts are indexed by the position code, not by the list key: key '5' gave code "04" and
    // so index 4, key '1' gave code "00" and so index 0.
    EXPECT_EQ(cubs.positionCounts[4], 1);
    EXPECT_EQ(cubs.positionCounts[0], 1);
    // A return of 0 means the group was found, so the drafts must also have entered the Cubs in
    // the player list, not only changed the player records.
    ASSERT_EQ(findPlayerListGroup("01", 0), 0);
}


// A player already on a team, for the moves that pick from a team.
void rostered(const char* id, const char* name, const char* team, const char* salary,
              const char* status = "1", const char* flPos = "04") {
    // This stores the player record alone. The team's salary cap, roster count and position counts
    // stay as SetUp left them, so a test that depends on those must set them itself with
    // changeTeam. He is eligible at Outfielder only, whatever flPos says.
    PlayerRecord p = test_support::makePlayerRecord({.id = id, .name = name, .eligPos = "00001000000",
                                                     .flTeam = team, .flPos = flPos,
                                                     .status = status, .salary = salary});
    padText(p.Name, ' ', 18, 1);
    // A failed ASSERT here leaves only this helper. The calling test goes on, so later failures in
    // it may merely follow from a player who was not stored.
    ASSERT_EQ(playerRecord(p, tables().player.id, RECORD_ADD), 0);
}

// One table drives seven kinds through the same steps and compares player, record and team. A row
// with a status stores EVANS and picks from the team; a row with nullptr picks ADAMS from the free
// agents. The script is built from those two columns and the position key, so a new row must match
// the screens its kind shows.
TEST_F(TransTest, EachKindLeavesItsPlayerTeamAndRecordAsItsKindSays) {
    // Today is 04/01/93. EVANS plays for the Bombers at Outfielder with a
    // salary of 25 on a long-term contract; ADAMS is a free agent.
    struct Case {
        char code;
        const char* status;    // EVANS's status before (team kinds)
        char position;         // position key, 0: not asked
        // For kinds '1', '3' and '7' this amount also becomes the player's salary, while for '4'
        // and '5' it is a fee beside a salary that stays at 25.
        const char* cost;      // the default offered and kept
        const char* id;
        const char* statusAfter;
        const char* flTeam;
        const char* flPos;
        const char* salary;
        const char* faYear;
        const char* ltContract;
        // Salaries move the cap and plain fees do not. The waiver gives back 25, so 260 + 25 =
        // 285, though its fee is 10. Kind '7' takes a salary of 50, so 260 - 50 = 210. Activating
        // for a fee of 10 leaves 260.
        int capLeft;           // from 260
        bool listed;           // a player-list entry for the Bombers
    };
    const Case cases[] = {
        {'0', "4", 0, "00010", "200001", "0", "-1", "-1", "000000", "93", "0", 285, false},
        {'1', nullptr, '5', "00001", "100001", "1", "00", "04", "000001", "94", "0", 259, true},
        {'3', nullptr, '5', "00010", "100001", "4", "00", "04", "000010", "94", "0", 250, true},
        {'4', "5", 0, "00010", "200001", "4", "00", "04", "000025", "93", "1", 260, true},
        {'5', "4", 0, "00010", "200001", "5", "00", "04", "000025", "93", "1", 260, false},
        {'7', nullptr, '5', "00050", "100001", "4", "00", "04", "000050", "94", "0", 210, true},
        {'A', "4", '1', "00000", "200001", "4", "00", "00", "000025", "93", "1", 260, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.code));
        // Every case books a transaction, so it needs its own season. With leftovers the expected
        // single record, the cap counted from 260 and the list keys would no longer hold.
        freshSeason();
        // The expansion date is put before the clock's day so that kind '7' raises no
        // early-expansion warning. The warning would wait for an answer and take the Enter meant
        // for the fee screen.
        changeLeague([](LeagueSettings& l) { copyText(l.rosterExpansionDate, "010193"); });
        if (c.status != nullptr) {
            // EVANS is eligible at index 0 as well as 4, so kind 'A' can move him from Outfielder
            // to First Base without the eligibility warning, for which the script has no answer.
            PlayerRecord p = test_support::makePlayerRecord(
                {.id = "200001", .name = "EVANS, ED", .mlPos = "04", .eligPos = "10001000000",
                 .flTeam = "00", .flPos = "04", .status = c.status, .salary = "000025",
                 .ltContract = "1"});
            padText(p.Name, ' ', 18, 1);
            ASSERT_EQ(playerRecord(p, tables().player.id, RECORD_ADD), 0);
        }
        dateAndTeam('1');
        if (c.status != nullptr)
            teamPlayer('1');
        else
            freeAgent('1');
        if (c.position != 0) position(c.position);
        // The capture takes its place in the script here, after the player and position keys and
        // before the fee keys, so it shows the fee screen with the title that is checked below.
        look();
        keepFees();
        recordTransaction(c.code, true);
        EXPECT_EQ(headless::pending(), 0u);
        EXPECT_TRUE(saw(transactionTitle(kindTitleNumber(c.code))));

        const PlayerRecord p = player(c.id);
        EXPECT_STREQ(p.Status, c.statusAfter);
        EXPECT_STREQ(p.Fl_team, c.flTeam);
        EXPECT_STREQ(p.Fl_pos, c.flPos);
        EXPECT_STREQ(p.Salary, c.salary);
        EXPECT_STREQ(p.Fa_year, c.faYear);
        EXPECT_STREQ(p.Lt_contract, c.ltContract);
        const std::vector<TransRecord> all = transactions();
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].Type[0], c.code);
        EXPECT_STREQ(all[0].Cost, c.cost);
        EXPECT_STREQ(all[0].Paid, c.cost);
        EXPECT_STREQ(all[0].Player_id, c.id);
        EXPECT_STREQ(all[0].Fl_team, "00");
        // The record holds the position after the move, and a waived man has none, hence "-1". The
        // team in the record stays "00" even then, although the player's own Fl_team has become
        // "-1".
        EXPECT_STREQ(all[0].Fl_pos, c.code == '0' ? "-1" : c.flPos);
        EXPECT_STREQ(all[0].Trade_team, "-1");
        const FantasyTeam bombers = team(0);
        EXPECT_EQ(bombers.salaryCapLeft, c.capLeft);
        EXPECT_EQ(bombers.totalCost, textToInt(c.cost));
        EXPECT_EQ(bombers.totalPaid, textToInt(c.cost));
        // Both sides are truth values: a find result of 0 must go together with listed, so the
        // rows with false also prove that no entry for the Bombers is there.
        EXPECT_EQ(findPlayerListGroup("00", 0) == 0, c.listed);
    }
}

// Each case takes away one thing the menu needs. The refusal is an alert that one Enter dismisses,
// and the menu still returns 0, so only the captured screen tells a refusal from a normal exit.
TEST_F(TransTest, WithoutLeagueOrLiveTeamTheMenuIsRefused) {
    struct Case { const char* what; bool removeLeague; bool removeTeams; bool deleteTeams; };
    const Case cases[] = {
        {"no league", true, false, false},
        {"no fantasy team", false, true, false},
        {"every team deleted", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshSeason();
        if (c.removeLeague) {
            ASSERT_TRUE(std::filesystem::remove(kLeagueFileName));
        }
        if (c.removeTeams) {
            ASSERT_TRUE(std::filesystem::remove(kTeamFileName));
        }
        // The team file stays and its three records can still be read; only their deleted marks
        // are set. This shows that the menu looks for a live team and not just for the file.
        if (c.deleteTeams)
            for (int n = 0; n < 3; ++n) changeTeam(n, [](FantasyTeam& t) { t.deleted = 1; });
        // The text gathered so far is dropped so that the checks below, above all the one that the
        // menu's title is absent, judge this case's screen alone.
        seen.clear();
        look();
        headless::key(Enter);
        EXPECT_EQ(transactionsMenu(), 0);
        EXPECT_TRUE(saw("Fantasy League/Teams are NOT setup!"));
        EXPECT_TRUE(saw("Can't do transactions."));
        EXPECT_FALSE(saw(" Transactions Menu "));
        EXPECT_EQ(headless::pending(), 0u);
    }
}

// The screen is called directly, without a menu or a booking, so each row can check the return
// value together with the team and date left in the shared transaction state.
TEST_F(TransTest, TheDateAndTeamScreenAnswersEachKeyAsItsLineSays) {
    // No period compiled: the date offered is the league's 03/28/93. Team
    // keys: 1 Bombers, 2 Cubs, 3 Dodgers; after a team is picked a key is
    // awaited.
    struct Case {
        const char* what;
        char type;
        std::vector<int> keys;
        int result;
        const char* team;
        const char* date;
    };
    // The typed 04/07/93 is a Wednesday and is taken back to Sunday 04/04/93. Esc changes its
    // meaning with the step: on the date or in the team list it gives -1, but once a team is shown
    // it accepts that team with 0. Alt-X gives -1 at both steps and puts the team back to "-1".
    const Case cases[] = {
        {"Esc on the date", '9', {Esc}, -1, "-1", "032893"},
        {"Alt-X on the date", '9', {AltX}, -1, "-1", "032893"},
        {"a Wednesday typed: its Sunday", '9', {'0', '4', '0', '7', '9', '3', '2', Enter}, 0, "01", "040493"},
        {"Esc while the team is shown", '9', {Down, '3', Esc}, 0, "02", "032893"},
        {"Alt-X while the team is shown", '9', {Down, '3', AltX}, -1, "-1", "032893"},
        {"the team list left", '9', {Down, Esc}, -1, "-1", "032893"},
        {"another key: the date again", '9', {Down, '3', 'x', Down, '2', Down}, 0, "01", "032893"},
        {"Up: the date again", '9', {Down, '3', Up, Down, '1', Enter}, 0, "00", "032893"},
        {"acquiring team: starts on the team", '2', {'2', Enter}, 0, "01", "032893"},
        {"acquiring team: another key picks again", '2', {'2', 'x', '3', Enter}, 0, "02", "032893"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshSeason();
        TransactionState& s = transactionState();
        // 04/11/93 is later than any date the rows enter, so a success must bring the earliest
        // date down to the entered one. After a -1 the value must still be there, which also shows
        // that initTransaction does not reset it.
        copyText(s.earliestDate, "041193");
        // The type decides where the screen starts: with '9' the date is asked first, with '2' the
        // script begins directly with a team key.
        initTransaction(c.type);
        for (int k : c.keys) headless::key(k);
        EXPECT_EQ(enterEffectiveDate(" Make a payment "), c.result);
        // The two checks fix the number of keys from both sides: none is left over, and the screen
        // did not ask for one more than the script holds.
        EXPECT_EQ(headless::pending(), 0u);
        EXPECT_FALSE(headless::exhausted());
        EXPECT_STREQ(s.record.Fl_team, c.team);
        EXPECT_STREQ(s.record.Date, c.date);
        // A date entered on success may become the menu's earliest one.
        EXPECT_STREQ(s.earliestDate, c.result == 0 ? c.date : "041193");
    }
}

// Esc has two meanings here. In the list it leaves with -1; after a pick it accepts, like Enter
// and Down. Alt-X after a pick gives -1 and takes the position back to "-1".
TEST_F(TransTest, ThePositionScreenPicksAgainOnAnyOtherKey) {
    // Position keys: 1 First Base ... 5 Outfielder.
    struct Case { const char* what; std::vector<int> keys; int result; const char* position; };
    const Case cases[] = {
        {"Enter", {'5', Enter}, 0, "04"},
        {"Down", {'5', Down}, 0, "04"},
        {"Esc accepts", {'5', Esc}, 0, "04"},
        {"another key picks again", {'5', 'x', '1', Enter}, 0, "00"},
        {"Alt-X after the pick", {'5', AltX}, -1, "-1"},
        {"the list left", {Esc}, -1, "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshSeason();
        initTransaction('1');
        for (int k : c.keys) headless::key(k);
        // Team, player and title are passed as plain text, and no player is chosen beforehand; the
        // picked position is read back from the shared transaction state.
        EXPECT_EQ(enterFantasyPosition("Bombers", "ADAMS, AL", " Draft a player "), c.result);
        EXPECT_EQ(headless::pending(), 0u);
        EXPECT_FALSE(headless::exhausted());
        EXPECT_STREQ(transactionState().record.Fl_pos, c.position);
    }
}

TEST_F(TransTest, RosterWarningsOfferContinueOrExit) {
    struct Case {
        const char* what;
        char player;         // free-agent key
        char position;       // position key
        const char* warning;
        int answer;          // 0 Continue, 1 Exit
        bool booked;
        int countedAt;       // the position counted on Continue
        char eligible;       // his eligibility there afterwards
    };
    // Clark is eligible at index 10, so only the size warning can come up for him, and it comes
    // although the Bombers' count there is still 0. Baker is eligible at First Base only. Continue
    // makes him eligible at index 4 too ('0' becomes '1'), while Exit leaves his '0'.
    const Case cases[] = {
        {"full position, Continue", '3', 'B', "Team is already at Maximum size at this position!", 0, true, 10, '1'},
        {"full position, Exit", '3', 'B', "Team is already at Maximum size at this position!", 1, false, 10, '1'},
        {"not eligible, Continue", '2', '5', "Player is NOT eligible for this position!", 0, true, 4, '1'},
        {"not eligible, Exit", '2', '5', "Player is NOT eligible for this position!", 1, false, 4, '0'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshSeason();
        seen.clear();
        dateAndTeam('1');
        freeAgent(c.player);
        position(c.position);
        look();
        button(c.answer);
        // Exit ends the transaction before the fee screen, so fee keys are queued only for
        // Continue. Queued after an Exit they would stay pending and fail the check below.
        if (c.booked) keepFees();
        recordTransaction('1', true);
        EXPECT_TRUE(saw(c.warning));
        EXPECT_EQ(headless::pending(), 0u);
        EXPECT_EQ(transactions().size(), c.booked ? 1u : 0u);
        EXPECT_EQ(team(0).positionCounts[c.countedAt], c.booked ? 1 : 0);
        // The list key maps onto the table of free agents because nobody has been drafted yet in
        // this season: '3' - '1' = 2 gives 100003, Clark.
        const char* id = kFreeAgents[c.player - '1'].id;
        EXPECT_EQ(player(id).Elig_pos[c.countedAt], c.eligible);
    }
}

// The limit is the Sunday of the transaction's week and not today. 03/29/93 is already past on the
// clock's Thursday but still later than Sunday 03/28/93, so it warns; 03/28/93 itself does not.
TEST_F(TransTest, RosterExpansionBeforeItsDateIsWarned) {
    struct Case { const char* expansionDate; bool warned; };
    // Today is Thursday 04/01/93; its Sunday is 03/28/93.
    const Case cases[] = {{"083193", true}, {"032993", true}, {"032893", false}, {"010193", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expansionDate);
        freshSeason();
        // changeLeague takes a plain function pointer, and a lambda converts to one only without
        // captures. A static variable can be used without being captured, so it carries the case's
        // date into the lambda.
        static const char* date;
        date = c.expansionDate;
        changeLeague([](LeagueSettings& l) { copyText(l.rosterExpansionDate, date); });
        seen.clear();
        dateAndTeam('1');
        freeAgent('1');
        position('5');
        look();
        // Continue is queued only when a warning is expected. In the other cases its Enter would
        // go to the fee screen and shift the rest of the script by one key.
        if (c.warned) button(0);
        keepFees();
        recordTransaction('7', true);
        EXPECT_EQ(saw("It's too early for Roster Expansion!"), c.warned);
        ASSERT_EQ(transactions().size(), 1u);
        EXPECT_STREQ(transactions()[0].Cost, "00050");
        EXPECT_STREQ(player("100001").Status, "4");
        EXPECT_EQ(team(0).rosterCount, 1);
    }
}

TEST_F(TransTest, AWaiverReturnsTheSalaryToTheCap) {
    rostered("200001", "EVANS, ED", "00", "000025");
    // The cap starts at 200 so that the returned 25 shows as 225, and the roster count is set by
    // hand because rostered does not touch the team. The waiver's fee of 10 goes to the cost and
    // not to the cap.
    changeTeam(0, [](FantasyTeam& t) { t.salaryCapLeft = 200; t.rosterCount = 1; });
    dateAndTeam('1');
    teamPlayer('1');
    keepFees();
    recordTransaction('0', true);
    EXPECT_EQ(headless::pending(), 0u);
    const FantasyTeam bombers = team(0);
    EXPECT_EQ(bombers.salaryCapLeft, 225);
    EXPECT_EQ(bombers.totalCost, 10);
    EXPECT_EQ(bombers.rosterCount, 1);  // waivers leave the counts
    const PlayerRecord evans = player("200001");
    EXPECT_STREQ(evans.Status, "0");
    EXPECT_STREQ(evans.Fl_team, "-1");
    EXPECT_STREQ(evans.Fl_pos, "-1");
    EXPECT_STREQ(evans.Salary, "000000");
    EXPECT_STREQ(evans.Fa_year, "93");
    ASSERT_EQ(transactions().size(), 1u);
    EXPECT_STREQ(transactions()[0].Type, "0");
    EXPECT_STREQ(transactions()[0].Player_id, "200001");
}

TEST_F(TransTest, TheFeeScreenKeepsTheAmountsOnEscapeAndAbandonsOnAltX) {
    // The amount due and the payment both start at the activation's 10; a
    // digit typed overwrites the first place. Leaving the payment other
    // than with Enter or Up waits for one more key, which decides.
    struct Case { const char* what; std::vector<int> keys; const char* cost; const char* paid; };
    // A typed digit replaces the first place only: '7' over 10 gives 70, and the payment keeps its
    // own 10. A null cost marks a row in which nothing may be written. Alt-X on the amount due
    // abandons at once, but on the payment it still waits for the deciding key, so Enter after it
    // books the transaction.
    const Case cases[] = {
        {"Esc on the amount due", {Esc}, "00010", "00010"},
        {"Esc on the payment, then Enter", {'7', Enter, Esc, Enter}, "00070", "00010"},
        {"Esc on the payment, then Esc", {Enter, Esc, Esc}, "00010", "00010"},
        {"a payment typed over the offered 10", {Enter, '4', Enter}, "00010", "00040"},
        {"Down on the payment, then Enter", {Enter, '4', Down, Enter}, "00010", "00040"},
        {"Down on the payment, then another key: the amount due again",
         {Enter, Down, 'x', '3', Enter, Enter}, "00030", "00010"},
        {"Esc on the payment, then another key: the amount due again",
         {Enter, Esc, 'x', '2', Enter, Enter}, "00020", "00010"},
        {"Up on the payment waits for nothing", {Enter, Up, '5', Enter, Enter}, "00050", "00010"},
        {"Alt-X on the payment, then Enter", {Enter, AltX, Enter}, "00010", "00010"},
        {"Alt-X on the payment, then Alt-X", {Enter, AltX, AltX}, nullptr, nullptr},
        {"Down on the payment, then Alt-X", {Enter, Down, AltX}, nullptr, nullptr},
        {"Alt-X on the amount due", {AltX}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshSeason();
        // Status "5" is the reserved state that kind '4' lifts. It also tells the outcomes apart
        // afterwards: "4" when the activation was booked, still "5" when it was abandoned.
        rostered("200001", "EVANS, ED", "00", "000025", "5");
        dateAndTeam('1');
        teamPlayer('1');
        for (int k : c.keys) headless::key(k);
        recordTransaction('4', true);  // activate a reserved player
        EXPECT_EQ(headless::pending(), 0u);
        EXPECT_FALSE(headless::exhausted());
        const std::vector<TransRecord> all = transactions();
        const bool written = c.cost != nullptr;
        ASSERT_EQ(all.size(), written ? 1u : 0u);
        EXPECT_STREQ(player("200001").Status, written ? "4" : "5");
        if (written) {
            EXPECT_STREQ(all[0].Cost, c.cost);
            EXPECT_STREQ(all[0].Paid, c.paid);
            EXPECT_STREQ(all[0].Fl_pos, "04");  // his position kept
        }
    }
}

// The script follows the trade's order: date and trading team, acquiring team, player, his new
// position, then one fee screen for each team. The player is picked from the trading team's list,
// so EVANS must belong to the Cubs.
TEST_F(TransTest, TheTradeWritesOneRecordForEachTeamNamingTheOther) {
    // He stands at "08" but is eligible at Outfielder, so his move to key '5' raises no warning,
    // and the two positions can be told apart in the two records.
    rostered("200001", "EVANS, ED", "01", "000020", "1", "08");  // a Corner Man
    look();             // the trading team asked first
    dateAndTeam('2');   // Cubs trade
    look();
    headless::key('1'); // Bombers acquire (the date is not asked again)
    headless::key(Enter);
    teamPlayer('1');
    position('5');
    keepFees();         // acquiring fee
    keepFees();         // trading fee
    tradePlayer();
    EXPECT_EQ(headless::pending(), 0u);
    EXPECT_TRUE(saw("Enter the TRADING Team"));
    EXPECT_TRUE(saw("Enter the AQUIRING Team"));
    EXPECT_TRUE(saw(" Trading Team "));
    EXPECT_TRUE(saw(" Acquiring Team "));
    const std::vector<TransRecord> all = transactions();
    ASSERT_EQ(all.size(), 2u);
    // The records are found by type because the test does not rely on the order in which they were
    // written. Should a type be absent, the other record is taken and the Type check below reports
    // it.
    const TransRecord& a = compareText(all[0].Type, "2") == 0 ? all[0] : all[1];
    const TransRecord& b = compareText(all[0].Type, "B") == 0 ? all[0] : all[1];
    EXPECT_STREQ(a.Type, "2");
    EXPECT_STREQ(a.Fl_team, "00");
    EXPECT_STREQ(a.Trade_team, "01");
    EXPECT_STREQ(b.Type, "B");
    EXPECT_STREQ(b.Fl_team, "01");
    EXPECT_STREQ(b.Trade_team, "00");
    EXPECT_STREQ(a.Date, b.Date);
    EXPECT_STREQ(a.Player_id, "200001");
    EXPECT_STREQ(b.Player_id, "200001");
    EXPECT_STREQ(a.Cost, "00005");
    EXPECT_STREQ(a.Fl_pos, "04");  // his new position
    EXPECT_STREQ(b.Fl_pos, "08");  // the one he leaves
    const PlayerRecord evans = player("200001");
    EXPECT_STREQ(evans.Fl_team, "00");
    EXPECT_STREQ(evans.Fl_pos, "04");
    EXPECT_STREQ(evans.Status, "2");
    EXPECT_STREQ(evans.Salary, "000020");
    // The salary of 20 moves between the caps: 260 - 20 = 240 for the Bombers and 260 + 20 = 280
    // for the Cubs. The fee of 5 is added to both teams' costs and leaves the caps alone.
    EXPECT_EQ(team(0).salaryCapLeft, 240);
    EXPECT_EQ(team(1).salaryCapLeft, 280);
    EXPECT_EQ(team(0).totalCost, 5);
    EXPECT_EQ(team(1).totalCost, 5);
    EXPECT_EQ(team(0).rosterCount, 0);  // the counts stay as they were
}

// The refusal comes right after the second team is accepted. No player, position or fee is
// scripted, so a check placed later in the trade would run into screens without keys.
TEST_F(TransTest, ATradeWithinOneTeamIsRefusedBeforeAnythingIsWritten) {
    rostered("200001", "EVANS, ED", "00", "000020");
    dateAndTeam('1');    // Bombers trade
    headless::key('1');  // ... and acquire
    headless::key(Enter);
    look();
    headless::key(Enter);
    tradePlayer();
    EXPECT_EQ(headless::pending(), 0u);
    EXPECT_TRUE(saw("A team can't trade with itself!"));
    EXPECT_TRUE(transactions().empty());
    EXPECT_STREQ(player("200001").Status, "1");
    EXPECT_EQ(team(0).totalCost, 0);
    EXPECT_FALSE(transactionState().transactionsMade);

    // The booking itself never charges one team twice.
    FantasyTeam first = team(0), second = team(0);
    // The two entries point at separate copies of the same team, so the booking has to recognise
    // it by its contents and not by its address. Saved one after the other, the copies would
    // overwrite each other's totals.
    TransactionBooking booking;
    booking.teams[0] = {&first, -20, 5, 5};
    booking.teams[1] = {&second, 20, 5, 5};
    EXPECT_EQ(bookTransaction(booking), BOOKING_TEAM_TWICE);
    EXPECT_EQ(team(0).totalCost, 0);
}

TEST_F(TransTest, APaymentOffersTheBalance) {
    struct Case { int16_t cost, paid; const char* offered; int16_t paidAfter; };
    // The offer is cost less payments, but not below 0: 120 - 100 = 20, while 100 - 120 gives 0.
    // Keeping the offer raises the payments to 100 + 20 = 120 in the first case and leaves them
    // unchanged in the others.
    const Case cases[] = {{120, 100, "20", 120}, {100, 120, "0", 120}, {100, 100, "0", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered);
        freshSeason();
        // These are static for the same reason as the date in the expansion test: the lambda given
        // to changeTeam may not capture anything.
        static int16_t cost, paid;
        cost = c.cost;
        paid = c.paid;
        changeTeam(2, [](FantasyTeam& t) { t.totalCost = cost; t.totalPaid = paid; });
        seen.clear();
        dateAndTeam('3');
        look();
        headless::key(Enter);
        makePayment();
        EXPECT_TRUE(saw("Payment:"));
        EXPECT_FALSE(saw("Amount Due:"));
        // The blank before the number and the underscore after it pin down the whole field, so an
        // offer of 120 or 200 would not pass for 20.
        EXPECT_TRUE(saw(std::string("Payment:   ") + " " + c.offered + "_")) << seen;
        ASSERT_EQ(transactions().size(), 1u);
        EXPECT_STREQ(transactions()[0].Type, "9");
        // A payment concerns no player, so its record carries this fixed number in place of a
        // player's, and its cost is zero since only the paid side changes.
        EXPECT_STREQ(transactions()[0].Player_id, "999999");
        EXPECT_STREQ(transactions()[0].Cost, "00000");
        EXPECT_EQ(team(2).totalPaid, c.paidAfter);
    }
}

// A booking that cannot be saved is undone whole, so it leaves nothing to
// recompile.
TEST_F(TransTest, APaymentThatCannotBeSavedAsksForNoRecompile) {
    freshSeason();
    changeTeam(2, [](FantasyTeam& t) { t.totalCost = 120; t.totalPaid = 100; });
    dateAndTeam('3');
    look();
    headless::key(Enter);
    // The fault is set after changeTeam, which saves to the team file as well; set earlier, it
    // could strike that preparation instead of the payment's own commit.
    platform::injectFault(platform::FileCall::Commit, EIO, 1, 0, "flteams.db");
    for (int i = 0; i < 6; ++i) headless::key(Enter);  // whatever the critical error asks
    makePayment();
    // The faults are cleared before the tables are read again, so that the checks see what was
    // really kept and do not meet the injected error themselves.
    platform::clearFaults();
    EXPECT_TRUE(transactions().empty());
    EXPECT_EQ(team(2).totalPaid, 100);
    EXPECT_FALSE(transactionState().transactionsMade);
}

// With a salary of 10 the fee is 2 x 10 + 32 = 52, and the whole fee comes off the cap: 260 - 52 =
// 208. This differs from the other fees, which leave the cap alone. The contract year goes from 93
// to 97.
TEST_F(TransTest, ALongTermContractOffersTheRaisedSalaryAndFourYears) {
    rostered("200001", "EVANS, ED", "00", "000010");
    dateAndTeam('1');
    teamPlayer('1');
    look();
    // This form has three lines, salary, amount due and fee paid, where the usual fee screen has
    // two.
    keepFees(3);
    longTermContract();
    EXPECT_EQ(headless::pending(), 0u);
    EXPECT_TRUE(saw("Salary:     26___"));
    EXPECT_TRUE(saw("Amount Due: 52___"));
    EXPECT_TRUE(saw("Fee Paid:   52___"));
    const PlayerRecord evans = player("200001");
    EXPECT_STREQ(evans.Salary, "000026");
    EXPECT_STREQ(evans.Lt_contract, "1");
    EXPECT_STREQ(evans.Fa_year, "97");
    EXPECT_STREQ(evans.Status, "1");
    const FantasyTeam bombers = team(0);
    EXPECT_EQ(bombers.salaryCapLeft, 208);
    EXPECT_EQ(bombers.totalCost, 52);
    EXPECT_EQ(bombers.totalPaid, 52);
    ASSERT_EQ(transactions().size(), 1u);
    EXPECT_STREQ(transactions()[0].Type, "8");
}

TEST_F(TransTest, AnAmountTooLargeForTheTeamIsRefusedWithAnAlert) {
    // The sum is 32832, just beyond what a 16-bit amount can hold. The refusal must come before
    // any write, so the old salary and the full cap of 260 are checked as well.
    rostered("200001", "EVANS, ED", "00", "016400");  // 2 x 16400 + 32 due: above 32767
    dateAndTeam('1');
    teamPlayer('1');
    keepFees(3);
    look();
    headless::key(Enter);
    longTermContract();
    EXPECT_TRUE(saw("That amount is too large to be kept!"));
    EXPECT_TRUE(transactions().empty());
    EXPECT_STREQ(player("200001").Salary, "016400");
    EXPECT_EQ(team(0).salaryCapLeft, 260);
}

TEST_F(TransTest, TheDraftSeriesWarnsWhenTheSalaryCapIsUsedUp) {
    // With 1 unit left, a draft at the offered price of 1 brings the cap to exactly 0, which is
    // enough for the warning. The draft itself stays booked; Exit only ends the series.
    changeTeam(0, [](FantasyTeam& t) { t.salaryCapLeft = 1; });
    dateAndTeam('1');
    freeAgent('1');
    position('5');
    keepFees();
    look();
    button(1);  // Exit: no further question
    draftPlayers();
    EXPECT_EQ(headless::pending(), 0u);
    EXPECT_TRUE(saw("Team's Salary Cap is used up!"));
    EXPECT_FALSE(saw("Draft another player"));
    EXPECT_EQ(team(0).salaryCapLeft, 0);
    EXPECT_EQ(transactions().size(), 1u);
}

// A hang-up answers every question with its first button, which in the
// series is "draft another": the series must end instead of asking again.
TEST_F(TransTest, TheDraftSeriesEndsWhenTheProgramIsAskedToQuit) {
    dateAndTeam('2');
    freeAgent('1');
    position('5');
    keepFees();
    headless::quitSignal();
    draftPlayers();
    // One record shows both halves of the rule: the draft already under way is finished and kept,
    // and no second one is started.
    EXPECT_EQ(transactions().size(), 1u);
    EXPECT_STREQ(player("100001").Fl_team, "01");
}

TEST_F(TransTest, AChangeOfPositionAddsHimAtTheNewOne) {
    rostered("200001", "EVANS, ED", "00", "000010", "4", "04");
    dateAndTeam('1');
    teamPlayer('1');
    // The position chosen is the one he already holds. His count still goes from 0 to 1, since
    // rostered never counted him and the change adds him at the new position without taking him
    // off the old one.
    position('5');  // Outfielder again: eligible, room for five
    keepFees();
    recordTransaction('A', true);
    EXPECT_EQ(headless::pending(), 0u);
    ASSERT_EQ(transactions().size(), 1u);
    EXPECT_STREQ(transactions()[0].Type, "A");
    EXPECT_STREQ(transactions()[0].Cost, "00000");
    EXPECT_STREQ(player("200001").Status, "4");
    EXPECT_EQ(team(0).positionCounts[4], 1);
}


TEST_F(TransTest, ADateInACompiledPeriodRestampsItAndLaterOnesAndOffersTheRecompile) {
    // In stamps the leftmost character is period 0, with R for a period that was restamped. A date
    // of 03/21/93 falls in period 1 and so marks periods 1 and 2. A null date keeps the offered
    // one, 03/28/93 plus a week, which lies after all three.
    struct Case { const char* what; const char* date; std::string stamps; bool recompile; };
    // Periods 0-2 compiled on 03/14, 03/21 and 03/28; the next is 04/04.
    const Case cases[] = {
        {"dated in the second period", "032193", "-RR", true},
        {"dated in the last period", "032893", "--R", true},
        {"dated after the last period", nullptr, "---", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshSeason();
        test_support::addPlaceholderStats(0, "031493");
        test_support::addPlaceholderStats(1, "032193");
        test_support::addPlaceholderStats(2, "032893");
        rostered("200001", "EVANS, ED", "00", "000010", "4");
        // This test goes through the real menu, so the script opens with the menu's own key and
        // closes with 'X'. The question about compiling again comes only after that 'X', which is
        // why its answer is queued last.
        headless::key('6');  // Reserve a player
        dateAndTeam('1', c.date);
        teamPlayer('1');
        keepFees();
        headless::key('X');
        if (c.recompile) {
            look();
            button(1);  // Abort: the periods stay as they are
        }
        EXPECT_EQ(transactionsMenu(), 0);
        EXPECT_EQ(headless::pending(), 0u);
        const PlayerRecord evans = player("200001");
        std::string stamps;
        for (int k = 0; k < 3; ++k)
            stamps += std::string(evans.Period[k]).substr(0, 3) == "005" ? 'R' : '-';
        EXPECT_EQ(stamps, c.stamps);
        EXPECT_EQ(saw("Having to Re-Update from"), c.recompile);
        // Compiled again from the last compiled period only.
        if (c.recompile) {
            // The message counts periods from one, so #3 is the period with index 2. The same
            // number is expected when the date falls in the second period.
            EXPECT_TRUE(saw("Period #3.")) << seen;
        }
        // Abort declines only the recompile. The reservation and its stamps were written before
        // the question and stay.
        ASSERT_EQ(transactions().size(), 1u);
    }
}


TEST_F(TransTest, TheNextPeriodsDateFollowsTheLastCompiledOneAlsoInAFullSeason) {
    struct Case { int compiled; const char* next; };
    // Periods weekly from 03/14/93; with none compiled, this week's Sunday.
    const Case cases[] = {{0, "032893"}, {1, "032193"}, {35, "111493"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.compiled);
        freshSeason();
        // The dates are made by day number, so the weekly steps cross the ends of months without
        // special care.
        for (int k = 0; k < c.compiled; ++k) {
            char date[kDateTextSize];
            dayNumberText(dayNumber("031493") + 7 * k, date);
            test_support::addPlaceholderStats(k, date);
        }
        char next[kDateTextSize];
        nextPeriodDate(next);
        EXPECT_STREQ(next, c.next);
    }
}

}  // namespace
}  // namespace trans_test
