// Help and the file viewer: the shipped help.dat and its topic ranges, the
// viewer's footer, scrolling and colours, and the alerts of missing or
// damaged files.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "env_fixture.h"
#include "platform/keyboard.h"
#include "shell/environment_screens.h"
#include "shell/global_keys_install.h"
#include "shell/help.h"
#include "ui/file_viewer.h"
#include "ui/global_keys.h"
#include "ui/standard_windows.h"

#ifndef QUILLOR_HELP_DAT
#error "the tests need the path of the built help.dat"
#endif

namespace {

namespace key = platform::key;
namespace headless = platform::headless;

// Each test queues keys and screen checks first and then calls showHelp, viewFile or
// changeEnvironment, which takes them from the queue in that order while it waits for input. A
// check passed to atThisPoint therefore runs inside the later call, and a key queued after it
// closes the screen it looked at. Expected text comes from help_, the bytes of the shipped file,
// cut at offsets of kHelpTopics. The copy in the test directory is written separately, so a test
// can leave it out, shorten it or alter it.
constexpr int kStride = 78;
// The viewer covers screen rows 1-23 and columns 1-78; help lines (76
// characters) start at screen column 2.
constexpr int kFirstRow = 1;
constexpr int kFooterRow = 23;
// Each hex escape ends at the '>' after it; a hex digit in that place would be read as part of the
// character's number.
const char* const kFooter = "Use <\x18> <\x19> keys to scroll the window. <ESC> to exit.";

// Binary mode keeps every CR LF pair, so positions in the string are the byte offsets that the
// topic table uses.
std::string shippedHelp() {
    std::ifstream in(QUILLOR_HELP_DAT, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Line n of help.dat as the viewer shows it.
std::string shownLine(const std::string& help, long offset) {
    // Taking 76 of the 78 bytes leaves the CR LF out. An offset beyond the end of the text makes
    // substr throw.
    std::string line = help.substr(static_cast<std::size_t>(offset), 76);
    for (char& c : line) {
        // The viewer is expected to show this byte as a blank, so the expected text gets a blank
        // too.
        if (c == 0x17) c = ' ';
    }
    return line;
}

// SetUp reads the shipped text but writes no help.dat; a test calls installHelp when it wants the
// intact file, and the missing-file test relies on not calling it.
class HelpTest : public ShellDirectoryTest {
protected:
    void SetUp() override {
        ShellDirectoryTest::SetUp();
        help_ = shippedHelp();
        applyColours();
    }
    void installHelp() { writeFile("help.dat", help_); }
    // The text on a viewer row, where help lines stand.
    static std::string viewerLine(int row) { return screenRow(row).substr(2, 76); }

    std::string help_;
};

// The viewer finds a topic by byte offset alone, so one line of another length would shift all the
// text after it. This test checks the line grid first and then that the topic ranges fall on it.
TEST_F(HelpTest, ShippedHelpFillsEveryTopicRangeWithFixedLines) {
    // 402 lines of 78 bytes make 31356. The assertion stops the test here, because the substr
    // calls below count on whole lines.
    ASSERT_EQ(help_.size(), 31356u);
    for (std::size_t at = 0; at < help_.size(); at += kStride) {
        SCOPED_TRACE(testing::Message() << "line at byte " << at);
        const std::string line = help_.substr(at, kStride);
        EXPECT_EQ(line.substr(76), "\r\n");
        // A stray CR or LF would break the line early, and 0x1A would end the text, as
        // CtrlZEndsTheText shows.
        EXPECT_EQ(line.substr(0, 76).find_first_of("\r\n\x1a"), std::string::npos);
    }
    for (int t = 0; t < kHelpTopicCount; ++t) {
        SCOPED_TRACE(testing::Message() << "topic " << t);
        const HelpTopic& topic = kHelpTopics[t];
        // The end offset is exclusive: a topic of 12 lines spans 12 * 78 = 936 bytes.
        EXPECT_EQ(topic.to - topic.from, topic.lines * kStride);
        if (t > 0) {
            // Each topic starts where the one before it ends, so lengthening a topic moves the
            // offsets of all later ones.
            EXPECT_EQ(topic.from, kHelpTopics[t - 1].to);
        }
        const std::string first = shownLine(help_, topic.from);
        EXPECT_NE(first.find_first_not_of(' '), std::string::npos) << "a topic opens with a title";
    }
    EXPECT_EQ(kHelpTopics[kHelpTopicCount - 1].to, 31356);
}

TEST_F(HelpTest, AShortTopicFitsWithoutFooter) {
    installHelp();
    const HelpTopic& topic = kHelpTopics[2];  // calendar, 12 lines
    atThisPoint([&] {
        EXPECT_EQ(viewerLine(kFirstRow), shownLine(help_, topic.from));
        EXPECT_EQ(viewerLine(kFirstRow + 11), shownLine(help_, topic.from + 11 * kStride));
        EXPECT_EQ(screenRow(kFooterRow).find("keys to scroll"), std::string::npos);
        EXPECT_EQ(attributeAt(2, kFirstRow), 0x0F) << "white on black";
        EXPECT_EQ(attributeAt(40, kFooterRow), 0x0F);
    });
    headless::key(key::Down);  // no scrolling
    atThisPoint([&] { EXPECT_EQ(viewerLine(kFirstRow), shownLine(help_, topic.from)); });
    headless::key(key::Esc);
    showHelp(2);
    EXPECT_FALSE(screenHas("CALENDAR")) << "the viewer is taken off";
}

TEST_F(HelpTest, ALongTopicScrollsOneLinePerKeyBetweenItsEnds) {
    installHelp();
    // SetUp has already applied the colours, so the new setting needs the second applyColours call
    // to reach the screen.
    environment().whiteBackground = 2;  // desktop 0x71
    applyColours();
    const HelpTopic& topic = kHelpTopics[10];  // 72 lines, 22 shown
    auto lineAt = [&](int n) { return shownLine(help_, topic.from + n * kStride); };
    atThisPoint([&] {
        EXPECT_NE(screenRow(kFooterRow).find(kFooter), std::string::npos);
        EXPECT_EQ(attributeAt(40, kFooterRow), 0x17) << "the desktop attribute turned about";
        EXPECT_EQ(viewerLine(kFirstRow), lineAt(0));
        EXPECT_EQ(viewerLine(kFirstRow + 21), lineAt(21));
        EXPECT_EQ(attributeAt(2, kFirstRow), 0x71) << "the desktop attribute";
    });
    headless::key(key::Up);  // at the first line: nothing
    atThisPoint([&] { EXPECT_EQ(viewerLine(kFirstRow), lineAt(0)); });
    headless::key(key::Down);
    atThisPoint([&] {
        EXPECT_EQ(viewerLine(kFirstRow), lineAt(1));
        EXPECT_EQ(viewerLine(kFirstRow + 21), lineAt(22));
    });
    for (int i = 0; i < 60; ++i) headless::key(key::PgDn);  // far past the end
    atThisPoint([&] {
        EXPECT_EQ(viewerLine(kFirstRow + 21), lineAt(71)) << "the last line stays last";
        EXPECT_EQ(viewerLine(kFirstRow), lineAt(50));
    });
    headless::key(key::PgUp);
    // One step back from 50 gives 49 at once: the presses past the end were not stored up.
    atThisPoint([&] { EXPECT_EQ(viewerLine(kFirstRow), lineAt(49)); });
    headless::key(key::Esc);
    showHelp(10);
}

TEST_F(HelpTest, MissingHelpFileIsReported) {
    bool told = false;
    // The flag is set while showHelp waits for Enter, and is read only after it returns. It would
    // stay false if the check never ran.
    atThisPoint([&] { told = screenHas("'help.dat' NOT found"); });
    headless::key(key::Enter);
    showHelp(4);
    EXPECT_TRUE(told);
    EXPECT_EQ(headless::beepCount(), 0);
}

TEST_F(HelpTest, TopicsWithoutHelp) {
    installHelp();
    struct Case {
        int topic;
        bool message;
    };
    for (const Case c : {Case{-1, true}, Case{11, true}, Case{-2, false}, Case{-7, false}}) {
        SCOPED_TRACE(testing::Message() << "topic " << c.topic);
        // The beep counter runs on through the cases, so each case compares against its own
        // starting value.
        const int beeps = headless::beepCount();
        bool told = false;
        // Keys are queued only where a message will wait for them; in the silent cases they would
        // stay unread and fail the pending check.
        if (c.message) {
            atThisPoint([&] { told = screenHas("No Help available"); });
            headless::key(key::Enter);
        }
        showHelp(c.topic);
        EXPECT_EQ(told, c.message);
        EXPECT_EQ(headless::beepCount() - beeps, c.message ? 1 : 0);
        EXPECT_EQ(headless::pending(), 0u);
    }
}

TEST_F(HelpTest, AHelpFileOfTheWrongSizeShowsWhatItHas) {
    // A help.dat cut inside topic 2: its first six lines and part of a
    // seventh are there, topic 10 is not.
    const HelpTopic& topic = kHelpTopics[2];
    // The cut leaves 6 * 78 + 30 = 498 bytes of the topic: six whole lines and 30 characters of
    // the seventh.
    writeFile("help.dat", help_.substr(0, static_cast<std::size_t>(topic.from + 6 * kStride + 30)));
    atThisPoint([&] {
        EXPECT_EQ(viewerLine(kFirstRow), shownLine(help_, topic.from));
        EXPECT_EQ(viewerLine(kFirstRow + 5), shownLine(help_, topic.from + 5 * kStride));
        // A line shorter than the window is centred: left edge 1, plus half of 78, minus half of
        // 30, gives column 25.
        EXPECT_EQ(screenRow(kFirstRow + 6).substr(1 + 39 - 15, 30),
                  shownLine(help_, topic.from + 6 * kStride).substr(0, 30));
        EXPECT_EQ(screenRow(kFirstRow + 7).find_first_not_of(' '), std::string::npos);
    });
    headless::key(key::Esc);
    showHelp(2);

    bool told = false;
    atThisPoint([&] { told = screenHas("Can't read file"); });
    headless::key(key::Enter);
    // Topic 10 starts beyond the end of the shortened file. The file does open, so the alert is
    // about reading and not about a missing file.
    showHelp(10);
    EXPECT_TRUE(told);
}

TEST_F(HelpTest, CtrlZEndsTheText) {
    std::string cut = help_;
    const HelpTopic& topic = kHelpTopics[2];
    cut[static_cast<std::size_t>(topic.from + 3 * kStride)] = 0x1A;
    writeFile("help.dat", cut);
    atThisPoint([&] {
        EXPECT_EQ(viewerLine(kFirstRow + 2), shownLine(help_, topic.from + 2 * kStride));
        EXPECT_EQ(screenRow(kFirstRow + 3).find_first_not_of(' '), std::string::npos);
    });
    headless::key(key::Esc);
    showHelp(2);
}

TEST_F(HelpTest, AShortReportIsShownWholeAndCentred) {
    std::string report;
    for (int i = 0; i < 5; ++i) report += "line " + std::to_string(i) + "\r\n";
    writeFile("short.rpt", report);
    atThisPoint([&] {
        // Six characters centred in the window start at column 1 + 39 - 3 = 37.
        EXPECT_EQ(screenRow(kFirstRow).substr(37, 6), "line 0");
        EXPECT_EQ(screenRow(kFirstRow + 4).substr(37, 6), "line 4");
        EXPECT_EQ(screenRow(kFooterRow).find("keys to scroll"), std::string::npos);
    });
    headless::key(key::Esc);
    // With both offsets 0 the whole file is shown, not an empty range.
    viewFile("short.rpt", 0, 0, 76, HELP_NOTHING, viewerWindow);
}

TEST_F(HelpTest, AFileThatCannotBeOpenedIsReported) {
    bool told = false;
    atThisPoint([&] { told = screenHas("Can't open file") && screenHas("'nothing.rpt'!"); });
    headless::key(key::Enter);
    viewFile("nothing.rpt", 0, 0, 76, HELP_NOTHING, viewerWindow);
    EXPECT_TRUE(told);
}

TEST_F(HelpTest, F1InsideTheViewerOpensItsTopic) {
    installHelp();
    installGlobalKeys();  // the viewer reaches help through the global-key hook
    writeFile("short.rpt", "a report\r\n");
    bool helpShown = false;
    headless::key(key::F1);
    atThisPoint([&] { helpShown = screenHas("CALENDAR"); });
    headless::key(key::Esc);  // the help
    headless::key(key::Esc);  // the report
    // Topic 2 is passed in place of HELP_NOTHING, and F1 opens that topic over the report. The two
    // Esc keys then close the help first and the report after it.
    viewFile("short.rpt", 0, 0, 76, 2, viewerWindow);
    EXPECT_TRUE(helpShown);
}

TEST_F(HelpTest, F1InTheEnvironmentDialogShowsTheHardwareTopic) {
    installHelp();
    installGlobalKeys();
    bool helpShown = false;
    headless::key(key::F1);  // in "Change the Hardware Environment?"
    atThisPoint([&] { helpShown = screenHas("HARDWARE CONFIGURATION"); });
    headless::key(key::Esc);    // the help
    headless::key(key::Enter);  // No
    headless::key(key::Enter);  // No
    headless::key(key::Esc);    // the colour screen
    EXPECT_EQ(changeEnvironment(), 0);
    EXPECT_TRUE(helpShown);
    // An empty queue shows that every scripted key was used; a screen more or less in the dialog
    // would upset this count.
    EXPECT_EQ(headless::pending(), 0u);
}

}  // namespace
