// The environment settings: envir.dat's bytes, loading and saving, the
// first configuration, the colour table, the environment dialog with its
// screens, and the directory check.
#include <gtest/gtest.h>

#include <cerrno>
#include <cctype>
#include <cstring>

#include "env_fixture.h"
#include "platform/critical.h"
#include "platform/keyboard.h"
#include "shell/environment_screens.h"
#include "store/environment.h"
#include "ui/text.h"
#include "ui/standard_windows.h"
#include "ui/window.h"

namespace {

namespace key = platform::key;
namespace headless = platform::headless;

// The file is a header of 20 bytes, one status byte, and the record itself, which therefore starts
// at byte 21.
constexpr long kFileSize = 20 + 1 + kEnvironmentRecordLength;

// A record with known values for the save and load tests. settingsChanged is 1 on purpose, since
// it must be stored as 0.
EnvironmentSettings sampleSettings() {
    EnvironmentSettings s;
    s.colourMonitor = 1;
    s.notIbmCompatible = 1;
    s.snowWait = 1;
    s.whiteBackground = 2;
    s.windowColours = 0;
    s.shadowAttribute = 0x70;
    s.shadowChar = 219;
    std::strcpy(s.homeDirectory, "C:\\QUILLOR\\");
    std::strcpy(s.yearlyDirectory, "C:\\QUILLOR\\YEARLY\\");
    std::strcpy(s.updateDirectory, "D:\\UPD\\");
    s.settingsChanged = 1;
    return s;
}

// Reads two bytes, low byte first: 48 12 in hex gives 0x1248. The casts to uint8_t keep a byte
// above 127 from being extended with its sign, which would spoil the high half. Both bytes must
// lie inside the string.
uint16_t word(const std::string& bytes, std::size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                 (static_cast<uint8_t>(bytes[at + 1]) << 8));
}
// The low word comes first, as the low byte does within a word.
uint32_t dword(const std::string& bytes, std::size_t at) {
    return word(bytes, at) | (static_cast<uint32_t>(word(bytes, at + 2)) << 16);
}

class EnvironmentTest : public ShellDirectoryTest {
protected:
    // Replaces the running screen with a colour or monochrome one. The settings are reset last, so
    // answers given in an earlier case do not carry over; colourMonitor then starts as 1 even on a
    // monochrome screen.
    void restartScreen(bool colour) {
        freeStandardWindows();
        headless::Options options;
        options.colour = colour;
        startScreen(options);
        useProgramEnvironment();
    }
};

// Pins the byte offsets, on which existing envir.dat files depend. The first two fields take two
// bytes each, low byte first. Each path takes 261 bytes: the first starts at 10, the next at 271
// and 532, and settingsChanged follows at 793.
TEST_F(EnvironmentTest, RecordBytesFollowTheLayout) {
    uint8_t record[kEnvironmentRecordLength];
    encodeEnvironment(sampleSettings(), record);
    EXPECT_EQ(record[0], 1);
    EXPECT_EQ(record[1], 0);
    EXPECT_EQ(record[2], 1);
    EXPECT_EQ(record[3], 0);
    EXPECT_EQ(record[4], 1);
    EXPECT_EQ(record[6], 2);
    EXPECT_EQ(record[7], 0);
    EXPECT_EQ(record[8], 0x70);
    EXPECT_EQ(record[9], 219);
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 10), "C:\\QUILLOR\\");
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 271), "C:\\QUILLOR\\YEARLY\\");
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 532), "D:\\UPD\\");
    EXPECT_EQ(record[793], 0) << "settingsChanged is always stored as 0";

    EnvironmentSettings back;
    decodeEnvironment(record, back);
    EXPECT_EQ(back.notIbmCompatible, 1);
    EXPECT_EQ(back.snowWait, 1);
    EXPECT_EQ(back.whiteBackground, 2);
    EXPECT_EQ(back.shadowChar, 219);
    EXPECT_STREQ(back.updateDirectory, "D:\\UPD\\");
}

// With every byte set to 'A' no path has an end of its own. Decoding must give up the last of the
// 261 bytes for the terminator, leaving 260 characters; otherwise reading one path would run on
// into the next field.
TEST_F(EnvironmentTest, PathsWithoutTerminatorAreCutAtTheirLastByte) {
    uint8_t record[kEnvironmentRecordLength];
    std::memset(record, 'A', sizeof record);
    EnvironmentSettings back;
    decodeEnvironment(record, back);
    EXPECT_EQ(std::strlen(back.homeDirectory), 260u);
    EXPECT_EQ(std::strlen(back.yearlyDirectory), 260u);
    EXPECT_EQ(std::strlen(back.updateDirectory), 260u);
}

// Follows one record out to the file and back. Saving replaces the older, shorter file completely
// and clears settingsChanged, and reading must fill a blank record from the file alone.
TEST_F(EnvironmentTest, SaveWritesOneRecordFileAndReadBringsItBack) {
    writeFile("envir.dat", "an older file");
    environment() = sampleSettings();
    ASSERT_EQ(saveEnvironment(), 0);
    EXPECT_EQ(environment().settingsChanged, 0);

    const std::string bytes = file("envir.dat");
    ASSERT_EQ(static_cast<long>(bytes.size()), kFileSize);
    EXPECT_EQ(word(bytes, 0), 0x1248);
    EXPECT_EQ(word(bytes, 2), kEnvironmentRecordLength);
    EXPECT_EQ(dword(bytes, 4), 1u) << "live count";
    EXPECT_EQ(dword(bytes, 8), 0u) << "deleted count";
    EXPECT_EQ(dword(bytes, 12), 0u) << "first free";
    EXPECT_EQ(dword(bytes, 16), 1u) << "slot count";
    // A space marks the record as live; an asterisk in this place marks it as deleted.
    EXPECT_EQ(bytes[20], ' ');
    uint8_t record[kEnvironmentRecordLength];
    encodeEnvironment(sampleSettings(), record);
    EXPECT_EQ(bytes.substr(21), std::string(reinterpret_cast<char*>(record), sizeof record));
    // The save writes envir.new and renames it to envir.dat, so no envir.new may remain.
    EXPECT_FALSE(std::filesystem::exists(home_ / "envir.new"));

    // Memory is cleared so that the values checked below can come only from the file.
    // settingsChanged and the snow check are set to the opposite of what reading should leave.
    environment() = EnvironmentSettings{};
    environment().settingsChanged = 1;
    screenState.snowCheck = 0;
    ASSERT_EQ(readEnvironmentFile(), 0);
    const EnvironmentSettings& s = environment();
    EXPECT_EQ(s.colourMonitor, 1);
    EXPECT_EQ(s.notIbmCompatible, 1);
    EXPECT_EQ(s.whiteBackground, 2);
    EXPECT_EQ(s.windowColours, 0);
    EXPECT_EQ(s.shadowAttribute, 0x70);
    EXPECT_STREQ(s.homeDirectory, "C:\\QUILLOR\\");
    EXPECT_STREQ(s.updateDirectory, "D:\\UPD\\");
    EXPECT_EQ(s.settingsChanged, 0);
    EXPECT_EQ(screenState.snowCheck, 1) << "snowWait goes to the toolkit's snow check";
}

// A save that fails in either step, writing or renaming, must leave envir.dat byte for byte as it
// was and remove the unfinished envir.new.
TEST_F(EnvironmentTest, AFailedSaveKeepsTheOldFile) {
    environment() = sampleSettings();
    ASSERT_EQ(saveEnvironment(), 0);
    const std::string before = file("envir.dat");

    // The settings must differ from those in the file, or a save that overwrote it would go
    // unnoticed.
    environment().snowWait = 0;
    struct Case { const char* what; platform::FileCall call; int error; };
    const Case cases[] = {
        {"the write fails", platform::FileCall::Write, ENOSPC},
        {"the rename fails", platform::FileCall::Rename, EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::injectFault(c.call, c.error, 1, 0, "envir.new");
        EXPECT_EQ(saveEnvironment(), 2);
        platform::clearFaults();
        EXPECT_EQ(file("envir.dat"), before);
        EXPECT_FALSE(std::filesystem::exists(home_ / "envir.new"));
    }
}

// Status 2 stands for a file that is there but can't be used, 3 for no file at all. In the first
// case nothing may be taken from it, and loadEnvironment asks the hardware questions as it does on
// a first start.
TEST_F(EnvironmentTest, AnUnusableFileCountsAsMissing) {
    environment() = sampleSettings();
    ASSERT_EQ(saveEnvironment(), 0);
    const std::string good = file("envir.dat");
    std::string otherLength = good;
    // Bytes 2 and 3 hold the record length, low byte first, so this turns it into 110 while the
    // file keeps its size.
    otherLength[2] = 110;
    otherLength[3] = 0;
    std::string foreignValues = good;
    // Record offset 7 is windowColours. The length and header still fit, so only a check of the
    // values themselves can refuse this file.
    foreignValues[21 + 7] = 9;  // windowColours 9
    std::string deleted = good;
    deleted[20] = '*';

    struct Case {
        const char* name;
        std::string bytes;
        int status;
    };
    const Case cases[] = {
        {"cut inside the record", good.substr(0, 500), 2},
        {"header only", good.substr(0, 20), 2},
        {"not a record file", std::string(kFileSize, 'x'), 2},
        {"another record length", otherLength, 2},
        {"values no screen stores", foreignValues, 2},
        {"record deleted", deleted, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("envir.dat", c.bytes);
        environment() = EnvironmentSettings{};
        EXPECT_EQ(readEnvironmentFile(), c.status);
        EXPECT_EQ(environment().homeDirectory[0], '\0') << "nothing was taken from the file";

        bool asked = false;
        // The check is queued ahead of Esc so that it sees the hardware screen before the key
        // closes it.
        atThisPoint([&] { asked = screenHas(" Hardware Configuration "); });
        headless::key(key::Esc);
        EXPECT_EQ(loadEnvironment(), 0);
        EXPECT_TRUE(asked);
        EXPECT_EQ(environment().settingsChanged, 1);
    }
    std::filesystem::remove(home_ / "envir.dat");
    EXPECT_EQ(readEnvironmentFile(), 3);
    // A directory of that name can't be read as a file, yet the name is taken, so the status is 2
    // and not 3.
    std::filesystem::create_directory(home_ / "envir.dat");
    EXPECT_EQ(readEnvironmentFile(), 2);
}

// No key is queued here, so a load that opened any screen would run out of input.
TEST_F(EnvironmentTest, AStoredFileIsUsedWithoutQuestions) {
    environment() = sampleSettings();
    ASSERT_EQ(saveEnvironment(), 0);
    environment() = EnvironmentSettings{};
    EXPECT_EQ(loadEnvironment(), 0);
    EXPECT_FALSE(headless::exhausted()) << "no screen waited for a key";
    EXPECT_EQ(environment().settingsChanged, 0);
    EXPECT_EQ(windowAttribute(alertWindow), 0x0F) << "window colours 0";
    EXPECT_EQ(windowAttribute(desktopWindow), 0x71) << "white desktop on colour";
    EXPECT_EQ(screenState.biosOutput, 1);
}

// The value 2 in colourMonitor, set before loading, makes loadEnvironment ask although a good file
// is there.
TEST_F(EnvironmentTest, TheESwitchAsksEvenWithAFile) {
    environment() = sampleSettings();
    ASSERT_EQ(saveEnvironment(), 0);
    environment().colourMonitor = 2;
    bool asked = false;
    atThisPoint([&] { asked = screenHas(" Hardware Configuration "); });
    headless::key(key::Esc);
    loadEnvironment();
    EXPECT_TRUE(asked);
    EXPECT_EQ(environment().settingsChanged, 1);
}

// The second question is the reverse of the field behind it: notIbmCompatible 0 is shown as [Y],
// and answering N stores 1. Keep the two apart when changing either.
TEST_F(EnvironmentTest, HardwareScreenShowsTheQuestionsAndTheAnswers) {
    environment().colourMonitor = 0;
    environment().notIbmCompatible = 0;
    atThisPoint([&] {
        EXPECT_NE(screenRow(7).find(" Hardware Configuration "), std::string::npos);
        EXPECT_NE(screenRow(9).find("Press the <ESC> key when done."), std::string::npos);
        EXPECT_EQ(screenRow(11).substr(15, 50),
                  "Is your computer monitor COLOR capable?        [N]");
        EXPECT_EQ(screenRow(12).substr(15, 50),
                  "Is the computer a TRUE IBM compatible?         [Y]");
        EXPECT_EQ(attributeAt(15, 11), 0x0F);
    });
    headless::keys("y");  // colour: Y, then on to the IBM question
    headless::keys("n");  // IBM: N
    headless::key(key::Esc);
    hardwareScreen();
    EXPECT_EQ(environment().colourMonitor, 1);
    EXPECT_EQ(environment().notIbmCompatible, 1);
    EXPECT_EQ(environment().settingsChanged, 1);
    EXPECT_FALSE(screenHas("Hardware Configuration")) << "the screen is taken off";
}

// The display, not the answer, decides the window colours: 2 on a colour display and 1 on a
// monochrome one. The answer is stored only on a colour display; on a monochrome one colourMonitor
// becomes 0 even after Y. There is no envir.dat in the test's directory, which is what leads
// loadEnvironment to the questions.
TEST_F(EnvironmentTest, FirstConfigurationColoursFollowTheDisplay) {
    struct Case {
        const char* name;
        bool colourDisplay;
        const char* colourAnswer;
        uint8_t colourMonitor, windowColours, alertAttribute, formAttribute;
    };
    const Case cases[] = {
        {"colour display, answered Y", true, "y", 1, 2, 0x4F, 0x1F},
        {"colour display, answered N: windows stay coloured", true, "n", 0, 2, 0x4F, 0x1F},
        {"monochrome display, answered Y", false, "y", 0, 1, 0x70, 0x70},
        {"monochrome display, answered N", false, "n", 0, 1, 0x70, 0x70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The kind of display is chosen when the screen starts, so each case needs a new one.
        restartScreen(c.colourDisplay);
        headless::keys(c.colourAnswer);
        headless::key(key::Esc);
        EXPECT_EQ(loadEnvironment(), 0);
        EXPECT_EQ(environment().colourMonitor, c.colourMonitor);
        EXPECT_EQ(environment().windowColours, c.windowColours);
        EXPECT_EQ(environment().whiteBackground, 0);
        EXPECT_EQ(windowAttribute(alertWindow), c.alertAttribute);
        EXPECT_EQ(windowAttribute(formWindow), c.formAttribute);
        EXPECT_EQ(windowAttribute(desktopWindow), 0x0F);
        EXPECT_EQ(environment().settingsChanged, 1);
    }
}

// Two settings fill the table. windowColours sets most windows, while whiteBackground sets the
// desktop and the shadow: 0 gives a 0x0F desktop with shadow character 177, 1 gives 0x70 and 2
// gives 0x71, both with character 219. The viewer follows the desktop when windowColours is 2, and
// the saver stays 0x0F in every row.
TEST_F(EnvironmentTest, ApplyColoursFillsTheAttributeTable) {
    struct Case {
        uint8_t windowColours, whiteBackground;
        // One column can stand for several windows: alert also covers the second alert window, and
        // form covers the pick list and the calendar.
        uint8_t alert, viewer, form, notepad, menu, saver, hotKeys, desktop, shadowChar,
            shadowAttribute;
    };
    const Case cases[] = {
        {2, 0, 0x4F, 0x0F, 0x1F, 0x1E, 0x1F, 0x0F, 0x1E, 0x0F, 177, 0x0F},
        {2, 2, 0x4F, 0x71, 0x1F, 0x1E, 0x1F, 0x0F, 0x1E, 0x71, 219, 0x70},
        {1, 0, 0x70, 0x70, 0x70, 0x70, 0x55, 0x0F, 0x70, 0x0F, 177, 0x0F},
        {0, 1, 0x0F, 0x0F, 0x0F, 0x0F, 0x55, 0x0F, 0x0F, 0x70, 219, 0x70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "windowColours " << int(c.windowColours)
                                        << ", whiteBackground " << int(c.whiteBackground));
        windowAttribute(menuWindow) = 0x55;  // left alone by monochrome windows
        environment().windowColours = c.windowColours;
        environment().whiteBackground = c.whiteBackground;
        applyColours();
        EXPECT_EQ(windowAttribute(alertWindow), c.alert);
        EXPECT_EQ(windowAttribute(alertWindow2), c.alert);
        EXPECT_EQ(windowAttribute(viewerWindow), c.viewer);
        EXPECT_EQ(windowAttribute(formWindow), c.form);
        EXPECT_EQ(windowAttribute(pickWindow), c.form);
        EXPECT_EQ(windowAttribute(calendarWindow), c.form);
        EXPECT_EQ(windowAttribute(notepadWindow), c.notepad);
        EXPECT_EQ(windowAttribute(menuWindow), c.menu);
        EXPECT_EQ(windowAttribute(saverWindow), c.saver);
        EXPECT_EQ(windowAttribute(hotKeyWindow), c.hotKeys);
        EXPECT_EQ(windowAttribute(desktopWindow), c.desktop);
        EXPECT_EQ(environment().shadowChar, c.shadowChar);
        EXPECT_EQ(environment().shadowAttribute, c.shadowAttribute);
    }
}

// The dialog asks about the hardware and then the path, and goes on to the colour screen in any
// case. The first N leaves the background at 0, the second takes windowColours from 2 to 1, so the
// alert colour goes from 0x4F to 0x70 and the caller is told to repaint.
TEST_F(EnvironmentTest, ChangingTheWindowColoursAsksForARepaint) {
    applyColours();
    answer(false);  // hardware
    answer(false);  // path
    bool colourScreenShown = false;
    atThisPoint([&] { colourScreenShown = screenHas(" Color Configuration "); });
    headless::keys("n");  // white background: N
    headless::keys("n");  // coloured windows: N
    headless::key(key::Esc);
    EXPECT_EQ(changeEnvironment(), REPAINT_DESKTOP);
    EXPECT_TRUE(colourScreenShown);
    EXPECT_EQ(environment().windowColours, 1);
    EXPECT_EQ(windowAttribute(alertWindow), 0x70);
    EXPECT_EQ(environment().settingsChanged, 1);
}

// The dialog changes the colour table while it asks, so leaving without a change must still put
// the table back.
TEST_F(EnvironmentTest, TheDialogWithoutChangesReturnsZero) {
    applyColours();
    answer(false);
    answer(false);
    headless::key(key::Esc);
    EXPECT_EQ(changeEnvironment(), 0);
    EXPECT_EQ(environment().settingsChanged, 0);
    EXPECT_EQ(windowAttribute(alertWindow), 0x4F) << "the questions' white on black is undone";
    EXPECT_EQ(environment().shadowChar, 177);
}

// The desktop is 0x71 here, so the 0x0F sampled while the first question is up can't be the
// desktop showing through.
TEST_F(EnvironmentTest, TheQuestionsAreWhiteOnBlack) {
    environment().whiteBackground = 2;
    applyColours();
    uint8_t questionAttribute = 0;
    atThisPoint([&] { questionAttribute = attributeAt(20, 10); });
    answer(false);
    answer(false);
    headless::key(key::Esc);
    changeEnvironment();
    EXPECT_EQ(questionAttribute, 0x0F);
    EXPECT_EQ(environment().shadowChar, 219) << "the white desktop's shadow is back";
}

// The stored directory is one the test never makes. Enter on unchanged text must leave the setting
// alone and not count as a change.
TEST_F(EnvironmentTest, EnterOnTheShownPathKeepsItUntouched) {
    applyColours();
    std::strcpy(environment().updateDirectory, "C:\\NO SUCH\\");
    answer(false);
    answer(true);
    headless::key(key::Enter);
    headless::key(key::Esc);
    changeEnvironment();
    EXPECT_STREQ(environment().updateDirectory, "C:\\NO SUCH\\");
    EXPECT_EQ(environment().settingsChanged, 0);
}

// The path has 3 + 60 + 1 = 64 characters, more than the 47 the field holds. Showing it cut would
// store the cut text on Enter, so the dialog reports this and offers an empty field; Enter there
// keeps the full path.
TEST_F(EnvironmentTest, AStoredPathLongerThanTheFieldIsNotCut) {
    applyColours();
    const std::string longPath = "C:\\" + std::string(60, 'A') + "\\";
    std::strcpy(environment().updateDirectory, longPath.c_str());
    answer(false);
    answer(true);
    bool told = false;
    atThisPoint([&] { told = screenHas("too long to show here"); });
    headless::key(key::Enter);  // Ok
    headless::key(key::Enter);  // the empty field
    headless::key(key::Esc);
    changeEnvironment();
    EXPECT_TRUE(told);
    EXPECT_EQ(environment().updateDirectory, longPath);
}

// checkDirectory rewrites the caller's buffer: capitals, backslashes and a closing backslash.
// "a:/upd" has 6 characters and comes back with 7, so the buffer needs room to grow.
TEST_F(EnvironmentTest, CheckDirectoryNormalisesAndCreates) {
    std::filesystem::create_directory(home_ / "a");
    // Drive letters reach host directories through these variables; the fixture's TearDown removes
    // this one again.
    setenv("QUILLOR_DRIVE_A", (home_ / "a").c_str(), 1);
    std::filesystem::create_directory(home_ / "existing");

    char path[kPathFieldSize] = "a:/upd";
    bool prompted = false;
    // A path on drive A brings up a prompt first, so the script needs a key for it before the
    // directory is made.
    atThisPoint([&] { prompted = screenHas("into Drive 'A:'"); });
    headless::key(key::Enter);  // Ready
    EXPECT_EQ(checkDirectory(path), 0);
    EXPECT_TRUE(prompted);
    EXPECT_STREQ(path, "A:\\UPD\\");
    // The directory on the host is lower case although the returned path is in capitals.
    EXPECT_TRUE(std::filesystem::is_directory(home_ / "a" / "upd"));

    // The directory on disk is "existing"; asking for it in capitals must find that one.
    std::string existing = dosPath(home_ / "EXISTING");
    std::strcpy(path, existing.c_str());
    EXPECT_EQ(checkDirectory(path), 0);
    std::string expected = existing + "\\";
    for (char& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(std::string(path), expected);

    std::strcpy(path, "x");
    EXPECT_EQ(checkDirectory(path), 1) << "shorter than 2 characters";

    // Only ASCII letters change case; a byte above 127 stays as it is.
    std::string accented = dosPath(home_) + "\\caf\xe9";
    std::strcpy(path, accented.c_str());
    EXPECT_EQ(checkDirectory(path), 0);
    // The path now ends in C, A, F, 0xE9 and the added backslash, so the accented byte is second
    // from the end and the three letters start five from the end.
    EXPECT_EQ(static_cast<uint8_t>(path[std::strlen(path) - 2]), 0xE9);
    EXPECT_EQ(std::string(path).substr(std::strlen(path) - 5, 3), "CAF");
}

// Only the last directory of a path is made. Here its parents are missing too, so making it fails,
// and the alert needs a key before checkDirectory can return 1.
TEST_F(EnvironmentTest, CheckDirectoryRefusesWhatCannotBeMade) {
    char path[kPathFieldSize];
    std::strcpy(path, (dosPath(home_) + "\\no\\such\\dir").c_str());
    bool told = false;
    atThisPoint([&] { told = screenHas("Can't make directory"); });
    headless::key(key::Enter);
    EXPECT_EQ(checkDirectory(path), 1);
    EXPECT_TRUE(told);
}

// The fault strikes the first attempt only. The handler records an answer as the fatal code, and
// checkDirectory acts on that code: Retry leads to a second attempt, which succeeds, while the
// other answers end with the alert and status 1.
TEST_F(EnvironmentTest, CheckDirectoryRetriesOnceAfterRetry) {
    struct Case {
        const char* name;
        int16_t answer;  // what the critical-error handler records
        int result;
        bool made;
        int16_t fatalAfter;
    };
    const Case cases[] = {
        {"Retry makes the directory on the second try", kFatalRetry, 0, true, kFatalNone},
        {"Abort gives up", kFatalAbort, 1, false, kFatalAbort},
        {"Fail gives up", kFatalNone, 1, false, kFatalNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A directory left by the Retry case would make the later cases succeed.
        std::filesystem::remove_all(home_ / "upd");
        int raised = 0;
        platform::setCriticalErrorHandler([&](const platform::CriticalError&) {
            ++raised;
            setFatalCode(c.answer);
        });
        platform::injectFault(platform::FileCall::MakeDirectory, ENOMEDIUM, 1);
        char path[kPathFieldSize];
        std::strcpy(path, (dosPath(home_) + "\\upd").c_str());
        // The alert comes up only when checkDirectory gives up. A key queued for the Retry case
        // would stay behind and fail the pending check below.
        if (c.result != 0) headless::key(key::Enter);  // "Can't make directory"
        EXPECT_EQ(checkDirectory(path), c.result);
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(std::filesystem::is_directory(home_ / "upd"), c.made);
        // A Retry that was acted on is cleared, but an Abort is left in place for the code that
        // called.
        EXPECT_EQ(fatalCode(), c.fatalAfter);
        EXPECT_EQ(headless::pending(), 0u);
        // The handler refers to this case's local variables, so it must be taken out before they
        // go out of scope.
        platform::setCriticalErrorHandler(nullptr);
        platform::clearFaults();
        setFatalCode(kFatalNone);
    }
}

// Each switch changes the stored setting and the toolkit's live flag together. After two switches
// the value is back where it began, but the change mark stays set.
TEST_F(EnvironmentTest, AltVSwitchesSnowWaitAndMarksTheSettings) {
    toggleSnowWait();
    EXPECT_EQ(environment().snowWait, 1);
    EXPECT_EQ(screenState.snowCheck, 1);
    toggleSnowWait();
    EXPECT_EQ(environment().snowWait, 0);
    EXPECT_EQ(screenState.snowCheck, 0);
    EXPECT_EQ(environment().settingsChanged, 1) << "envir.dat is still rewritten at exit";
}

// The current directory becomes the home, and the yearly and update directories are placed inside
// it, each with a closing backslash.
TEST_F(EnvironmentTest, DefaultsComeFromTheCurrentDirectory) {
    ASSERT_EQ(setEnvironmentDefaults(), 0);
    const std::string home = dosPath(home_) + "\\";
    EXPECT_EQ(std::string(environment().homeDirectory), home);
    EXPECT_EQ(std::string(environment().yearlyDirectory), home + "YEARLY\\");
    EXPECT_EQ(std::string(environment().updateDirectory), home + "UPDATE\\");
    EXPECT_EQ(environment().shadowChar, 177);
    EXPECT_EQ(environment().windowColours, 2);
}

// Settings read from a home copied or moved elsewhere are made this
// directory's own; the directories that lay inside the old home move with
// it, the others stay.
TEST_F(EnvironmentTest, SettingsOfAnotherHomeAreMadeThisDirectorysOwn) {
    // The defaults are set first only to obtain this directory's home in the form the program
    // itself stores.
    ASSERT_EQ(setEnvironmentDefaults(), 0);
    const std::string here = environment().homeDirectory;
    std::string lowerHere = here;
    for (char& ch : lowerHere) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    struct Case {
        std::string home;
        const char* yearly;
        const char* update;
        bool adopted;
        std::string yearlyAfter, updateAfter;
    };
    const Case cases[] = {
        {"C:\\OLD\\LEAGUE\\", "C:\\OLD\\LEAGUE\\YEARLY\\", "C:\\OLD\\LEAGUE\\UPDATE\\", true,
         here + "YEARLY\\", here + "UPDATE\\"},
        {"c:/old/league/", "C:\\OLD\\LEAGUE\\DATA\\Y93\\", "D:\\UPD\\", true, here + "DATA\\Y93\\",
         "D:\\UPD\\"},
        {"C:\\OLD\\LEAGUE\\", "C:\\SHARED\\YEARLY\\", "C:\\OLD\\LEAGUEUPD\\", true,
         "C:\\SHARED\\YEARLY\\", "C:\\OLD\\LEAGUEUPD\\"},
        {"", "", "", true, here + "YEARLY\\", here + "UPDATE\\"},
        // This very directory in other letters: nothing to do.
        {lowerHere, "C:\\ELSEWHERE\\Y\\", "C:\\ELSEWHERE\\U\\", false, "C:\\ELSEWHERE\\Y\\",
         "C:\\ELSEWHERE\\U\\"},
    };
    for (const Case& c : cases) {
        copyText(environment().homeDirectory, c.home.c_str());
        copyText(environment().yearlyDirectory, c.yearly);
        copyText(environment().updateDirectory, c.update);
        // Cleared for each case, so that a 1 afterwards can only come from the adoption.
        environment().settingsChanged = 0;
        std::string previous;
        EXPECT_EQ(adoptStartingHome(here.c_str(), previous), c.adopted) << c.home;
        EXPECT_EQ(std::string(environment().yearlyDirectory), c.yearlyAfter) << c.home;
        EXPECT_EQ(std::string(environment().updateDirectory), c.updateAfter) << c.home;
        EXPECT_EQ(environment().settingsChanged, c.adopted ? 1 : 0) << c.home;
        // When nothing was adopted, the old home and the stored spelling of the home are left out
        // of the checks.
        if (!c.adopted) continue;
        // The old home is handed back exactly as it was stored, even with small letters and
        // forward slashes.
        EXPECT_EQ(previous, c.home);
        EXPECT_EQ(std::string(environment().homeDirectory), here);
    }
}

}  // namespace
