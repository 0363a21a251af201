// The player pick list over a real player table in a temporary home.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pick/pick_list.h"
#include "pick/pick_player.h"
#include "platform/headless.h"
#include "store/player_list.h"
#include "store/season_tables.h"
#include "store/tables.h"
#include "tests/support/league_data.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_home.h"
#include "ui/environment_settings.h"
#include "ui/global_keys.h"
#include "ui/standard_windows.h"
#include "ui/text.h"
#include "ui/window.h"

namespace {

namespace headless = platform::headless;

// Fills the player table with a few known players and compares what the pick list offers and
// returns for each mode. listTeamPlayers only builds the list and gives its length, while
// pickPlayer also shows it, so tests of the latter queue their key first.
class PickPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.entered());
        // The path is relative, so the home directory must be entered first. create_directory
        // returns false for a directory that is already there, so this also confirms that the home
        // is fresh.
        ASSERT_TRUE(std::filesystem::create_directory("yearly"));
        ASSERT_NO_FATAL_FAILURE(test_support::startStandardScreen({.environmentDefaults = true}));
        ASSERT_EQ(openTables(), 0);
    }
    // Tables and list are closed before home_ is destroyed, so the files are released while their
    // directory still exists.
    void TearDown() override {
        closeTables();
        closePlayerList();
        test_support::stopStandardScreen();
    }

    static void addPlayer(const char* name, const char* id, const char* mlTeam, const char* mlPos,
                          const char* flTeam, const char* status) {
        test_support::storePlayer({.id = id,
                                   .name = name,
                                   .mlTeam = mlTeam,
                                   .mlPos = mlPos,
                                   .flTeam = flTeam,
                                   .flPos = "-1",
                                   .status = status,
                                   .faYear = "94",
                                   .ltContract = "N"});
    }
    // The players overlap on purpose of the modes: fantasy team 07 draws from two clubs, and club
    // 03 has one player with status 1 and two with status 0. Each mode therefore gives a different
    // list.
    void addRoster() {
        addPlayer("Smith, John", "000101", "03", "05", "07", "1");
        addPlayer("Brown, Al", "000102", "03", "06", "-1", "0");
        addPlayer("Jones, Bob", "000103", "04", "04", "07", "0");
        addPlayer("Green, Cy", "000104", "03", "10", "-1", "0");
    }

    test_support::TemporaryHome home_{"pickplayer_"};
};

// Smith is in club 03 but has status 1, so the status mode drops him and the count falls from 3 to
// 2. A team without players gives 0 here, not the -1 of pickPlayer.
TEST_F(PickPlayerTest, EachModeListsItsTeamsPlayers) {
    addRoster();
    struct Case { const char* team; int mode; int count; };
    const Case cases[] = {
        {"07", PICK_FANTASY_TEAM, 2},       // Smith, Jones
        {"03", PICK_PRO_TEAM, 3},           // Smith, Brown, Green
        {"03", PICK_PRO_TEAM_STATUS_0, 2},  // Brown, Green
        {"04", PICK_PRO_TEAM_STATUS_0, 1},
        {"09", PICK_PRO_TEAM, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listTeamPlayers(c.team, c.mode), c.count) << c.team << " mode " << c.mode;
}

TEST_F(PickPlayerTest, ChoosingAPlayerGivesNameIdAndPosition) {
    addRoster();
    char name[kPlayerNameSize], id[kPlayerIdSize], position[kPlayerPositionSize];
    std::string screen;
    headless::call([&screen] { screen = headless::screenText(); });
    // The list holds Brown and Green, without Smith, so the second line is Green.
    headless::key('2');
    ASSERT_EQ(pickPlayer(name, 8, "03", PICK_PRO_TEAM_STATUS_0, id, position), 0);
    EXPECT_EQ(screen.find("Smith"), std::string::npos);
    EXPECT_NE(screen.find("2. Green, Cy          RP"), std::string::npos);
    // The name comes back padded with blanks to 18 characters, so callers must not expect the bare
    // name.
    EXPECT_STREQ(name, "Green, Cy         ");
    EXPECT_STREQ(id, "000104");
    // The list shows the position as RP, but the caller receives the stored code.
    EXPECT_STREQ(position, "10");
}

TEST_F(PickPlayerTest, ATeamWithoutPlayersToListGivesMinusOne) {
    addRoster();
    // The only player of club 05 has status 1, so the club has a player but nothing to list in
    // this mode.
    addPlayer("Only, Active", "000105", "05", "01", "-1", "1");
    // Filled beforehand, so the empty strings below show that pickPlayer clears all three even
    // when there is nothing to choose.
    char name[kPlayerNameSize] = "x", id[kPlayerIdSize] = "x", position[kPlayerPositionSize] = "x";
    // No key is queued, so the function has to return without waiting for a choice.
    EXPECT_EQ(pickPlayer(name, 8, "05", PICK_PRO_TEAM_STATUS_0, id, position), -1);
    EXPECT_EQ(pickPlayer(name, 8, "11", PICK_FANTASY_TEAM, id, position), -1);
    EXPECT_STREQ(name, "");
    EXPECT_STREQ(id, "");
    EXPECT_STREQ(position, "");
    EXPECT_EQ(headless::pending(), 0u);
}

// Esc and Alt-X give different results, so a caller can tell a step back from giving up
// altogether.
TEST_F(PickPlayerTest, EscapeAndAltXArePassedOn) {
    addRoster();
    char name[kPlayerNameSize], id[kPlayerIdSize], position[kPlayerPositionSize];
    headless::key(key::Esc);
    EXPECT_EQ(pickPlayer(name, 8, "07", PICK_FANTASY_TEAM, id, position), PICK_ESCAPE);
    headless::key(key::AltX);
    EXPECT_EQ(pickPlayer(name, 8, "07", PICK_FANTASY_TEAM, id, position), PICK_ABANDON);
}

// Players beyond the hundredth are left out, and the result is the shortened length, not an error.
// The ids run from 200000 to 200104, so all 105 are distinct records.
TEST_F(PickPlayerTest, AHundredAndFivePlayersAreCutAtAHundred) {
    char id[7];
    for (int i = 0; i < 105; ++i) {
        std::snprintf(id, sizeof id, "%06d", 200000 + i);
        char name[19];
        std::snprintf(name, sizeof name, "Player %03d", i);
        addPlayer(name, id, "12", "04", "-1", "0");
    }
    EXPECT_EQ(listTeamPlayers("12", PICK_PRO_TEAM), 100);
}

}  // namespace
