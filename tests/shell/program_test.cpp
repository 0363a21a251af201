// Start-up, the main menu and shutdown, run whole through the headless
// console in a temporary home directory.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "db/unit_journal.h"
#include "platform/critical.h"
#include "platform/dosfs.h"
#include "platform/headless.h"
#include "platform/home_lock.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "shell/environment_screens.h"
#include "shell/main_menu.h"
#include "shell/program.h"
#include "shell/start_up.h"
#include "store/environment.h"
#include "store/league_files.h"
#include "tests/support/temp_home.h"
#include "ui/global_keys.h"
#include "ui/standard_windows.h"
#include "ui/window.h"

namespace {

namespace fs = std::filesystem;
namespace headless = platform::headless;
using namespace platform::key;

// The ProgramTest cases queue their input first (keys, calls into the running program, a quit
// signal) and then call run(), which plays that queue through the real runProgram() and hands back
// its status and captured output. Screens are copied by queued calls at the moment the program
// gets to them, and the checks follow after the run. The home directory is the state that lasts:
// envir.dat, the league files and quillor.lck carry over between runs of one test. A test that
// runs the program again normally restarts the console and resets the toolkit first. The last test
// drives the home lock directly, without the program.
const std::string kByeNoFiles = "\n\nBye!\nQUILLOR Fantasy Baseball, Version 2.17.\n";
// After a run that opened the league's tables.
const std::string kBye = kByeNoFiles + "Your league's files are closed.\n";

// The home holds what a start insists on: mlteams.db and the directories yearly and update. It has
// no envir.dat, so the first run in a test asks the hardware questions, and a test must queue
// answerHardware() before its own keys unless the start is refused earlier.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = temporary.path();
        fs::copy_file(QUILLOR_MLTEAMS_DB, home / "mlteams.db");
        fs::create_directory(home / "yearly");
        fs::create_directory(home / "update");
        // The console has to be running before the toolkit is reset. Tests that run the program
        // more than once repeat these two calls in this order.
        headless::start();
        uiResetForTests();
    }
    void TearDown() override { headless::stop(); }
    // Run the program with `argument` (none when empty); returns the status
    // and leaves standard output in `output`.
    int run(const char* argument = nullptr) {
        // The first element is the program name, as in a real argument list, so `argument` becomes
        // argv[1]. The casts only satisfy the char** parameter.
        std::vector<char*> argv = {const_cast<char*>("quillor")};
        if (argument != nullptr) argv.push_back(const_cast<char*>(argument));
        // Only the program's own output falls between the capture calls, which lets tests compare
        // `output` as a whole string instead of searching it.
        testing::internal::CaptureStdout();
        int status = runProgram(int(argv.size()), argv.data());
        output = testing::internal::GetCapturedStdout();
        return status;
    }
    // Answer the hardware questions of a first start (no envir.dat).
    void answerHardware() { headless::key(Esc); }
    // The call is queued like a key, so the text is taken when the program has used up the input
    // before it and waits for more. `text` is written during run(), so the string it points to
    // must outlive that call.
    void onScreen(std::string* text) {
        headless::call([text] { *text = headless::screenText(); });
    }

    // The temporary home belongs to the fixture object, so it still exists when TearDown() stops
    // the console, and is removed after that.
    test_support::TemporaryHome temporary{"quillor-shell-"};
    fs::path home;
    std::string output;
};

// Esc ends the hardware questions, the screen is copied while the main menu waits, and only then
// does x leave it. With the copy queued after x there would be no menu left to read.
TEST_F(ProgramTest, ANormalRunShowsTheMainMenuAndEndsWithXAndStatusZero) {
    std::string screen;
    answerHardware();
    onScreen(&screen);
    headless::key('x');
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(output, kBye);
    for (const char* item : {" Main Menu ", "1. Update Player Database", "2. Update Transactions",
                             "3. Print Reports", "4. Fantasy Team Maintenance",
                             "5. Fantasy League Maintenance", "6. Pro Team Maintenance",
                             "7. Go to the DOS Interface", "X. Exit QUILLOR",
                             " QUILLOR Fantasy Baseball, Version 2.17 "})
        EXPECT_NE(screen.find(item), std::string::npos) << item;
    // The settings asked at the first start are saved at the end.
    EXPECT_TRUE(fs::is_regular_file(home / "envir.dat"));
    // The lock is given up and its file removed.
    EXPECT_FALSE(fs::exists(home / "quillor.lck"));
}

// The second way out of the menu must give the same status and the same closing text. The run also
// carries an argument, which must not disturb either.
TEST_F(ProgramTest, EscapeInTheMainMenuLeavesAsXDoes) {
    answerHardware();
    headless::key(Esc);
    EXPECT_EQ(run("-q"), 0);
    EXPECT_EQ(output, kBye);
}

// Choosing 2 returns to the menu with the bar still on that entry, so Enter runs it a second time.
// The screen is copied after both runs, and the menu must be there again.
TEST_F(ProgramTest, EntriesNotYetBuiltReturnAtOnceAndTheMenuComesBack) {
    std::string screen;
    answerHardware();
    headless::keys("2");
    headless::key(Enter);  // the bar stays on the last entry run (2)
    onScreen(&screen);
    headless::key('X');
    EXPECT_EQ(run(), 0);
    EXPECT_NE(screen.find(" Main Menu "), std::string::npos);
}

// Each visit copies its screen into its own string, because all the checks wait until the run is
// over. Entries 1, 5 and 6 open menus that Esc closes, while entry 4 shows an alert that takes
// Enter. A wrong key count in one visit would shift the screens after it.
TEST_F(ProgramTest, EntriesOneFourFiveAndSixOpenTheirMenus) {
    std::string update, teams, league, pro, back;
    answerHardware();
    headless::key('1');
    onScreen(&update);
    headless::key(Esc);
    headless::key('4');  // no league yet: it says so and comes back
    onScreen(&teams);
    headless::key(Enter);
    headless::key('5');
    onScreen(&league);
    headless::key(Esc);
    headless::key('6');
    onScreen(&pro);
    headless::key(Esc);
    onScreen(&back);
    headless::key('X');
    EXPECT_EQ(run(), 0);
    EXPECT_NE(update.find(" Update Player DB Menu "), std::string::npos);
    EXPECT_NE(teams.find("Fantasy League MUST be set-up first!"), std::string::npos);
    EXPECT_NE(league.find(" Maintain Fantasy Leagues "), std::string::npos);
    EXPECT_NE(pro.find(" Maintain Professional Teams "), std::string::npos);
    EXPECT_NE(back.find(" Main Menu "), std::string::npos);
}

// The reports menu is left with X, so two are queued: the first closes that menu and the second
// ends the program. The copy between them shows that the first X did not end both.
TEST_F(ProgramTest, EntryThreeOpensTheReportsMenu) {
    std::string reports, back;
    answerHardware();
    headless::key('3');
    onScreen(&reports);
    headless::key('X');
    onScreen(&back);
    headless::key('X');
    EXPECT_EQ(run(), 0);
    EXPECT_NE(reports.find(" Print Reports Menu "), std::string::npos);
    EXPECT_NE(back.find(" Main Menu "), std::string::npos);
}

// Menu entries are plain function pointers and cannot capture a test's locals, so the count lives
// at namespace scope. It outlasts a single test, and the test that uses it sets it to zero first.
int firstEntryRuns = 0;
int16_t countingEntry() {
    ++firstEntryRuns;
    return 0;
}
// Takes the place of the settings screen behind F9 and reports with 0 that nothing changed.
int unchangedEnvironment() { return 0; }

// F9 first calls the environment hook. When that reports no change, the key goes on to run entry
// 0, even though Down has moved the bar beforehand. The count must be exactly 1: 0 would mean that
// F9 stopped at the hook, 2 that the entry ran twice.
TEST_F(ProgramTest, F9WithNoColourChangeGoesOnToRunTheFirstEntry) {
    firstEntryRuns = 0;
    answerHardware();
    headless::call([&] {
        // The entry and the hook are replaced from inside the run, after the hardware questions,
        // so nothing the start-up sets can overwrite them.
        mainMenuEntries().entry[0] = &countingEntry;
        globalKeyHooks().changeEnvironment = &unchangedEnvironment;
    });
    headless::key(Down);
    headless::key(F9);
    headless::key('x');
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(firstEntryRuns, 1);
}

// The DOS interface writes to the cooked output, not to the windowed screen, so its prompt is
// looked for there. The screen copied after EXIT shows that the menu and the title line were drawn
// again.
TEST_F(ProgramTest, TheDosInterfaceIsEntrySevenAndGivesTheMainMenuBack) {
    std::string after;
    answerHardware();
    headless::key('7');
    headless::keys("EXIT");
    headless::key(Enter);
    onScreen(&after);
    headless::key('x');
    EXPECT_EQ(run(), 0);
    EXPECT_NE(headless::cookedOutput().find("Please type 'EXIT' to return to QUILLOR"), std::string::npos);
    EXPECT_NE(after.find(" Main Menu "), std::string::npos);
    EXPECT_NE(after.find(" QUILLOR Fantasy Baseball, Version 2.17 "), std::string::npos);
}

// A league file that is there but damaged ends the start before anything
// reads or writes it, naming the file; the file stays as it was.
TEST_F(ProgramTest, ADamagedLeagueFileIsToldByNameAndLeftAlone) {
    // Valid files are saved first and the damaged ones are cut from their bytes, so a case differs
    // from a good file only in the damage it names.
    LeagueSettings league;
    setLeagueDefaults(league, "040493");
    FantasyTeam team;
    setNewTeam(team, 0, 260);
    ASSERT_EQ(saveLeague(league), 0);
    ASSERT_EQ(saveTeam(team), 0);
    const std::string leagueBytes = test_support::readHostFile(home / "flleague.db");
    const std::string teamBytes = test_support::readHostFile(home / "flteams.db");
    // A 20-byte header and one record: 20 + 111 = 131 bytes for the league and 20 + 273 = 293 for
    // the team. The cuts below rely on these sizes, so a changed layout stops the test here.
    ASSERT_EQ(leagueBytes.size(), 20u + 111u);
    ASSERT_EQ(teamBytes.size(), 20u + 273u);
    // `file` is both the file to overwrite and the name the alert must show. `remedy` is a piece
    // of the advice, which differs between the supplied mlteams.db and the user's own league
    // files.
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        const char* remedy;
    };
    // The sizes sit just off valid ones. Half of 131 is 65 bytes, the header and 45 bytes of a
    // record; the team file is tried at 294 and 292 bytes instead of 293. A league file with a
    // header and no record is refused as well. Appending '\0' as a character really adds a byte,
    // where an empty string would add none.
    const Case cases[] = {
        {"mlteams.db garbage", "mlteams.db", std::string(200, 'x'), "came with QUILLOR"},
        {"mlteams.db empty", "mlteams.db", "", "came with QUILLOR"},
        {"flleague.db cut to half", "flleague.db", leagueBytes.substr(0, leagueBytes.size() / 2),
         "start without it"},
        {"flleague.db only its header", "flleague.db", leagueBytes.substr(0, 20), "start without it"},
        {"flteams.db a byte appended", "flteams.db", teamBytes + '\0', "start without it"},
        {"flteams.db a byte short", "flteams.db", teamBytes.substr(0, teamBytes.size() - 1),
         "start without it"},
    };
    // Every case starts from a good mlteams.db and no league files, then writes just its own file.
    // Otherwise the damage of the case before could be the one reported.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(home / "mlteams.db");
        fs::copy_file(QUILLOR_MLTEAMS_DB, home / "mlteams.db");
        fs::remove(home / "flleague.db");
        fs::remove(home / "flteams.db");
        test_support::writeHostFile(home / c.file, c.bytes);
        // A new console drops what the previous case left behind. The failed start saved no
        // settings, so the hardware questions come again and are answered again.
        headless::start();
        uiResetForTests();

        std::string screen;
        answerHardware();
        onScreen(&screen);
        headless::key(Enter);
        EXPECT_EQ(run(), 255);
        EXPECT_NE(screen.find(std::string("The file '") + c.file + "' is damaged:"), std::string::npos);
        EXPECT_NE(screen.find(c.remedy), std::string::npos);
        // The menu must not have been reached: the alert comes in its place, and Enter on it ends
        // the program with 255.
        EXPECT_EQ(screen.find(" Main Menu "), std::string::npos);
        EXPECT_EQ(output, "\n\nError in Database encountered.\n" + kByeNoFiles);
        // Comparing the bytes shows that the refused start neither repaired nor rewrote the file.
        EXPECT_EQ(test_support::readHostFile(home / c.file), c.bytes);
    }
}

// A run that stopped while it wrote a unit of work leaves its journal: the
// next start puts the file back before it even checks the league files,
// and says which work was undone.
TEST_F(ProgramTest, AJournalLeftByAStoppedRunIsUndoneAndToldBeforeAnythingElse) {
    // The good bytes are kept, a journal that can restore them is written, and the file is then
    // cut to 100 of its 293 bytes. This is the state of a run that stopped in the middle of a
    // write.
    FantasyTeam team;
    setNewTeam(team, 0, 260);
    ASSERT_EQ(saveTeam(team), 0);
    const std::string teamBytes = test_support::readHostFile(home / "flteams.db");
    db::journal::Journal journal;
    journal.label = "the update file A061393.UPD";
    db::journal::FileBefore before;
    // The journal names the file by its full host path with links resolved, not relative to the
    // current directory.
    before.hostPath = fs::canonical(home / "flteams.db").string();
    before.length = long(teamBytes.size());
    // One range from offset 0 holds the whole old file, so undoing it gives back the 293 bytes
    // whatever the cut file still contains.
    before.ranges.push_back({0, std::vector<std::uint8_t>(teamBytes.begin(), teamBytes.end())});
    journal.files.push_back(before);
    const std::vector<std::uint8_t> bytes = db::journal::encode(journal);
    test_support::writeHostFile(home / "unit.jnl", std::string(bytes.begin(), bytes.end()));
    // Half written: the file cut in the middle of its record.
    test_support::writeHostFile(home / "flteams.db", teamBytes.substr(0, 100));

    std::string screen;
    answerHardware();
    onScreen(&screen);
    // Enter closes the message about the undone work, and x then leaves the main menu, so the
    // start went on as usual after the undo.
    headless::key(Enter);
    headless::key('x');
    // Status 0 also proves the order. Had the league files been checked first, the 100-byte file
    // would have been taken as damaged and the run would have ended with 255.
    EXPECT_EQ(run(), 0);
    EXPECT_NE(screen.find("QUILLOR stopped before it had saved"), std::string::npos) << screen;
    EXPECT_NE(screen.find("the update file A061393.UPD."), std::string::npos) << screen;
    EXPECT_NE(screen.find("What it had begun was undone."), std::string::npos) << screen;
    EXPECT_EQ(test_support::readHostFile(home / "flteams.db"), teamBytes);
    // The journal must be gone after it is used, or the next start would undo the same work again,
    // over newer data.
    EXPECT_FALSE(fs::exists(home / "unit.jnl"));
}

// A home copied with its envir.dat: the copy works on its own files, says
// so once, and saves its own paths; a reset there leaves the original as
// it was.
TEST_F(ProgramTest, ACopiedHomeWorksOnItsOwnFilesAndSavesItsOwnPaths) {
    // The first run stores an envir.dat that names the original home. Copying the directory
    // afterwards gives a home whose settings point elsewhere, and a reset there shows which files
    // the program really works on.
    FantasyTeam team;
    setNewTeam(team, 0, 260);
    ASSERT_EQ(saveTeam(team), 0);
    answerHardware();
    headless::key('x');
    ASSERT_EQ(run(), 0);
    ASSERT_TRUE(fs::exists(home / "envir.dat"));
    // Maps relative paths to file contents, so comparing two snapshots finds added, removed and
    // changed files alike. The lock file is left out because it belongs to a run and not to the
    // league's data.
    const auto snapshot = [](const fs::path& root) {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file() && entry.path().filename() != "quillor.lck")
                files[fs::relative(entry.path(), root).string()] = test_support::readHostFile(entry.path());
        return files;
    };
    const auto original = snapshot(home);

    test_support::TemporaryDirectory copies("quillor-copy-");
    const fs::path copy = copies.path() / "league";
    fs::copy(home, copy, fs::copy_options::recursive);
    // Entering the copy makes it the home of the next run. Its envir.dat exists, so no hardware
    // questions come, and the first screen is the message about the other home.
    ASSERT_TRUE(test_support::TemporaryHome::enter(copy));
    std::string screen;
    onScreen(&screen);
    headless::key(Enter);
    // Reset Database with the team fields: Continue, Continue, Yes.
    for (int key : {int('1'), int('8'), int(Down), int(Enter), int(Down), int(Enter), int(Down),
                    int(Enter), int('x'), int('x')})
        headless::key(key);
    const int status = run();
    // The original home is entered again before the checks, since a failing assertion would leave
    // the test with the copy still current.
    ASSERT_TRUE(test_support::TemporaryHome::enter(home));
    EXPECT_EQ(status, 0) << screen;
    EXPECT_NE(screen.find("The settings name another home:"), std::string::npos) << screen;
    EXPECT_NE(screen.find("QUILLOR works on the files of this"), std::string::npos) << screen;
    EXPECT_EQ(snapshot(home), original);
    // The reset removed the team file in the copy, while the equal snapshots show that the
    // original kept its own.
    EXPECT_FALSE(fs::exists(copy / "flteams.db"));

    // The copy's envir.dat now names the copy.
    ASSERT_TRUE(test_support::TemporaryHome::enter(copy));
    // The settings are read from the home entered at that moment into the shared environment(),
    // where they stay after the test goes back to the original.
    ASSERT_EQ(readEnvironmentFile(), 0);
    ASSERT_TRUE(test_support::TemporaryHome::enter(home));
    // The DOS form comes without a closing backslash, while the stored directories end in one. The
    // subdirectories are stored in capitals although the host names are in small letters.
    const std::string copyHome = test_support::TemporaryHome::dosPath(fs::canonical(copy)) + "\\";
    EXPECT_EQ(std::string(environment().homeDirectory), copyHome);
    EXPECT_EQ(std::string(environment().yearlyDirectory), copyHome + "YEARLY\\");
    EXPECT_EQ(std::string(environment().updateDirectory), copyHome + "UPDATE\\");
}

// `damage` is a function pointer, so the cases can use only lambdas without captures and get the
// home as an argument. All of `alertLines` must appear on the one alert screen.
struct StartFailure {
    const char* name;
    void (*damage)(const fs::path& home);
    std::vector<const char*> alertLines;
};

TEST_F(ProgramTest, MissingFilesAndDirectoriesEndTheStartWithTheirAlertsAndStatus255) {
    const StartFailure cases[] = {
        {"no mlteams.db", [](const fs::path& h) { fs::remove(h / "mlteams.db"); },
         {"Can't find Pro Teams file", "'mlteams.db'", "Should be in main directory!", "Sorry"}},
        {"mlteams.db is a directory",
         [](const fs::path& h) {
             // The name exists but is a directory, which must count as a missing file.
             fs::remove(h / "mlteams.db");
             fs::create_directory(h / "mlteams.db");
         },
         {"Can't find Pro Teams file"}},
        {"no yearly directory", [](const fs::path& h) { fs::remove(h / "yearly"); },
         {"Can't find 'yearly' directory!", "Sorry"}},
        {"YEARLY is a plain file",
         [](const fs::path& h) {
             // The real directory goes first, so a plain file is all that is left under that name,
             // and it must not pass for the directory.
             fs::remove(h / "yearly");
             std::ofstream(h / "YEARLY") << "not a directory";
         },
         {"Can't find 'yearly' directory!"}},
        {"no update directory", [](const fs::path& h) { fs::remove(h / "update"); },
         {"Can't find update directory!", "Sorry"}},
    };
    for (const StartFailure& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all is needed because a case may have left a directory where a file belongs, or
        // the reverse. Both spellings of yearly are cleared, since on the host they are two
        // different names.
        fs::remove_all(home / "mlteams.db");
        fs::remove_all(home / "yearly");
        fs::remove_all(home / "YEARLY");
        fs::remove_all(home / "update");
        fs::copy_file(QUILLOR_MLTEAMS_DB, home / "mlteams.db");
        fs::create_directory(home / "yearly");
        fs::create_directory(home / "update");
        // The damage comes after the home is rebuilt, so exactly one thing is wrong in each run.
        c.damage(home);
        headless::start();
        uiResetForTests();

        std::string screen;
        answerHardware();
        onScreen(&screen);
        headless::key(Enter);
        EXPECT_EQ(run(), 255);
        for (const char* line : c.alertLines) EXPECT_NE(screen.find(line), std::string::npos) << line;
        EXPECT_EQ(screen.find(" Main Menu "), std::string::npos);
        EXPECT_EQ(output,
                  "\n\nProgram and support files have to be\nin the CORRECT drive and directory.\n" +
                      kByeNoFiles);
        // This home held no marker beforehand, so the failed start must leave none.
        EXPECT_FALSE(fs::exists(home / "quillor.lck"));
    }
}

// The marker already says "running" when the start fails for want of mlteams.db. Removing it would
// hide the unclean run from the next start, which has not yet had the chance to deal with it.
TEST_F(ProgramTest, AFailedStartKeepsTheMarkerOfAnUncleanRunForTheNextStart) {
    fs::remove(home / "mlteams.db");
    test_support::writeHostFile(home / "quillor.lck", "running\n");
    answerHardware();
    headless::key(Enter);
    EXPECT_EQ(run(), 255);
    EXPECT_EQ(test_support::readHostFile(home / "quillor.lck"), "running\n");

    // The same without the screen, as the command verbs start.
    headless::start();
    uiResetForTests();
    headless::key(Enter);  // its alert
    EXPECT_EQ(startUpWithoutScreen(), -1);
    // The shutdown is called even though the start returned -1, and it too must leave the marker
    // in place.
    shutDownWithoutScreen();
    EXPECT_EQ(test_support::readHostFile(home / "quillor.lck"), "running\n");
}

// A directory this process cannot create files in: the home made read-only,
// or for root, whom permissions do not stop, sysfs; "" when there is none.
fs::path unwritableDirectory(const fs::path& home) {
    // An ordinary user is stopped by taking the write permission from the home itself. The fixture
    // has already put its files there by then.
    if (::geteuid() != 0) {
        fs::permissions(home, fs::perms::owner_write, fs::perm_options::remove);
        return home;
    }
    // Root has to try it out: a file is created in /sys, and if that works it is removed again and
    // the empty path tells the caller to skip.
    const int fd = ::open("/sys/quillor-probe", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0) {
        ::close(fd);
        ::unlink("/sys/quillor-probe");
        return {};
    }
    return "/sys";
}

// The refusal comes before the hardware questions, so no answer to them is queued. The message
// must speak of writing and not of a damaged file, although a start that cannot write might look
// like either.
TEST_F(ProgramTest, AHomeThatCannotBeWrittenToIsToldSoAndEnds) {
    const fs::path unwritable = unwritableDirectory(home);
    if (unwritable.empty()) GTEST_SKIP() << "no directory here refuses new files";
    ASSERT_TRUE(test_support::TemporaryHome::enter(unwritable));
    std::string screen;
    onScreen(&screen);
    headless::key(Enter);
    const int status = run();
    // The permission is given back before any check can end the test, so the temporary home can be
    // removed. For root nothing was taken away, and adding it changes nothing.
    fs::permissions(home, fs::perms::owner_all, fs::perm_options::add);
    ASSERT_TRUE(test_support::TemporaryHome::enter(home));
    EXPECT_EQ(status, 255);
    EXPECT_NE(screen.find("QUILLOR cannot write to this directory:"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("damaged"), std::string::npos) << screen;
    EXPECT_EQ(output, "\n\nQUILLOR cannot write to this directory (it is read-only\n"
                      "or not yours), and it keeps the season's files there.\n" + kByeNoFiles);
}

// flock() locks belong to the open file, not to the process, so a lock held through this
// descriptor shuts out the program run in the same process. The descriptor has to stay open until
// run() returns, since closing it gives up the lock.
TEST_F(ProgramTest, ASecondCopyInTheSameHomeIsToldSoAndEnds) {
    int fd = ::open((home / "quillor.lck").c_str(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    std::string screen;
    onScreen(&screen);
    headless::key(Enter);
    EXPECT_EQ(run(), 255);
    ::close(fd);
    EXPECT_NE(screen.find("QUILLOR is already running"), std::string::npos);
    EXPECT_EQ(output, "\n\nQUILLOR is already running in this directory.\n" + kByeNoFiles);
}

TEST_F(ProgramTest, AHomePathADosPathCannotCarryIsRefused) {
    // The name holds one backslash, which is an ordinary character in a host name but separates
    // directories in a DOS path.
    fs::path odd = home / "back\\slash";
    fs::create_directory(odd);
    fs::current_path(odd);  // the DOS services still see the home above
    std::ofstream(odd / "mlteams.db") << "teams";
    std::string screen;
    onScreen(&screen);
    headless::key(Enter);
    EXPECT_EQ(run(), 255);
    EXPECT_NE(screen.find("cannot carry"), std::string::npos);
    EXPECT_NE(output.find("that a DOS path cannot carry"), std::string::npos);
    // The refused directory must stay as it was, without a lock file.
    EXPECT_FALSE(fs::exists(odd / "quillor.lck"));
}

// Everything else a start needs is created in the deep directory, so its length is the one reason
// left to refuse it.
TEST_F(ProgramTest, AHomePathTooLongForTheDirectoryFieldsIsRefused) {
    // The DOS form of the path with "YEARLY" after it must fit 260 characters.
    fs::path deep = home;
    while (deep.string().size() < 260) deep /= std::string(50, 'd');
    fs::create_directories(deep);
    test_support::TemporaryHome::enter(deep);
    std::ofstream(deep / "mlteams.db") << "teams";
    fs::create_directory(deep / "yearly");
    fs::create_directory(deep / "update");
    std::string screen;
    onScreen(&screen);
    headless::key(Enter);
    int status = run();
    test_support::TemporaryHome::enter(home);
    EXPECT_EQ(status, 255);
    EXPECT_NE(screen.find("is too long"), std::string::npos);
    EXPECT_NE(output.find("too long"), std::string::npos);
}

// With no windows there is nothing to show an alert in, so the reason goes to standard output
// alone. No key is queued, and a program that waited for one would never get it.
TEST_F(ProgramTest, WindowsThatCannotBeMadeEndTheStartWithoutAnAlert) {
    uiFailAllocations(5);
    EXPECT_EQ(run(), 255);
    // The setting outlives the run and is put back, so that later tests can make their windows.
    uiFailAllocations(0);
    EXPECT_EQ(output, "\n\nSorry!\nNot enough memory available to run program.\n" + kByeNoFiles);
    EXPECT_EQ(headless::pending(), 0u);
}

// Later runs build on the first, whose envir.dat turns the hardware questions off. The switches
// are given with a slash or a dash and in small or capital letters, and these forms are all taken.
TEST_F(ProgramTest, TheSwitchesGiveTheWipeAndForceTheHardwareQuestions) {
    // A first run stores envir.dat.
    answerHardware();
    headless::key('x');
    ASSERT_EQ(run(), 0);

    // Without E the stored settings are used: no questions.
    std::string screen;
    // Starts as true, so the later check for false can pass only if the queued call really ran and
    // read the flag.
    bool wipe = true;
    headless::start();
    uiResetForTests();
    onScreen(&screen);
    headless::call([&] { wipe = (standardWindow(menuWindow)->flags & WIN_WIPE) != 0; });
    headless::key('x');
    EXPECT_EQ(run("/z"), 0);
    EXPECT_EQ(screen.find("Hardware Configuration"), std::string::npos);
    EXPECT_FALSE(wipe);

    // E forces them although envir.dat exists.
    headless::start();
    uiResetForTests();
    // The screen is copied before Esc is queued, while the questions are still up.
    onScreen(&screen);
    answerHardware();
    headless::key('x');
    EXPECT_EQ(run("/e"), 0);
    EXPECT_NE(screen.find("Hardware Configuration"), std::string::npos);

    // C gives the menus the wipe effect (not the notepad).
    bool notepadWipe = true;
    headless::start();
    uiResetForTests();
    headless::call([&] {
        // Here `wipe` is still false from the run before and `notepadWipe` starts as true, so both
        // checks need a fresh reading. The flags are read during the run, while the windows exist.
        wipe = (standardWindow(menuWindow)->flags & WIN_WIPE) != 0;
        notepadWipe = (standardWindow(notepadWindow)->flags & WIN_WIPE) != 0;
    });
    headless::key('x');
    EXPECT_EQ(run("-C"), 0);
    EXPECT_TRUE(wipe);
    EXPECT_FALSE(notepadWipe);
}

// Changing the attribute alone leaves the cells on the screen as they are. The returned code is
// what makes the menu driver paint the desktop again.
int16_t repaintingEntry() {
    windowAttribute(desktopWindow) = 0x1E;
    return REPAINT_DESKTOP;
}

TEST_F(ProgramTest, AnEntryReturningRepaintDesktopRepaintsItBeforeTheMenuComesBack) {
    uint8_t before = 0, after = 0;
    answerHardware();
    headless::call([&] {
        // The same desktop cell is read before and after the entry runs. Index 3 is the menu's
        // entry 4, as the table counts from zero.
        before = headless::attributeAt(2, 2);
        mainMenuEntries().entry[3] = &repaintingEntry;
    });
    headless::key('4');
    headless::call([&] { after = headless::attributeAt(2, 2); });
    headless::key('x');
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(before, 0x0F);  // black desktop after the first configuration
    EXPECT_EQ(after, 0x1E);
}

// Makes one file creation fail with EROFS, which brings up the critical error box. The entry
// returns 0 whatever the answer was, so it is the recorded fatal code, not the entry's result,
// that ends the menus.
int16_t failingEntry() {
    // A write to a read-only disk: the handler asks, the call fails.
    platform::injectFault(platform::FileCall::Create, EROFS);
    int handle = platform::dosCreate("broken.dat");
    if (handle >= 0) platform::dosClose(handle);
    return 0;
}

// No x is queued, so the program must leave the main menu by itself once Abort is chosen. The
// tables are still closed and the closing text appears, but the changed settings are not saved.
TEST_F(ProgramTest, AbortAtACriticalErrorEndsEveryMenuAndTheProgramWithStatusZero) {
    std::string alertScreen;
    answerHardware();  // settings changed: they would be saved at a normal end
    headless::call([&] { mainMenuEntries().entry[0] = &failingEntry; });
    headless::key('1');
    onScreen(&alertScreen);
    headless::key(Enter);  // Abort application
    EXPECT_EQ(run(), 0);
    EXPECT_NE(alertScreen.find("Disk error on Drive 'C:'"), std::string::npos);
    EXPECT_NE(alertScreen.find("Attempt to write to a"), std::string::npos);
    EXPECT_NE(alertScreen.find("Abort application"), std::string::npos);
    EXPECT_EQ(output, kBye);
    EXPECT_FALSE(fs::exists(home / "envir.dat"));
    EXPECT_EQ(headless::pending(), 0u);
}

// Down moves from Abort to Retry. The failed call is not repeated, so the retry code is still set
// when the main menu gets control back, and the menu ends as it does for Abort. The code can still
// be read after the run.
TEST_F(ProgramTest, ARetryAnswerLeftOverAtTheMainMenuAlsoEndsTheProgram) {
    answerHardware();
    headless::call([&] { mainMenuEntries().entry[0] = &failingEntry; });
    headless::key('1');
    headless::key(Down);
    headless::key(Enter);  // Retry operation: nothing retries this call
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(output, kBye);
    EXPECT_EQ(fatalCode(), kFatalRetry);
    EXPECT_EQ(headless::pending(), 0u);
}

// The signal arrives at the main menu with no key behind it. The normal closing text and the
// missing lock file show that the shutdown steps ran, rather than the process simply stopping.
TEST_F(ProgramTest, AQuitSignalUnwindsAndClosesInOrder) {
    answerHardware();
    headless::quitSignal();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(output, kBye);
    EXPECT_FALSE(fs::exists(home / "quillor.lck"));
}

TEST(HomeLock, AMarkerLeftByAnUncleanRunIsSeenAndClearedAtTheEnd) {
    test_support::TemporaryDirectory temporary{"quillor-lock-"};
    ASSERT_TRUE(temporary.made());
    const fs::path& dir = temporary.path();
    // The directory is new, so the lock is free and there is no marker to report.
    EXPECT_EQ(platform::takeHomeLock(dir.c_str()), platform::HomeLockResult::Taken);
    EXPECT_FALSE(platform::previousRunUnclean());
    // A killed run leaves its marker: simulate by not releasing and
    // reading what is on disk.
    std::ifstream in(dir / "quillor.lck");
    std::string marker;
    std::getline(in, marker);
    EXPECT_EQ(marker, "running");
    platform::releaseHomeLock();
    EXPECT_FALSE(fs::exists(dir / "quillor.lck"));

    // A start that fails before its tables are open keeps the marker of an
    // unclean run for the next start, and leaves nothing when there was none.
    std::ofstream(dir / "quillor.lck") << "running\n";
    EXPECT_EQ(platform::takeHomeLock(dir.c_str()), platform::HomeLockResult::Taken);
    EXPECT_TRUE(platform::previousRunUnclean());
    // Abandoning gives up the lock, as the next take shows, but keeps the earlier run's marker.
    // Releasing after a completed run clears it, so the take after that reports a clean run.
    platform::abandonHomeLock();
    EXPECT_EQ(test_support::readHostFile(dir / "quillor.lck"), "running\n");
    EXPECT_EQ(platform::takeHomeLock(dir.c_str()), platform::HomeLockResult::Taken);
    EXPECT_TRUE(platform::previousRunUnclean());
    platform::releaseHomeLock();
    EXPECT_EQ(platform::takeHomeLock(dir.c_str()), platform::HomeLockResult::Taken);
    EXPECT_FALSE(platform::previousRunUnclean());
    // With no marker found at the take, abandoning removes the one this take wrote. Leaving it
    // would make the next start report an unclean run that never was.
    platform::abandonHomeLock();
    EXPECT_FALSE(fs::exists(dir / "quillor.lck"));
}

}  // namespace
