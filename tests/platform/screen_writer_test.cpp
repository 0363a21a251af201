/*
 * Compares the bytes ScreenWriter produces for an 80 x 25 array of cells and a cursor state. The
 * writer remembers what it last sent, so a test of differences renders once to get the full paint
 * out of the way, changes cells with at() or put(), and renders again. Tests for other terminal
 * abilities build their own writer from changed caps.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/internal/screen_writer.h"

namespace {

using namespace platform;
using namespace platform::detail;

struct ScreenWriterTest : ::testing::Test {
    ScreenWriterTest() : writer(xtermCaps()) {
        for (Cell& c : cells) c = Cell{' ', 0x07};
        // Exactly the size of the screen, so the origin is (0, 0) and cell coordinates map
        // straight to terminal ones.
        writer.setTerminalSize(80, 25);
    }
    std::string render() {
        std::string out;
        writer.render(cells, cursor, false, out);
        return out;
    }
    Cell& at(int x, int y) { return cells[y * 80 + x]; }
    void put(int x, int y, const char* text, uint8_t attribute) {
        for (; *text; ++text) at(x++, y) = Cell{uint8_t(*text), attribute};
    }
    Cell cells[80 * 25];
    // Shape 0x2000 hides the cursor, which keeps cursor sequences out of the exact comparisons.
    CursorState cursor{0, 0, 0x2000};
    ScreenWriter writer;
};

TEST_F(ScreenWriterTest, FirstRenderPaintsEverythingThenNothingWhenUnchanged) {
    std::string first = render();
    EXPECT_NE(first.find("\x1b[H\x1b[2J"), std::string::npos);
    // 80 * 25 = 2000 cells of at least one byte each.
    EXPECT_GE(first.size(), 2000u);
    EXPECT_EQ(render(), "");
}

TEST_F(ScreenWriterTest, OneChangedCellSendsAMoveAndTheCell) {
    render();
    at(10, 5) = Cell{'X', 0x07};
    // Terminal positions count from one and name the row first, so (10, 5) is 6;11. No colour is
    // sent because 0x07 is still in force.
    EXPECT_EQ(render(), "\x1b[6;11HX");
}

TEST_F(ScreenWriterTest, ColoursFollowTheAttributeWithRedAndBlueSwapped) {
    render();
    put(0, 0, "Hi", 0x1E);  // yellow on blue
    at(2, 0) = Cell{'!', 0x4F};  // bright white on red
    // The PC numbers blue 1 and red 4, ANSI the other way round: background 1 goes out as 44 and
    // background 4 as 41.
    EXPECT_EQ(render(), "\x1b[1;1H\x1b[93m\x1b[44mHi\x1b[97m\x1b[41m!");
}

TEST_F(ScreenWriterTest, CodePageGlyphsGoOutAsUtf8) {
    render();
    at(0, 0) = Cell{0xC9, 0x07};
    at(1, 0) = Cell{0x01, 0x07};
    EXPECT_EQ(render(), "\x1b[1;1H╔☺");
}

TEST_F(ScreenWriterTest, SmallGapsAreRewrittenLargeOnesJumped) {
    render();
    at(0, 3) = Cell{'a', 0x07};
    at(3, 3) = Cell{'b', 0x07};   // gap of two unchanged blanks: rewritten
    at(40, 3) = Cell{'c', 0x07};  // far: a move
    // Two blanks take two bytes, less than any move; the gap of 36 cells up to column 40 is
    // jumped.
    EXPECT_EQ(render(), "\x1b[4;1Ha  b\x1b[4;41Hc");
}

TEST_F(ScreenWriterTest, CursorShapesAndVisibility) {
    render();
    cursor = CursorState{5, 2, 0x0607};
    // The high byte is the first scan line and the low byte the last: 6 to 7 is a thin underline,
    // while 2 to 7 below is a block.
    EXPECT_EQ(render(), "\x1b[3;6H\x1b[?12l\x1b[?25h\x1b[3 q");
    cursor.shape = 0x0207;
    // Only the shape changed, so neither the move nor the show sequence is repeated.
    EXPECT_EQ(render(), "\x1b[1 q");
    cursor.shape = 0x2000;
    EXPECT_EQ(render(), "\x1b[?25l");
    EXPECT_EQ(cursorKind(0x0C0D), CursorKind::Underline);
    EXPECT_EQ(cursorKind(0x040D), CursorKind::Block);
    EXPECT_EQ(cursorKind(0x2607), CursorKind::Hidden);
}

TEST_F(ScreenWriterTest, ScreenIsCentredInALargerTerminal) {
    writer.setTerminalSize(100, 31);
    EXPECT_EQ(writer.originColumn(), 10);
    // (31 - 25) / 2 rounds down to 3, which puts cell (0, 0) at 4;11.
    EXPECT_EQ(writer.originRow(), 3);
    render();
    at(0, 0) = Cell{'Q', 0x07};
    EXPECT_EQ(render(), "\x1b[4;11HQ");
}

TEST_F(ScreenWriterTest, SmallTerminalShowsOneNoticeUntilResized) {
    writer.setTerminalSize(60, 20);
    std::string notice = render();
    EXPECT_NE(notice.find("Please make the terminal at least 80 x 25 (it is 60 x 20)."),
              std::string::npos);
    put(0, 0, "changed", 0x07);
    EXPECT_EQ(render(), "");
    writer.invalidate();  // the screen was lost (a resume): the notice again
    EXPECT_NE(render().find("Please make"), std::string::npos);
    writer.setTerminalSize(80, 25);
    std::string repaint = render();
    EXPECT_NE(repaint.find("\x1b[2J"), std::string::npos);
    // Cells changed while the notice was up must appear once there is room.
    EXPECT_NE(repaint.find("changed"), std::string::npos);
}

TEST_F(ScreenWriterTest, BlinkSwitchRepaints) {
    render();
    std::string out;
    // No cell changed, but the flag changes what the attributes' top bit means, so the old picture
    // cannot be kept.
    writer.render(cells, cursor, true, out);
    EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
}

TEST_F(ScreenWriterTest, EightColourTerminalUsesBoldAndResetsToDropIt) {
    TerminalCaps caps = xtermCaps();
    caps.depth = ColourDepth::Eight;
    ScreenWriter w(caps);
    w.setTerminalSize(80, 25);
    std::string out;
    w.render(cells, cursor, false, out);
    put(0, 0, "A", 0x0F);
    put(1, 0, "B", 0x07);
    out.clear();
    w.render(cells, cursor, false, out);
    // The reset that drops bold also drops the colours, so 37 and 40 have to be sent again before
    // the B.
    EXPECT_EQ(out, "\x1b[1;1H\x1b[1mA\x1b(B\x1b[m\x1b[37m\x1b[40mB");
}

TEST_F(ScreenWriterTest, BottomRightCellSkippedWhereItWouldScroll) {
    TerminalCaps caps = xtermCaps();
    caps.lastCellScrolls = true;
    ScreenWriter w(caps);
    w.setTerminalSize(80, 25);
    std::string out;
    w.render(cells, cursor, false, out);
    at(79, 24) = Cell{'Z', 0x07};
    at(78, 24) = Cell{'Y', 0x07};
    out.clear();
    w.render(cells, cursor, false, out);
    // Only the Y goes out; writing Z into the last cell would scroll this terminal.
    EXPECT_EQ(out, "\x1b[25;79HY");
}

TEST_F(ScreenWriterTest, RestoreGivesTheTerminalItsOwnCursorBack) {
    EXPECT_EQ(writer.restoreSequence(), "\x1b(B\x1b[m\x1b[0 q\x1b[?12l\x1b[?25h\x1b[25;1H");
}

}  // namespace
