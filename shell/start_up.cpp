// Start-up and shutdown, with the screen and without.
#include "shell/start_up.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/console.h"
#include "platform/critical.h"
#include "platform/dosfs.h"
#include "platform/home_lock.h"
#include "platform/video.h"
#include "shell/desktop.h"
#include "shell/environment_screens.h"
#include "shell/global_keys_install.h"
#include "shell/main_menu.h"
#include "shell/season_display.h"
#include "store/environment.h"
#include "store/league_files.h"
#include "store/player_list.h"
#include "store/season_tables.h"
#include "store/season_units.h"
#include "store/tables.h"
#include "ui/alert.h"
#include "ui/alert_text.h"
#include "ui/critical_error.h"
#include "ui/damaged_file_alert.h"
#include "ui/global_keys.h"
#include "ui/standard_windows.h"
#include "ui/text.h"
#include "ui/window.h"
#include "update/remove_update.h"

namespace {

const char* const kTitle = "QUILLOR Fantasy Baseball, Version 2.17";
const char* const kFarewellNotice = "Your league's files are closed.\n";

const char* const kProTeamsFile = "mlteams.db";
const char* const kOpenProblem = "Problems opening Databases!][Sorry]";
constexpr int kAlertHomeColumns = 48;  // a path between quotes and a full stop

// What shutDown writes for each fatalCode after a failed start.
struct FatalText {
    int code;
    const char* text;
};
const FatalText kFatalTexts[] = {
    {kFatalOutOfMemory, "\n\nSorry!\nNot enough memory available to run program.\n"},
    {kFatalMissingFile, "\n\nProgram and support files have to be\nin the CORRECT drive and directory.\n"},
    {kFatalAbort, "\n\nSorry!\nHardware error. Exiting program.\n"},
    {kFatalTables, "\n\nError in Database encountered.\n"},
    {kFatalAlreadyRunning, "\n\nQUILLOR is already running in this directory.\n"},
    {kFatalBadHome,
     "\n\nThe path of this directory is too long, or holds characters\n"
     "that a DOS path cannot carry. Please run QUILLOR from another one.\n"},
    {kFatalReadOnlyHome,
     "\n\nQUILLOR cannot write to this directory (it is read-only\n"
     "or not yours), and it keeps the season's files there.\n"},
};

bool restoreTerminal = false;
// Set once start-up has opened the tables: only then are there league files
// to close, and only then does the farewell say they are closed.
bool databasesOpened = false;
// The failed writes before this run (the count is the process's).
long failedWritesAtStart = 0;

// After an Abort, or any write that failed, the files may be half written:
// the run did not end cleanly, and the next start rebuilds the indexes and
// the player list.
bool runEndedCleanly() {
    return !runAbandoned() && platform::failedWrites() == failedWritesAtStart;
}

// The lock goes with its file after a run that opened the tables; a start
// that failed before keeps the marker of an unclean run for the next one.
// A run that opened them but did not end cleanly keeps the marker too.
void giveUpHomeLock() {
    if (!databasesOpened)
        platform::abandonHomeLock();
    else if (runEndedCleanly())
        platform::releaseHomeLock();
    else
        platform::keepHomeLockMarked();
}

void say(const char* text) { std::fputs(text, stdout); }

// A host directory whose components hold a backslash, a colon or a control
// character cannot be written as a DOS path.
bool hostHomeUsable() {
    std::error_code error;
    std::string home = std::filesystem::current_path(error).string();
    if (error) return false;
    for (unsigned char c : home)
        if (c == '\\' || c == ':' || c < 32 || c == 127) return false;
    return true;
}

// The start-up and the exit box: menuWindow, five rows high, centred.
void showBox(const char* title, const char* line) {
    Window* w = standardWindow(menuWindow);
    if (w == nullptr) return;
    prepareWindow(menuWindow, (25 - 5) / 2 - 1, 5, title);
    writeCentred(w, 1, line);
    windowShow(w);
}

// The league files that are there must be whole record files of their
// kind: a damaged one is told by name and the start ends, before anything
// could take it for "no league" or show it as blank fields, or write over it.
bool leagueFilesReadable(const char* home) {
    struct LeagueFile {
        const char* name;
        std::size_t recordLength;
        bool needsRecord;   // flleague.db is its one record
        bool mayGoWithout;  // only mlteams.db must be there
    };
    const LeagueFile files[] = {
        {kProTeamFileName, kProTeamRecordLength, false, false},
        {kLeagueFileName, kLeagueRecordLength, true, true},
        {kTeamFileName, kFantasyTeamRecordLength, false, true},
    };
    for (const LeagueFile& f : files) {
        char path[kPathFieldSize + 16];
        copyText(path, home);
        appendText(path, f.name);
        if (checkLeagueFile(path, f.recordLength, f.needsRecord) == LEAGUE_FILE_FAILED) {
            damagedFileAlert(f.name, f.mayGoWithout);
            return false;
        }
    }
    return true;
}

// The tables (player, stats, trans, farm, notes) and the player list are
// opened here at start-up; 0 when they are open. When previousRunUnclean()
// says the last run did not close them, every table's index file and the
// player list are to be rebuilt here too, telling the user in one alert.
// A reset of the database that the last run did not finish is done here:
// its files deleted before the tables open, the rest once they are open.
int openDatabasesAtStartUp() {
    deleteFilesOfInterruptedReset();
    deleteTablesOfInterruptedCreation();
    int opened = platform::previousRunUnclean() ? openTablesRebuildingIndexes() : openTables();
    if (opened == 0 && finishInterruptedReset() < 0 && tables().player.table == nullptr) return -1;
    return opened;
}

// A unit of work (store/season_units.h) that the last run could not finish
// saving is undone first, before anything reads the files it was writing,
// telling the user in one alert. 0, or -1 with fatalCode set when it could
// not be undone.
int undoUnfinishedWork() {
    std::string undone;
    int recovered = recoverSeasonJournal(undone);
    if (recovered == 0) return 0;
    char message[160];
    copyText(message, "[QUILLOR stopped before it had saved|", sizeof message);
    appendText(message, undone.empty() ? "its last piece of work" : undone.c_str(), sizeof message);
    appendText(message, recovered > 0 ? ".|What it had begun was undone.][Ok]"
                                      : ",|and that could not be undone.][Sorry]",
               sizeof message);
    alert(-2, message);
    if (recovered > 0) return 0;
    setFatalCode(kFatalTables);
    return -1;
}

// The tables still open and the player list are closed here at shutdown.
void closeDatabasesAtShutDown() {
    closePlayerList();
    closeTables();
}


// The home directory made this run's own: the environment defaults from
// it, and the lock that keeps a second copy out. 0, or -1 with fatalCode
// set and the user told.
int claimHome() {
    if (setEnvironmentDefaults() != 0 || !hostHomeUsable()) {
        alert(kNoHelpTopic, "[The path of this directory is too long,|or holds characters that a DOS path|"
                  "cannot carry.][Sorry]");
        setFatalCode(kFatalBadHome);
        return -1;
    }
    const platform::HomeLockResult lock = platform::takeHomeLock();
    if (lock == platform::HomeLockResult::Busy) {
        alert(kNoHelpTopic, "[QUILLOR is already running|in this directory!][Sorry]");
        setFatalCode(kFatalAlreadyRunning);
        return -1;
    }
    // Every file of the season is written here: without the right to write
    // the first save would fail, and an open for writing would take a sound
    // file for a damaged one.
    if (lock == platform::HomeLockResult::ReadOnly) {
        alert(kNoHelpTopic, "[QUILLOR cannot write to this directory:|it is read-only or not yours.][Sorry]");
        setFatalCode(kFatalReadOnlyHome);
        return -1;
    }
    return 0;
}

// envir.dat read from a copied or moved home names the home it came from:
// this directory is taken as the home instead (store/environment.h), and
// the user is told in one alert.
void takeThisDirectoryAsHome(const std::string& startedIn) {
    std::string previous;
    if (!adoptStartingHome(startedIn.c_str(), previous)) return;
    char shown[kAlertHomeColumns + 1];
    alertSafeText(previous.c_str(), kAlertHomeColumns, shown, sizeof shown);
    std::string message = "[The settings name another home:|'";
    message += shown;
    message += "'.|QUILLOR works on the files of this|directory and keeps its paths.][Ok]";
    alert(kNoHelpTopic, message.c_str());
}

// mlteams.db and the yearly and update directories of the settings must be
// there. 0, or -1 with fatalCode set and the user told.
int checkHomeFiles() {
    const EnvironmentSettings& env = environment();
    char path[kPathFieldSize + 16];
    copyText(path, env.homeDirectory);
    appendText(path, kProTeamsFile);
    if (!platform::dosIsFile(path)) {
        char message[128];
        copyText(message, "Can't find Pro Teams file|'");
        appendText(message, kProTeamsFile);
        appendText(message, "'|Should be in main directory!][Sorry]");
        alert(kNoHelpTopic, message);
        setFatalCode(kFatalMissingFile);
        return -1;
    }
    if (!leagueFilesReadable(env.homeDirectory)) {
        setFatalCode(kFatalTables);
        return -1;
    }
    copyText(path, env.yearlyDirectory);
    trimChar(path, '\\');
    if (!platform::dosIsDirectory(path)) {
        alert(kNoHelpTopic, "Can't find 'yearly' directory!][Sorry]");
        setFatalCode(kFatalMissingFile);
        return -1;
    }
    copyText(path, env.updateDirectory);
    trimChar(path, '\\');
    if (!platform::dosIsDirectory(path)) {
        alert(kNoHelpTopic, "Can't find update directory!][Sorry]");
        setFatalCode(kFatalMissingFile);
        return -1;
    }
    return 0;
}

// Without a screen nobody answers the critical-error box: the error is told
// as a message (its lines, the one button "Abort") and answered Abort, so
// every loop stops and the run ends. The same error met again (closing the
// tables on the disk that just failed) is answered without telling it twice.
std::string lastCriticalText;

void abortOnCriticalError(const platform::CriticalError& error) {
    char message[160];
    criticalErrorMessage(error, message, sizeof message);
    std::string text = message;
    text = text.substr(0, text.find(']') + 1) + "[Abort]";
    if (text != lastCriticalText) alert(-1, text.c_str());
    lastCriticalText = text;
    setFatalCode(kFatalAbort);
}

}  // namespace

void beginRun(bool ownsTerminal) {
    restoreTerminal = ownsTerminal;
    databasesOpened = false;
}

int startUp(bool wipe) {
    failedWritesAtStart = platform::failedWrites();
    uiInit();
    installCriticalErrorHandler();
    installGlobalKeys();
    installSeasonDisplay();
    installMainMenuEntries();
    setBlink(0);
    copyText(titleText(), kTitle, kTitleTextSize);

    if (createStandardWindows(wipe) != 0) {
        setFatalCode(kFatalOutOfMemory);
        return -1;
    }

    if (claimHome() != 0) return -1;
    const std::string startedIn = environment().homeDirectory;
    loadEnvironment();
    drawDesktop();
    takeThisDirectoryAsHome(startedIn);
    if (undoUnfinishedWork() != 0) return -1;
    if (checkHomeFiles() != 0) return -1;

    showBox(" Initialize ", " Opening Databases ");
    int opened = openDatabasesAtStartUp();
    windowClose(standardWindow(menuWindow));
    databasesOpened = opened == 0;
    if (opened != 0) {
        alert(kNoHelpTopic, kOpenProblem);
        setFatalCode(kFatalTables);
        return -1;
    }
    return 0;
}

int shutDown(int status) {
    if (standardWindowsReady()) {
        showBox(" Exit QUILLOR ", " Closing Databases ");
        closeDatabasesAtShutDown();
        windowClose(standardWindow(menuWindow));
        freeStandardWindows();
    } else {
        closeDatabasesAtShutDown();
    }
    if (screenState.mouseState >= 0) {
        mouseSetTextPointer(0, 0x77FF, 0x7700);
        mouseHide();
    }
    if (getVideoMode() != screenState.startVideoMode) setVideoMode(screenState.startVideoMode);
    setCursorPosition(0, 24);
    setCursorShape(screenState.startCursorShape);
    removeCriticalErrorHandler();
    giveUpHomeLock();
    platform::present();
    if (restoreTerminal) platform::stopConsole();

    if (status != 0) {
        const char* text = nullptr;
        for (const FatalText& f : kFatalTexts)
            if (f.code == fatalCode()) text = f.text;
        if (text != nullptr) {
            say(text);
        } else {
            char number[12];
            say("\n\nSorry!\nSystem error. Can't run program.\n(");
            say(longToText(status, number));
            say(")\n");
        }
    }
    say("\n\nBye!\n");
    say(titleText());
    say(".\n");
    if (databasesOpened) say(kFarewellNotice);
    databasesOpened = false;
    std::fflush(stdout);
    return status & 0xFF;
}

int startUpWithoutScreen() {
    databasesOpened = false;
    failedWritesAtStart = platform::failedWrites();
    uiInit();
    lastCriticalText.clear();
    platform::setCriticalErrorHandler(abortOnCriticalError);
    installSeasonDisplay();
    if (createStandardWindows(false) != 0) {
        setFatalCode(kFatalOutOfMemory);
        return -1;
    }
    if (claimHome() != 0) return -1;
    const std::string startedIn = environment().homeDirectory;
    // Without a screen nobody answers the hardware questions: a missing or
    // unreadable envir.dat leaves the defaults.
    readEnvironmentFile();
    takeThisDirectoryAsHome(startedIn);
    if (undoUnfinishedWork() != 0) return -1;
    if (checkHomeFiles() != 0) return -1;
    if (openDatabasesAtStartUp() != 0) {
        alert(kNoHelpTopic, kOpenProblem);
        setFatalCode(kFatalTables);
        return -1;
    }
    databasesOpened = true;
    return 0;
}

void shutDownWithoutScreen() {
    closeDatabasesAtShutDown();
    // Only a home taken over marks the settings changed here.
    if (fatalCode() == kFatalNone && environment().settingsChanged) saveEnvironment();
    freeStandardWindows();
    removeCriticalErrorHandler();
    giveUpHomeLock();
    databasesOpened = false;
}
