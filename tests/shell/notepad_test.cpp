// The notepad and the start-up reminders, through the headless console in a
// temporary home with its yearly directory.
#include "shell/notepad.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "db/table.h"
#include "platform/critical.h"
#include "platform/headless.h"
#include "shell/program.h"
#include "store/environment.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_home.h"
#include "ui/global_keys.h"
#include "ui/standard_windows.h"
#include "ui/text.h"
#include "ui/window.h"

namespace {

namespace fs = std::filesystem;
namespace headless = platform::headless;
using namespace platform::key;

// The host file of a table file, whatever case the engine gave it.
fs::path findFile(const fs::path& directory, const std::string& name) {
    // Takes the directory opening error as a code rather than an exception, so a missing directory
    // gives no entries and the fallback path below.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        std::string a = entry.path().filename().string();
        // Only the entry's name is lowered, so `name` has to be passed in lower case. tolower
        // needs the cast because a negative char is outside its range.
        for (char& c : a) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (a == name) return entry.path();
    }
    // With no match the caller still gets a path, one that does not exist: fs::remove does nothing
    // with it and fs::exists is false.
    return directory / name;
}

// One record of the notes table. The date is six digits without separators ("040193" is shown as
// 04/01/93). Flag "0" marks a reminder still to be shown at start-up, "1" a memo that is only
// kept. storedMemos fills in all 18 lines with their blanks, so its results are compared with
// padded().
struct Memo {
    std::string date;
    std::string flag;
    std::vector<std::string> lines;  // the first lines, unpadded
};

// Fills a line to the table's 60 columns: "Hello there" has 11 characters and gets 49 blanks. The
// line may have at most 60, since the subtraction is unsigned and would wrap to a huge count.
std::string padded(const std::string& line) { return line + std::string(60 - line.size(), ' '); }

// Written by the help hook that SetUp installs; -100 means that no help was asked for.
int helpTopicShown = -100;

// Keys are queued first, and then notepad() runs through them: with false it is the writing page,
// with true the start-up reminders. Afterwards a test looks at the captured screens, the stored
// memos and headless::exhausted(), which stays false as long as nothing waited for a key beyond
// the queued ones. A missing or surplus key therefore shifts the answers of everything after it.
class NotepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temporary.entered());
        yearly = temporary.path() / "yearly";
        fs::create_directory(yearly);
        // A fatal failure inside a helper returns only from the helper; the macro makes SetUp stop
        // as well.
        ASSERT_NO_FATAL_FAILURE(test_support::startStandardScreen(
            {.environmentDefaults = true}));
        globalKeyHooks().showHelp = [](int topic) { helpTopicShown = topic; };
        helpTopicShown = -100;
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT, so a fault injected by a test that ended early
        // does not reach the next one.
        platform::clearFaults();
        test_support::stopStandardScreen();
    }

    // Add memos to the notes table (made when missing).
    static void addMemos(const std::vector<Memo>& memos) {
        db::Table* table = openNotes(true);
        ASSERT_NE(table, nullptr);
        for (const Memo& memo : memos) {
            // A memo may bring at most 18 lines; those it leaves out are stored as 60 blanks.
            // Called with no memos at all, this just makes the empty table.
            std::vector<std::string> lines(18, padded(""));
            for (std::size_t i = 0; i < memo.lines.size(); ++i) lines[i] = padded(memo.lines[i]);
            // The 20 fields are the date, the flag and the 18 lines. The pointers lead into `memo`
            // and `lines`, so neither may change before addRecord has returned.
            const char* values[20] = {memo.date.c_str(), memo.flag.c_str()};
            for (int i = 0; i < 18; ++i) values[2 + i] = lines[i].c_str();
            ASSERT_EQ(db::Table::addRecord(table, nullptr, values), 1);
        }
        db::Table::close(table);
    }
    // Every memo in the order of the data file.
    static std::vector<Memo> storedMemos() {
        std::vector<Memo> memos;
        db::Table* table = openNotes(false);
        // No table counts as no memos, so a caller that must tell the two apart has to look for
        // the file itself.
        if (table == nullptr) return memos;
        db::Index* physical = db::Table::index(table, "Physical Index");
        for (int at = db::Table::first(table, physical); at == 1;
             at = db::Table::next(table, physical)) {
            // Each buffer holds a full line of 60 characters and its terminator.
            char buffers[20][64];
            char* slots[20];
            for (int i = 0; i < 20; ++i) slots[i] = buffers[i];
            // EXPECT rather than ASSERT, because ASSERT can only be used in a function that
            // returns void.
            EXPECT_EQ(db::Table::readFields(table, physical, slots, nullptr), 1);
            Memo memo{buffers[0], buffers[1], {}};
            for (int i = 2; i < 20; ++i) memo.lines.push_back(buffers[i]);
            memos.push_back(memo);
        }
        db::Table::close(table);
        return memos;
    }
    // Queue: keep the screen when the next key is awaited, then `code`.
    static void onScreenThen(std::string* screen, int code) {
        // The capture has to be queued before the key: it is taken when that key is awaited, so it
        // shows the screen as it was before `code` acts.
        test_support::captureScreenAtNextKey(screen, true);
        headless::key(code);
    }
    // Answer the two-button box on the screen: the first button or the second.
    static void answerFirst() { headless::key(Enter); }
    // The first button is selected when a box opens, so Enter alone takes it and Down moves to the
    // second. What the buttons mean depends on the question: after "Save this Memo?" the first
    // saves, but in both reminder questions the first means no reminder (flag "1") and the second
    // keeps it (flag "0").
    static void answerSecond() {
        headless::key(Down);
        headless::key(Enter);
    }

    // Destroyed only after TearDown, so the screen is stopped while the home still exists.
    test_support::TemporaryHome temporary{"quillor-notepad-"};
    fs::path yearly;
};

// ------------------------------------------------------------ writing

TEST_F(NotepadTest, AMemoIsWrittenOnItsPageAndSavedAsTheAnswersSay) {
    const struct {
        const char* name;
        bool save;
        bool remind;
        std::size_t records;
        const char* flag;
    } cases[] = {
        {"saved as a reminder", true, true, 1, "0"},
        {"saved, no reminder", true, false, 1, "1"},
        {"not saved", false, false, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a table, so the number of records found is what that case alone
        // wrote.
        fs::remove(findFile(yearly, "notes.db"));
        fs::remove(findFile(yearly, "notes.idx"));
        std::string page, question;
        headless::keys("Hello there");
        headless::key(Enter);
        headless::keys("second line");
        onScreenThen(&page, Esc);
        // Taken at the first key of the answer below, while the save question is on the screen.
        test_support::captureScreenAtNextKey(&question);
        if (c.save) {
            answerFirst();
            if (c.remind) answerSecond(); else answerFirst();
        } else {
            // No further answer is queued: a memo that is not saved gets no reminder question.
            answerSecond();
        }
        notepad(false);

        // The page: columns 9-70, rows 2-21, the date and the way out on the
        // frame.
        EXPECT_NE(page.find(" 04/01/93 "), std::string::npos);
        EXPECT_NE(page.find(" Press <ESC> When Done With Notepad "), std::string::npos);
        // A captured row takes 81 characters, counted from row 0. The frame's corner is at row 2,
        // column 9, so the first line of text starts at row 3, column 10: 3 * 81 + 10 = 253. The
        // second line is one row on, at 334.
        EXPECT_EQ(page.substr(3 * 81 + 10, 11), "Hello there");
        EXPECT_EQ(page.substr(4 * 81 + 10, 11), "second line");
        EXPECT_NE(question.find("Save this Memo?"), std::string::npos);
        EXPECT_FALSE(standardWindow(notepadWindow)->flags & WIN_SHOWN);

        const std::vector<Memo> memos = storedMemos();
        // Fatal, because the checks below index into the list.
        ASSERT_EQ(memos.size(), c.records);
        if (c.records == 0) continue;
        EXPECT_EQ(memos[0].date, "040193");
        EXPECT_EQ(memos[0].flag, c.flag);
        EXPECT_EQ(memos[0].lines[0], padded("Hello there"));
        EXPECT_EQ(memos[0].lines[1], padded("second line"));
        EXPECT_EQ(memos[0].lines[17], padded(""));
    }
}

TEST_F(NotepadTest, AMemoTheTableRefusesIsToldNotSaved) {
    // The table is made before the fault is set. Otherwise making it would fail, and the notepad
    // would end before showing a page.
    addMemos({});
    // An ordinary write failure (no critical error): the record is refused.
    platform::injectFault(platform::FileCall::Write, EACCES, 100, 0, "notes");
    std::string told;
    headless::keys("lost");
    headless::key(Esc);
    answerFirst();   // save it
    answerSecond();  // as a reminder
    // This Enter dismisses the alert, which comes only after both questions have been answered.
    onScreenThen(&told, Enter);
    notepad(false);
    platform::clearFaults();
    EXPECT_NE(told.find("The Memo could not be saved!"), std::string::npos);
    EXPECT_TRUE(storedMemos().empty());
}

TEST_F(NotepadTest, TheLinesStayOnThePageAndOnlyPrintableCharactersAreTaken) {
    headless::key(Up);  // on the first line: stays there
    headless::keys("A");
    headless::key(1);    // a control character: refused
    headless::key(0xF0); // outside 32-126: refused
    headless::keys("B~");
    // Help puts the cursor back at the start of the line, and typing inserts: C goes in front of
    // "AB~" and gives "CAB~", where overwriting would give "CB~".
    headless::key(F1);   // help, and still on the first line
    headless::keys("C");
    for (int i = 0; i < 20; ++i) headless::key(Down);  // to the last line, no further
    headless::keys("Z");
    headless::key(Left);
    headless::key(Left);  // past the start of the line: back to the one above
    headless::keys("Y");
    // Alt-X leaves the page as Esc does, and the save question is still asked.
    headless::key(AltX);
    // F3 in the save question does not open a second notepad.
    globalKeyHooks().openNotepad = &openNotepad;
    // A second notepad would use up the two answers that follow, and the memo would not be stored
    // as checked below.
    headless::key(F3);
    answerFirst();
    answerSecond();
    notepad(false);

    EXPECT_EQ(helpTopicShown, 3);
    EXPECT_FALSE(headless::exhausted());
    const std::vector<Memo> memos = storedMemos();
    ASSERT_EQ(memos.size(), 1u);
    EXPECT_EQ(memos[0].lines[0], padded("CAB~"));
    EXPECT_EQ(memos[0].lines[16], padded("Y"));
    EXPECT_EQ(memos[0].lines[17], padded("Z"));
}

TEST_F(NotepadTest, AMissingYearlyDirectoryIsToldFromAMenuAndSilentAtStartUp) {
    fs::remove_all(yearly);
    std::string screen;
    onScreenThen(&screen, Enter);
    notepad(false);
    EXPECT_NE(screen.find("Can't find directory"), std::string::npos);
    EXPECT_NE(screen.find("YEARLY\\'"), std::string::npos);
    EXPECT_NE(screen.find("Sorry"), std::string::npos);

    notepad(true);
    EXPECT_FALSE(headless::exhausted());  // nothing waited for a key
    EXPECT_FALSE(fs::exists(yearly));
}

TEST_F(NotepadTest, TheMissingDirectoryAlertCarriesAnyPathAsOneLine) {
    // Square brackets are shown as round ones and a bar as an exclamation mark. In the long path,
    // 46 characters are kept: "\YEARLY\" takes 8 and leaves 38 X's, so the part with the bracket
    // is cut away.
    const struct {
        const char* path;
        const char* shown;
    } cases[] = {
        {"C:\\NO[T]|HERE\\YEARLY\\", "'C:\\NO(T)!HERE\\YEARLY\\'"},
        {"C:\\A]B\\XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX\\YEARLY\\",
         // 49 columns between the quotes: "..." and the last 46 characters.
         "'..." "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX\\YEARLY\\'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Replaces the directory the notepad looks in by one that does not exist, which brings up
        // the alert.
        copyText(environment().yearlyDirectory, c.path);
        std::string screen;
        onScreenThen(&screen, Enter);
        notepad(false);
        EXPECT_NE(screen.find("Can't find directory"), std::string::npos);
        EXPECT_NE(screen.find(c.shown), std::string::npos);
        EXPECT_NE(screen.find("Sorry"), std::string::npos);
        EXPECT_FALSE(headless::exhausted());  // one button: Enter was the answer
    }
}

// ---------------------------------------------------------- reminders

TEST_F(NotepadTest, RemindersAreShownOneByOneAndNoDropsThemForGood) {
    // The middle memo has flag "1" and must be passed over, while the reminders on both sides of
    // it are shown.
    addMemos({{"032093", "0", {"first reminder"}},
              {"032193", "1", {"an old memo"}},
              {"032293", "0", {"second reminder", "its second line"}}});
    std::string first, second;
    onScreenThen(&first, Esc);
    answerFirst();  // "Remind you of this Memo again?" No
    onScreenThen(&second, Esc);
    answerSecond();  // Yes
    notepad(true);

    EXPECT_NE(first.find(" 03/20/93 "), std::string::npos);
    EXPECT_EQ(first.substr(3 * 81 + 10, 14), "first reminder");
    EXPECT_NE(second.find(" 03/22/93 "), std::string::npos);
    EXPECT_EQ(second.substr(3 * 81 + 10, 15), "second reminder");
    EXPECT_EQ(second.substr(4 * 81 + 10, 15), "its second line");
    EXPECT_EQ(first.find("an old memo"), std::string::npos);
    EXPECT_EQ(second.find("an old memo"), std::string::npos);
    EXPECT_FALSE(standardWindow(notepadWindow)->flags & WIN_SHOWN);

    const std::vector<Memo> memos = storedMemos();
    ASSERT_EQ(memos.size(), 3u);
    EXPECT_EQ(memos[0].flag, "1");
    EXPECT_EQ(memos[0].lines[0], padded("first reminder"));  // only the flag changed
    EXPECT_EQ(memos[0].date, "032093");
    EXPECT_EQ(memos[2].flag, "0");

    // The next start shows only the one kept.
    std::string next;
    // Keys for a single page and its question: if the first reminder came up again, they would run
    // out.
    onScreenThen(&next, Esc);
    answerSecond();
    notepad(true);
    EXPECT_NE(next.find("second reminder"), std::string::npos);
    EXPECT_FALSE(headless::exhausted());  // and no second memo was awaited
}

TEST_F(NotepadTest, AltXStillAsksAboutTheMemoShownAndEndsTheRun) {
    addMemos({{"032093", "0", {"one"}}, {"032193", "0", {"two"}}, {"032293", "0", {"three"}}});
    std::string question;
    // Three reminders are due, but keys are queued for one page and one question only, so a second
    // page would exhaust them.
    headless::key(AltX);
    test_support::captureScreenAtNextKey(&question);
    answerSecond();  // keep it
    notepad(true);
    EXPECT_NE(question.find("Remind you of this Memo again?"), std::string::npos);
    EXPECT_FALSE(headless::exhausted());

    std::string shown;
    // All three captures collect in `shown`, which is why the texts can be looked for together
    // afterwards. Each memo is still due, since the run ended by Alt-X changed no flag.
    for (int i = 0; i < 3; ++i) {
        onScreenThen(&shown, Esc);
        answerSecond();
    }
    notepad(true);
    for (const char* text : {"one  ", "two  ", "three"})
        EXPECT_NE(shown.find(text), std::string::npos) << text;
    for (const Memo& memo : storedMemos()) EXPECT_EQ(memo.flag, "0");
}

TEST_F(NotepadTest, NoNotesTableOrAnEmptyOneShowsNothing) {
    notepad(true);
    EXPECT_FALSE(fs::exists(findFile(yearly, "notes.db")));  // not made at start-up
    // Now the table exists but has no records, the second way of having nothing to show.
    addMemos({});
    notepad(true);
    EXPECT_FALSE(headless::exhausted());
    EXPECT_TRUE(storedMemos().empty());
}

TEST_F(NotepadTest, AMemoTooLongToBeOneEndsTheRemindersWithoutShowingIt) {
    db::Table* table = openNotes(true);
    ASSERT_NE(table, nullptr);
    // A full memo has 6 + 1 + 18 * 60 = 1087 characters; this line alone has 1200. The record is
    // built by hand because addMemos pads its lines to 60. The table itself accepts it, so the
    // refusal comes from reading the reminders.
    const std::string huge(1200, 'x');
    const std::string blank = padded("");
    const char* values[20] = {"032093", "0", huge.c_str()};
    for (int i = 3; i < 20; ++i) values[i] = blank.c_str();
    ASSERT_EQ(db::Table::addRecord(table, nullptr, values), 1);
    db::Table::close(table);
    notepad(true);
    EXPECT_FALSE(headless::exhausted());
}

TEST_F(NotepadTest, ANotesFileThatIsNoNotesTableIsLeftAlone) {
    const fs::path data = yearly / "notes.db";
    test_support::writeHostFile(data, "This is a letter, not a table.\r\n");
    notepad(true);
    notepad(false);  // no page: the table cannot be opened
    EXPECT_FALSE(headless::exhausted());
    // Neither way of opening the notepad may write to a file it does not recognise.
    EXPECT_EQ(test_support::readHostFile(data), "This is a letter, not a table.\r\n");
}

// A memo file cut in its last memo is told before any page is shown: Stop
// leaves it as it is, Repair keeps the whole memos and the damaged file.
TEST_F(NotepadTest, ANotesFileCutShortIsToldAndRepairedOnlyWhenAsked) {
    addMemos({{"032093", "0", {"first"}}, {"032193", "0", {"second"}}});
    const fs::path data = findFile(yearly, "notes.db");
    const std::string sound = test_support::readHostFile(data);
    // Three bytes fewer cut into the second memo and leave the first one whole.
    const std::string cut = sound.substr(0, sound.size() - 3);
    test_support::writeHostFile(data, cut);
    std::string screen;
    onScreenThen(&screen, Enter);  // Stop
    // No keys are queued after Stop, as no page follows it.
    notepad(true);
    EXPECT_NE(screen.find("The file 'notes.db' is damaged:"), std::string::npos) << screen;
    EXPECT_EQ(test_support::readHostFile(data), cut);

    // Together with the Enter below this is answerSecond, split so that the damage box is captured
    // once more.
    onScreenThen(&screen, Down);
    headless::key(Enter);  // Repair
    onScreenThen(&screen, Esc);
    answerSecond();
    notepad(true);
    EXPECT_NE(screen.find("keeps its 1 whole record,"), std::string::npos) << screen;
    EXPECT_NE(screen.find("first"), std::string::npos) << screen;
    // The bytes from before the repair are kept under another name, so what the repair dropped can
    // still be looked at.
    EXPECT_EQ(test_support::readHostFile(yearly / "notes.bad"), cut);
    EXPECT_EQ(storedMemos().size(), 1u);
}

// --------------------------------------------------- damaged index file

TEST_F(NotepadTest, AMissingOrDamagedIndexFileIsRebuiltWithoutAMessage) {
    const struct {
        const char* name;
        void (*damage)(const fs::path&);
    } cases[] = {
        {"missing", [](const fs::path& f) { fs::remove(f); }},
        {"not an index", [](const fs::path& f) { test_support::writeHostFile(f, "rubbish"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(findFile(yearly, "notes.db"));
        fs::remove(findFile(yearly, "notes.idx"));
        // Only the second memo is due, but the rebuilt index must reach both, which the count of 2
        // at the end checks. addMemos has closed the table, so the index file is complete on disk
        // before it is damaged.
        addMemos({{"032093", "1", {"done"}}, {"032193", "0", {"remember me"}}});
        c.damage(findFile(yearly, "notes.idx"));
        std::string screen;
        onScreenThen(&screen, Esc);
        answerSecond();
        notepad(true);
        EXPECT_NE(screen.find("remember me"), std::string::npos);
        EXPECT_FALSE(headless::exhausted());  // no alert beyond the question
        EXPECT_TRUE(fs::is_regular_file(findFile(yearly, "notes.idx")));
        EXPECT_EQ(storedMemos().size(), 2u);
    }
}

TEST_F(NotepadTest, AFailedRepairRemovesOnlyTheIndexFileAndKeepsTheMemos) {
    addMemos({{"032193", "0", {"keep me"}}});
    const fs::path data = findFile(yearly, "notes.db");
    fs::remove(findFile(yearly, "notes.idx"));
    const std::string before = test_support::readHostFile(data);

    // A full disk while the index file is written again.
    platform::injectFault(platform::FileCall::Write, ENOSPC, 1000, 0, "notes.idx");
    notepad(true);
    platform::clearFaults();
    EXPECT_FALSE(headless::exhausted());
    EXPECT_EQ(test_support::readHostFile(data), before);
    // A half-written index is not left behind. The next start finds it missing, the case that is
    // rebuilt without a message.
    EXPECT_FALSE(fs::exists(findFile(yearly, "notes.idx")));

    // The next run rebuilds it and shows the memo.
    std::string screen;
    onScreenThen(&screen, Esc);
    answerSecond();
    notepad(true);
    EXPECT_NE(screen.find("keep me"), std::string::npos);
}

TEST_F(NotepadTest, ATableThatCannotBeMadeLeavesNoFilesBehind) {
    // Here the table is new, so unlike after a failed rebuild there are no memos to keep and the
    // data file has to go too.
    platform::injectFault(platform::FileCall::Write, ENOSPC, 1000, 0, "notes.idx");
    notepad(false);  // ends without a message before the page is shown
    platform::clearFaults();
    EXPECT_FALSE(headless::exhausted());
    EXPECT_FALSE(fs::exists(findFile(yearly, "notes.db")));
    EXPECT_FALSE(fs::exists(findFile(yearly, "notes.idx")));
}

// ------------------------------------------------------ the whole program

// The program shows the reminders after a good start, and F3 in the main
// menu opens the notepad.
TEST(NotepadInTheProgram, RemindersAtStartUpAndF3InTheMainMenu) {
    test_support::TemporaryHome temporary{"quillor-notepad-run-"};
    ASSERT_TRUE(temporary.entered());
    const fs::path yearly = temporary.path() / "yearly";
    fs::copy_file(QUILLOR_MLTEAMS_DB, temporary.path() / "mlteams.db");
    fs::create_directory(yearly);
    fs::create_directory(temporary.path() / "update");
    headless::start();
    uiResetForTests();
    // Has to come before openNotes, which finds the yearly directory through the environment.
    ASSERT_EQ(setEnvironmentDefaults(), 0);
    {
        db::Table* table = openNotes(true);
        ASSERT_NE(table, nullptr);
        const std::string line = padded("call the commissioner");
        const std::string blank = padded("");
        const char* values[20] = {"033193", "0", line.c_str()};
        for (int i = 3; i < 20; ++i) values[i] = blank.c_str();
        ASSERT_EQ(db::Table::addRecord(table, nullptr, values), 1);
        // Closed before runProgram opens the same table for itself.
        db::Table::close(table);
    }

    std::string reminder, page;
    // The keys of the whole run are queued in advance, in the order in which the screens ask for
    // them.
    headless::key(Esc);  // the hardware questions of a first start
    test_support::captureScreenAtNextKey(&reminder);
    headless::key(Esc);
    headless::key(Enter);  // "Remind you of this Memo again?" No
    headless::key(F3);
    headless::keys("from the menu");
    // Queued after the typed text, so the capture already shows it on the page.
    test_support::captureScreenAtNextKey(&page);
    headless::key(Esc);
    headless::key(Enter);  // saved
    headless::key(Enter);  // no reminder
    headless::key('x');
    // Keeps what the program prints out of the test's own output; the text is thrown away.
    testing::internal::CaptureStdout();
    char name[] = "quillor";
    char* argv[] = {name};
    EXPECT_EQ(runProgram(1, argv), 0);
    testing::internal::GetCapturedStdout();

    EXPECT_NE(reminder.find("call the commissioner"), std::string::npos);
    EXPECT_NE(reminder.find(" 03/31/93 "), std::string::npos);
    EXPECT_NE(page.find("from the menu"), std::string::npos);
    EXPECT_NE(page.find(" 04/01/93 "), std::string::npos);

    db::Table* table = openNotes(false);
    ASSERT_NE(table, nullptr);
    db::Index* physical = db::Table::index(table, "Physical Index");
    std::vector<std::string> flags, firstLines;
    for (int at = db::Table::first(table, physical); at == 1;
         at = db::Table::next(table, physical)) {
        const char* fields[21] = {};
        // A full memo needs 1087 characters and a terminator for each of its 20 fields, 1107 in
        // all. The fields are copied into strings at once, as the buffer lasts only for this pass.
        char record[1200];
        ASSERT_EQ(db::Table::readRecord(table, physical, fields, record, sizeof record), 1);
        flags.push_back(fields[1]);
        firstLines.push_back(fields[2]);
    }
    db::Table::close(table);
    // The reminder went from "0" to "1" through the No, and the memo from the menu was saved as no
    // reminder.
    EXPECT_EQ(flags, (std::vector<std::string>{"1", "1"}));
    ASSERT_EQ(firstLines.size(), 2u);
    EXPECT_EQ(firstLines[1], padded("from the menu"));
    headless::stop();
}

}  // namespace
