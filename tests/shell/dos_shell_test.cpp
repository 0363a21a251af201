// The DOS shell: lines run as typed, the ways out, the screen and the
// directory taken back.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/dosfs.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "shell/dos_shell.h"
#include "shell/program.h"
#include "tests/support/standard_screen_test.h"
#include "tests/support/temp_home.h"

namespace {

using namespace platform::key;

// Runs the shell in a temporary home. The whole script is queued before runShell, which then takes
// its keys from it, so a test reads as a list of what the user types, followed by the checks.
class DosShellTest : public StandardScreenTest {
protected:
    void typeLine(const std::string& line) {
        headless::keys(line);
        headless::key(Enter);
    }
    void runShell() { dosShell(8 * 24, 8 * 6, 8 * 24, 8 * 15); }
    test_support::TemporaryHome home{"quillor-shell-"};
};

// The screen is started and stopped for each word so that the output compared belongs to that word
// alone. The word is echoed as typed, and no "Hit any key" follows it.
TEST_F(DosShellTest, ExitXAndExInAnyCaseLeaveTheShell) {
    for (const char* word : {"exit", "EXIT", "x", "X", "ex", "eX"}) {
        SCOPED_TRACE(word);
        startScreen({});
        typeLine(word);
        runShell();
        EXPECT_EQ(headless::pending(), 0u);
        EXPECT_EQ(headless::cookedOutput(),
                  std::string(" Please type 'EXIT' to return to QUILLOR \n") + word + "\n");
        freeStandardWindows();
        headless::stop();
    }
}

// The empty line adds only a newline and another prompt. The echo command does run, so a pause
// follows, and the Enter of the next empty line answers that pause instead of being read as a
// line.
TEST_F(DosShellTest, ALineRunsAsTypedAndHitAnyKeyFollows) {
    std::string shellScreen;
    typeLine("");  // an empty line just asks again
    typeLine("echo Mixed Case > Out.txt");
    headless::call([&] { shellScreen = headless::screenText(); });
    typeLine("");  // the key at "Hit any key..."
    typeLine("exit");
    runShell();
    // The file is opened by its mixed-case name, so neither the name nor the text may have been
    // changed to capitals on the way.
    std::ifstream in(home.path() / "Out.txt");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "Mixed Case");
    const std::string prompt = " Please type 'EXIT' to return to QUILLOR \n";
    EXPECT_EQ(headless::cookedOutput(),
              prompt + "\n" + prompt + "echo Mixed Case > Out.txt\nHit any key...\n" + prompt +
                  "exit\n");
}

TEST_F(DosShellTest, AnyKeyGoesOnAndEscapeAtHitAnyKeyLeavesTheShell) {
    // The command prints nothing, which leaves only prompts, echoed lines and pauses in the output
    // compared below.
    typeLine("true");
    headless::key('q');  // any key asks for the next line
    typeLine("true");
    headless::key(Esc);  // Escape leaves
    headless::keys("not taken by the shell");
    runShell();
    const std::string prompt = " Please type 'EXIT' to return to QUILLOR \n";
    EXPECT_EQ(headless::cookedOutput(),
              prompt + "true\nHit any key...\n" + prompt + "true\nHit any key...\n");
    // Keys still waiting show that the shell stopped reading at Escape.
    EXPECT_GT(headless::pending(), 0u);
}

// The line has 36 + 60 + 1 = 97 characters, with both echo commands inside the first 36. If it
// were cut at 80 and run, both files would appear; their absence shows that it was refused as a
// whole.
TEST_F(DosShellTest, ALineLongerThanEightyCharactersIsNotRunAtAll) {
    const std::string longLine = "echo run > a.txt; echo tail > b.txt " + std::string(60, ' ') + "#";
    ASSERT_GT(longLine.size(), 80u);
    typeLine(longLine);
    // This Enter answers the pause that follows the refusal too.
    typeLine("");
    typeLine("x");
    runShell();
    EXPECT_FALSE(std::filesystem::exists(home.path() / "a.txt"));
    EXPECT_FALSE(std::filesystem::exists(home.path() / "b.txt"));
    EXPECT_NE(headless::cookedOutput().find("longer than 80 characters and was not run.\nHit any key..."),
              std::string::npos);
}

TEST_F(DosShellTest, EndOfInputLeavesTheShellAndTheDesktopAndDirectoryComeBack) {
    std::filesystem::create_directory(home.path() / "sub");
    std::snprintf(titleText(), kTitleTextSize, "%s", "QUILLOR Fantasy Baseball, Version 2.17");
    const std::string before = platform::dosCurrentDirectory(2);
    bool shellScreen = false;
    // Samples the screen while the shell is open: the prompt on row 24 and the corner cell in
    // 0x0F. After the return the same corner must be 0x71, so the desktop was really painted
    // again.
    headless::call([&] {
        shellScreen = headless::rowText(24).find(" Please type 'EXIT' to return to QUILLOR ") != std::string::npos &&
                      headless::attributeAt(0, 0) == 0x0F;
    });
    typeLine("cd sub");
    typeLine("");
    // The script ends here: end of input.
    runShell();
    // The restored desktop has to be presented before the screen is read.
    platform::present();
    EXPECT_TRUE(shellScreen);
    // Whatever "cd sub" did inside the shell, the program must be back in the directory it started
    // from.
    EXPECT_EQ(platform::dosCurrentDirectory(2), before);
    EXPECT_NE(headless::screenText().find(" QUILLOR Fantasy Baseball"), std::string::npos);
    EXPECT_EQ(headless::attributeAt(0, 0), 0x71);
    EXPECT_EQ(standardWindow(desktopWindow)->flags & WIN_BORDER, WIN_BORDER);
}

}  // namespace
