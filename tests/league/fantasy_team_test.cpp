// Fantasy team maintenance: adding, changing, deleting and destroying teams
// in flteams.db through the headless console, with a real player table for
// the players a deleted team releases.
#include <cerrno>
#include <filesystem>

#include "league_fixture.h"
#include "league/fantasy_team_screens.h"
#include "platform/critical.h"
#include "store/season_tables.h"
#include "store/tables.h"
#include "ui/text.h"

namespace {

namespace fs = std::filesystem;

// Leave every field of the form with Down, from the one being edited.
void downThrough(int fields) {
    // The keys are only queued here; the form reads them when the screen under test runs. Ten
    // Downs cross a whole add form, from the first name line to the telephone, and bring up the
    // save question.
    for (int i = 0; i < fields; ++i) headless::key(key::Down);
}

// Gives each test its own home with the season tables open, so that releasing a deleted team's
// players can be checked in real player records. Tests queue the whole key script first and then
// call the screen, which runs through it before returning.
class FantasyTeamTest : public LeagueScreenTest {
protected:
    // A fatal failure in the base SetUp() returns only from that function, so the macro is needed
    // to stop here too. The yearly directory has to exist before openTables(), as the player
    // table's files go there.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(LeagueScreenTest::SetUp());
        fs::create_directory(home_ / "yearly");
        ASSERT_EQ(openTables(), 0);
    }
    void TearDown() override {
        // The reverse of SetUp(): the tables are closed before the base class takes down what they
        // stand on.
        closeTables();
        LeagueScreenTest::TearDown();
    }
    // ASSERT_EQ leaves only this helper when the save fails, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    static void saveLeagueWithCap(int16_t cap) {
        LeagueSettings l;
        setLeagueDefaults(l, "032893");
        l.unitsSalaryCap = cap;
        ASSERT_EQ(saveLeague(l), 0);
    }
    static int16_t teamCount() {
        // Starts at -1 so that a count never filled in cannot pass for an empty file.
        int16_t count = -1;
        recordCount(kTeamFileName, count);
        return count;
    }
    static void storePlayer(const char* id, const char* flTeam) {
        // The salary is deliberately not zero: a release sets it to 000000, which can then be told
        // from a player left alone.
        test_support::storePlayer({.id = id, .name = "SOMEONE", .flTeam = flTeam, .flPos = "04",
                                   .status = "1", .salary = "000025"});
    }
    // Gives team and salary as one text, such as "02/000025", so one comparison covers both. A
    // player that cannot be found or read gives "?", which matches no expected value.
    static std::string playerTeam(const char* id) {
        PlayerRecord p{};
        if (seekPlayers(tables().player.id, id) != 0 ||
            playerRecord(p, tables().player.id, RECORD_READ) != 0)
            return "?";
        return std::string(p.Fl_team) + "/" + p.Salary;
    }
};

TEST_F(FantasyTeamTest, AddedTeamsAreNumberedInOrderWithTheLeaguesSalaryCap) {
    headless::keys("Bombers");
    downThrough(2);            // the name, the second name line
    headless::keys("Ann Owner");
    downThrough(4);            // owner, owner 2, address, address 2
    headless::keys("Chicago");
    headless::key(key::Down);
    headless::keys("IL");      // a full field moves on by itself
    // No Down comes between state, zip code and telephone: two letters, nine digits and ten digits
    // each fill their field, and a Down as well would skip one.
    headless::keys("606011234");
    headless::keys("3125551234");
    bool asked = false;
    // Queued after the last field and before the answering Enter, the moment at which the question
    // is on the screen.
    watchFor("Save the NEW", asked);
    headless::key(13);         // Yes
    addTeam(280);
    EXPECT_TRUE(asked);
    ASSERT_EQ(teamCount(), 1);
    FantasyTeam t = loadedTeam(0);
    EXPECT_EQ(t.number, 0);
    EXPECT_EQ(trimmed(t.name), "Bombers");
    EXPECT_EQ(trimmed(t.name2), "");  // the placeholder passed through is no text
    EXPECT_EQ(trimmed(t.owner), "Ann Owner");
    EXPECT_EQ(trimmed(t.city), "Chicago");
    EXPECT_STREQ(t.state, "IL");
    EXPECT_STREQ(t.zip, "606011234");
    EXPECT_STREQ(t.phone, "3125551234");
    // No league is stored in this test, so the cap can only come from the argument; the second add
    // passes 260 to show that it is taken per call.
    EXPECT_EQ(t.salaryCapLeft, 280);
    EXPECT_EQ(t.rosterCount, 0);
    EXPECT_EQ(t.deleted, 0);

    headless::keys("Second");
    downThrough(10);
    headless::key(13);
    addTeam(260);
    ASSERT_EQ(teamCount(), 2);
    EXPECT_EQ(loadedTeam(1).number, 1);
    EXPECT_EQ(trimmed(loadedTeam(1).name), "Second");
    EXPECT_EQ(loadedTeam(1).salaryCapLeft, 260);
}

TEST_F(FantasyTeamTest, TheHundredAndFirstTeamIsRefusedDeletedTeamsCounting) {
    // Every other team is stored as deleted. If only the 50 live ones counted, the limit would not
    // be reached and the form would open.
    for (int i = 0; i < 100; ++i) ASSERT_NO_FATAL_FAILURE(saveTeams({team(i, 260, i % 2 == 0)}));
    bool refused = false;
    watchFor("Can't add another Fantasy Team!", refused);
    headless::key(13);
    addTeam(260);
    EXPECT_TRUE(refused);
    EXPECT_EQ(teamCount(), 100);
}

TEST_F(FantasyTeamTest, LeavingTheAddFormEarlyOrAnsweringNoAddsNothing) {
    struct Case { const char* how; std::vector<int> keys; };
    // Enter leaves a field just as Down does. In the zip code case seven Enters go from the first
    // name line to the state, "IL" fills that and moves on, and the '6' is typed in the zip code
    // before Esc.
    const Case cases[] = {
        {"Esc in the name", {'S', key::Esc}},
        {"Esc in the zip code", {13, 13, 13, 13, 13, 13, 13, 'I', 'L', '6', key::Esc}},
        {"Alt-X in the telephone", {'S', 13, 13, 13, 13, 13, 13, 13, 'I', 'L', key::Down, key::AltX}},
        {"No", {'S', key::Down, key::Down, key::Down, key::Down, key::Down, key::Down, key::Down,
                key::Down, key::Down, key::Down, 'n'}},
    };
    // With one team already stored, a count of 1 after each case shows both that nothing was added
    // and that the file was not lost.
    ASSERT_NO_FATAL_FAILURE(saveTeams({team(0, 260, false)}));
    for (const Case& c : cases) {
        for (int k : c.keys) headless::key(k);
        addTeam(260);
        EXPECT_EQ(teamCount(), 1) << c.how;
        // Together these two hold the script to its exact length: no key is left over, and none is
        // asked for after the last.
        EXPECT_EQ(headless::pending(), 0u) << c.how;
        EXPECT_FALSE(headless::exhausted()) << c.how;
    }
}

TEST_F(FantasyTeamTest, EscapeInTheChangeFormAsksAndUpNeverReachesTheFirstNameLine) {
    ASSERT_NO_FATAL_FAILURE(saveTeams({team(0, 250, false), team(1, 240, false)}));
    bool asked = false;
    // List items count from 1 and teams from 0, so '2' picks the team numbered 1.
    headless::key('2');           // Team 1
    headless::key(key::Down);     // leave the first name line as it is
    headless::keys("Line two");
    headless::key(key::Up);       // back to the second line, not the first
    headless::key(key::Up);       // and it stays there
    // Typing replaces what is there: the five letters cover "Line " and leave "two". Had Up
    // reached the first name line, they would have spoiled "Team 1" instead.
    headless::keys("Again");
    keys({key::Down, key::Esc});  // Esc in the owner's name
    watchFor("Save these changes?", asked);
    headless::key(13);
    changeTeam();
    EXPECT_TRUE(asked);
    FantasyTeam t = loadedTeam(1);
    EXPECT_EQ(t.number, 1);
    EXPECT_EQ(trimmed(t.name), "Team 1");
    EXPECT_EQ(trimmed(t.name2), "Againtwo");  // overwritten from its first place
    EXPECT_EQ(t.salaryCapLeft, 240);          // bookkeeping untouched
    // The neighbouring record still holds what was stored for it, so the save went to the chosen
    // team only.
    EXPECT_EQ(trimmed(loadedTeam(0).name2), "_");
    EXPECT_EQ(teamCount(), 2);
}

TEST_F(FantasyTeamTest, AChangeIsAbandonedByAltXTheListOrNo) {
    ASSERT_NO_FATAL_FAILURE(saveTeams({team(0, 260, false), team(1, 260, false)}));
    struct Case { const char* how; std::vector<int> keys; };
    // The 'Z' goes into the first name line, so a change saved by mistake would show in the name
    // read back after each case.
    const Case cases[] = {
        {"Esc in the team list", {key::Esc}},
        {"Alt-X in the team list", {key::AltX}},
        {"Alt-X in the form", {'1', 'Z', key::AltX}},
        {"No", {'1', 'Z', key::Esc, 'n'}},
    };
    for (const Case& c : cases) {
        for (int k : c.keys) headless::key(k);
        changeTeam();
        EXPECT_STREQ(loadedTeam(0).name, "Team 0") << c.how;
        EXPECT_EQ(headless::pending(), 0u) << c.how;
        EXPECT_FALSE(headless::exhausted()) << c.how;
    }
}

TEST_F(FantasyTeamTest, TheFormShowsTheTeamOverItsMasks) {
    FantasyTeam t = team(0, 260, false);
    copyText(t.owner, "Bo Owner");
    copyText(t.state, "IL");
    copyText(t.zip, "60601");
    copyText(t.phone, "3125551234");
    ASSERT_NO_FATAL_FAILURE(saveTeams({t}));
    std::string screen;
    headless::key('1');
    // Runs between the list choice and Alt-X, while the form is still up; once changeTeam()
    // returns it would be too late to capture it.
    headless::call([&screen] { screen = headless::screenText(); });
    headless::key(key::AltX);
    changeTeam();
    // Ten rows: height 14 at rows 4-17, prompts at column 3 and values at
    // column 25 of rows 6-15.
    auto row = [&screen](int r) { return screen.substr(size_t(r) * 81, 80); };
    EXPECT_EQ(row(4).substr(13, 23), " Change a Fantasy Team ");
    // Prompts take 22 columns (3 to 24), so 42 characters are the prompt plus a 20-place value:
    // "Team 0" and 14 mask characters.
    EXPECT_EQ(row(6).substr(3, 42), "Team name:            Team 0______________");
    EXPECT_EQ(row(7).substr(3, 42), "Team name:            ____________________");
    EXPECT_EQ(row(8).substr(3, 42), "Owner's name:         Bo Owner____________");
    EXPECT_EQ(row(13).substr(3, 24), "State:                IL");
    // Five stored digits fill the mask up to its dash, and the four places without a digit keep
    // their underscores.
    EXPECT_EQ(row(14).substr(3, 32), "Zipcode:              60601-____");
    EXPECT_EQ(row(15).substr(3, 35), "Telephone:            (312)555-1234");
}

TEST_F(FantasyTeamTest, DeletingMarksTheTeamReleasesItsPlayersAndUnlistsIt) {
    ASSERT_NO_FATAL_FAILURE(
        saveTeams({team(0, 260, false), team(1, 260, false), team(2, 260, false)}));
    ASSERT_NO_FATAL_FAILURE(storePlayer("100001", "01"));
    ASSERT_NO_FATAL_FAILURE(storePlayer("100002", "02"));
    bool asked = false;
    headless::key('2');  // Team 1
    watchFor("Delete this team?", asked);
    headless::key(13);
    deleteTeam();
    EXPECT_TRUE(asked);
    EXPECT_EQ(teamCount(), 3);
    EXPECT_EQ(loadedTeam(1).deleted, 1);
    // The record stays in its place with its number, so the teams after it are not renumbered.
    EXPECT_EQ(loadedTeam(1).number, 1);
    // Released means team "-1" and salary zero; the player of team 2 must keep both.
    EXPECT_EQ(playerTeam("100001"), "-1/000000");
    EXPECT_EQ(playerTeam("100002"), "02/000025");

    // Team 1 is no longer listed: the second item is now Team 2.
    keys({'2', 'n'});
    // The 'n' declines, so team 2 must come through unmarked before the next round deletes it for
    // real.
    deleteTeam();
    EXPECT_EQ(loadedTeam(2).deleted, 0);
    keys({'2', 13});
    deleteTeam();
    EXPECT_EQ(loadedTeam(2).deleted, 1);
    EXPECT_EQ(playerTeam("100002"), "-1/000000");
    EXPECT_EQ(loadedTeam(0).deleted, 0);

    // A new team still comes after every record.
    headless::keys("Fourth");
    downThrough(10);
    headless::key(13);
    addTeam(260);
    // Two of the four records are marked deleted by now, yet their numbers are not given out
    // again.
    EXPECT_EQ(teamCount(), 4);
    EXPECT_EQ(trimmed(loadedTeam(3).name), "Fourth");
}

TEST_F(FantasyTeamTest, DeletingTheOnlyTeamRemovesTheFileAndNumberingStartsAgain) {
    ASSERT_NO_FATAL_FAILURE(saveTeams({team(0, 260, false)}));
    ASSERT_NO_FATAL_FAILURE(storePlayer("100001", "00"));
    keys({'1', 13});
    deleteTeam();
    // With other teams in the file a deletion only marks the record; the last one takes the whole
    // file with it.
    EXPECT_FALSE(exists(kTeamFileName));
    EXPECT_EQ(playerTeam("100001"), "-1/000000");

    bool told = false;
    watchFor("No Fantasy Team to delete!", told);
    headless::key(13);
    deleteTeam();
    EXPECT_TRUE(told);

    headless::keys("Fresh");
    downThrough(10);
    headless::key(13);
    addTeam(260);
    ASSERT_EQ(teamCount(), 1);
    EXPECT_EQ(loadedTeam(0).number, 0);
    EXPECT_EQ(trimmed(loadedTeam(0).name), "Fresh");
}

TEST_F(FantasyTeamTest, DestroyingAsksTwiceAndLeavesThePlayersAsTheyWere) {
    struct Case { const char* answers; std::vector<int> keys; bool kept; };
    // Enter alone takes the choice that keeps the file in both questions, Exit and then No.
    // Destroying needs a Down before each Enter.
    const Case cases[] = {
        {"Exit", {13}, true},
        {"Continue, No", {key::Down, 13, 13}, true},
        {"Continue, Yes", {key::Down, 13, key::Down, 13}, false},
    };
    ASSERT_NO_FATAL_FAILURE(storePlayer("100001", "00"));
    for (const Case& c : cases) {
        // Stored again for every case, so that none depends on how the one before it ended.
        ASSERT_NO_FATAL_FAILURE(saveTeams({team(0, 260, false)}));
        for (int k : c.keys) headless::key(k);
        EXPECT_EQ(destroyTeams(true), !c.kept) << c.answers;
        EXPECT_EQ(exists(kTeamFileName), c.kept) << c.answers;
        EXPECT_EQ(headless::pending(), 0u) << c.answers;
    }
    // Unlike deleteTeam(), destroying the file releases nobody: the player still names team 00 and
    // keeps the salary.
    EXPECT_EQ(playerTeam("100001"), "00/000025");

    bool told = false;
    watchFor("No Fantasy Team Database to delete!", told);
    headless::key(13);
    EXPECT_FALSE(destroyTeams(true));
    EXPECT_TRUE(told);
}

TEST_F(FantasyTeamTest, TheMenuNeedsALeagueAndAddsWithItsSalaryCap) {
    bool told = false;
    watchFor("Fantasy League MUST be set-up first!", told);
    headless::key(13);
    EXPECT_EQ(teamMenu(), 0);
    EXPECT_TRUE(told);
    EXPECT_FALSE(exists(kTeamFileName));

    ASSERT_NO_FATAL_FAILURE(saveLeagueWithCap(300));
    std::string menu;
    // Queued ahead of the '2', so it captures the menu itself before the add form covers it.
    headless::call([&menu] { menu = headless::screenText(); });
    headless::key('2');
    headless::keys("Menu Team");
    downThrough(10);
    headless::key(13);
    // Adding returns to the menu, which needs a key of its own to close.
    headless::key('x');
    EXPECT_EQ(teamMenu(), 0);
    EXPECT_EQ(fatalCode(), kFatalNone);
    EXPECT_NE(menu.find(" Maintain Fantasy Teams "), std::string::npos);
    EXPECT_NE(menu.find("4. Destroy OLD FL Team DB"), std::string::npos);
    ASSERT_EQ(teamCount(), 1);
    EXPECT_EQ(loadedTeam(0).salaryCapLeft, 300);
}

// Each failed write is told, and leaves the file and the players as they
// were; only a file the failing add itself began is removed.
TEST_F(FantasyTeamTest, FailedSavesAreToldAndLoseNothing) {
    using platform::FileCall;
    // Runs one action with one kind of file call failing. The script leads up to the save, and the
    // extra Enter answers the alert. The action is a plain function pointer, so the lambdas passed
    // in cannot capture anything.
    auto failing = [](FileCall call, const char* told, std::initializer_list<int> script,
                      void (*action)()) {
        bool seen = false;
        for (int k : script) headless::key(k);
        watchFor(told, seen);
        headless::key(13);
        // The fault is in force only around the action, so what the test stores before and reads
        // after is not disturbed by it.
        platform::injectFault(call, EIO, 100, 0, "flteams");
        action();
        platform::clearFaults();
        EXPECT_TRUE(seen) << told;
        EXPECT_EQ(headless::pending(), 0u) << told;
    };
    // Passes all ten fields without typing and answers Yes, which is enough to make the add try
    // its save.
    const std::initializer_list<int> tenDowns = {key::Down, key::Down, key::Down, key::Down,
                                                 key::Down, key::Down, key::Down, key::Down,
                                                 key::Down, key::Down, 13};

    // The first team: no half-written file stays.
    failing(FileCall::Write, "File problems saving new Fantasy Team", tenDowns,
            [] { addTeam(260); });
    EXPECT_FALSE(exists(kTeamFileName));

    // A team file that cannot be read is no file this add began: it stays.
    home_.write(kTeamFileName, "not a record file");
    failing(FileCall::Write, "File problems saving new Fantasy Team", tenDowns,
            [] { addTeam(260); });
    EXPECT_EQ(home_.read(kTeamFileName), "not a record file");
    fs::remove(home_ / kTeamFileName);

    // Two teams are needed here: deleting one of them then rewrites its record, the write that is
    // made to fail further down.
    ASSERT_NO_FATAL_FAILURE(saveTeams({team(0, 260, false), team(1, 260, false)}));
    ASSERT_NO_FATAL_FAILURE(storePlayer("100001", "00"));
    failing(FileCall::Write, "File problems saving changed Fantasy Team",
            {'1', 'Z', key::Esc, 13}, [] { changeTeam(); });
    EXPECT_STREQ(loadedTeam(0).name2, "_");

    failing(FileCall::Write, "File problems saving deleted Fantasy Team", {'1', 13},
            [] { deleteTeam(); });
    EXPECT_EQ(loadedTeam(0).deleted, 0);
    // The player is still on the team, so a failed mark must not be followed by a release.
    EXPECT_EQ(playerTeam("100001"), "00/000025");

    // The last record whose file will not go keeps its team and players.
    fs::remove(home_ / kTeamFileName);
    ASSERT_NO_FATAL_FAILURE(saveTeams({team(0, 260, false)}));
    // A sole team is deleted by removing the file, so the call made to fail is Delete, not Write.
    failing(FileCall::Delete, "File problems saving deleted Fantasy Team", {'1', 13},
            [] { deleteTeam(); });
    ASSERT_TRUE(exists(kTeamFileName));
    EXPECT_EQ(loadedTeam(0).deleted, 0);
    EXPECT_EQ(playerTeam("100001"), "00/000025");
}

}  // namespace
