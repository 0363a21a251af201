// Professional team maintenance: adding and changing clubs in mlteams.db
// through the headless console.
#include <fstream>
#include "db/record_file.h"
#include "league/pro_team_screens.h"
#include "league_fixture.h"
#include "ui/standard_windows.h"

namespace {

// Checks club maintenance against a club file that makeProTeams writes with known contents, so
// each test can work out what a club held before. Club n has number n, league digit n % 2 and
// abbreviation "Cnn". Lists count from 1, so key '3' picks club 2, and in the league list '1' is
// National, stored as "0", and '2' is American, stored as "1".
class ProTeamTest : public LeagueScreenTest {};

TEST_F(ProTeamTest, TheHundredAndFirstClubIsRefused) {
    // Clubs 0 to 99 use up every number that two digits can write.
    makeProTeams(100);
    bool refused = false;
    watchFor("Can't add another Professional Team!", refused);
    headless::key(13);
    addProfessionalTeam();
    EXPECT_TRUE(refused);
    EXPECT_EQ(proTeamCount(), 100);
}

TEST_F(ProTeamTest, TheHundredthClubIsTaken) {
    // Clubs 0 to 98 exist, so the new one takes 99, the last free number.
    makeProTeams(99);
    headless::keys("Last");
    headless::key(13);
    headless::keys("Chance");
    // Enter ends the nickname, '1' picks the league at once and the final Enter says Yes to
    // saving.
    keys({13, '1', 13});
    addProfessionalTeam();
    EXPECT_EQ(proTeamCount(), 100);
    EXPECT_STREQ(loadedProTeam(99).number, "99");
}

// Club numbers start at 0 and record numbers at 1, so the club with number 28 belongs in record
// 29.
TEST_F(ProTeamTest, ANewClubAfterTwentyEightIsNumber28InRecord29WithAbbreviationXXX) {
    makeProTeams(28);
    bool asked = false;
    headless::keys("Springfield");
    headless::key(13);
    headless::keys("Isotopes");
    keys({13, '2'});  // American
    watchFor("Save the NEW", asked);
    headless::key(13);
    addProfessionalTeam();
    EXPECT_TRUE(asked);
    ASSERT_EQ(proTeamCount(), 29);
    db::RecordFile f;
    ASSERT_EQ(db::RecordFile::open(kProTeamFileName, f), 0);
    uint8_t bytes[kProTeamRecordLength];
    // Reads by position rather than by club number as loadProTeam does, which proves where the
    // record lies as well as what it holds.
    ASSERT_EQ(db::RecordFile::readRecord(f, 29, bytes), 0);
    db::RecordFile::close(f);
    ProTeam p;
    decodeProTeam(bytes, p);
    EXPECT_EQ(trimmed(p.city), "Springfield");
    EXPECT_EQ(trimmed(p.nickname), "Isotopes");
    EXPECT_STREQ(p.league, "1");
    EXPECT_STREQ(p.number, "28");
    EXPECT_STREQ(p.abbreviation, "XXX");
    EXPECT_EQ(p.reserved, 0);
}

// Unlike the league screens, Esc here gives up the new club at any step of the form. No case adds
// a club, so the count stays at 28 from one case to the next.
TEST_F(ProTeamTest, LeavingTheAddFormEarlyOrAnsweringNoDiscardsTheClub) {
    struct Case { const char* how; std::vector<int> keys; };
    const Case cases[] = {
        {"Esc in the city", {'S', key::Esc}},
        {"Alt-X in the nickname", {13, key::AltX}},
        {"Esc in the league list", {13, 13, key::Esc}},
        {"Alt-X in the league list", {13, 13, key::AltX}},
        {"No", {13, 13, '1', 'n'}},
    };
    makeProTeams(28);
    for (const Case& c : cases) {
        for (int k : c.keys) headless::key(k);
        addProfessionalTeam();
        EXPECT_EQ(proTeamCount(), 28) << c.how;
        EXPECT_EQ(headless::pending(), 0u) << c.how;
        EXPECT_FALSE(headless::exhausted()) << c.how;
    }
}

TEST_F(ProTeamTest, EscapeInTheChangeFormLeadsToTheSaveQuestion) {
    makeProTeams(28);
    bool asked = false;
    headless::key('3');  // Club 2
    // Longer than "City 2", so it covers the old city completely.
    headless::keys("Newtown");
    // Enter stores the city, and Esc then leaves from the nickname. In a change, Esc ends the form
    // but keeps the fields already stored.
    keys({13, key::Esc});
    watchFor("Save these changes?", asked);
    headless::key(13);
    changeProfessionalTeam();
    EXPECT_TRUE(asked);
    ProTeam p = loadedProTeam(2);
    EXPECT_EQ(trimmed(p.city), "Newtown");
    EXPECT_STREQ(p.nickname, "Club 2");
    EXPECT_STREQ(p.league, "0");
    EXPECT_STREQ(p.abbreviation, "C02");  // a change keeps the abbreviation
    EXPECT_EQ(proTeamCount(), 28);
}

// Club 1 is American because 1 % 2 is 1. Esc in the list leaves that choice alone and still leads
// to the save question, and the second run shows that a real choice does replace it.
TEST_F(ProTeamTest, EscapeInTheLeagueListKeepsTheLeagueAndEndsTheForm) {
    makeProTeams(28);
    bool asked = false;
    keys({'2', 13, 13, key::Esc});  // Club 1, American
    watchFor("Save these changes?", asked);
    headless::key(13);
    changeProfessionalTeam();
    EXPECT_TRUE(asked);
    EXPECT_STREQ(loadedProTeam(1).league, "1");

    keys({'2', 13, 13, '1', 13});  // now National
    changeProfessionalTeam();
    EXPECT_STREQ(loadedProTeam(1).league, "0");
}

TEST_F(ProTeamTest, AltXOrEscapeInTheClubListAbandonsTheChange) {
    makeProTeams(5);
    struct Case { const char* how; std::vector<int> keys; };
    const Case cases[] = {
        {"Esc in the club list", {key::Esc}},
        {"Alt-X in the form", {'3', 'Z', key::AltX}},
        {"Alt-X in the league list", {'3', 13, 13, key::AltX}},
        {"No", {'3', 'Z', 13, 13, '2', 'n'}},
    };
    for (const Case& c : cases) {
        for (int k : c.keys) headless::key(k);
        changeProfessionalTeam();
        // Loaded from disk after each case. In the last one '2' had picked American, so a league
        // still at "0" shows that No dropped that choice as well.
        ProTeam p = loadedProTeam(2);
        EXPECT_STREQ(p.city, "City 2") << c.how;
        EXPECT_STREQ(p.league, "0") << c.how;
        EXPECT_EQ(headless::pending(), 0u) << c.how;
    }
}

TEST_F(ProTeamTest, TheFormShowsTheClubAndAnOddLeagueDigitAsNational) {
    makeProTeams(3);
    ProTeam odd = loadedProTeam(1);
    // makeProTeams writes only '0' and '1', so the odd digit is put in by hand.
    odd.league[0] = '7';
    ASSERT_EQ(saveProTeam(odd), 0);
    std::string screen;
    headless::key('2');
    headless::call([&screen] { screen = headless::screenText(); });
    headless::key(key::AltX);
    changeProfessionalTeam();
    // The form: height 7 at rows 8-14, prompts on rows 10-12 at column 3,
    // values at column 25.
    auto row = [&screen](int r) { return screen.substr(size_t(r) * 81, 80); };
    // A row takes 81 characters in the screen text, 80 columns and a separator, so row 8 starts at
    // character 648.
    EXPECT_EQ(row(8).substr(10, 28), " Change a Professional Team ");
    // From column 3 the prompt fills 22 characters up to column 25, and the 12 of the value
    // follow, with underscores for unused places.
    EXPECT_EQ(row(10).substr(3, 34), "Team's city:          City 1______");
    EXPECT_EQ(row(11).substr(3, 34), "Nick name:            Club 1______");
    EXPECT_EQ(row(12).substr(3, 30), "League:               National");
}

TEST_F(ProTeamTest, TheMenuNeedsTheClubFile) {
    bool told = false;
    watchFor("Can't Find Professional Team DB", told);
    headless::key(13);
    // The menu returns 0 here just as after a normal exit, so only fatalCode tells the caller that
    // the file was missing.
    EXPECT_EQ(proTeamMenu(), 0);
    EXPECT_TRUE(told);
    EXPECT_EQ(fatalCode(), kFatalMissingFile);
}

TEST_F(ProTeamTest, ADamagedClubFileIsToldAsDamagedNotMissing) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // menu opens the file.
    std::ofstream("mlteams.db") << "not a record file at all";
    bool damaged = false, missing = false;
    watchFor("The file 'mlteams.db' is damaged:", damaged);
    watchFor("Can't Find Professional Team DB", missing);
    headless::key(13);
    EXPECT_EQ(proTeamMenu(), 0);
    EXPECT_TRUE(damaged);
    EXPECT_FALSE(missing);
    // Damage is reported to the user but, unlike a missing file, sets no fatal code.
    EXPECT_EQ(fatalCode(), kFatalNone);
}

TEST_F(ProTeamTest, TheMenuRunsItsActionsUntilExit) {
    makeProTeams(3);
    std::string menu;
    headless::call([&menu] { menu = headless::screenText(); });
    // Opens the add form, abandons it with Alt-X and leaves the menu. The count of 3 at the end
    // confirms that nothing was added.
    keys({'2', key::AltX, 'x'});
    EXPECT_EQ(proTeamMenu(), 0);
    EXPECT_EQ(fatalCode(), kFatalNone);
    EXPECT_NE(menu.find(" Maintain Professional Teams "), std::string::npos);
    EXPECT_NE(menu.find("2. Add a team to the DB"), std::string::npos);
    EXPECT_EQ(proTeamCount(), 3);
}

}  // namespace
