// The window core and the window services through the headless console.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/headless.h"
#include "tests/ui/ui_fixture.h"
#include "ui/window.h"

namespace {

namespace hl = platform::headless;

using WindowCore = UiTest;

// The fixture has already started the toolkit with default options; the monochrome test below
// expects other values for several of these fields.
TEST_F(WindowCore, StartUpGivesTheFixedDisplayAnswers) {
    EXPECT_EQ(screenState.initialised, 1);
    EXPECT_EQ(screenState.videoMode, 3);
    EXPECT_EQ(screenState.startVideoMode, 3);
    EXPECT_EQ(screenState.displayCode, 0x2060);
    EXPECT_EQ(screenState.adapterClass, 0);
    EXPECT_EQ(screenState.snowCheck, 0);
    EXPECT_EQ(screenState.biosOutput, 0);
    EXPECT_EQ(screenState.mouseState, 0);
    EXPECT_EQ(screenState.cursorNormal, 0x0607);
    EXPECT_EQ(screenState.cursorBlock, 0x0207);
    EXPECT_EQ(screenState.cursorHidden, 0x2000);
    EXPECT_EQ(screenState.startCursorShape, 0x0607);
    int column, row;
    uint16_t shape;
    getCursor(column, row, shape);
    EXPECT_EQ(shape, 0x2000);  // hidden after start-up

    // A second call changes nothing.
    screenState.snowCheck = 1;
    // The 1 put in by hand differs from the 0 of the first start, so an initialisation that ran
    // again would show here.
    uiInit();
    EXPECT_EQ(screenState.snowCheck, 1);
}

TEST_F(WindowCore, MonochromeTerminalAndNoMouse) {
    // This is a second start inside the test, since SetUp has already made one with default
    // options. It goes through the fixture because a bare uiInit on a started toolkit leaves the
    // state as it is.
    startUi({.colour = false, .mouse = false});
    EXPECT_EQ(screenState.videoMode, 7);
    EXPECT_EQ(screenState.displayCode, 0x2050);
    EXPECT_EQ(screenState.adapterClass, 0x30);
    EXPECT_EQ(screenState.cursorNormal, 0x0C0D);
    EXPECT_EQ(screenState.cursorBlock, 0x040D);
    EXPECT_EQ(screenState.mouseState, -1);
    // The 5s are there to be overwritten: without a mouse the status call still sets both
    // coordinates, to 0.
    int x = 5, y = 5;
    EXPECT_EQ(mouseStatus(x, y), 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(mousePressed(), 0);
    // Asking for the pointer must not turn the -1 of a missing mouse into a shown state.
    mouseShow();
    EXPECT_EQ(screenState.mouseState, -1);
}

TEST_F(WindowCore, MouseButtonsAndPointerState) {
    hl::mouseMoveTo(10, 4);
    hl::mousePress(0);
    // The key is queued behind the move and the press, so when keyRead returns it, both mouse
    // events have been taken.
    hl::key('a');
    EXPECT_EQ(keyRead(), 'a');
    int x, y;
    EXPECT_EQ(mouseStatus(x, y), 2);  // left only
    // Mouse positions count 8 units to a character cell: column 10 gives 80 and row 4 gives 32.
    EXPECT_EQ(x, 80);
    EXPECT_EQ(y, 32);
    EXPECT_EQ(screenState.mouseState, 1);  // the status call shows the pointer
    EXPECT_EQ(mousePressed(), 1);
    EXPECT_EQ(mousePressed(), 0);  // counted since the last call
    mouseHide();
    EXPECT_EQ(screenState.mouseState, 0);
}

TEST_F(WindowCore, CallsBeforeStartUpAreRefused) {
    // This undoes the start made by SetUp, so that the calls below meet a toolkit that is not
    // started. After uiInit the same calls get as far as checking the window pointer.
    uiResetForTests();
    ScopedWindow w;
    EXPECT_EQ(windowCreate(w.get(), 0, 0, 9, 4, 0, nullptr, 0x07), UI_NOT_STARTED);
    EXPECT_EQ(windowShow(w.get()), UI_NOT_STARTED);
    uiInit();
    EXPECT_EQ(windowCreate(nullptr, 0, 0, 9, 4, 0, nullptr, 0x07), UI_NO_WINDOW);
    EXPECT_EQ(windowShow(nullptr), UI_NO_WINDOW);
}

// Corners are inclusive and the screen is 80 by 25, so 79 and 24 are the largest right and bottom
// values. The last two cases have a right edge left of the left one and a bottom above the top.
// ScopedWindow releases each window even though its creation was refused, so windowRelease has to
// cope with that.
TEST_F(WindowCore, CreateRejectsRectanglesOffTheScreen) {
    struct Case { int l, t, r, b; };
    const Case bad[] = {{-1, 0, 5, 5}, {0, -1, 5, 5}, {0, 0, 80, 5}, {0, 0, 5, 25}, {6, 0, 5, 5}, {0, 6, 5, 5}};
    for (const Case& c : bad) {
        ScopedWindow w;
        EXPECT_EQ(windowCreate(w.get(), c.l, c.t, c.r, c.b, 0, nullptr, 0x07), UI_OUT_OF_RANGE);
    }
    ScopedWindow whole;
    EXPECT_EQ(windowCreate(whole.get(), 0, 0, 79, 24, WIN_BORDER, "All", 0x1F), UI_OK);
}

// The shadow needs one free column to the right and one free row below. A right edge of 78 and a
// bottom of 23 just leave them, at column 79 and row 24.
TEST_F(WindowCore, NoShadowAtTheRightOrBottomEdge) {
    struct Case { int l, t, r, b; bool shadow; };
    const Case cases[] = {{0, 0, 10, 5, true}, {0, 0, 79, 5, false}, {0, 20, 10, 24, false},
                          {60, 10, 78, 23, true}};
    for (const Case& c : cases) {
        ScopedWindow w;
        ASSERT_EQ(windowCreate(w.get(), c.l, c.t, c.r, c.b, WIN_SHADOW, nullptr, 0x07), UI_OK);
        EXPECT_EQ((w->flags & WIN_SHADOW) != 0, c.shadow) << c.r << "," << c.b;
        // Creation still succeeds when the shadow does not fit; the flag is dropped instead. That
        // is why setting the shadow's look is refused here for such a window.
        EXPECT_EQ(windowSetShadow(w.get(), 0xB1, 0x08), c.shadow ? UI_OK : UI_NO_WINDOW);
    }
}

TEST_F(WindowCore, CreatePaintsFrameTitleAndShadow) {
    ScopedWindow w;
    ASSERT_EQ(windowCreate(w.get(), 2, 1, 13, 5, WIN_BORDER | WIN_SHADOW, "Title", 0x1E), UI_OK);
    // Both edges belong to the window: 13 - 2 + 1 = 12 columns and 5 - 1 + 1 = 5 rows.
    EXPECT_EQ(w->width, 12);
    EXPECT_EQ(w->height, 5);
    EXPECT_EQ(w->cursorColumn, 0);
    EXPECT_EQ(w->cursorRow, 0);
    // A new window asks for a hidden cursor, and the pending bit leaves that request to the next
    // windowShow.
    EXPECT_EQ(w->flags & (WIN_CURSOR_BITS | WIN_CURSOR_PENDING), WIN_CURSOR_HIDDEN | WIN_CURSOR_PENDING);
    ASSERT_EQ(windowShow(w.get()), UI_OK);
    // Title centred: column 12/2 - 5/2 = 4 of the window.
    EXPECT_EQ(row(1).substr(2, 12), "\xC9\xCD\xCD\xCDTitle\xCD\xCD\xBB");
    EXPECT_EQ(row(2).substr(2, 12), "\xBA          \xBA");
    EXPECT_EQ(row(5).substr(2, 12), "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC");
    EXPECT_EQ(attr(3, 2), 0x1E);
    // Shadow: the row below from left+1, and the column to the right from top+1.
    for (int x = 3; x <= 14; ++x) {
        EXPECT_EQ(ch(x, 6), 0xDB);
        EXPECT_EQ(attr(x, 6), 0x70);
    }
    for (int y = 2; y <= 5; ++y) EXPECT_EQ(ch(14, y), 0xDB);
    // The shadow is shifted by one cell, so the cell below the left edge and the one right of the
    // top row keep the screen's own content.
    EXPECT_EQ(ch(2, 6), ' ');
    EXPECT_EQ(ch(14, 1), ' ');
    EXPECT_TRUE(w->flags & WIN_SHADOW_DRAWN);
}

// The frame takes one cell on each side, so a window of 10 by 5 has interior columns 0 to 7 and
// rows 0 to 2.
TEST_F(WindowCore, GotoAndPutCharStayInsideTheInterior) {
    ScopedWindow w;
    ASSERT_EQ(windowCreate(w.get(), 0, 0, 9, 4, WIN_BORDER, nullptr, 0x07), UI_OK);
    EXPECT_EQ(windowGoto(w.get(), 7, 0), UI_OK);
    EXPECT_EQ(windowGoto(w.get(), 8, 0), UI_OUT_OF_RANGE);
    EXPECT_EQ(windowGoto(w.get(), 0, 3), UI_OUT_OF_RANGE);
    EXPECT_EQ(windowGoto(w.get(), -1, 0), UI_OUT_OF_RANGE);
    EXPECT_EQ(w->cursorColumn, 7);  // unchanged by the failures
    EXPECT_EQ(windowPutChar(w.get(), 'Z'), UI_OK);
    // Writing in the last column moves the cursor to 8, a place windowGoto refuses. There it marks
    // a full row: the next character is turned away and the cursor stays.
    EXPECT_EQ(w->cursorColumn, 8);
    EXPECT_EQ(windowPutChar(w.get(), 'Y'), UI_OUT_OF_RANGE);
    EXPECT_EQ(w->cursorColumn, 8);
    windowShow(w.get());
    EXPECT_EQ(row(1).substr(0, 10), "\xBA       Z\xBA");

    ScopedWindow plain;
    ASSERT_EQ(windowCreate(plain.get(), 20, 0, 29, 4, 0, nullptr, 0x07), UI_OK);
    // Without a border the interior is the whole rectangle, so column 9 and row 4 are valid.
    EXPECT_EQ(windowGoto(plain.get(), 9, 4), UI_OK);
    EXPECT_EQ(windowGoto(plain.get(), 10, 4), UI_OUT_OF_RANGE);
}

TEST_F(WindowCore, PrintWrapsToTheStartingColumn) {
    ScopedWindow w;
    ASSERT_EQ(windowCreate(w.get(), 0, 0, 9, 4, WIN_BORDER, nullptr, 0x07), UI_OK);
    windowGoto(w.get(), 2, 0);
    // From column 2 of an eight-column interior six characters fit. The other two go on in the
    // next row at column 2, where the text began, not at column 0.
    EXPECT_EQ(windowPrint(w.get(), "abcdefgh"), UI_OK);
    windowShow(w.get());
    EXPECT_EQ(row(1).substr(0, 10), "\xBA  abcdef\xBA");
    EXPECT_EQ(row(2).substr(0, 10), "\xBA  gh    \xBA");

    windowClear(w.get(), ' ');
    windowGoto(w.get(), 1, 0);
    EXPECT_EQ(windowPrint(w.get(), "ab\ncd"), UI_OK);
    windowGoto(w.get(), 5, 1);
    // Three digits fit in each row from column 5, so "012" and "345" fill rows 1 and 2 and "6" has
    // no row left. The error does not take back what was already written.
    EXPECT_EQ(windowPrint(w.get(), "0123456789"), UI_OUT_OF_RANGE);  // runs past the last row
    windowShow(w.get());
    EXPECT_EQ(row(1).substr(0, 10), "\xBA ab     \xBA");
    EXPECT_EQ(row(2).substr(0, 10), "\xBA cd  012\xBA");
    EXPECT_EQ(row(3).substr(0, 10), "\xBA     345\xBA");
    windowGoto(w.get(), 0, 2);
    // A line feed on the last row is an error too, since it would need a row below.
    EXPECT_EQ(windowPrint(w.get(), "x\ny"), UI_OUT_OF_RANGE);
}

TEST_F(WindowCore, BoxLinesMergeIntoJunctions) {
    ScopedWindow w;
    ASSERT_EQ(windowCreate(w.get(), 0, 0, 11, 6, WIN_BORDER, nullptr, 0x07), UI_OK);
    // A horizontal line across the whole window meets the frame in tees.
    w->flags &= ~WIN_BORDER;
    // Box coordinates count from the interior while the border flag is set. With it cleared they
    // count from the window's corner, so columns 0 to 11 take in both frame sides and the line can
    // join them.
    EXPECT_EQ(windowBox(w.get(), 0, 3, 11, 3), UI_OK);
    w->flags |= WIN_BORDER;
    // A vertical line (no corners) crossing it.
    EXPECT_EQ(windowBox(w.get(), 4, 0, 4, 4), UI_OK);
    // The interior is 10 by 5, so column 10 and row 5 are each one too far.
    EXPECT_EQ(windowBox(w.get(), 0, 0, 10, 5), UI_OUT_OF_RANGE);
    windowShow(w.get());
    EXPECT_EQ(row(3), "\xCC\xCD\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xCD\xCD\xB9" + std::string(68, ' '));
    EXPECT_EQ(ch(5, 1), 0xBA);
    EXPECT_EQ(ch(5, 5), 0xBA);
    EXPECT_EQ(ch(5, 0), 0xCD);  // the frame above the interior is untouched

    // A box drawn over a window's frame puts its own corners there.
    ScopedWindow b;
    ASSERT_EQ(windowCreate(b.get(), 20, 0, 31, 6, WIN_BORDER, nullptr, 0x07), UI_OK);
    b->flags &= ~WIN_BORDER;
    // The box runs from the window's own corner to column 6 and row 3, which puts its right side
    // at screen column 20 + 6 = 26. Its top right corner falls on the frame's top line, yet it is
    // drawn as a corner and not merged into a tee.
    EXPECT_EQ(windowBox(b.get(), 0, 0, 6, 3), UI_OK);
    b->flags |= WIN_BORDER;
    windowShow(b.get());
    EXPECT_EQ(ch(20, 0), 0xC9);  // corners are the box's own
    EXPECT_EQ(ch(26, 0), 0xBB);
    EXPECT_EQ(ch(20, 3), 0xC8);
    EXPECT_EQ(ch(26, 3), 0xBC);
    EXPECT_EQ(ch(23, 0), 0xCD);
}

TEST_F(WindowCore, DoubleLinesOverSingleLinesGiveTheMixedSets) {
    ScopedWindow w;
    ASSERT_EQ(windowCreate(w.get(), 0, 0, 9, 6, 0, nullptr, 0x07), UI_OK);
    // Single vertical at column 3 (rows 0-6), single horizontal at row 5.
    for (int y = 0; y <= 6; ++y) {
        windowGoto(w.get(), 3, y);
        windowPutChar(w.get(), 0xB3);
    }
    // The horizontal line is put down character by character after the vertical, so cell (3, 5)
    // ends up with a plain C4h: windowPutChar overwrites, while windowBox merges.
    for (int x = 0; x <= 9; ++x) {
        windowGoto(w.get(), x, 5);
        windowPutChar(w.get(), 0xC4);
    }
    // A double horizontal across the single vertical: set 2's cross.
    windowBox(w.get(), 0, 2, 9, 2);
    // A double horizontal starting on the single vertical: set 2's left tee.
    windowBox(w.get(), 3, 0, 8, 0);
    // A double vertical across the single horizontal: set 3's cross; ending
    // on it: set 3's bottom tee.
    windowBox(w.get(), 7, 3, 7, 6);
    windowBox(w.get(), 9, 3, 9, 5);
    windowShow(w.get());
    EXPECT_EQ(ch(3, 2), 0xD8);
    EXPECT_EQ(ch(0, 2), 0xCD);
    EXPECT_EQ(ch(3, 0), 0xC6);
    EXPECT_EQ(ch(7, 5), 0xD7);
    EXPECT_EQ(ch(7, 3), 0xBA);
    EXPECT_EQ(ch(9, 5), 0xD0);
    // A double horizontal over those double-vertical junctions: all double.
    windowBox(w.get(), 0, 5, 9, 5);
    windowShow(w.get());
    EXPECT_EQ(ch(7, 5), 0xCE);
    EXPECT_EQ(ch(9, 5), 0xCA);
    // The single vertical is no longer part of this cell, so the double line has nothing to join
    // and stays plain.
    EXPECT_EQ(ch(3, 5), 0xCD);

    // Blocks are only merged with blocks.
    screenState.lineStyle = 4;
    windowBox(w.get(), 0, 4, 9, 4);
    // The line style is shared state that windowBox reads, so it must go back to double lines
    // before the next box is drawn.
    screenState.lineStyle = 0;
    windowBox(w.get(), 5, 3, 5, 4);
    windowShow(w.get());
    EXPECT_EQ(ch(0, 4), 0xDF);
    EXPECT_EQ(ch(3, 4), 0xDB);  // a block line over a single vertical: the block cross
    EXPECT_EQ(ch(5, 4), 0xBA);  // a double line over a block: plain double
}

TEST_F(WindowCore, SaveUnderRestoresTheScreenAndShadowArea) {
    // A patterned screen is needed here: on a blank one, cells restored to the wrong place would
    // look right.
    paintPattern();
    const auto before = screenCells();
    ScopedWindow w;
    ASSERT_EQ(windowCreate(w.get(), 30, 8, 49, 15, WIN_BORDER | WIN_SHADOW | WIN_SAVE_UNDER, "Box", 0x4F), UI_OK);
    // Closing a window that is not shown changes nothing.
    EXPECT_EQ(windowClose(w.get()), UI_OK);
    EXPECT_EQ(screenCells(), before);

    ASSERT_EQ(windowShow(w.get()), UI_OK);
    EXPECT_EQ(ch(30, 8), 0xC9);
    EXPECT_EQ(ch(50, 16), 0xDB);
    EXPECT_EQ(ch(30, 16), before[16 * 80 + 30].character);  // not under the shadow
    windowGoto(w.get(), 1, 1);
    windowPrint(w.get(), "changed");
    // The window is already on the screen. If this second show saved the screen again, it would
    // save the window's own picture, and closing would bring that back instead of the pattern.
    windowShow(w.get());
    ASSERT_EQ(windowClose(w.get()), UI_OK);
    // All 2000 cells are compared, so the shadow's column 50 and row 16 must be restored as well
    // as the window itself.
    EXPECT_EQ(screenCells(), before);
    EXPECT_FALSE(w->flags & (WIN_SHOWN | WIN_SHADOW_DRAWN));

    // Shown again later over a changed screen, it saves that screen anew.
    writeScreenCell(35, 10, 'Q', 0x02);
    const auto second = screenCells();
    windowShow(w.get());
    windowClose(w.get());
    EXPECT_EQ(screenCells(), second);
}

// Output goes into the window's own buffer and marks the row as dirty; windowShow copies it to the
// screen and clears the mark. Code that prints must therefore show the window again before the
// text can be seen.
TEST_F(WindowCore, OutputReachesTheScreenOnlyAtTheNextShow) {
    ScopedWindow w;
    ASSERT_EQ(windowCreate(w.get(), 0, 0, 9, 2, 0, nullptr, 0x07), UI_OK);
    windowShow(w.get());
    windowPrint(w.get(), "hi");
    EXPECT_EQ(row(0).substr(0, 2), "  ");
    EXPECT_EQ(w->dirtyRows[0], 1);
    windowShow(w.get());
    EXPECT_EQ(row(0).substr(0, 2), "hi");
    EXPECT_EQ(w->dirtyRows[0], 0);
    // A window without save-under leaves its picture when closed.
    windowClose(w.get());
    EXPECT_EQ(row(0).substr(0, 2), "hi");
}

TEST_F(WindowCore, CursorShapeChangesAtTheNextShowAndIsGivenBack) {
    // A position and shape unlike those of the window are set first, so that the checks after
    // windowClose can tell whether they came back.
    setCursorPosition(5, 20);
    setCursorShape(0x0607);
    ScopedWindow w;
    ASSERT_EQ(windowCreate(w.get(), 10, 2, 29, 8, WIN_BORDER, nullptr, 0x07), UI_OK);
    windowShow(w.get());
    // The local row hides the fixture's row() helper in this test, so screen text cannot be read
    // with it here.
    int column, row;
    uint16_t shape;
    getCursor(column, row, shape);
    EXPECT_EQ(shape, 0x2000);
    EXPECT_EQ(column, 5);  // a hidden cursor is not moved
    EXPECT_EQ(row, 20);

    // Setting the shape just records it; the read below still finds the cursor hidden until the
    // window is shown.
    windowSetCursor(w.get(), WIN_CURSOR_BLOCK);
    getCursor(column, row, shape);
    EXPECT_EQ(shape, 0x2000);
    windowGoto(w.get(), 3, 2);
    windowShow(w.get());
    getCursor(column, row, shape);
    EXPECT_EQ(shape, 0x0207);
    // The interior starts one cell inside the frame: 10 + 1 + 3 = 14 for the column and 2 + 1 + 2
    // = 5 for the row.
    EXPECT_EQ(column, 14);
    EXPECT_EQ(row, 5);

    windowSetCursor(w.get(), 0x1234);  // anything else is hidden
    EXPECT_EQ(w->flags & WIN_CURSOR_BITS, WIN_CURSOR_HIDDEN);
    windowSetCursor(w.get(), WIN_CURSOR_UNDERLINE);
    windowShow(w.get());
    getCursor(column, row, shape);
    EXPECT_EQ(shape, 0x0607);

    windowClose(w.get());
    getCursor(column, row, shape);
    EXPECT_EQ(column, 5);
    EXPECT_EQ(row, 20);
    EXPECT_EQ(shape, 0x0607);
    // The request is pending again, so a later show can set the window's cursor anew.
    EXPECT_TRUE(w->flags & WIN_CURSOR_PENDING);
}

TEST_F(WindowCore, OwnersMayMoveAndShortenButNotOutgrowAWindow) {
    ScopedWindow w;
    ASSERT_EQ(windowCreate(w.get(), 10, 5, 30, 12, WIN_BORDER | WIN_SHADOW | WIN_SAVE_UNDER, nullptr, 0x07), UI_OK);
    // The fields are changed directly, without a call that checks them, so the limits are tested
    // when the window is next shown.
    w->top = 2;
    w->height = 5;
    // Shortening moves the bottom frame line, so shadow, interior and border are all painted again
    // for the new size before the show.
    windowSetShadow(w.get(), 0xB0, 0x08);
    windowClear(w.get(), ' ');
    windowBorder(w.get());
    ASSERT_EQ(windowShow(w.get()), UI_OK);
    // The last row is now 2 + 5 - 1 = 6, and the shadow lies in row 7.
    EXPECT_EQ(ch(10, 6), 0xC8);
    EXPECT_EQ(ch(11, 7), 0xB0);  // shadow under the shortened window
    EXPECT_EQ(ch(31, 3), 0xB0);
    windowClose(w.get());
    // What closing puts back follows the changed position and size, not those given at creation.
    EXPECT_EQ(ch(10, 6), ' ');
    EXPECT_EQ(ch(11, 7), ' ');

    w->height = 9;  // taller than at creation
    // The window was made with 12 - 5 + 1 = 8 rows, and that stays its upper limit; shorter
    // heights are accepted.
    EXPECT_EQ(windowShow(w.get()), UI_OUT_OF_RANGE);
    w->height = 8;
    w->top = 17;  // the shadow would leave the screen
    // Eight rows from 17 end at row 24, which is still on the screen, but the shadow would need
    // row 25. From 16 the shadow falls on row 24 and fits.
    EXPECT_EQ(windowShow(w.get()), UI_OUT_OF_RANGE);
    w->top = 16;
    EXPECT_EQ(windowShow(w.get()), UI_OK);
}

TEST_F(WindowCore, AttributesReadBackAndShadowRefill) {
    ScopedWindow w;
    ASSERT_EQ(windowCreate(w.get(), 0, 0, 11, 4, WIN_BORDER, nullptr, 0x07), UI_OK);
    windowPrint(w.get(), "hello");
    // The two corners are inclusive interior positions, so columns 1 to 3 become screen columns 2
    // to 4. The colour changes and the characters stay.
    EXPECT_EQ(windowSetAttributes(w.get(), 1, 0, 3, 0, 0x70), UI_OK);
    EXPECT_EQ(windowSetAttributes(w.get(), 1, 0, 10, 0, 0x70), UI_OUT_OF_RANGE);
    windowShow(w.get());
    EXPECT_EQ(row(1).substr(1, 5), "hello");
    EXPECT_EQ(attr(1, 1), 0x07);
    EXPECT_EQ(attr(2, 1), 0x70);
    EXPECT_EQ(attr(4, 1), 0x70);
    EXPECT_EQ(attr(5, 1), 0x07);

    windowGoto(w.get(), 1, 0);
    // Reading moves the cursor on by one, just as writing does, so a caller who wants the same
    // cell again must go back to it.
    EXPECT_EQ(windowReadChar(w.get()), 'e');
    EXPECT_EQ(w->cursorColumn, 2);
    char text[32];
    windowGoto(w.get(), 0, 0);
    EXPECT_EQ(windowReadText(w.get(), text, 4), UI_OK);
    EXPECT_STREQ(text, "hell");
    windowGoto(w.get(), 6, 0);
    // From column 6 four cells are left in the row. They are delivered and the text is terminated
    // before the error is returned; reading does not go on in the next row.
    EXPECT_EQ(windowReadText(w.get(), text, 10), UI_OUT_OF_RANGE);
    EXPECT_STREQ(text, "    ");  // what was read stays
    // Characters and errors share one return value, and the cursor has been left past the last
    // column by the read above.
    EXPECT_EQ(windowReadChar(w.get()), UI_OUT_OF_RANGE);
    // A cell holding F6h reads as that character, not as the end.
    windowGoto(w.get(), 0, 1);
    windowPutChar(w.get(), 0xF6);
    windowGoto(w.get(), 0, 1);
    EXPECT_EQ(windowReadChar(w.get()), 0xF6);
}

TEST_F(WindowCore, OutOfMemoryIsReported) {
    // The failure is used up by one allocation: the same call succeeds right afterwards.
    uiFailAllocations(1);
    EXPECT_EQ(windowAllocate(1), nullptr);
    Window* w = windowAllocate(1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->attribute, 0x07);
    EXPECT_EQ(w->flags, 0);
    uiFailAllocations(1);
    EXPECT_EQ(windowCreate(w, 0, 0, 9, 4, WIN_BORDER, nullptr, 0x07), UI_NO_MEMORY);
    // After the failed creation the window counts as not created, so it cannot be shown. The same
    // structure may be created again once memory is available.
    EXPECT_EQ(windowShow(w), UI_NO_WINDOW);
    EXPECT_EQ(windowCreate(w, 0, 0, 9, 4, WIN_BORDER, nullptr, 0x07), UI_OK);
    EXPECT_EQ(windowShow(w), UI_OK);
    // A window from windowAllocate goes back through windowFree, unlike those held in
    // ScopedWindow. A null pointer is accepted.
    windowFree(w);
    windowFree(nullptr);
}

// ---------------------------------------------------------------- effects

using WindowEffects = UiTest;

TEST_F(WindowEffects, WipeOpensAndClosesLeavingTheScreenAsBefore) {
    paintPattern();
    const auto before = screenCells();
    ScopedWindow w;
    ASSERT_EQ(windowCreate(w.get(), 10, 3, 41, 12,
                           WIN_BORDER | WIN_SHADOW | WIN_SAVE_UNDER | WIN_WIPE, "Wipe", 0x1F), UI_OK);
    windowGoto(w.get(), 0, 0);
    windowPrint(w.get(), "inside");
    const int64_t start = platform::monotonicMs();
    // The wipe runs to its end inside windowShow, so the checks below see the finished window and
    // no step in between.
    ASSERT_EQ(windowShow(w.get()), UI_OK);
    EXPECT_GT(platform::monotonicMs(), start);  // the wipe takes visible steps
    EXPECT_EQ(screenState.biosOutput, 0);       // forced on only meanwhile
    EXPECT_EQ(row(4).substr(10, 8), "\xBAinside ");
    EXPECT_EQ(ch(10, 3), 0xC9);
    EXPECT_EQ(ch(41, 12), 0xBC);
    EXPECT_EQ(ch(42, 13), 0xDB);
    // The whole width of a middle row is checked, so a column the wipe had left out or coloured
    // differently would show.
    for (int x = 10; x <= 41; ++x) EXPECT_EQ(attr(x, 8), 0x1F) << x;
    ASSERT_EQ(windowClose(w.get()), UI_OK);
    // The closing wipe must also leave no trace of its steps, neither in the window's area nor in
    // the shadow's.
    EXPECT_EQ(screenCells(), before);
}

TEST_F(WindowEffects, ExplodeAndZoomEndWithTheWindowAndRestoreTheScreen) {
    // The cast is needed because joining two flags with | gives an int, and the list's elements
    // must all have one type. The third entry covers both effects set together.
    for (uint16_t effect : {WIN_EXPLODE, WIN_ZOOM, uint16_t(WIN_ZOOM | WIN_EXPLODE)}) {
        // The pattern is painted anew for each effect, so what one pass leaves behind cannot pass
        // for the next one's background.
        paintPattern();
        const auto before = screenCells();
        ScopedWindow w;
        ASSERT_EQ(windowCreate(w.get(), 5, 5, 20, 11, WIN_BORDER | WIN_SHADOW | WIN_SAVE_UNDER | effect,
                               "FX", 0x2E), UI_OK);
        windowPrint(w.get(), "abc");
        ASSERT_EQ(windowShow(w.get()), UI_OK);
        // The literal is split because a, b and c are hexadecimal digits and would otherwise be
        // read as part of the escape.
        EXPECT_EQ(row(6).substr(5, 5), "\xBA" "abc ") << effect;
        EXPECT_EQ(ch(5, 5), 0xC9);
        EXPECT_EQ(ch(20, 11), 0xBC);
        EXPECT_EQ(ch(21, 12), 0xDB);
        EXPECT_EQ(ch(5, 12), before[12 * 80 + 5].character);
        ASSERT_EQ(windowClose(w.get()), UI_OK);
        EXPECT_EQ(screenCells(), before) << effect;
    }
}

// --------------------------------------------------- scrolling and filling

using WindowServices = UiTest;

TEST_F(WindowServices, ScrollUpMovesRowsAndBlanksKeepingColours) {
    ScopedWindow w;
    ASSERT_EQ(windowCreate(w.get(), 0, 0, 11, 7, WIN_BORDER, nullptr, 0x07), UI_OK);
    for (int y = 0; y < 6; ++y) {
        windowGoto(w.get(), 0, y);
        windowPrint(w.get(), std::string(10, char('a' + y)).c_str());
        // Each row gets its own letter and its own colour, so the checks can tell which row a cell
        // came from and whether its attribute moved along.
        windowSetAttributes(w.get(), 0, y, 9, y, uint8_t(0x10 + y));
    }
    // Rows 1-5, columns 2-6.
    EXPECT_EQ(windowScrollUp(w.get(), 2, 1, 6, 5, 1), UI_OK);
    windowShow(w.get());
    EXPECT_EQ(row(1).substr(1, 10), "aaaaaaaaaa");
    // Interior row 1 is screen row 2. Its columns 2 to 6 now hold the c's of the row below, while
    // the cells beside the rectangle keep their b's.
    EXPECT_EQ(row(2).substr(1, 10), "bbcccccbbb");
    EXPECT_EQ(row(5).substr(1, 10), "eefffffeee");
    EXPECT_EQ(row(6).substr(1, 10), "ff     fff");
    EXPECT_EQ(attr(3, 2), 0x12);  // moved with its cells
    EXPECT_EQ(attr(3, 6), 0x15);  // the blanked row keeps its colours

    // Scrolling down by two puts the old first row at interior row 2, which is screen row 3, and
    // blanks the two rows above it.
    EXPECT_EQ(windowScrollDown(w.get(), 0, 0, 9, 5, 2), UI_OK);
    windowShow(w.get());
    EXPECT_EQ(row(1).substr(1, 10), "          ");
    EXPECT_EQ(row(2).substr(1, 10), "          ");
    EXPECT_EQ(row(3).substr(1, 10), "aaaaaaaaaa");
    EXPECT_EQ(row(4).substr(1, 10), "bbcccccbbb");

    // A count of 0 does not mean "do nothing": it clears the rectangle.
    EXPECT_EQ(windowScrollDown(w.get(), 0, 0, 9, 5, 0), UI_OK);  // the whole height
    windowShow(w.get());
    for (int y = 1; y <= 6; ++y) EXPECT_EQ(row(y).substr(1, 10), "          ");
}

TEST_F(WindowServices, ScrollAndFillRefuseRectanglesOutsideTheInterior) {
    ScopedWindow w;
    ASSERT_EQ(windowCreate(w.get(), 0, 0, 11, 7, WIN_BORDER, nullptr, 0x07), UI_OK);
    struct Case { int x1, y1, x2, y2; };
    // Columns 0 to 9 and rows 0 to 5 are valid, so the list has one step too far on each side and
    // both kinds of reversed corners.
    const Case bad[] = {{-1, 0, 5, 5}, {0, -1, 5, 5}, {5, 0, 4, 5}, {0, 5, 5, 4}, {0, 0, 10, 5}, {0, 0, 5, 6}};
    for (const Case& c : bad) {
        EXPECT_EQ(windowScrollUp(w.get(), c.x1, c.y1, c.x2, c.y2, 1), UI_OUT_OF_RANGE);
        EXPECT_EQ(windowScrollDown(w.get(), c.x1, c.y1, c.x2, c.y2, 1), UI_OUT_OF_RANGE);
    }
    windowShow(w.get());
    const auto before = screenCells();
    // A rectangle that sticks out is refused as a whole. It is not clipped, so no # may appear
    // even in the part that lies inside.
    EXPECT_EQ(windowFillRect(w.get(), 2, 2, 10, 3, '#'), UI_OUT_OF_RANGE);
    EXPECT_EQ(windowFillRect(w.get(), -1, 2, 3, 3, '#'), UI_OUT_OF_RANGE);
    windowShow(w.get());
    EXPECT_EQ(screenCells(), before);
    // The fill takes its colour from the window's attribute at the time of the call, so changing
    // this field first is enough.
    w->attribute = 0x4E;
    EXPECT_EQ(windowFillRect(w.get(), 2, 2, 9, 5, '#'), UI_OK);
    windowShow(w.get());
    EXPECT_EQ(row(3).substr(0, 12), "\xBA  ########\xBA");
    // Screen cell (10, 6) is interior cell (9, 5), the last one of the rectangle; the frame line
    // below must stay whole.
    EXPECT_EQ(attr(10, 6), 0x4E);
    EXPECT_EQ(row(7).substr(0, 12), "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC");
}

TEST_F(WindowServices, WaitsFollowTheClock) {
    // delayTicks(2) lasts 3 to 4 ticks.
    const uint32_t before = platform::biosTicks();
    delayTicks(2);
    const uint32_t elapsed = platform::biosTicks() - before;
    EXPECT_GE(elapsed, 3u);
    EXPECT_LE(elapsed, 4u);

    int64_t start = platform::monotonicMs();
    // A pause of nothing must return without letting the clock move, which also keeps start valid
    // as the base for the next measurement.
    pauseFor(0, 0, 0);
    EXPECT_EQ(platform::monotonicMs(), start);
    // The second argument counts seconds and the third hundredths: 1 and 50 make 1500 ms. The
    // upper bound leaves less than 100 ms for overshoot.
    pauseFor(0, 1, 50);
    EXPECT_GE(platform::monotonicMs() - start, 1500);
    EXPECT_LT(platform::monotonicMs() - start, 1600);

    // Across midnight a pause still ends.
    hl::setTime(1993, 4, 1, 23, 59, 59);
    // The start is taken again after the clock was set, so the jump itself does not count as
    // waiting.
    start = platform::monotonicMs();
    // Two seconds from 23:59:59 end at 00:00:01 on the next day. A pause that waited for a time of
    // day past 24:00 would not come to an end, and the day check proves that midnight was crossed.
    pauseFor(0, 2, 0);
    EXPECT_GE(platform::monotonicMs() - start, 2000);
    EXPECT_EQ(platform::localTime().day, 2);
}

}  // namespace
