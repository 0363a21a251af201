// Pick lists, the Yes/No question and the pickers, driven through the
// headless console with real league files in a temporary home directory.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pick/pick_list.h"
#include "pick/pick_player.h"
#include "platform/headless.h"
#include "platform/video.h"
#include "store/league_files.h"
#include "store/league_records.h"
#include "tests/support/league_data.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_home.h"
#include "ui/environment_settings.h"
#include "ui/global_keys.h"
#include "ui/standard_windows.h"
#include "ui/window.h"

namespace {

namespace headless = platform::headless;

// The pick window's screen columns: frame at 50 and 76, interior 51-75.
constexpr int kLeft = 50;
// Added to an interior column this gives the screen column, so text column 8 is read at position
// 59 of a row string.
constexpr int kInterior = 51;

// Drives blocking pickers from a script: a test fills the shared pick table or writes record
// files, queues its keys, clicks and screen captures, and then makes the call, which works through
// the script until it has an answer. Anything queued after the call comes too late for it.
class PickTest : public ::testing::Test {
protected:
    // A fatal assertion inside the start-up helper would leave just the helper, so the wrapper
    // makes it end SetUp as well. The tests write and remove league files by bare name, so the
    // temporary home has to be entered before they run.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test_support::startStandardScreen());
        ASSERT_TRUE(home_.entered());
    }
    void TearDown() override { test_support::stopStandardScreen(); }

    // Fill the shared table with "Item 1" ... "Item n".
    static void numberedItems(int n) {
        char text[kPickItemSize];
        for (int i = 0; i < n; ++i) {
            std::snprintf(text, sizeof text, "Item %d", i + 1);
            // The extra value starts at 100 so that it cannot be mistaken for an index: choosing
            // the item at index 21 must return 21, not 121.
            setPickItem(i, text, 100 + i);
        }
        // pickList is given no count, so the table itself has to know where the list ends.
        endPickItems(n);
    }
    static int runTable(int helpTopic = 3) { return pickList(helpTopic, pickTable().items); }

    // Read the screen when the program next waits for a key.
    static void snapshot(std::string& into) { test_support::captureScreenAtNextKey(&into); }
    // A captured row takes 81 characters, 80 columns and one separator, so row 10 begins at offset
    // 810.
    static std::string rowOf(const std::string& screen, int row) {
        return screen.substr(size_t(row) * 81, 80);
    }

    static void writeRecords(const char* name, uint16_t length,
                             const std::vector<std::vector<uint8_t>>& records) {
        test_support::writeRecordFile(name, length, records);
    }
    // Builds a complete team with setNewTeam and then changes the name and the deleted flag before
    // encoding it, so the picker reads a record of the real layout and length.
    static std::vector<uint8_t> teamRecord(int number, const char* name, bool deleted) {
        FantasyTeam t;
        setNewTeam(t, int16_t(number), 260);
        std::snprintf(t.name, sizeof t.name, "%s", name);
        t.deleted = deleted ? 1 : 0;
        uint8_t r[kFantasyTeamRecordLength];
        encodeTeam(t, r);
        return std::vector<uint8_t>(r, r + sizeof r);
    }
    // The number goes in as two digits of text, 3 as "03", while pickProTeam hands it back as an
    // int.
    static std::vector<uint8_t> proRecord(int number, const char* nickname, const char* league) {
        ProTeam p;
        std::snprintf(p.city, sizeof p.city, "City %d", number);
        std::snprintf(p.nickname, sizeof p.nickname, "%s", nickname);
        std::snprintf(p.league, sizeof p.league, "%s", league);
        std::snprintf(p.number, sizeof p.number, "%02d", number);
        std::snprintf(p.abbreviation, sizeof p.abbreviation, "ABC");
        uint8_t r[kProTeamRecordLength];
        encodeProTeam(p, r);
        return std::vector<uint8_t>(r, r + sizeof r);
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the directory outlasts
    // the screen and the files a test leaves in it.
    test_support::TemporaryHome home_{"pick_"};
};

// ------------------------------------------------------------- pickList

TEST_F(PickTest, ThreeItemsMakeAFiveRowBoxInRows10To14AndTypingTwoChoosesTheSecond) {
    setPickItem(0, "Alpha", 0);
    setPickItem(1, "Beta", 0);
    setPickItem(2, "Gamma", 0);
    endPickItems(3);
    std::string screen;
    snapshot(screen);
    // A digit chooses at once, with no Enter after it. Results count from 0, so the second row
    // gives 1.
    headless::key('2');
    EXPECT_EQ(runTable(), 1);

    // Frame corners on rows 10 and 14, nothing of the box on rows 9 and 15.
    EXPECT_EQ(uint8_t(rowOf(screen, 10)[kLeft]), 0xC9);
    EXPECT_EQ(uint8_t(rowOf(screen, 14)[kLeft]), 0xC8);
    // The 27 columns from 50 to 76 are the whole width of the box, both frames included.
    EXPECT_EQ(rowOf(screen, 9).substr(kLeft, 27), std::string(27, ' '));
    EXPECT_EQ(rowOf(screen, 15).substr(kLeft, 27), std::string(27, ' '));
    // Text column 8 centres the longest item (13 - 1 - 5/2 - 2).
    EXPECT_EQ(rowOf(screen, 11).substr(kInterior + 8, 8), "1. Alpha");
    EXPECT_EQ(rowOf(screen, 12).substr(kInterior + 8, 7), "2. Beta");
    EXPECT_EQ(rowOf(screen, 13).substr(kInterior + 8, 8), "3. Gamma");
    // The box is gone afterwards.
    platform::present();
    EXPECT_FALSE(headless::screenContains("Alpha"));
}

TEST_F(PickTest, ThirtyItemsScrollAndResultsCountFromTheFirstItem) {
    numberedItems(30);
    std::string first, scrolled;
    snapshot(first);
    // The bar starts on row 0, so twenty presses bring it to row 20, the last of the 21 visible
    // rows, with nothing scrolled yet.
    for (int i = 0; i < 20; ++i) headless::key(key::Down);
    headless::key(key::Down);  // on the last row: scrolls
    snapshot(scrolled);
    headless::key(13);
    // One item has scrolled off the top and the bar is on row 20, so the index is 1 + 20 = 21,
    // which is "Item 22".
    EXPECT_EQ(runTable(), 21);

    // 21 rows (the whole window), labelled 1-9 and A-L.
    EXPECT_EQ(uint8_t(rowOf(first, 1)[kLeft]), 0xC9);
    EXPECT_EQ(uint8_t(rowOf(first, 23)[kLeft]), 0xC8);
    // The longest item, such as "Item 10", has 7 characters, so by the centring sum of the first
    // test the text starts at 13 - 1 - 7/2 - 2 = 7.
    EXPECT_EQ(rowOf(first, 2).substr(kInterior + 7, 9), "1. Item 1");
    EXPECT_EQ(rowOf(first, 10).substr(kInterior + 7, 9), "9. Item 9");
    EXPECT_EQ(rowOf(first, 11).substr(kInterior + 7, 10), "A. Item 10");
    EXPECT_EQ(rowOf(first, 22).substr(kInterior + 7, 10), "L. Item 21");
    // After one scroll the labels stay and the items move up.
    EXPECT_EQ(rowOf(scrolled, 2).substr(kInterior + 7, 9), "1. Item 2");
    EXPECT_EQ(rowOf(scrolled, 22).substr(kInterior + 7, 10), "L. Item 22");
}

TEST_F(PickTest, AClickOnAnItemChoosesItAlsoAfterAScroll) {
    // The pointer is confined to the box's first column; the click counts
    // where the terminal saw it, on an item's text.
    setPickItem(0, "Alpha", 0);
    setPickItem(1, "Beta", 0);
    setPickItem(2, "Gamma", 0);
    endPickItems(3);
    headless::mouseMoveTo(kLeft + 12, 13);
    headless::mouseClick(0);
    // The interior of the three-item box starts on screen row 11, so a click on row 13 is index 2.
    EXPECT_EQ(runTable(), 2);

    numberedItems(30);
    for (int i = 0; i < 22; ++i) headless::key(key::Down);  // two scrolls: rows show items 3-23
    headless::mouseMoveTo(kLeft + 5, 6);                    // the fifth row
    headless::mouseClick(0);
    // The tall box has its first item on screen row 2, so screen row 6 is visible row 4; with two
    // items scrolled off the top the index is 4 + 2 = 6.
    EXPECT_EQ(runTable(), 6);
}

TEST_F(PickTest, HotKeysCountVisibleRowsAfterScrollingAndUpScrollsBack) {
    numberedItems(30);
    for (int i = 0; i < 23; ++i) headless::key(key::Down);  // three scrolls
    headless::key('l');                                     // lower case
    // The label L belongs to visible row 20 whatever has scrolled, so after three scrolls it means
    // 3 + 20 = 23. A lower-case letter counts as its capital.
    EXPECT_EQ(runTable(), 23);

    numberedItems(30);
    std::string screen;
    for (int i = 0; i < 21; ++i) headless::key(key::Down);  // one scroll
    // Twenty presses take the bar from row 20 to row 0 and the last one brings the first item back
    // into view.
    for (int i = 0; i < 21; ++i) headless::key(key::Up);    // to row 0, then one scroll back
    snapshot(screen);
    headless::key('1');
    // Had the list not scrolled back, the hot key 1 would still name the second item and give 1.
    EXPECT_EQ(runTable(), 0);
    EXPECT_EQ(rowOf(screen, 2).substr(kInterior + 7, 9), "1. Item 1");
    EXPECT_EQ(rowOf(screen, 3).substr(kInterior + 7, 9), "2. Item 2");
}

// Up neither wraps to the end of the list nor sounds the beeper, and Enter afterwards still takes
// the first item.
TEST_F(PickTest, UpOnTheFirstRowWithNothingScrolledDoesNothing) {
    numberedItems(30);
    std::string screen;
    headless::key(key::Up);
    headless::key(key::Up);
    snapshot(screen);
    headless::key(13);
    EXPECT_EQ(runTable(), 0);
    EXPECT_EQ(rowOf(screen, 2).substr(kInterior + 7, 9), "1. Item 1");
    EXPECT_EQ(rowOf(screen, 22).substr(kInterior + 7, 10), "L. Item 21");
    EXPECT_EQ(headless::beepCount(), 0);
}

// One item more than the 21 rows leaves room for a single scroll. Twenty presses reach the last
// row, the next one scrolls, and the other four change nothing, so the index stays at 1 + 20 = 21.
TEST_F(PickTest, DownOnTheLastRowOfTheWholeListStaysThere) {
    numberedItems(22);
    for (int i = 0; i < 25; ++i) headless::key(key::Down);
    headless::key(13);
    EXPECT_EQ(runTable(), 21);
}

TEST_F(PickTest, EscapeAndAltXGiveTheirNegativeKeys) {
    struct Case { int items; int key; int result; };
    // Both lengths are tried because three items fit in the box while thirty need scrolling.
    const Case cases[] = {
        {3, key::Esc, PICK_ESCAPE},
        {3, key::AltX, PICK_ABANDON},
        {30, key::Esc, PICK_ESCAPE},
        {30, key::AltX, PICK_ABANDON},
    };
    for (const Case& c : cases) {
        numberedItems(c.items);
        // Moves the bar off the first item, to show that a leaving key gives its own negative
        // result whatever the bar is on.
        headless::key(key::Down);
        headless::key(c.key);
        EXPECT_EQ(runTable(), c.result) << c.items << " items, key " << c.key;
    }
}

// Zero is also the result for choosing the first item, so a caller that may have an empty list
// must check for that before it calls.
TEST_F(PickTest, AnEmptyListReturnsZeroAndShowsNothing) {
    endPickItems(0);
    EXPECT_EQ(runTable(), 0);
    EXPECT_FALSE(headless::exhausted());  // no key was waited for
    for (int row = 0; row < 25; ++row)
        EXPECT_EQ(headless::rowText(row), std::string(80, ' ')) << row;
}

// The interior has 25 columns and the label "1. " takes 3, so 22 characters of the item fit. The
// comparison takes in a 26th column to show that the text stops at the right-hand frame, 0xBA, and
// does not overwrite it.
TEST_F(PickTest, AnItemTooLongForTheBoxIsCutAndStartsAtTheLeftEdge) {
    setPickItem(0, "A name far too long for it", 0);  // 24 characters kept
    setPickItem(1, "Short", 0);
    endPickItems(2);
    std::string screen;
    snapshot(screen);
    headless::key(13);
    EXPECT_EQ(runTable(), 0);
    // Two items: a box of height 4 at rows 10-13.
    EXPECT_EQ(rowOf(screen, 11).substr(kInterior, 26), "1. A name far too long fo" + std::string(1, char(0xBA)));
    EXPECT_EQ(rowOf(screen, 12).substr(kInterior, 8), "2. Short");
}

TEST_F(PickTest, ACriticalAbortWhileTheListIsOpenCountsAsEscape) {
    numberedItems(3);
    // Runs in script order, once the list is already open. If the list paid no attention to the
    // code, the 2 that follows would choose the second item and return 1.
    headless::call([] { setFatalCode(kFatalAbort); });
    headless::key('2');
    EXPECT_EQ(runTable(), PICK_ESCAPE);
}

// ------------------------------------------------------------- askYesNo

TEST_F(PickTest, YesNoQuestionLayout) {
    std::string screen;
    snapshot(screen);
    headless::key(13);
    EXPECT_EQ(askYesNo("Save the NEW|Fantasy League?"), 0);
    // Two lines: height 9 at rows 8-16; lines centred on interior rows 1
    // and 2, the answers on rows 4 and 5 at the column that centres "Yes".
    EXPECT_EQ(uint8_t(rowOf(screen, 8)[kLeft]), 0xC9);
    EXPECT_EQ(uint8_t(rowOf(screen, 16)[kLeft]), 0xC8);
    EXPECT_EQ(rowOf(screen, 9).substr(kInterior, 25), std::string(25, ' '));
    EXPECT_EQ(rowOf(screen, 10).substr(kInterior + 6, 12), "Save the NEW");
    EXPECT_EQ(rowOf(screen, 11).substr(kInterior + 5, 15), "Fantasy League?");
    EXPECT_EQ(rowOf(screen, 13).substr(kInterior + 11, 3), "Yes");
    EXPECT_EQ(rowOf(screen, 14).substr(kInterior + 11, 3), "No ");
}

// Yes is 0 and No is 1, so the result must not be used as a truth value. Enter takes the answer
// under the bar, which starts on Yes, and the letters answer at once in either case.
TEST_F(PickTest, YesNoAnswers) {
    struct Case { std::vector<int> keys; int result; };
    const Case cases[] = {
        {{13}, 0},
        {{'y'}, 0},
        {{'n'}, 1},
        {{'N'}, 1},
        {{key::Down, 13}, 1},
        {{key::Esc}, PICK_ESCAPE},
        {{key::Down, key::Esc}, PICK_ESCAPE},
        {{key::AltX}, PICK_ABANDON},
    };
    for (const Case& c : cases) {
        for (int k : c.keys) headless::key(k);
        EXPECT_EQ(askYesNo("Save these changes?"), c.result) << "first key " << c.keys[0];
    }
}

TEST_F(PickTest, YesNoBoxUsesTheAlertColours) {
    uint8_t attribute = 0;
    // The colour has to be read while the question is open, since the box is gone when askYesNo
    // returns. The cell lies inside the box, just right of the first interior column.
    headless::call([&attribute] { attribute = headless::attributeAt(kInterior + 1, 11); });
    headless::key(13);
    EXPECT_EQ(askYesNo("Delete this team?"), 0);
    EXPECT_EQ(attribute, windowAttribute(alertWindow));
}

// ------------------------------------------------------------- pickers

TEST_F(PickTest, LeagueListOffersBothOnlyWhenAsked) {
    char name[25] = {};
    std::string screen;
    snapshot(screen);
    headless::key('2');
    // The last argument decides whether "Both" is added as a third entry. The result is the row's
    // index and the name is copied out along with it.
    EXPECT_EQ(pickLeague(name, 3, 0), 1);
    EXPECT_STREQ(name, "American");
    // Two entries: a box of four rows at rows 10-13.
    EXPECT_EQ(uint8_t(rowOf(screen, 13)[kLeft]), 0xC8);
    // A third entry would put the bottom frame on row 14, as in the three-item test, so a blank
    // row there shows that just two were offered.
    EXPECT_EQ(rowOf(screen, 14).substr(kLeft, 27), std::string(27, ' '));

    headless::key('3');
    EXPECT_EQ(pickLeague(name, 3, 1), 2);
    EXPECT_STREQ(name, "Both");

    // Without Both, "3" is no hot key: the hot-key list shows, then Esc.
    char kept[25] = "American";
    headless::key('3');
    // The space puts away the hot-key list, so that the Esc after it reaches the league list
    // itself.
    headless::key(' ');
    headless::key(key::Esc);
    EXPECT_EQ(pickLeague(kept, 3, 0), PICK_ESCAPE);
    EXPECT_STREQ(kept, "American");
}

TEST_F(PickTest, FantasyPositionListGivesNumberAndLongName) {
    char name[25] = {};
    // Labels run from 1 to 9 and then from A, so A is index 9 and B is index 10, which here is
    // also the position's number.
    headless::key('b');
    EXPECT_EQ(pickFantasyPosition(name, 3), 10);
    EXPECT_STREQ(name, "Relief Pitcher");
    headless::key('6');
    EXPECT_EQ(pickFantasyPosition(name, 3), 5);
    EXPECT_STREQ(name, "Catcher");
}

// The deleted team sits between the two others, so that row and number differ: the second visible
// row has index 1 but belongs to team 2. The hot-key labels count just the teams that are shown.
TEST_F(PickTest, FantasyTeamListSkipsDeletedTeamsAndReturnsTheNumber) {
    writeRecords(kTeamFileName, kFantasyTeamRecordLength,
                 {teamRecord(0, "Bombers   ", false), teamRecord(1, "Gone", true),
                  teamRecord(2, "Sluggers", false)});
    char name[25] = {};
    std::string screen;
    snapshot(screen);
    headless::key('2');
    EXPECT_EQ(pickFantasyTeam(name, 7), 2);
    EXPECT_STREQ(name, "Sluggers");
    EXPECT_NE(screen.find("1. Bombers"), std::string::npos);
    EXPECT_NE(screen.find("2. Sluggers"), std::string::npos);
    EXPECT_EQ(screen.find("Gone"), std::string::npos);
}

// No key is queued, so each of these calls must give up without opening a list. The name keeps its
// old text through all three.
TEST_F(PickTest, FantasyTeamListWithoutUsableFileOrTeamsIsEscape) {
    char name[25] = "kept";
    EXPECT_EQ(pickFantasyTeam(name, 7), PICK_ESCAPE);  // missing
    writeRecords(kTeamFileName, kFantasyTeamRecordLength, {teamRecord(0, "Gone", true)});
    EXPECT_EQ(pickFantasyTeam(name, 7), PICK_ESCAPE);  // only a deleted team
    // The earlier file goes first, so that the new one starts out with its own record length of
    // 100.
    std::remove(kTeamFileName);
    writeRecords(kTeamFileName, 100, {std::vector<uint8_t>(100, 'x')});
    EXPECT_EQ(pickFantasyTeam(name, 7), PICK_ESCAPE);  // another kind of file
    EXPECT_STREQ(name, "kept");
    EXPECT_EQ(headless::pending(), 0u);
}

TEST_F(PickTest, ProTeamListFiltersByLeagueAndReturnsTheNumber) {
    writeRecords(kProTeamFileName, kProTeamRecordLength,
                 {proRecord(0, "Braves", "0"), proRecord(1, "Orioles", "1"),
                  proRecord(2, "Cubs", "0"), proRecord(3, "Tigers", "1")});
    char name[25] = {};
    std::string screen;
    snapshot(screen);
    // League "1" leaves Orioles and Tigers, so the second row is team 3 and not team 1.
    headless::key('2');
    EXPECT_EQ(pickProTeam(name, 5, "1"), 3);
    EXPECT_STREQ(name, "Tigers");
    EXPECT_NE(screen.find("1. Orioles"), std::string::npos);
    EXPECT_EQ(screen.find("Braves"), std::string::npos);

    headless::key('3');
    // The filter "2" lets both leagues through, which makes Cubs the third row.
    EXPECT_EQ(pickProTeam(name, 5, "2"), 2);
    EXPECT_STREQ(name, "Cubs");
}

// A missing file and a league without teams give the same result, so a caller cannot tell them
// apart by it.
TEST_F(PickTest, ProTeamListWithoutFileIsEscape) {
    char name[25] = {};
    EXPECT_EQ(pickProTeam(name, 5, "2"), PICK_ESCAPE);
    writeRecords(kProTeamFileName, kProTeamRecordLength, {proRecord(0, "Braves", "0")});
    EXPECT_EQ(pickProTeam(name, 5, "1"), PICK_ESCAPE);  // nothing in that league
}

// ------------------------------------------------------------- players

TEST_F(PickTest, PlayerItemsSplitIntoNameIdAndPosition) {
    // An item is 21 characters: the name filled to 18, a blank, and a two-character position.
    // Position "05" shows as C, and "-1" shows as blanks.
    setPlayerPickItem(0, "Smith, John", "05", "000123");
    setPlayerPickItem(1, "Jones, Bob", "-1", "100200");
    setPlayerPickItem(2, "A Name Of Eighteen", "10", "4");
    EXPECT_STREQ(pickTable().items[0], "Smith, John        C ");
    EXPECT_STREQ(pickTable().items[1], "Jones, Bob           ");
    EXPECT_STREQ(pickTable().items[2], "A Name Of Eighteen RP");

    struct Case { int key; const char* name; const char* id; const char* position; };
    // What comes back is not always what went in: the name keeps its padding, the id "4" is filled
    // to six digits, and position "-1" returns as "00".
    const Case cases[] = {
        {'1', "Smith, John       ", "000123", "05"},
        {'2', "Jones, Bob        ", "100200", "00"},
        {'3', "A Name Of Eighteen", "000004", "10"},
    };
    for (const Case& c : cases) {
        char name[kPlayerNameSize], id[kPlayerIdSize], position[kPlayerPositionSize];
        headless::key(c.key);
        // The result is 0 for whichever row was chosen, unlike pickList, so the choice is known
        // from the three output strings.
        EXPECT_EQ(choosePlayer(name, 8, id, position, 3), 0);
        EXPECT_STREQ(name, c.name);
        EXPECT_STREQ(id, c.id);
        EXPECT_STREQ(position, c.position);
    }
}

TEST_F(PickTest, PlayerListLeftOrEmptyLeavesTheOutputsEmpty) {
    // The outputs start with text in them, so that finding them empty proves they were cleared.
    char name[kPlayerNameSize] = "x", id[kPlayerIdSize] = "x", position[kPlayerPositionSize] = "x";
    setPlayerPickItem(0, "Smith, John", "05", "000123");
    headless::key(key::AltX);
    EXPECT_EQ(choosePlayer(name, 8, id, position, 1), PICK_ABANDON);
    EXPECT_STREQ(name, "");
    EXPECT_STREQ(id, "");
    // The count of 0 makes the list empty although the table still holds Smith, and the call
    // returns with no key queued for it.
    EXPECT_EQ(choosePlayer(name, 8, id, position, 0), -1);
}

}  // namespace
