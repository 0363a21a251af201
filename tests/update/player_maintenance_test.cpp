// Player maintenance over real league files and a real player table in a
// temporary home, driven through the headless console.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "db/record_file.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "store/league_files.h"
#include "store/player_list.h"
#include "store/player_maintenance.h"
#include "store/tables.h"
#include "tests/support/league_data.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_home.h"
#include "ui/global_keys.h"
#include "ui/standard_windows.h"
#include "ui/text.h"
#include "update/eligibility.h"
#include "update/new_player.h"
#include "update/player_screens.h"
#include "update/update_state.h"

namespace {

namespace fs = std::filesystem;
namespace headless = platform::headless;
using namespace platform::key;

// Drives the add, delete, pro team, eligibility, release and free-Id routines against real league
// files in a temporary home, then reads the stored records back. Each interactive test queues its
// keys first and calls the routine afterwards, which consumes them in order, so the queued
// sequence must match the screens exactly. The fixture starts each test from the same three pro
// teams and two players, Ids 100001 and 100002, and later expectations count on that gap at
// 100000. Screen texts are captured while a key is read; database results are checked through the
// same tables and indexes the routines use.
class PlayerMaintenanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The home must be entered before anything is opened, because the league files are created
        // by relative name. The pro-team file in turn has to exist before teams are added to it.
        ASSERT_TRUE(temporary.entered());
        ASSERT_NO_FATAL_FAILURE(test_support::openSeason());
        ASSERT_EQ(db::RecordFile::create(kProTeamFileName, kProTeamRecordLength), 0);
        test_support::addProTeam("00", "0", "Cubs");
        test_support::addProTeam("01", "0", "Mets");
        test_support::addProTeam("02", "1", "Tigers");
        storePlayer({.id = "100001", .name = "GRACE, MARK", .eligPos = "10000000000"});
        storePlayer({.id = "100002", .name = "DUNSTON, SHAWON", .mlPos = "03"});
    }
    // The season is closed here, while the temporary home still exists: the fixture's members are
    // destroyed only after TearDown.
    void TearDown() override { test_support::closeSeason(); }
    static void storePlayer(const test_support::PlayerFields& fields) {
        test_support::storePlayer(fields);
    }
    static void addFarm(const char* id, const char* lname, const char* mlTeam, const char* mlPos,
                        const char* flTeam) {
        FarmRecord f{};
        copyText(f.Id, id);
        copyText(f.Lname, lname);
        // The last name is padded to 18 characters, so a routine that looks for a farm player by
        // name has to compare it with blanks in mind.
        padText(f.Lname, ' ', 18, 1);
        copyText(f.Fname, "X");
        copyText(f.Ml_team, mlTeam);
        copyText(f.Ml_pos, mlPos);
        copyText(f.Fl_team, flTeam);
        // A failed assertion here only leaves this helper; the calling test runs on without the
        // farm record.
        ASSERT_EQ(farmRecord(f, tables().farm.id, RECORD_ADD), 0);
    }
    // The player with this Id, or an empty record (Id "") when there is none.
    static PlayerRecord player(const char* id) { return test_support::findPlayer(id); }
    static int count(db::Table* table, db::Index* index) {
        int n = 0;
        // The walk goes on while the table returns 1 for a record found. Any other result ends it,
        // so a read failure would show up as a count that is too small.
        for (int r = db::Table::first(table, index); r == 1; r = db::Table::next(table, index)) ++n;
        return n;
    }
    static int playerCount() { return count(tables().player.table, tables().player.id); }
    // The lookup's League, Team and Player lists: National, Cubs, player n,
    // and Enter to take him.
    static void pickCubsPlayer(char n) {
        // These calls only queue keys; nothing is looked up until the routine under test runs.
        // Player numbers do not follow the alphabet: Grace (100001) is 1 and Dunston (100002) is
        // 2.
        headless::key('1');
        headless::key('1');
        headless::key(n);
        headless::key(Enter);
    }
    // The Add Player form up to the question, with Second Base.
    static void typeNewPlayer(const char* last, const char* first) {
        headless::keys(last);
        headless::key(Enter);
        headless::keys(first);
        headless::key(Enter);
        headless::key('1');  // National
        headless::key('1');  // Cubs
        // List numbers start at 1 and stored codes at 0, so this 2 is stored as position "01", and
        // the two keys before it as league "0" and team "00".
        headless::key('2');  // Second Base
        // Enter ends the form. With a usable name the next key answers the Add question, which is
        // left to the caller.
        headless::key(Enter);
    }

    test_support::TemporaryHome temporary{"quillor-players-"};
};

// ------------------------------------------------------------ eligibility

TEST(EligibilityTest, APositionAddsItsOwnFlagAndItsGroups) {
    // The string holds 11 flags, indexed from 0 by position code. For "01" on an empty string,
    // flag 1 is the position itself, flag 7 middle infield and flag 9 utility, giving 01000001010.
    // Codes outside 0 to 10, such as "-1" and "11", change nothing.
    const struct {
        const char* before;
        const char* pos;
        const char* after;
    } cases[] = {
        {"00000000000", "06", "00000010001"},  // pitcher: also relief
        {"00000000000", "10", "00000010001"},  // relief: also pitcher
        {"00000000000", "01", "01000001010"},  // second base: middle infield, utility
        {"00000000000", "03", "00010001010"},  // shortstop
        {"00000000000", "00", "10000000110"},  // first base: corner, utility
        {"00000000000", "02", "00100000110"},  // third base
        {"00000000000", "05", "00000100010"},  // catcher: utility only
        {"00000000000", "09", "00000000010"},
        {"11111111111", "05", "11111111111"},  // flags are never cleared
        {"00000000000", "-1", "00000000000"},
        {"00000000000", "11", "00000000000"},
        {"1", "00", "10000000110"},  // a damaged short string is filled up
    };
    for (const auto& c : cases) {
        EligibilityString elig;
        copyText(elig, c.before);
        addEligibilityForPosition(elig, c.pos);
        EXPECT_STREQ(elig, c.after) << c.before << " + " << c.pos;
    }
}

// ------------------------------------------------------------ add a player

TEST_F(PlayerMaintenanceTest, AddingAPlayerCutsTheNameAndTakesTheNextFreeId) {
    // Stored names are exactly 18 characters: last name, comma, blank, first name, then padding.
    // "smith, jr" loses everything from its comma and becomes upper case. A 16-letter last name
    // plus ", " already makes 18, leaving no room for a first name, while "ROSE, PETER EDWARD"
    // fits exactly. The Ids run 100000, then 100003, because 100001 and 100002 are taken by the
    // fixture.
    const struct {
        const char* last;
        const char* first;
        const char* name;
        const char* id;
    } cases[] = {
        {"smith, jr", "john", "SMITH, JOHN       ", "100000"},
        {"ABCDEFGHIJKLMNOP", "JOHN", "ABCDEFGHIJKLMNOP, ", "100003"},   // 16: no first-name letter
        {"ABCDEFGHIJKLMNOPQ", "JOHN", "ABCDEFGHIJKLMNOP, ", "100004"},  // 17: cut to 16
        {"ROSE", "PETER EDWARD", "ROSE, PETER EDWARD", "100005"},
    };
    for (const auto& c : cases) {
        std::string progress;
        typeNewPlayer(c.last, c.first);
        headless::key(Enter);  // Add this player? Yes
        headless::key(Esc);    // the positions screen: nothing marked
        addPlayer();
        const PlayerRecord p = player(c.id);
        ASSERT_STREQ(p.Id, c.id) << c.last;
        EXPECT_STREQ(p.Name, c.name);
        EXPECT_STREQ(p.Ml_league, "0");
        EXPECT_STREQ(p.Ml_team, "00");
        EXPECT_STREQ(p.Ml_pos, "01");
        // Nothing was marked on the positions screen, so these flags come from Second Base alone:
        // itself, middle infield and utility.
        EXPECT_STREQ(p.Elig_pos, "01000001010");
        // "-1" stands for no fantasy team and no fantasy position; a released player gets the same
        // values.
        EXPECT_STREQ(p.Fl_team, "-1");
        EXPECT_STREQ(p.Fl_pos, "-1");
        EXPECT_STREQ(p.Status, "0");
        EXPECT_STREQ(p.Salary, "000000");
        EXPECT_STREQ(p.Fa_year, "93");
        EXPECT_STREQ(p.Lt_contract, "0");
        EXPECT_STREQ(p.Period[0], "-100000000000000000000000");
        EXPECT_STREQ(p.Period[34], "-100000000000000000000000");
        EXPECT_FALSE(standardWindow(formWindow)->flags & WIN_SHOWN);
    }
    // The fixture's two players and the four added here.
    EXPECT_EQ(playerCount(), 6);
}

TEST_F(PlayerMaintenanceTest, AddPlayerFormLayout) {
    std::string form;
    test_support::captureScreenAtNextKey(&form);
    headless::key(Esc);
    addPlayer();
    // Five text rows: 9 rows high at row 7; labels at column 5, masks at 17.
    const auto at = [&form](int row, int column, int width) {
        // The captured screen has 81 characters a row, 80 columns and a line end. The 2 moves from
        // the screen edge to the window's interior, so at(9, 5, 10) begins at 9 * 81 + 7.
        return form.substr(std::size_t(row * 81 + 2 + column), std::size_t(width));
    };
    EXPECT_NE(form.substr(7 * 81, 81).find(" Add Player "), std::string::npos);
    // Text row k is interior row k (screen row 8 + k).
    EXPECT_EQ(at(9, 5, 10), "Last name:");
    // The blank after the underscores is part of the check: it proves that the mask is no longer
    // than 18.
    EXPECT_EQ(at(9, 17, 19), std::string(18, '_') + " ");
    EXPECT_EQ(at(10, 5, 11), "First name:");
    EXPECT_EQ(at(11, 17, 9), std::string(8, '_') + " ");
    EXPECT_EQ(at(12, 17, 21), std::string(20, '_') + " ");
    EXPECT_EQ(at(13, 5, 9), "Position:");
    EXPECT_EQ(at(13, 17, 15), std::string(14, '_') + " ");
    EXPECT_EQ(playerCount(), 2);
}

TEST_F(PlayerMaintenanceTest, AnEmptyNameOrAnAbandonedFormAddsNothingAndAsksNothing) {
    // The form is filled in to its end with an empty last name, so the missing question is due to
    // the name and not to an early exit.
    typeNewPlayer("", "JOHN");
    addPlayer();
    EXPECT_FALSE(headless::exhausted());  // no question waited for a key
    // A pending count of zero shows that the form took all the keys; one left over would be read
    // by the next addPlayer call.
    EXPECT_EQ(headless::pending(), 0u);
    headless::keys("SMITH");
    headless::key(Enter);
    headless::key(Esc);
    addPlayer();
    headless::keys("SMITH");
    headless::key(Enter);
    headless::keys("JOHN");
    headless::key(Enter);
    headless::key('1');
    headless::key(Esc);  // the team list: the whole add is abandoned
    addPlayer();
    EXPECT_FALSE(headless::exhausted());
    EXPECT_EQ(playerCount(), 2);
}

TEST_F(PlayerMaintenanceTest, TheKeyAfterThePositionFinishesShowsHelpOrStartsOver) {
    // The list is static so that the hook's lambda can reach it without a capture. A static
    // outlives the test, which is why it is cleared before use.
    static std::vector<int> helpTopics;
    helpTopics.clear();
    globalKeyHooks().showHelp = [](int topic) { helpTopics.push_back(topic); };
    headless::keys("SMITH");
    headless::key(Up);  // stays on the last name
    headless::key(Enter);
    headless::keys("JOHN");
    headless::key(Enter);
    // League, team and position in one go: National, Cubs, Second Base.
    headless::keys("112");
    headless::key('x');  // any other key: from the last name again
    headless::keys("JONES");
    headless::key(Enter);
    // Enter on the first name keeps JOHN from the first pass, so starting over does not empty the
    // form.
    headless::key(Enter);
    // The 3 picks Shortstop. After the help the position list is open again and the 2 below
    // replaces it, so "01" is stored and not "03".
    headless::keys("113");
    headless::key(F1);   // help, then the position list again
    headless::key('2');
    headless::key(Enter);  // finished
    headless::key(Enter);  // Add this player? Yes
    headless::key(Esc);    // the positions screen
    addPlayer();
    // The hooks are global, so the default set is put back before later tests run.
    globalKeyHooks() = GlobalKeyHooks{};
    EXPECT_EQ(helpTopics, std::vector<int>{kUpdateHelpTopic});
    const PlayerRecord p = player("100000");
    EXPECT_STREQ(p.Name, "JONES, JOHN       ");
    EXPECT_STREQ(p.Ml_pos, "01");
    EXPECT_EQ(headless::pending(), 0u);
}

TEST_F(PlayerMaintenanceTest, NewPlayerScreenMarksPositionsAndAddedOnesJoinThem) {
    typeNewPlayer("SMITH", "JOHN");
    headless::key(Enter);  // Yes
    headless::key('Y');    // First Base
    headless::key(Esc);
    addPlayer();
    // The marked First Base contributes flag 0 only, while the player's own Second Base brings
    // flags 1, 7 and 9. The corner flag 8 stays 0, since marking by hand does not add groups.
    EXPECT_STREQ(player("100000").Elig_pos, "11000001010");
}

TEST_F(PlayerMaintenanceTest, AFarmPlayerOfTheSameNameTeamAndPositionIsCalledUp) {
    // The farm record holds only the last name, so it is matched against the part of "WOOD, KERRY"
    // before the comma, together with pro team "00" and position "06".
    addFarm("010001", "WOOD", "00", "06", "00");
    addFarm("010002", "WOOD", "00", "05", "00");  // another position stays
    UpdateRecord work{};
    copyText(work.Name, "WOOD, KERRY       ");
    copyText(work.Id, "200000");
    copyText(work.Ml_league, "0");
    copyText(work.Ml_team, "00");
    copyText(work.Ml_pos, "06");
    copyText(work.Elig_pos, "00000010001");
    std::string screen;
    test_support::captureScreenAtNextKey(&screen);
    // This key dismisses the call-up message, and the screen is captured while it waits.
    headless::key(Enter);
    EXPECT_EQ(insertNewPlayer(work), 0);
    EXPECT_NE(screen.find("WOOD, KERRY"), std::string::npos);
    EXPECT_NE(screen.find("Bombers"), std::string::npos);
    EXPECT_NE(screen.find("is called up to the Majors!"), std::string::npos);
    EXPECT_TRUE(test_support::presentedScreenHas("  Adding: WOOD, KERRY"));
    // A seek returns 0 when the record is found. The called-up player is therefore gone from the
    // farm table, and the one with position "05" is still there.
    EXPECT_NE(seekMatching(tables().farm.table, tables().farm.id, "010001"), 0);
    EXPECT_EQ(seekMatching(tables().farm.table, tables().farm.id, "010002"), 0);
    EXPECT_STREQ(player("200000").Name, "WOOD, KERRY       ");
    EXPECT_NE(insertNewPlayer(work), 0);  // the same Id again
}

// ------------------------------------------------------------ delete

TEST_F(PlayerMaintenanceTest, DeleteAsksNoOrYesAndLeavesTransactions) {
    // A transaction that refers to the player about to be deleted. It must survive the deletion,
    // so history may name an Id that the player table no longer holds.
    TransRecord t{};
    copyText(t.Date, "032893");
    copyText(t.Fl_team, "00");
    copyText(t.Player_id, "100001");
    copyText(t.Fl_pos, "00");
    copyText(t.Cost, "00000");
    copyText(t.Paid, "00000");
    copyText(t.Type, "1");
    copyText(t.Trade_team, "-1");
    ASSERT_EQ(transRecord(t, tables().trans.date, RECORD_ADD), 0);

    std::string header, question;
    test_support::captureScreenAtNextKey(&header);
    pickCubsPlayer('1');
    // A capture belongs to the key queued right after it. The first one sees the lookup's opening
    // list, and this one sees the question that the Enter below answers.
    test_support::captureScreenAtNextKey(&question);
    headless::key(Enter);  // No
    deletePlayer();
    // The one-line header at row 2, column 6, while the player is looked up.
    EXPECT_EQ(header.substr(2 * 81 + 6, 1), "\xC9");
    EXPECT_EQ(header.substr(2 * 81 + 16, 15), "Delete a player");
    // The menu window is moved for the header, so its left edge must be back at the standard
    // layout when the routine returns.
    EXPECT_EQ(standardWindow(menuWindow)->left, kStandardWindowLayout[menuWindow].left);
    EXPECT_NE(question.find("Delete GRACE, MARK"), std::string::npos);
    EXPECT_NE(question.find("from the Database?"), std::string::npos);
    EXPECT_STREQ(player("100001").Id, "100001");

    pickCubsPlayer('1');
    // No is the first button, so a bare Enter deletes nothing and Yes takes a deliberate Down.
    headless::key(Down);
    headless::key(Enter);  // Yes
    deletePlayer();
    EXPECT_STREQ(player("100001").Id, "");
    EXPECT_EQ(playerCount(), 1);
    EXPECT_EQ(count(tables().trans.table, tables().trans.date), 1);
}

TEST_F(PlayerMaintenanceTest, BracketsInANameDoNotAddButtonsToTheDeleteQuestion) {
    // Brackets and bars have a meaning in the text of a message box. The question shows them as
    // parentheses and exclamation marks, so this name cannot create a YES button of its own. He
    // plays for the Mets to be the only entry in his list.
    storePlayer({.id = "100003", .name = "AA], B|C [YES", .mlTeam = "01"});
    std::string question;
    headless::key('1');
    headless::key('2');  // Mets
    headless::key('1');
    headless::key(Enter);
    test_support::captureScreenAtNextKey(&question);
    headless::key(Enter);  // the first button: No
    deletePlayer();
    EXPECT_NE(question.find("Delete AA), B!C (YES"), std::string::npos);
    EXPECT_NE(question.find("from the Database?"), std::string::npos);
    EXPECT_STREQ(player("100003").Id, "100003");
}

// ------------------------------------------------------------ pro team

TEST_F(PlayerMaintenanceTest, MovingAPlayerToAnotherProTeam) {
    std::string form;
    pickCubsPlayer('2');   // Dunston
    headless::key('2');    // American
    headless::key('1');    // Tigers
    test_support::captureScreenAtNextKey(&form);
    headless::key(Enter);  // Save NEW team? Yes
    changeProTeam();
    EXPECT_NE(form.find(" Set New Pro Team "), std::string::npos);
    EXPECT_NE(form.find("NEW League:   American"), std::string::npos);
    EXPECT_NE(form.find("NEW Pro team: Tigers"), std::string::npos);
    const PlayerRecord p = player("100002");
    EXPECT_STREQ(p.Ml_team, "02");
    // The league is stored along with the team; changing one without the other would leave a
    // Tigers player in the National league.
    EXPECT_STREQ(p.Ml_league, "1");
    // Found through the team index, so the index entry moved with the record.
    EXPECT_EQ(seekPlayers(tables().player.mlTeam, "02"), 0);

    pickCubsPlayer('1');  // Grace
    headless::key('1');
    headless::key(Esc);   // no team: nothing changes
    changeProTeam();
    EXPECT_STREQ(player("100001").Ml_team, "00");
}

// ------------------------------------------------------------ eligible positions

TEST_F(PlayerMaintenanceTest, SetEligiblePositionsStoresAfterYesAndKeepsWhenNoneMarked) {
    pickCubsPlayer('1');  // Grace: First Base only
    // With First Base off no flag is left. An empty set is not stored and no question is asked, so
    // the old flags stay.
    headless::key('N');   // First Base off: nothing marked
    headless::key(Esc);
    setEligiblePositions();
    EXPECT_STREQ(player("100001").Elig_pos, "10000000000");
    EXPECT_FALSE(headless::exhausted());

    pickCubsPlayer('1');
    headless::key(Down);  // First Base stays
    headless::key('Y');   // Second Base
    headless::key(Esc);
    headless::key(Enter);  // Save positions? Yes
    setEligiblePositions();
    // Only the two marked flags are set. Second Base does not bring middle infield or utility
    // here, unlike when a new player is added.
    EXPECT_STREQ(player("100001").Elig_pos, "11000000000");

    pickCubsPlayer('1');
    // Second Base is still marked after this, so the set is not empty and the question does come.
    headless::key('N');
    headless::key(Esc);
    headless::key(Down);
    headless::key(Enter);  // No
    setEligiblePositions();
    EXPECT_STREQ(player("100001").Elig_pos, "11000000000");
}

TEST_F(PlayerMaintenanceTest, OnlyEnterLeavesTheLastPosition) {
    pickCubsPlayer('1');
    // One Down fewer than there are positions brings the cursor from the first row to the last.
    for (int i = 0; i < kPositionCount - 1; ++i) headless::key(Down);
    headless::key(Down);   // Relief Pitcher: Down stays on the last row
    headless::key('Y');    // typed, it ends the field as Enter: the screen ends
    headless::key(Enter);  // Save positions? Yes
    setEligiblePositions();
    // Flag 10 is relief. The pitcher flag 6 is not set with it, as marks are stored as they stand.
    EXPECT_STREQ(player("100001").Elig_pos, "10000000001");
    EXPECT_EQ(headless::pending(), 0u);
}

// ------------------------------------------------------------ release, ids

TEST_F(PlayerMaintenanceTest, ReleasingATeamWalksItsFantasyTeamIndexWhileChangingIt) {
    // Team 03's players between players of 02 and 04, enough to fill
    // several index pages.
    std::vector<std::string> ids;
    // Each of the three teams gets 80 players in turn. A released player's team changes from "03"
    // to "-1", which is the very key being walked, so his entry leaves its place during the walk.
    // A step that relied on the old place could skip a player or run on into team "04".
    for (int i = 0; i < 240; ++i) {
        char id[7];
        longToText(300000 + i, id);
        ids.push_back(id);
        const char* team = i % 3 == 0 ? "02" : i % 3 == 1 ? "03" : "04";
        char name[19];
        copyText(name, "PLAYER ");
        appendText(name, id);
        storePlayer({.id = id, .name = name, .flTeam = team, .flPos = "05", .status = "1",
                   .salary = "000012", .faYear = "92", .ltContract = "1"});
    }
    // Two farm players of the released team and one of another, to show that the farm is cleared
    // by team as well.
    addFarm("010001", "FARMER", "00", "00", "03");
    addFarm("010002", "GROWER", "00", "00", "03");
    addFarm("010003", "KEEPER", "00", "00", "04");

    EXPECT_EQ(releaseTeamPlayers(3), 0);
    EXPECT_NE(seekPlayers(tables().player.flTeam, "03"), 0);
    for (int i = 0; i < 240; ++i) {
        const PlayerRecord p = player(ids[std::size_t(i)].c_str());
        ASSERT_STREQ(p.Id, ids[std::size_t(i)].c_str());
        if (i % 3 == 1) {
            // A released player ends up with the same contract values as a newly added one; year
            // "92" becomes "93" and the salary returns to zero.
            EXPECT_STREQ(p.Fl_team, "-1") << p.Id;
            EXPECT_STREQ(p.Fl_pos, "-1");
            EXPECT_STREQ(p.Status, "0");
            EXPECT_STREQ(p.Salary, "000000");
            EXPECT_STREQ(p.Fa_year, "93");
            EXPECT_STREQ(p.Lt_contract, "0");
        } else {
            // Players on both sides of team "03" in the index must be untouched, which catches a
            // walk that goes one record too far.
            EXPECT_STREQ(p.Fl_team, i % 3 == 0 ? "02" : "04") << p.Id;
            EXPECT_STREQ(p.Salary, "000012");
        }
    }
    EXPECT_EQ(count(tables().farm.table, tables().farm.id), 1);
    EXPECT_EQ(seekMatching(tables().farm.table, tables().farm.id, "010003"), 0);
    // The table's own check runs after 80 key changes, since lookups by Id alone would not reveal
    // a damaged team index.
    EXPECT_EQ(db::Table::check(tables().player.table), "");
    EXPECT_EQ(releaseTeamPlayers(3), 0);  // nobody left: nothing to do
}

TEST_F(PlayerMaintenanceTest, FreePlayerIdsAndTheTopOfTheirRange) {
    char id[7];
    ASSERT_EQ(nextFreePlayerId(id), 0);
    // The lowest free Id is taken, not the one after the highest: 100000 is free below the
    // fixture's two players. Once it is used, 100000 to 100002 are all taken and 100003 follows.
    EXPECT_STREQ(id, "100000");
    storePlayer({.id = "100000", .name = "A"});
    ASSERT_EQ(nextFreePlayerId(id), 0);
    EXPECT_STREQ(id, "100003");

    storePlayer({.id = "999998", .name = "B"});
    ASSERT_EQ(nextFreePlayerIdFrom(999998, id), 0);
    EXPECT_STREQ(id, "999999");
    storePlayer({.id = "999999", .name = "C"});
    // Ids have six digits, so 999999 is the last. With 999998 and 999999 both taken the search
    // fails and empties the Id; it does not wrap round to 100003, although that is still free.
    EXPECT_EQ(nextFreePlayerIdFrom(999998, id), -1);
    EXPECT_STREQ(id, "");
}

}  // namespace
