// The menu driver: keys and flags, the global keys, the hot-key list, the
// screen saver and the mouse.
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/video.h"
#include "tests/support/standard_screen_test.h"
#include "ui/menu.h"

namespace {

const int16_t kRows[] = {1, 2, 3, 4, -1};
const int16_t kHot[] = {'A', 'B', 'C', 'X', -1};
const char* const kItems[] = {"A. Alpha", "B. Bravo", "C. Charlie", "X. Exit"};

class MenuTest : public StandardScreenTest {
protected:
    // A four-item menu in menuWindow (rows 5-16, columns 23-56).
    Window* drawMenu() {
        prepareWindow(menuWindow, 5, 12, " Test ");
        Window* w = standardWindow(menuWindow);
        for (int i = 0; i < 4; ++i) {
            windowGoto(w, 1, i + 1);
            windowPrint(w, kItems[i]);
        }
        return w;
    }
    MenuSpec spec(uint8_t flags = MENU_ESCAPE_ENDS | MENU_ENV_HIGHLIGHT) {
        MenuSpec s;
        s.itemRows = kRows;
        s.hotKeys = kHot;
        s.barWidth = 32;
        s.flags = flags;
        return s;
    }
    int16_t run(MenuSpec& s) { return runMenu(drawMenu(), s); }
};

struct KeyCase {
    const char* name;
    std::vector<int> keys;
    uint8_t flags;
    int16_t result;
    int16_t endKey;
    int beeps;
};

TEST_F(MenuTest, KeysAndFlagsEndTheMenuAsTabled) {
    using namespace platform::key;
    const uint8_t base = MENU_ENV_HIGHLIGHT;
    const KeyCase cases[] = {
        {"hot key", {'C'}, base, 2, 13, 0},
        {"lower-case hot key", {'x'}, base, 3, 13, 0},
        {"hot key never needs Enter", {'b'}, base, 1, 13, 0},
        {"down then Enter", {Down, Down, Enter}, base, 2, 13, 0},
        {"up from the first wraps to the last", {Up, Enter}, base, 3, 13, 0},
        {"down from the last wraps to the first", {Up, Down, Enter}, base, 0, 13, 0},
        {"up on the first item at an edge", {Up}, base | MENU_EDGE_ENDS, 0, 200, 0},
        {"Esc ends", {Down, Esc}, base | MENU_ESCAPE_ENDS, 1, 27, 0},
        {"Esc refused", {Esc, Enter}, base, 0, 13, 1},
        {"PgDn ends", {PgDn}, base | MENU_PAGE_ENDS, 0, 209, 0},
        {"PgUp refused", {PgUp, Enter}, base, 0, 13, 1},
        {"Right ends", {Down, Right}, base | MENU_SIDEWAYS_ENDS, 1, 205, 0},
        {"Left refused", {Left, Enter}, base, 0, 13, 1},
        {"F9 refused", {F9, AltE, Enter}, base, 0, 13, 2},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        startScreen({});
        for (int k : c.keys) headless::key(k);
        MenuSpec s = spec(c.flags);
        if (std::string(c.name) == "F9 refused") s.options = MENU_NO_ENVIRONMENT;
        EXPECT_EQ(run(s), c.result);
        EXPECT_EQ(s.key, c.endKey);
        EXPECT_EQ(headless::beepCount(), c.beeps);
        freeStandardWindows();
        headless::stop();
    }
}

TEST_F(MenuTest, DownAtTheLastItemOfAPagedListEndsThere) {
    MenuSpec s = spec(MENU_EDGE_ENDS);
    s.current = 2;
    headless::key(platform::key::Down);  // to the last item
    headless::key(platform::key::Down);  // past it: the list ends
    EXPECT_EQ(run(s), 3);
    EXPECT_EQ(s.key, 208);
}

TEST_F(MenuTest, ExitKeysEndAtOnceAndAHotKeyThatIsAlsoAnExitKeyChooses) {
    const int16_t exits[] = {platform::key::F5, 'B', -1};
    MenuSpec s = spec();
    s.exitKeys = exits;
    s.current = 2;
    headless::key(platform::key::F5);
    EXPECT_EQ(run(s), 2);
    EXPECT_EQ(s.key, platform::key::F5);
    EXPECT_EQ(headless::beepCount(), 0);

    headless::key('b');
    EXPECT_EQ(run(s), 1);
    EXPECT_EQ(s.current, 1);
}

int environmentCalls = 0;
int environmentAnswer = 0;
int fakeEnvironment() {
    ++environmentCalls;
    return environmentAnswer;
}

TEST_F(MenuTest, F9EndsTheMenuWithTheDialogsResult) {
    globalKeyHooks().changeEnvironment = &fakeEnvironment;
    environmentCalls = 0;
    environmentAnswer = REPAINT_DESKTOP;
    MenuSpec s = spec();
    s.current = 2;
    headless::key(platform::key::F9);
    EXPECT_EQ(run(s), REPAINT_DESKTOP);

    environmentAnswer = 0;
    headless::key(platform::key::AltE);
    EXPECT_EQ(run(s), 0);  // the caller then acts as if item 0 was chosen
    EXPECT_EQ(s.current, 2);
    EXPECT_EQ(environmentCalls, 2);
}

int helpTopicShown = -100;
void fakeHelp(int topic) { helpTopicShown = topic; }
int calendarCalls = 0;
void fakeCalendar() { ++calendarCalls; }
void abortingNotepad() { setFatalCode(kFatalAbort); }

TEST_F(MenuTest, GlobalKeysReachTheirHooks) {
    GlobalKeyHooks& h = globalKeyHooks();
    h.showHelp = &fakeHelp;
    h.showCalendar = &fakeCalendar;
    calendarCalls = 0;
    helpTopicShown = -100;

    MenuSpec s = spec();
    s.helpTopic = 7;
    headless::key(platform::key::F1);
    headless::key(platform::key::AltC);
    headless::key(platform::key::F2);
    headless::key(platform::key::Enter);
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(helpTopicShown, 7);
    EXPECT_EQ(calendarCalls, 2);

    // Topic -2: help does nothing.
    helpTopicShown = -100;
    s.helpTopic = -2;
    headless::key(platform::key::AltH);
    headless::key(platform::key::Enter);
    run(s);
    EXPECT_EQ(helpTopicShown, -100);

    // Inside the critical-error alert the calendar is refused with a beep.
    setDatabaseKeysRefused(true);
    headless::key(platform::key::F2);
    headless::key(platform::key::Enter);
    run(s);
    EXPECT_EQ(calendarCalls, 2);
    EXPECT_EQ(headless::beepCount(), 1);
}

TEST_F(MenuTest, AnAbortInsideAHotKeyActionEndsTheMenuOnItemZero) {
    globalKeyHooks().openNotepad = &abortingNotepad;
    MenuSpec s = spec();
    s.current = 3;
    headless::key(platform::key::F3);
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(s.current, 0);
    EXPECT_EQ(fatalCode(), kFatalAbort);
}

TEST_F(MenuTest, AnUnassignedKeyShowsTheHotKeyListAndItsClosingKeyIsNotPassedOn) {
    bool listShown = false, listGone = false;
    headless::key('q');
    headless::call([&] {
        listShown = headless::screenContains("Help     <F1> or <ALT h>") &&
                    headless::screenContains("Environ  <F9> or <ALT e>");
    });
    headless::key('c');  // closes the list; would choose item 2 if passed on
    headless::call([&] { listGone = !headless::screenContains("<ALT h>"); });
    headless::key(platform::key::Enter);
    MenuSpec s = spec();
    EXPECT_EQ(run(s), 0);
    EXPECT_TRUE(listShown);
    EXPECT_TRUE(listGone);
}

TEST_F(MenuTest, AltVSwitchesTheSnowWaitAndMarksTheSettingsChanged) {
    headless::key(platform::key::AltV);
    headless::key('z');  // closes the hot-key list Alt-V brought up
    headless::key(platform::key::AltV);
    headless::key('z');
    headless::key(platform::key::Enter);
    MenuSpec s = spec();
    environment().snowWait = 0;
    environment().settingsChanged = 0;
    run(s);
    EXPECT_EQ(environment().snowWait, 0);
    EXPECT_EQ(environment().settingsChanged, 1);

    headless::key(platform::key::AltV);
    headless::key('z');
    headless::key(platform::key::Enter);
    run(s);
    EXPECT_EQ(environment().snowWait, 1);
    EXPECT_EQ(screenState.snowCheck, 1);
}

TEST_F(MenuTest, TheBarIsDrawnInTheHighlightAndRemovedAfterwards) {
    struct Case {
        uint8_t colourMonitor, windowColours;
        uint8_t highlight;
    };
    // menuWindow's attribute is 0x1F.
    const Case cases[] = {{1, 2, 0x71}, {0, 2, 0x0F}, {0, 0, 0x70}};
    for (const Case& c : cases) {
        environment().colourMonitor = c.colourMonitor;
        environment().windowColours = c.windowColours;
        uint8_t seen = 0, besideBar = 0;
        headless::key(platform::key::Down);
        headless::call([&] {
            seen = headless::attributeAt(24, 5 + 1 + 2);  // item 1 on interior row 2
            besideBar = headless::attributeAt(24, 5 + 1 + 1);
        });
        headless::key(platform::key::Enter);
        MenuSpec s = spec();
        EXPECT_EQ(run(s), 1);
        EXPECT_EQ(seen, c.highlight);
        EXPECT_EQ(besideBar, 0x1F);
        // The bar is gone from the window (shown at the next refresh).
        Window* w = standardWindow(menuWindow);
        windowShow(w);
        platform::present();
        EXPECT_EQ(headless::attributeAt(24, 8), 0x1F);
        windowClose(w);
    }
}

TEST_F(MenuTest, TheScreenSaverStartsFiveMinutesAfterTheMenuWasEnteredAndMovesEveryMinute) {
    std::string early, first, second, after;
    headless::advance(100000);
    headless::key(platform::key::Down);  // keys do not put the saver off
    headless::advance(199000);
    headless::call([&] { early = headless::rowText(0); });
    headless::advance(1000);  // 300 s since the menu began
    headless::call([&] { first = headless::rowText(0); });
    headless::advance(60000);
    headless::call([&] { second = headless::rowText(1); });
    headless::key('k');  // ends the saver and is discarded
    headless::call([&] { after = headless::screenText(); });
    headless::key(platform::key::Enter);
    MenuSpec s = spec();
    EXPECT_EQ(run(s), 1);
    EXPECT_EQ(early.find("1993"), std::string::npos);
    EXPECT_EQ(first.substr(0, 25), "Thu Apr 01 09:05:00 1993 ");
    EXPECT_EQ(second.substr(0, 26), " Thu Apr 01 09:06:00 1993 ");
    EXPECT_NE(after.find("C. Charlie"), std::string::npos);
    EXPECT_EQ(after.find("1993"), std::string::npos);
}

TEST_F(MenuTest, WaitKeyRunsTheSaverAfterFiveIdleMinutes) {
    bool saverShown = false;
    headless::advance(300000);
    headless::call([&] { saverShown = headless::rowText(0).rfind("Thu Apr 01 09:05:00 1993", 0) == 0; });
    headless::key('k');
    headless::key('m');
    EXPECT_EQ(waitKey(), 'm');
    EXPECT_TRUE(saverShown);
}

TEST_F(MenuTest, TheMouseMovesTheBarAndItsButtonsChooseRefuseAndLeave) {
    // One row of motion moves the bar one item; the left button chooses.
    // (The driver is read once per turn: a button pressed in the same
    // reading as a motion wins, so the script lets time pass in between.)
    headless::mouseMoveBy(0, 1);
    headless::advance(1);
    headless::mouseMoveBy(0, 1);
    headless::advance(1);
    headless::mouseClick(0);
    MenuSpec s = spec();
    EXPECT_EQ(run(s), 2);

    headless::mouseMoveBy(0, -1);
    headless::advance(1);
    headless::mouseClick(1);  // the right button beeps
    headless::advance(1);
    headless::mousePress(0);
    headless::mousePress(1);  // both buttons: Esc
    s.current = 2;
    EXPECT_EQ(run(s), 1);
    EXPECT_EQ(s.key, 27);
    EXPECT_EQ(headless::beepCount(), 1);

    // A motion below the threshold moves nothing.
    headless::mouseMoveBy(1, 0);
    headless::advance(1);
    headless::mouseClick(0);
    s.current = 0;
    EXPECT_EQ(run(s), 0);
}

TEST_F(MenuTest, AClickOnAnItemChoosesItAndAClickElsewhereTheHighlightedOne) {
    // The items are on screen rows 7 to 10, the bar across columns 24 to 55.
    headless::mouseMoveTo(30, 9);
    headless::mouseClick(0);
    MenuSpec s = spec();
    EXPECT_EQ(run(s), 2);
    EXPECT_EQ(s.key, 13);

    headless::mouseMoveTo(55, 10);  // the bar's last column
    headless::mouseClick(0);
    s.current = 0;
    EXPECT_EQ(run(s), 3);

    // Off the items a click chooses the highlighted item, as the DOS mouse
    // did; the motion to it is taken first and moves the bar one item.
    const struct {
        int column, row;
        int16_t chosen;
    } elsewhere[] = {
        {70, 8, 0},   // beside the bar, two rows up: Up from item 1
        {30, 12, 2},  // below the items, four rows down: Down from item 1
    };
    for (const auto& c : elsewhere) {
        headless::mouseMoveTo(c.column, c.row);
        headless::advance(1);
        headless::mouseClick(0);
        s.current = 1;
        EXPECT_EQ(run(s), c.chosen) << c.column << "," << c.row;
        EXPECT_EQ(s.key, 13);
    }
}

TEST_F(MenuTest, WithoutAMouseTheKeyboardAloneWorks) {
    freeStandardWindows();
    startScreen({.colour = true, .mouse = false});
    headless::key(platform::key::Down);
    headless::key(platform::key::Enter);
    MenuSpec s = spec();
    EXPECT_EQ(run(s), 1);
}

TEST_F(MenuTest, AQuitRequestUnwindsTheMenuLikeAnAbort) {
    headless::quitSignal();
    MenuSpec s = spec(MENU_ENV_HIGHLIGHT);  // Esc alone would not end it
    s.current = 2;
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(fatalCode(), kFatalAbort);
    EXPECT_EQ(waitKey(), 27);
}

}  // namespace
