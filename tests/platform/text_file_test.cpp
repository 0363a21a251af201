/*
 * Checks text-mode translation by writing and reading small files on the fixture's disk. Some
 * tests write through TextFile and compare the raw bytes after a close, others lay down raw bytes
 * and read them back as lines. An injected fault and missing paths cover the failing side.
 */
#include <string>

#include "dos_fixture.h"

namespace {

using namespace platform;

using TextFiles = DosFixture;

TEST_F(TextFiles, WritingTurnsLfIntoCrLf) {
    TextFile f;
    ASSERT_TRUE(f.open("D:\\OUT.TXT", "w"));
    EXPECT_TRUE(f.write("one\ntwo\n"));
    // Eight characters became ten bytes, since each LF gained a CR; the position counts bytes as
    // they stand in the file.
    EXPECT_EQ(f.tell(), 10);
    EXPECT_TRUE(f.write("\x0c" "three"));
    f.close();
    EXPECT_EQ(contents("out.txt"), "one\r\ntwo\r\n\x0cthree");
    ASSERT_TRUE(f.open("D:\\OUT.TXT", "a"));
    f.write("\nfour\n");
    f.close();
    EXPECT_EQ(contents("out.txt"), "one\r\ntwo\r\n\x0cthree\r\nfour\r\n");
}

TEST_F(TextFiles, ReadingDropsTheCrAndStopsAtCtrlZ) {
    // The literal is split after \x1a because the first letter of "after" is a hex digit and would
    // be taken into the escape.
    makeFile("in.txt", std::string("a\r\nb\rc\nd\r\n\x1a" "after"));
    TextFile f;
    ASSERT_TRUE(f.open("D:\\IN.TXT", "r"));
    char line[16];
    ASSERT_TRUE(f.readLine(line, sizeof line));
    EXPECT_STREQ(line, "a\n");
    EXPECT_EQ(f.tell(), 3);  // a file byte offset
    ASSERT_TRUE(f.readLine(line, sizeof line));
    EXPECT_STREQ(line, "b\rc\n");  // a lone CR stays
    ASSERT_TRUE(f.readLine(line, sizeof line));
    EXPECT_STREQ(line, "d\n");
    EXPECT_FALSE(f.readLine(line, sizeof line));
    EXPECT_TRUE(f.atEnd());
    EXPECT_TRUE(f.seek(3));
    EXPECT_EQ(f.readChar(), 'b');
    EXPECT_EQ(f.tell(), 4);
}

TEST_F(TextFiles, LongLinesAreSplitAndSeekStridesStayExact) {
    // Fixed 78-byte strides (76 characters and CR LF) across buffer ends.
    std::string content;
    for (int i = 0; i < 200; ++i) content += std::string(76, char('A' + i % 26)) + "\r\n";
    makeFile("help.dat", content);
    TextFile f;
    ASSERT_TRUE(f.open("D:\\HELP.DAT", "r"));
    char line[80];
    for (int i : {0, 52, 53, 105, 199, 1}) {
        ASSERT_TRUE(f.seek(78L * i));
        ASSERT_TRUE(f.readLine(line, sizeof line));
        EXPECT_EQ(std::string(line), std::string(76, char('A' + i % 26)) + "\n") << i;
        EXPECT_EQ(f.tell(), 78L * (i + 1));
    }
    ASSERT_TRUE(f.seek(0));
    char small[10];
    ASSERT_TRUE(f.readLine(small, sizeof small));
    EXPECT_STREQ(small, "AAAAAAAAA");
    // Reading on, line by line, crosses every buffer end.
    ASSERT_TRUE(f.seek(0));
    int lines = 0;
    while (f.readLine(line, sizeof line)) ++lines;
    EXPECT_EQ(lines, 200);
}

TEST_F(TextFiles, CloseTellsWhenTheLastTextCouldNotBeWritten) {
    TextFile f;
    ASSERT_TRUE(f.open("D:\\OUT.TXT", "w"));
    EXPECT_TRUE(f.write("buffered until the close\n"));
    // The fault is set only after write has succeeded, so the failure can surface only when close
    // flushes the buffered text.
    injectFault(FileCall::Write, ENOSPC);
    EXPECT_FALSE(f.close());
    clearFaults();
    ASSERT_TRUE(f.open("D:\\OUT.TXT", "w"));
    EXPECT_TRUE(f.write("kept\n"));
    EXPECT_TRUE(f.close());
    EXPECT_TRUE(f.close());  // closing a closed file does nothing
}

TEST_F(TextFiles, MissingFileFailsToOpen) {
    TextFile f;
    EXPECT_FALSE(f.open("D:\\NONE.TXT", "r"));
    EXPECT_FALSE(f.isOpen());
    EXPECT_FALSE(f.open("D:\\NODIR\\X.TXT", "w"));
    EXPECT_EQ(dosLastError(), doserr::PathNotFound);
}

}  // namespace
