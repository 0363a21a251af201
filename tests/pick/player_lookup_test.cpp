// The Player Information box over real league files and a real player
// table in a temporary home, and the mask display helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "db/record_file.h"
#include "pick/player_lookup.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "store/league_files.h"
#include "store/player_list.h"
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

namespace fs = std::filesystem;
namespace headless = platform::headless;
using namespace platform::key;

// Sets up a small season in which both players belong to the Cubs, team "00", and to fantasy team
// "00". The Mets are left without players on purpose, for the test of an empty team.
class PlayerLookupTest : public ::testing::Test {
protected:
    // The temporary home is entered first because the season's files are made in the current
    // directory. The pro team file must exist before teams are added to it.
    void SetUp() override {
        ASSERT_TRUE(temporary.entered());
        ASSERT_NO_FATAL_FAILURE(test_support::openSeason());
        ASSERT_EQ(db::RecordFile::create(kProTeamFileName, kProTeamRecordLength), 0);
        test_support::addProTeam("00", "0", "Cubs");
        test_support::addProTeam("01", "0", "Mets");
        addPlayer("100001", "Grace, Mark", "00", "00", "00");
        addPlayer("100002", "Dunston, Shawon", "00", "05", "00");
    }
    void TearDown() override { test_support::closeSeason(); }
    // Fills in the fields that are the same for both players, so a call names just what tells them
    // apart.
    static void addPlayer(const char* id, const char* name, const char* mlTeam, const char* mlPos,
                          const char* flTeam) {
        test_support::storePlayer({.id = id,
                                   .name = name,
                                   .mlTeam = mlTeam,
                                   .mlPos = mlPos,
                                   .eligPos = "10000000000",
                                   .flTeam = flTeam,
                                   .flPos = "00",
                                   .status = "1",
                                   .salary = "000005"});
    }
    static void capture(std::string* screen) { test_support::captureScreenAtNextKey(screen); }
    // The box's value on interior row `row` (the window's top is row 8).
    static std::string value(const std::string& screen, int row, int width) {
        return screen.substr(std::size_t((8 + 1 + row) * 81 + standardWindow(formWindow)->left + 10),
                             std::size_t(width));
    }
    // In fantasy mode the record goes in with the fantasy team's name in Name; when a player is
    // chosen, his name replaces it in the same field.
    static PlayerRecord fantasyRecord() {
        PlayerRecord r{};
        copyText(r.Name, "Bombers");
        copyText(r.Ml_team, "00");
        return r;
    }

    test_support::TemporaryHome temporary{"quillor-lookup-"};
};

TEST_F(PlayerLookupTest, FantasyModeStartsOnThePlayerLineWithTheTeamShown) {
    PlayerRecord r = fantasyRecord();
    std::string screen;
    capture(&screen);
    headless::key(Esc);
    // Esc at the player list means no choice, which is 0; a chosen player gives 1.
    EXPECT_EQ(playerLookup(r, 5, LOOKUP_FANTASY), 0);
    EXPECT_NE(screen.find(" Player Information "), std::string::npos);
    // The underscore after the last letter is the mask showing through, so the text was written
    // over it without padding.
    EXPECT_EQ(value(screen, 1, 8), "Fantasy_");
    EXPECT_EQ(value(screen, 2, 8), "Bombers_");
    EXPECT_NE(screen.find("Grace, Mark"), std::string::npos);  // the player list is up
    // The box must be hidden again when the lookup returns, whatever the outcome was.
    EXPECT_FALSE(standardWindow(formWindow)->flags & WIN_SHOWN);
}

TEST_F(PlayerLookupTest, APlayerShownIsChosenWithEnterAndOtherKeysStartOver) {
    PlayerRecord r = fantasyRecord();
    std::string shown;
    headless::key('2');  // Dunston
    capture(&shown);
    // With a player shown the lookup waits for a key. Right rejects Dunston and reopens the list,
    // and so the record ends up with the second choice, Grace.
    headless::key(Right);  // back to the first line: the player list again
    headless::key('1');    // Grace
    headless::key(Enter);
    EXPECT_EQ(playerLookup(r, 5, LOOKUP_FANTASY), 1);
    EXPECT_EQ(value(shown, 3, 18), "Dunston, Shawon___");
    EXPECT_STREQ(r.Id, "100001");
    EXPECT_STREQ(r.Ml_pos, "00");
    // Compares the 11 characters of the name itself and leaves open what follows them in the
    // field.
    EXPECT_EQ(std::string(r.Name).substr(0, 11), "Grace, Mark");
}

// Nothing is known beforehand, so the three lists come in order: league, team, player. Each choice
// fills its own field of the record.
TEST_F(PlayerLookupTest, ProfessionalModePicksLeagueTeamAndPlayer) {
    PlayerRecord r{};
    std::string shown;
    headless::key('1');  // National
    headless::key('1');  // Cubs
    headless::key('2');  // Dunston
    capture(&shown);
    // Down accepts the player shown, as Enter does, whereas Right starts over.
    headless::key(Down);
    EXPECT_EQ(playerLookup(r, 5, LOOKUP_PRO), 1);
    EXPECT_EQ(value(shown, 1, 8), "National");
    EXPECT_EQ(value(shown, 2, 5), "Cubs_");
    EXPECT_STREQ(r.Ml_league, "0");
    EXPECT_STREQ(r.Ml_team, "00");
    EXPECT_STREQ(r.Id, "100002");
    EXPECT_STREQ(r.Ml_pos, "05");
}

TEST_F(PlayerLookupTest, AProTeamWithoutPlayersGivesTheAlertAndMinusOne) {
    PlayerRecord r{};
    std::string alertScreen;
    headless::key('1');  // National
    headless::key('2');  // Mets: nobody
    // Placed after the two choices, so it records the alert, which then waits for the Enter below.
    capture(&alertScreen);
    headless::key(Enter);
    EXPECT_EQ(playerLookup(r, 5, LOOKUP_PRO), -1);
    EXPECT_NE(alertScreen.find("Bad return from Pick Window!"), std::string::npos);
    EXPECT_NE(alertScreen.find("Are players assigned to teams?"), std::string::npos);
    EXPECT_EQ(headless::pending(), 0u);
}

TEST_F(PlayerLookupTest, AltXAbandonsAndEscapeKeepsWhatWasPicked) {
    PlayerRecord r{};
    headless::key(AltX);
    // Giving up with Alt-X has the same result as a team without players.
    EXPECT_EQ(playerLookup(r, 5, LOOKUP_PRO), -1);
    headless::key('1');
    headless::key(Esc);  // at the team list
    EXPECT_EQ(playerLookup(r, 5, LOOKUP_PRO), 0);
    // A result of 0 does not mean an untouched record: the league chosen before Esc stays in it.
    EXPECT_STREQ(r.Ml_league, "0");
}

// Leading zeros are dropped, but one digit stays before the point or when nothing else is left:
// "0012.50" becomes "12.50", ".5" becomes "0.5" and "000" becomes "0".
TEST_F(PlayerLookupTest, NumberAndDateTextsOverMasks) {
    Window* w = standardWindow(formWindow);
    prepareWindow(formWindow, 8, 7, nullptr);
    const struct {
        const char* text;
        const char* shown;
    } numbers[] = {{"0012.50", "12.50"}, {".5", "0.5"}, {"000", "0"}, {"0000.25", "0.25"},
                   {"120", "120"}};
    int row = 0;
    for (const auto& c : numbers) {
        windowGoto(w, 2, row);
        windowPrint(w, "_______");
        // Printing the mask moved the position along, so it has to go back for the number to
        // overwrite the mask from its start.
        windowGoto(w, 2, row);
        showNumberText(w, c.text);
        windowShow(w);
        platform::present();
        const std::string line = headless::rowText(w->top + 1 + row);
        EXPECT_EQ(line.substr(std::size_t(w->left + 3), textLength(c.shown)), c.shown) << c.text;
        // The column after the number must still show the mask, which proves that nothing was
        // padded. The 3 is window column 2 plus the frame.
        EXPECT_EQ(line[std::size_t(w->left + 3 + textLength(c.shown))], '_') << c.text;
        ++row;
    }
    row = 0;
    // Wipes the numbers so that the date mask can use row 0 again.
    windowClear(w, ' ');
    windowGoto(w, 2, row);
    windowPrint(w, "__/__/__");
    windowGoto(w, 2, row);
    // The six digits go into the mask in pairs and step over the slashes.
    showDateText(w, "041193");
    windowShow(w);
    platform::present();
    EXPECT_EQ(headless::rowText(w->top + 1 + row).substr(std::size_t(w->left + 3), 8), "04/11/93");
    windowClose(w);
}

}  // namespace
