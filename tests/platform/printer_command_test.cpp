/*
 * Tests printing through the command named in QUILLOR_PRINTER, and running shell lines from the
 * program. The fixture writes small scripts into its directory: one records its arguments and the
 * printed file next to itself, the other just fails. Critical errors are collected in seen, so a
 * test can tell how often and in what way a failure was reported. The command tests cover exit
 * codes, signals and scripted line input.
 */
#include <sys/stat.h>

#include <csignal>
#include <string>
#include <vector>

#include "dos_fixture.h"
#include "platform/command.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/printer.h"

namespace {

using namespace platform;

struct PrinterTest : DosFixture {
    void SetUp() override {
        DosFixture::SetUp();
        // A print command that copies the file it is given, with its options.
        makeFile("print.sh", "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/args\"\n"
                             "for last; do :; done\ncat \"$last\" > \"$(dirname \"$0\")/printed\"\n"
                             "echo request id is lp-1\n");
        // Without the execute bit the script could not be started as a program.
        chmod(host("print.sh").c_str(), 0755);
        makeFile("fail.sh", "#!/bin/sh\nexit 1\n");
        chmod(host("fail.sh").c_str(), 0755);
        makeFile("report.rpt", "REPORT\r\n");
        setCriticalErrorHandler([this](const CriticalError& e) { seen.push_back(e); });
    }
    void TearDown() override {
        // The environment belongs to the whole process, so the setting would otherwise carry over
        // into later tests.
        unsetenv("QUILLOR_PRINTER");
        DosFixture::TearDown();
    }
    std::vector<CriticalError> seen;
};

TEST_F(PrinterTest, PrintsThroughTheCommandWithTheFileLast) {
    // The doubled spaces check the splitting: an empty argument would show up as an extra space in
    // args.
    setenv("QUILLOR_PRINTER", (host("print.sh") + "  -d  office").c_str(), 1);
    EXPECT_EQ(printerCount(), 1);
    EXPECT_TRUE(printerReady());
    EXPECT_EQ(printFile("D:\\REPORT.RPT"), 0);
    EXPECT_EQ(contents("printed"), "REPORT\r\n");  // done when printFile returns
    EXPECT_EQ(contents("args"), "-d office " + host("report.rpt") + "\n");
    EXPECT_TRUE(seen.empty());
}

TEST_F(PrinterTest, FailuresAreCharacterDeviceErrors) {
    const std::string missing = host("nothing");
    const std::string commands[] = {missing, host("fail.sh"),
                                    // Never a shell: this is one program name.
                                    "/bin/true;touch " + host("pwned")};
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        // Cleared for each command, so that exactly one error per failed print is counted.
        seen.clear();
        setenv("QUILLOR_PRINTER", command.c_str(), 1);
        EXPECT_EQ(printFile("D:\\REPORT.RPT"), -1);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_FALSE(seen[0].diskError);
    }
    // Had a shell read the third command, its touch would have created this file.
    EXPECT_FALSE(exists("pwned"));
    // The loop left the variable at its last command, so the missing program is set again before
    // asking for the count.
    setenv("QUILLOR_PRINTER", missing.c_str(), 1);
    EXPECT_EQ(printerCount(), 0);
    EXPECT_FALSE(printerReady());
}

TEST_F(PrinterTest, InjectedPrintFault) {
    setenv("QUILLOR_PRINTER", host("print.sh").c_str(), 1);
    injectFault(FileCall::Print, EIO);
    EXPECT_EQ(printFile("D:\\REPORT.RPT"), -1);
    EXPECT_EQ(seen.size(), 1u);
    // The script would have worked, so its absent output shows that the fault came before the
    // command ran.
    EXPECT_FALSE(exists("printed"));
}

using CommandTest = DosFixture;

TEST_F(CommandTest, RunsLinesWithTheShellInTheCurrentDirectory) {
    ASSERT_TRUE(commandInterpreterAvailable());
    ASSERT_EQ(dosChangeDirectory("D:\\"), 0);
    // Drives count from A as 0, so 3 is D.
    ASSERT_EQ(dosSetDrive(3), 0);
    EXPECT_EQ(runCommandLine("echo made > Out.Txt; exit 3"), 3);
    EXPECT_EQ(contents("Out.Txt"), "made\n");
    // Death by a signal is reported as the shell does it: 128 + 15 = 143 for SIGTERM.
    EXPECT_EQ(runCommandLine("kill -TERM $$"), 128 + SIGTERM);
}

TEST_F(CommandTest, InterruptsReachTheCommandNotTheProgram) {
    headless::start();
    // The command sends INT and QUIT to the program: they are ignored.
    EXPECT_EQ(runCommandLine("kill -INT $PPID; kill -QUIT $PPID; exit 0"), 0);
    EXPECT_FALSE(quitRequested());
    // And the command itself gets them with their default action.
    EXPECT_EQ(runCommandLine("kill -INT $$; exit 0"), 128 + SIGINT);
    headless::stop();
}

TEST_F(CommandTest, HeadlessLinesComeFromTheScript) {
    headless::start();
    headless::keys("dir /w");
    headless::key(key::Backspace);
    headless::keys("p\r");
    headless::keys("0123456789ABCDEF\r");
    // Room for ten characters and the closing NUL.
    char line[11];
    ASSERT_TRUE(readCommandLine("C:\\>", line, sizeof line));
    // The Backspace takes back the w before the p is typed.
    EXPECT_STREQ(line, "dir /p");
    ASSERT_TRUE(readCommandLine("C:\\>", line, sizeof line));
    EXPECT_STREQ(line, "0123456789");  // the rest of a long line is dropped
    EXPECT_FALSE(readCommandLine("C:\\>", line, sizeof line));  // end of input
    // The echo shows the long line in full, although the buffer got only ten characters of it.
    EXPECT_EQ(headless::cookedOutput(), "C:\\>dir /p\nC:\\>0123456789ABCDEF\nC:\\>");
    headless::stop();
}

}  // namespace
