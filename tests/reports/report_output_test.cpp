// The reports menu, the page heading and the Printer, Screen and Disk
// routes, through the headless console in a temporary home directory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "platform/critical.h"
#include "platform/dosfs.h"
#include "platform/headless.h"
#include "reports/report_heading.h"
#include "reports/report_output.h"
#include "reports/reports_menu.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_home.h"
#include "ui/critical_error.h"
#include "ui/standard_windows.h"
#include "ui/window.h"

namespace {

namespace headless = platform::headless;
using namespace platform::key;

// A report line: `text` padded with blanks to 76 characters.
std::string line76(const std::string& text) { return text + std::string(76 - text.size(), ' '); }
// The byte that starts a page in a working file. The output step has to replace it, so it must not
// turn up in a finished report or on the screen.
const std::string kMark = "\x17";
// The keys are queued, not handled at once. A test queues its answers before the call that asks,
// because that call runs to its end without returning to the test.
void pressKeys(std::initializer_list<int> codes) {
    for (int c : codes) headless::key(c);
}
// Closes each report that is written or printed, even one without page marks: a form feed and 75
// blanks, 76 characters in all.
const std::string kLastLine = "\f" + std::string(75, ' ') + "\r\n";

// Runs each test in its own temporary home with the headless screen started. Critical errors are
// counted in `critical_` instead of being put to the user, so a test can require that none
// occurred.
class ReportOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.entered());
        ASSERT_NO_FATAL_FAILURE(test_support::startStandardScreen({.environmentDefaults = true}));
        // The handler keeps a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        platform::setCriticalErrorHandler([this](const platform::CriticalError&) { ++critical_; });
    }
    void TearDown() override {
        // Faults and the environment variable belong to the process and would otherwise carry over
        // into the next test.
        platform::clearFaults();
        platform::setCriticalErrorHandler(nullptr);
        unsetenv("QUILLOR_PRINTER");
        test_support::stopStandardScreen();
    }
    // A working file in CR LF text, as a generator leaves it.
    void writeTmp(const std::string& name, const std::string& lines) {
        std::string bytes;
        // Callers write a plain \n, which becomes CR LF here: "two\n" is stored as five bytes.
        for (char c : lines) bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
        home_.write(name + ".tmp", bytes);
    }
    // The variable names the program that the Printer route starts, so the script has to be
    // executable. Its exit status decides whether printing succeeds.
    void printerScript(const std::string& body) {
        home_.write("print.sh", "#!/bin/sh\n" + body);
        chmod((home_ / "print.sh").c_str(), 0755);
        setenv("QUILLOR_PRINTER", (home_ / "print.sh").c_str(), 1);
    }
    // The screen is taken when the next queued key is read. Call it right before queuing the key
    // that answers the box to be checked.
    static void capture(std::string* screen) { test_support::captureScreenAtNextKey(screen); }

    test_support::TemporaryHome home_{"reports_"};
    int critical_ = 0;
};

TEST_F(ReportOutputTest, HeadingShowsTheClockInTwelveHourTime) {
    struct Case { int hour, minute, second; const char* shown; };
    // Covers both ends of each half day: hour 0 shows as 12 AM, 12 stays 12 PM, and 14 becomes 02
    // PM.
    const Case cases[] = {
        {0, 30, 0, "12:30:00 AM"},  {1, 2, 3, "01:02:03 AM"},   {11, 59, 59, "11:59:59 AM"},
        {12, 30, 0, "12:30:00 PM"}, {14, 5, 9, "02:05:09 PM"},  {23, 0, 0, "11:00:00 PM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        headless::setTime(2004, 7, 4, c.hour, c.minute, c.second);
        platform::TextFile file;
        ASSERT_TRUE(file.open("head.tmp", "w"));
        ASSERT_TRUE(writePageHeading(file, "Title", nullptr, "Col"));
        file.close();
        // The parts fill the line exactly: 14 for the date, 45 blanks, 6 for the label and 11 for
        // the time make 76.
        const std::string clock = "Date: 07/04/04" + std::string(45, ' ') + "Time: " + c.shown;
        // Title and column heading are centred in 76 columns with the odd blank on the right: (76
        // - 5) / 2 gives 35 before "Title", and (76 - 3) / 2 gives 36 before "Col".
        EXPECT_EQ(home_.read("head.tmp"),
                  kMark + std::string(75, ' ') + "\r\n" + line76(std::string(35, ' ') + "Title") +
                      "\r\n" + clock + "\r\n" + line76("") + "\r\n" +
                      line76(std::string(36, ' ') + "Col") + "\r\n");
    }
}

TEST_F(ReportOutputTest, GeneratorFileOpensOrSaysItCannotAndLinesAre76Wide) {
    platform::TextFile file;
    ASSERT_TRUE(openReportFile(file, "standing"));
    EXPECT_TRUE(writeReportLine(file, "short"));
    // Four characters too long, so it must be cut to 76, while "short" above gains 71 blanks.
    EXPECT_TRUE(writeReportLine(file, std::string(80, 'x').c_str()));
    file.close();
    EXPECT_EQ(home_.read("standing.tmp"), line76("short") + "\r\n" + std::string(76, 'x') + "\r\n");

    std::string told;
    // Creating the file fails once with EACCES. The alert waits for a key, hence the Enter queued
    // before the call.
    platform::injectFault(platform::FileCall::Create, EACCES, 1, 0, "standing.tmp");
    capture(&told);
    headless::key(Enter);
    EXPECT_FALSE(openReportFile(file, "standing"));
    EXPECT_NE(told.find("Can't create file 'standing.tmp'!"), std::string::npos);
}

TEST_F(ReportOutputTest, DiskKeepsThePreviousReportAsBakAndTheThirdWriteReplacesTheSecond) {
    // Three pages: the first mark becomes a blank, the later ones form feeds.
    writeTmp("fa", kMark + "first\nbody 1\n" + kMark + "second\n" + kMark + "third\n");
    std::string told;
    // Printer is the first route, Screen the second and Disk the third, so the number of Down keys
    // picks the route.
    pressKeys({Down, Down, Enter});  // Disk
    capture(&told);
    headless::key(Enter);
    finishReport("fa", false);
    EXPECT_NE(told.find("Wrote report to 'fa.rpt'"), std::string::npos);
    EXPECT_EQ(home_.read("fa.rpt"),
              " first\r\nbody 1\r\n\fsecond\r\n\fthird\r\n" + kLastLine);
    EXPECT_FALSE(home_.exists("fa.tmp"));
    EXPECT_FALSE(home_.exists("fa.bak"));

    // "two" moves the first report to fa.bak. When "three" comes, fa.bak is already there, so the
    // first report stays in it and "two" is lost.
    for (const char* text : {"two\n", "three\n"}) {
        writeTmp("fa", text);
        ASSERT_EQ(writeReportFile("fa", false), 0);
    }
    EXPECT_EQ(home_.read("fa.rpt"), "three\r\n" + kLastLine);
    // The rename to .bak refuses to replace the first report's copy.
    EXPECT_EQ(home_.read("fa.bak"), " first\r\nbody 1\r\n\fsecond\r\n\fthird\r\n" + kLastLine);
    // The refused rename is expected and must not reach the critical error handler.
    EXPECT_EQ(critical_, 0);
}

// Each case starts with an old report in place and no .bak. Whatever step fails, the old report
// must be found under its own name afterwards, with no .bak left over.
TEST_F(ReportOutputTest, FailuresDeleteOnlyWhatTheCallCreated) {
    struct Case {
        const char* what;
        platform::FileCall call;
        // Zero means that no fault is injected; the missing working file is then the failure
        // itself.
        int hostErrno;
        bool haveTmp;
        int result;
    };
    const Case cases[] = {
        {"no working file", platform::FileCall::Open, 0, false, -4},
        {"report not created", platform::FileCall::Create, EACCES, true, -5},
        {"disk full", platform::FileCall::Write, ENOSPC, true, -5},
        {"close fails", platform::FileCall::Close, EIO, true, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        home_.write("rost.rpt", "OLD\r\n");
        std::remove((home_ / "rost.bak").c_str());
        std::remove((home_ / "rost.tmp").c_str());
        if (c.haveTmp) writeTmp("rost", line76("roster") + "\n");
        if (c.hostErrno != 0) platform::injectFault(c.call, c.hostErrno, 1, 0, "rost.rpt");
        EXPECT_EQ(writeReportFile("rost", true), c.result);
        // Cleared before the checks, so that a fault still waiting cannot strike the reads below.
        platform::clearFaults();
        EXPECT_EQ(home_.read("rost.rpt"), "OLD\r\n");
        EXPECT_FALSE(home_.exists("rost.bak"));
    }
    // Nothing was announced.
    EXPECT_FALSE(headless::screenContains("Wrote report"));
}

TEST_F(ReportOutputTest, ARouteThatFailsSaysSo) {
    std::string disk, printer;
    writeTmp("rost", line76("roster") + "\n");
    platform::injectFault(platform::FileCall::Create, EACCES, 1, 0, "rost.rpt");
    pressKeys({Down, Down, Enter});  // Disk
    capture(&disk);
    headless::key(Enter);
    finishReport("rost", false);
    EXPECT_NE(disk.find("Can't write report to 'rost.rpt'!"), std::string::npos) << disk;
    EXPECT_FALSE(home_.exists("rost.rpt"));

    printerScript("exit 0\n");
    writeTmp("rost", line76("roster") + "\n");
    // The printer script itself would succeed; what fails is writing the private copy rost.$00
    // that is to be printed.
    platform::injectFault(platform::FileCall::Write, EACCES, 1, 0, "rost.$00");
    headless::key(Enter);  // Printer
    capture(&printer);
    headless::key(Enter);
    finishReport("rost", false);
    EXPECT_NE(printer.find("for the printer!"), std::string::npos) << printer;
    EXPECT_FALSE(home_.exists("rost.$00"));
    EXPECT_FALSE(home_.exists("rost.tmp"));
    // No key is left over, so both alerts were shown and answered.
    EXPECT_EQ(headless::pending(), 0u);
}

TEST_F(ReportOutputTest, ScreenShowsTheReportInTheViewer) {
    writeTmp("stats", kMark + std::string(75, ' ') + "\n" + line76("  Batting for Sluggers") + "\n");
    std::string shown;
    pressKeys({Down, Enter});  // Screen
    capture(&shown);
    // Closes the viewer, after which the working file is gone and no .rpt has been made.
    headless::key(Esc);
    finishReport("stats", false);
    EXPECT_NE(shown.find("Batting for Sluggers"), std::string::npos);
    EXPECT_EQ(shown.find('\x17'), std::string::npos);
    EXPECT_FALSE(home_.exists("stats.tmp"));
    EXPECT_FALSE(home_.exists("stats.rpt"));
}

TEST_F(ReportOutputTest, PrinterPrintsAPrivateCopyAndLeavesRptAndBakAlone) {
    // The loop leaves `last` holding the final argument, which is the file to print; its text is
    // copied to "printed" beside the script.
    printerScript("for last; do :; done\ncat \"$last\" > \"$(dirname \"$0\")/printed\"\n");
    home_.write("owner.rpt", "KEPT\r\n");
    home_.write("owner.bak", "OLDER\r\n");
    writeTmp("owner", kMark + "page\n" + kMark + "next\n");
    headless::key(Enter);  // Printer
    finishReport("owner", false);
    EXPECT_EQ(home_.read("printed"), " page\r\n\fnext\r\n" + kLastLine);
    EXPECT_EQ(home_.read("owner.rpt"), "KEPT\r\n");
    EXPECT_EQ(home_.read("owner.bak"), "OLDER\r\n");
    EXPECT_FALSE(home_.exists("owner.tmp"));
    EXPECT_FALSE(home_.exists("owner.$00"));
    EXPECT_EQ(critical_, 0);
}

TEST_F(ReportOutputTest, AFailingPrinterIsAHardwareDeviceError) {
    printerScript("exit 1\n");
    // Replaces the counting handler of the fixture with the program's own, which puts the
    // printer's failure to the user as a question.
    installCriticalErrorHandler();
    writeTmp("trans", line76("a transaction") + "\n");
    std::string asked;
    headless::key(Enter);  // Printer
    capture(&asked);
    pressKeys({Down, Down, Enter});  // Fail
    finishReport("trans", false);
    EXPECT_NE(asked.find("Error on current hardware device."), std::string::npos);
    // Choosing Fail gives up this report alone and sets no fatal code.
    EXPECT_EQ(fatalCode(), kFatalNone);
    EXPECT_FALSE(home_.exists("trans.$00"));
    EXPECT_FALSE(home_.exists("trans.rpt"));
    EXPECT_FALSE(home_.exists("trans.tmp"));
}

TEST_F(ReportOutputTest, NoPrinterACancelledAndAFailedReport) {
    // The variable points to a file that does not exist, which counts as no printer.
    setenv("QUILLOR_PRINTER", (home_ / "missing").c_str(), 1);
    std::string noPrinter, failed;
    writeTmp("summary", line76("x") + "\n");
    headless::key(Enter);  // Printer
    capture(&noPrinter);
    headless::key(Enter);
    finishReport("summary", false);
    EXPECT_NE(noPrinter.find("No printer is connected!"), std::string::npos);

    // A cancelled report goes without a word and clears the flag.
    writeTmp("summary", line76("x") + "\n");
    setReportCancelled(true);
    finishReport("summary", false);
    EXPECT_FALSE(reportCancelled());
    // No keys were queued, so a box that asked for one would have set exhausted().
    EXPECT_EQ(headless::pending(), 0u);
    EXPECT_FALSE(headless::exhausted());

    // After Abort application nothing is asked and nothing printed.
    printerScript("touch \"$(dirname \"$0\")/printed\"\n");
    writeTmp("summary", line76("x") + "\n");
    setFatalCode(kFatalAbort);
    finishReport("summary", false);
    // The code is global: left set, it would silence the failed report below and later tests too.
    setFatalCode(kFatalNone);
    EXPECT_FALSE(home_.exists("printed"));
    EXPECT_FALSE(home_.exists("summary.tmp"));
    EXPECT_EQ(headless::pending(), 0u);

    writeTmp("summary", line76("x") + "\n");
    capture(&failed);
    headless::key(Enter);
    // With `true` the generator has failed: no route is asked for, and the single queued key
    // answers the alert.
    finishReport("summary", true);
    EXPECT_NE(failed.find("Error making up report!"), std::string::npos);
    EXPECT_FALSE(home_.exists("summary.tmp"));
    EXPECT_FALSE(home_.exists("summary.rpt"));
}

TEST_F(ReportOutputTest, MenuRunsEachEntryAndDrawsItselfAgain) {
    std::string menu, owners, again;
    // A cancel left over from earlier must not last; the menu has to clear it.
    setReportCancelled(true);
    capture(&menu);
    headless::key('1');    // the standings: no league here
    headless::key(Enter);  // "[Fantasy League NOT set up!][Sorry]"
    headless::key('7');    // the owner's report: no teams here
    capture(&owners);
    headless::key(Enter);
    // Taken when the menu waits again after the owner's report, which shows that it was drawn
    // anew.
    capture(&again);
    headless::key('X');
    EXPECT_EQ(reportsMenu(), 0);
    EXPECT_FALSE(reportCancelled());
    EXPECT_NE(menu.find(" Print Reports Menu "), std::string::npos);
    EXPECT_NE(menu.find("7. Owner's Report"), std::string::npos);
    EXPECT_NE(owners.find("NO Fantasy Teams listed!"), std::string::npos);
    EXPECT_NE(again.find(" Print Reports Menu "), std::string::npos);
    EXPECT_FALSE(headless::exhausted());
}

}  // namespace
