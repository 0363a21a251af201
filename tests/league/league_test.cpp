// Fantasy league maintenance: the four screens, add, change and destroy,
// typed through the headless console on real files. The headless clock
// starts on Thursday 1 April 1993, so a new league starts on Sunday
// 28 March 1993.
#include <cstring>
#include <filesystem>

#include "league_fixture.h"
#include "league/league_screens.h"

namespace {

using std::initializer_list;

// Screen 1 up to the salary cap: name, league ("3" keeps Both), the two
// dates and the dollar amount, each left with Down (which stores what it
// shows).
const initializer_list<int> kToSalaryCap = {13, '3', key::Down, key::Down, key::Down};

// Leave the four screens with Esc and answer Yes.
void escapeAllAndSave() {
    // One Esc for each screen, so the cursor must be on screen 1 when these keys are reached.
    // Enter then takes the answer the save question offers first.
    for (int i = 0; i < 4; ++i) headless::key(key::Esc);
    headless::key(13);
}

// Checks league maintenance by its result on disk: a test prepares a league and perhaps some
// teams, queues a dialogue, runs the screen function and loads the records again. Comparing loaded
// records shows what was really written, not what the screens held in memory.
class LeagueTest : public LeagueScreenTest {
protected:
    static LeagueSettings savedLeague(int16_t cap = 260) {
        LeagueSettings l;
        setLeagueDefaults(l, "032893");
        l.unitsSalaryCap = cap;
        EXPECT_EQ(saveLeague(l), 0);
        return l;
    }
    static LeagueSettings loaded() {
        LeagueSettings l;
        EXPECT_EQ(loadLeague(l), 0);
        return l;
    }
};

TEST_F(LeagueTest, AddingWithEveryScreenLeftByEscapeSavesTheDefaults) {
    bool asked = false;
    for (int i = 0; i < 4; ++i) headless::key(key::Esc);
    // Queued behind the four Esc keys, so it looks at the screen while the save question waits for
    // its answer.
    watchFor("Save the NEW", asked);
    headless::key(13);
    addLeague();
    EXPECT_TRUE(asked);
    LeagueSettings l = loaded();
    EXPECT_STREQ(l.name, "Fantasy League");
    // The stored value counts the list entries from 0, so Both, chosen with '3', is 2.
    EXPECT_EQ(l.proLeague, 2);
    // The clock's Thursday, 1 April, goes back four days to Sunday, 28 March.
    EXPECT_STREQ(l.startDate, "032893");
    EXPECT_STREQ(l.rosterExpansionDate, "083193");
    EXPECT_EQ(l.unitsSalaryCap, 260);
    EXPECT_STREQ(l.categoryFlags, "NNNYYNYNNNNYNYNNNNYYY");
}

// The date moves back to its Sunday, never forward: Wednesday 9 March 1994 loses three days, a
// Sunday loses none, and 1 January 2000 loses six and lands in 1999. The last case also shows that
// year 00 is read as 2000.
TEST_F(LeagueTest, AStartingDateIsStoredAndShownAsTheSundayOfItsWeek) {
    struct Case { const char* typed; const char* stored; const char* shown; };
    const Case cases[] = {
        {"030994", "030694", "03/06/94"},  // a Wednesday
        {"030694", "030694", "03/06/94"},  // a Sunday
        {"010100", "122699", "12/26/99"},  // a Saturday, back into the old year
    };
    for (const Case& c : cases) {
        // addLeague refuses to run when a league file exists, so the one from the previous case
        // has to go.
        std::remove(kLeagueFileName);
        keys({13, '3'});
        // The sixth digit completes the field without Enter. The callback queued next therefore
        // already sees the Sunday, and the Esc after it does not discard the date.
        headless::keys(c.typed);
        std::string shown;
        // Form at rows 1-21: the starting date is on screen row 7, column 25.
        headless::call([&shown] { shown = headless::rowText(7).substr(25, 8); });
        escapeAllAndSave();
        addLeague();
        EXPECT_STREQ(loaded().startDate, c.stored) << c.typed;
        EXPECT_EQ(shown, c.shown) << c.typed;
    }
}

TEST_F(LeagueTest, UpOnTheFirstFieldOfScreenTwoGoesBackToScreenOneAtItsFirstField) {
    std::string screen;
    // Esc moves on to screen 2 and Up returns, so the four Esc keys queued later are again counted
    // from screen 1.
    keys({key::Esc, key::Up});
    headless::call([&screen] { screen = headless::screenText(); });
    headless::keys("Hot Stove Club");  // over "Fantasy League"
    // Enter stores the name. With Esc instead, the typed text would be lost. Old and new name are
    // both 14 characters long, so no tail of the old one can remain.
    headless::key(13);
    escapeAllAndSave();
    addLeague();
    EXPECT_NE(screen.find(" Maintain Fantasy Leagues "), std::string::npos);
    EXPECT_EQ(screen.find("Number of Players"), std::string::npos);
    EXPECT_EQ(trimmed(loaded().name), "Hot Stove Club");
}

TEST_F(LeagueTest, UpOnTheFirstFieldOfScreenOneStaysThere) {
    // If Up left the first field, the name typed next would land somewhere else and the check at
    // the end would fail.
    keys({key::Up, key::Up});
    headless::keys("Hot Stove Club");
    headless::key(13);
    escapeAllAndSave();
    addLeague();
    EXPECT_EQ(trimmed(loaded().name), "Hot Stove Club");
}

TEST_F(LeagueTest, EscapeMovesOnWithoutStoringTheFieldBeingEdited) {
    // No Enter follows, so the first Esc both drops this text and moves on to screen 2.
    headless::keys("Junk");
    escapeAllAndSave();
    addLeague();
    EXPECT_STREQ(loaded().name, "Fantasy League");
}

// Alt-X ends the dialogue without a question, while No and Esc are answers to it, and that is what
// the asked column tells apart. No case writes a file, so the cases can follow one another without
// any cleaning up.
TEST_F(LeagueTest, AltXAnywhereOrNoAbandonsWithoutWritingAFile) {
    struct Case { const char* where; std::vector<int> keys; bool asked; };
    const Case cases[] = {
        {"screen 1", {key::AltX}, false},
        {"league list", {13, key::AltX}, false},
        {"screen 1 again after Up", {key::Esc, key::Up, key::AltX}, false},
        {"screen 4", {key::Esc, key::Esc, key::Esc, key::AltX}, false},
        {"answered No", {key::Esc, key::Esc, key::Esc, key::Esc, 'n'}, true},
        {"answered Esc", {key::Esc, key::Esc, key::Esc, key::Esc, key::Esc}, true},
    };
    for (const Case& c : cases) {
        bool asked = false;
        for (size_t i = 0; i < c.keys.size(); ++i) {
            // The watch goes in just before the last key, because the question can only be on
            // screen there: after four Esc keys it is, after fewer it is not.
            if (i + 1 == c.keys.size()) watchFor("Save the NEW", asked);
            headless::key(c.keys[i]);
        }
        addLeague();
        EXPECT_FALSE(exists(kLeagueFileName)) << c.where;
        EXPECT_EQ(asked, c.asked) << c.where;
        // Nothing left over and nothing lacking: together these two checks show that the dialogue
        // ended on exactly the last key of the case.
        EXPECT_EQ(headless::pending(), 0u) << c.where;
        EXPECT_FALSE(headless::exhausted()) << c.where;
    }
}

// Raising the cap from 260 to 280 adds 20 to what each team has left, so 260, 100 and -5 become
// 280, 120 and 15. The amount is shifted rather than reset, which keeps what a team has already
// spent, and a negative amount is no exception.
TEST_F(LeagueTest, ChangingTheSalaryCapMovesEveryTeamRecordByTheDifference) {
    savedLeague(260);
    saveTeams({team(0, 260, false), team(1, 100, true), team(2, -5, false)});
    for (int k : kToSalaryCap) headless::key(k);
    headless::keys("280");
    headless::key(13);
    escapeAllAndSave();
    changeLeague();
    EXPECT_EQ(loaded().unitsSalaryCap, 280);
    EXPECT_EQ(loadedTeam(0).salaryCapLeft, 280);
    EXPECT_EQ(loadedTeam(1).salaryCapLeft, 120);  // deleted, adjusted too
    EXPECT_EQ(loadedTeam(2).salaryCapLeft, 15);
    EXPECT_EQ(loadedTeam(1).deleted, 1);
}

TEST_F(LeagueTest, ChangingOtherFieldsOrNotSavingLeavesTheTeamsAlone) {
    // The cap here equals the one the form shows, so passing over it with Down stores 260 again
    // and the difference is 0.
    savedLeague(260);
    saveTeams({team(0, 200, false), team(1, 100, true)});
    for (int k : kToSalaryCap) headless::key(k);
    keys({key::Down, '5', 13});  // cap passed over, draft minimum 5
    escapeAllAndSave();
    changeLeague();
    EXPECT_EQ(loaded().unitsDraftMinimum, 5);
    EXPECT_EQ(loaded().unitsSalaryCap, 260);
    EXPECT_EQ(loadedTeam(0).salaryCapLeft, 200);
    EXPECT_EQ(loadedTeam(1).salaryCapLeft, 100);

    // The second run types a new cap but answers No. Had it been applied, team 0 would have moved
    // by 739, from 200 to 939.
    for (int k : kToSalaryCap) headless::key(k);
    headless::keys("999");
    headless::key(13);
    keys({key::Esc, key::Esc, key::Esc, key::Esc, 'n'});
    changeLeague();
    EXPECT_EQ(loaded().unitsSalaryCap, 260);
    EXPECT_EQ(loadedTeam(0).salaryCapLeft, 200);
}

TEST_F(LeagueTest, TheDollarAmountSurvivesBeingPassedThrough) {
    LeagueSettings l = savedLeague();
    l.dollarsPerUnit = 1.15;
    ASSERT_EQ(saveLeague(l), 0);
    // The second pass starts from the value the first one wrote, so a small loss in each
    // conversion between number and text would show up.
    for (int pass = 0; pass < 2; ++pass) {
        std::string shown;
        // These are the keys of kToSalaryCap without the last Down, which leaves the cursor in the
        // dollar field while its text is read.
        keys({13, '3', key::Down, key::Down});
        headless::call([&shown] { shown = headless::rowText(9).substr(25, 10); });
        headless::key(key::Down);
        escapeAllAndSave();
        changeLeague();
        EXPECT_EQ(shown, "1.15______");
        // The comparison is exact. 1.15 has no exact binary form, so the text must convert back to
        // the very same double.
        EXPECT_EQ(loaded().dollarsPerUnit, 1.15);
    }
}

// The number of players needs Enter before Esc, or it would be dropped. A category letter counts
// as soon as it is typed, and a small letter is stored as a capital.
TEST_F(LeagueTest, TheScreensEditPositionsAndCategories) {
    // Screen 2: first-basemen 3; screen 3: hits Y; screen 4: ERA N.
    keys({key::Esc, '3', 13, key::Esc, key::Down, 'y', key::Esc, 'n', key::Esc, 13});
    addLeague();
    LeagueSettings l = loaded();
    EXPECT_EQ(l.playersPerPosition[POS_FIRST_BASE], 3);
    EXPECT_EQ(l.categoryFlags[CAT_HITS], 'Y');
    EXPECT_EQ(l.categoryFlags[CAT_EARNED_RUN_AVERAGE], 'N');
    EXPECT_EQ(l.categoryFlags[CAT_BATTING_AVERAGE], 'Y');
}

// Lives at namespace scope because the help hook is a lambda without captures, which can reach
// only variables with static storage. The test clears it before use.
std::vector<int> helpShown;

TEST_F(LeagueTest, F1ShowsTheLeagueHelpAndStaysOnTheField) {
    helpShown.clear();
    globalKeyHooks().showHelp = [](int topic) { helpShown.push_back(topic); };
    keys({key::F1});
    headless::keys("Hot Stove Club");
    // The '3' after F1 still chooses from the list, so help has neither closed it nor used up the
    // key.
    keys({13, key::F1, '3'});  // F1 in the league list too
    keys({key::Esc, key::Esc, key::Esc, key::Esc, 13});
    addLeague();
    EXPECT_EQ(helpShown, (std::vector<int>{6, 6}));
    EXPECT_EQ(trimmed(loaded().name), "Hot Stove Club");
    EXPECT_EQ(loaded().proLeague, 2);
}

TEST_F(LeagueTest, AddingWhenALeagueExistsAndChangingWhenNoneDoesNothing) {
    bool refused = false;
    // The message waits for a key, so the watch comes before the Enter that dismisses it.
    watchFor("Can't add another Fantasy League!", refused);
    headless::key(13);
    // A cap of 300 differs from the default 260, so a league overwritten with defaults would be
    // noticed.
    savedLeague(300);
    addLeague();
    EXPECT_TRUE(refused);
    EXPECT_EQ(loaded().unitsSalaryCap, 300);

    std::remove(kLeagueFileName);
    bool none = false;
    watchFor("No Fantasy League to change!", none);
    headless::key(13);
    changeLeague();
    EXPECT_TRUE(none);
    EXPECT_FALSE(exists(kLeagueFileName));

    // A league file that is there but cut short is damaged, not missing,
    // and neither a change nor an add writes over it.
    savedLeague(300);
    std::filesystem::resize_file(kLeagueFileName, 60);
    // Both functions must report the damage and leave the file at 60 bytes. An unchanged size
    // shows that no full record was written over it.
    for (void (*action)() : {changeLeague, addLeague}) {
        bool damaged = false;
        none = false;
        watchFor("The file 'flleague.db' is damaged:", damaged);
        watchFor("No Fantasy League to change!", none);
        headless::key(13);
        action();
        EXPECT_TRUE(damaged);
        EXPECT_FALSE(none);
        EXPECT_EQ(std::filesystem::file_size(kLeagueFileName), 60u);
    }
}

// Both questions start on the harmless answer, Exit and then No, so Down is needed each time to
// reach the other one. Esc answers neither: the question stays and takes the next key, which is
// why the Esc cases need a further Enter.
TEST_F(LeagueTest, DestroyingAsksTwiceAndOnlyTwoYesAnswersDelete) {
    struct Case { const char* answers; std::vector<int> keys; bool kept; };
    const Case cases[] = {
        {"Exit", {13}, true},
        {"Esc, then Exit", {key::Esc, 13}, true},
        {"Continue, No", {key::Down, 13, 13}, true},
        {"Continue, Esc, No", {key::Down, 13, key::Esc, 13}, true},
        {"Continue, Yes", {key::Down, 13, key::Down, 13}, false},
    };
    for (const Case& c : cases) {
        // Saved anew for each case. The last case deletes it, and the check after the loop relies
        // on that.
        savedLeague();
        for (int k : c.keys) headless::key(k);
        destroyLeague(true);
        EXPECT_EQ(exists(kLeagueFileName), c.kept) << c.answers;
        EXPECT_EQ(headless::pending(), 0u) << c.answers;
    }
    bool none = false;
    watchFor("No Fantasy League Database to delete!", none);
    headless::key(13);
    destroyLeague(true);
    EXPECT_TRUE(none);
}

TEST_F(LeagueTest, TheMenuRunsItsActionsUntilExit) {
    savedLeague();
    bool caution = false;
    headless::key('3');
    watchFor("CAUTION!", caution);
    // Leaves only the caution and returns to the menu, which then takes the 'x'.
    headless::key(13);  // Exit
    headless::key('x');
    EXPECT_EQ(leagueMenu(), 0);
    EXPECT_TRUE(caution);
    EXPECT_TRUE(exists(kLeagueFileName));

    std::string menu;
    headless::call([&menu] { menu = headless::screenText(); });
    // Esc ends the menu just as X does, with the same return value 0.
    headless::key(key::Esc);
    EXPECT_EQ(leagueMenu(), 0);
    EXPECT_NE(menu.find(" Maintain Fantasy Leagues "), std::string::npos);
    EXPECT_NE(menu.find("1. Change an existing league"), std::string::npos);
    EXPECT_NE(menu.find("X. Exit this function"), std::string::npos);
}

}  // namespace
