// The input fields and line editors, driven by scripted keys.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/headless.h"
#include "tests/ui/ui_fixture.h"
#include "ui/fields.h"
#include "ui/window.h"

namespace {

namespace hl = platform::headless;

// A framed form window at the top left of the screen; fields go on interior
// row 1 from column 2, which is screen row 2 from column 3.
class Fields : public UiTest {
protected:
    // A field starts at the window's current position, so windowGoto has to come before the edit.
    // Tests that run a second field on the same row set the position again first.
    void SetUp() override {
        UiTest::SetUp();
        // The numbers are corner positions: columns 0 to 59 make 60, and the frame takes one on
        // each side, which leaves 58 interior columns.
        ASSERT_EQ(windowCreate(form.get(), 0, 0, 59, 9, WIN_BORDER, "Form", 0x1F), UI_OK);
        windowShow(form.get());
        windowGoto(form.get(), 2, 1);
    }
    std::string field(int n) { return row(2).substr(3, n); }
    // The hardware cursor column, inside the form's field row.
    static int cursorColumn() {
        int column, r;
        bool visible;
        uint16_t shape;
        // The cursor is read after present, which brings the screen up to date with the windows.
        // Taking off 3 makes the field's first place column 0.
        platform::present();
        hl::cursor(column, r, visible, shape);
        return column - 3;
    }
    static uint16_t cursorShape() {
        int column, r;
        bool visible;
        uint16_t shape;
        platform::present();
        hl::cursor(column, r, visible, shape);
        return shape;
    }
    // Takes codes such as key::Enter and mixes them with characters; plain strings go through
    // hl::keys instead.
    void keys(std::initializer_list<int> codes) {
        for (int c : codes) hl::key(c);
    }
    ScopedWindow form;
};

// Left returns to place 0 after the typed C. Four Rights then reach the last place and the fifth
// leaves the field with 13, the same result as Enter. The value comes back padded with blanks to
// the mask's five places, so the buffer needs six bytes.
TEST_F(Fields, TextFieldShowsValueOverMaskAndLeavesAtTheEnd) {
    char value[6] = "AB";
    std::string during, typed;
    int startColumn = -1;
    hl::call([&] { during = field(5); startColumn = cursorColumn(); });
    hl::key('C');
    hl::call([&] { typed = field(5); });
    hl::key(key::Left);
    for (int i = 0; i < 5; ++i) hl::key(key::Right);
    EXPECT_EQ(textField(form.get(), value, "_____", key::F1), 13);
    EXPECT_EQ(during, "AB___");
    EXPECT_EQ(startColumn, 0);  // the edit starts at the field's first place
    EXPECT_EQ(typed, "CB___");
    EXPECT_STREQ(value, "CB   ");
    EXPECT_EQ(field(5), "CB___");
    EXPECT_EQ(hl::pending(), 0u);
}

// The fifth character fills the last place and ends the edit with 13, so z stays in the queue and
// the pending count is 1.
TEST_F(Fields, TypingEveryPlaceEndsTheFieldByItself) {
    char value[6] = "";
    hl::keys("Hi_yo");
    hl::key('z');  // never read
    EXPECT_EQ(textField(form.get(), value, "_____", key::F1), 13);
    EXPECT_STREQ(value, "Hi yo");  // a typed underscore is a blank
    EXPECT_EQ(hl::pending(), 1u);
}

// Esc, Alt-X and the extra key passed as the last argument leave the caller's text alone, without
// even padding it. Up, Down and Enter store the edit: X typed over AB gives XB and three blanks.
TEST_F(Fields, EndingKeysDecideWhetherTheValueIsStored) {
    struct Case { int key; int result; const char* value; };
    const Case cases[] = {
        {key::Esc, key::Esc, "AB"},     {key::AltX, key::AltX, "AB"}, {key::F1, key::F1, "AB"},
        {key::Up, key::Up, "XB   "},    {key::Down, key::Down, "XB   "},
        {key::Enter, 13, "XB   "},
    };
    for (const Case& c : cases) {
        char value[6] = "AB";
        windowGoto(form.get(), 2, 1);
        hl::key('X');
        hl::key(c.key);
        EXPECT_EQ(textField(form.get(), value, "_____", key::F1), c.result) << c.key;
        EXPECT_STREQ(value, c.value) << c.key;
    }
    // With no extra key F1 is just a key that beeps.
    char value[6] = "AB";
    windowGoto(form.get(), 2, 1);
    const int beeps = hl::beepCount();
    keys({key::F1, key::Enter});
    // An extra key of -1 means none, so F1 beeps and the edit goes on until Enter.
    EXPECT_EQ(textField(form.get(), value, "_____", -1), 13);
    EXPECT_EQ(hl::beepCount(), beeps + 1);
}

// A mask of 81 places, or one of two places for yes/no, is refused with Esc before any key is
// read: the queued a is still pending. A field too wide for its window returns 13 instead, so a
// caller sees the same result as for Enter although nothing was edited.
TEST_F(Fields, OverlongMasksAndFieldsThatDoNotFit) {
    char value[100] = "keep";
    const std::string longMask(81, '_');
    hl::key('a');
    EXPECT_EQ(textField(form.get(), value, longMask.c_str(), key::F1), key::Esc);
    EXPECT_EQ(numberField(form.get(), value, longMask.c_str(), key::F1), key::Esc);
    EXPECT_EQ(yesNoField(form.get(), value, "__", key::F1), key::Esc);
    EXPECT_STREQ(value, "keep");
    EXPECT_EQ(hl::pending(), 1u);
    // 57 places from interior column 2 do not fit in 58 columns.
    const std::string wide(57, '_');
    EXPECT_EQ(textField(form.get(), value, wide.c_str(), key::F1), 13);
    EXPECT_STREQ(value, "keep");
    char buffer[64] = "";
    // The editor underneath reports the same misfit as an error: 2 + 57 = 59 columns are more than
    // 58.
    EXPECT_EQ(editField(form.get(), EDIT_FIELD_FLAGS, "\r", "abc", 57, '_', buffer), UI_OUT_OF_RANGE);
}

// The value holds digits only, while the slashes come from the mask. Two digits fill a part and
// move on to the next, so the date is checked after the sixth digit. 02/30/94 fails and the edit
// starts over at the month; 02/29/96 passes and ends the field.
TEST_F(Fields, DateFieldRefusesAnInvalidDateAndReturnsToTheMonth) {
    char value[7] = "040193";
    std::string shown;
    int column = -1;
    hl::call([&] { shown = field(8); });
    hl::keys("023094");
    hl::call([&] { column = cursorColumn(); });
    hl::keys("022996");
    EXPECT_EQ(dateField(form.get(), value, "__/__/__", key::F1), 13);
    EXPECT_EQ(shown, "04/01/93");
    EXPECT_EQ(column, 0);  // back on the month after 02/30/94
    EXPECT_STREQ(value, "022996");
    EXPECT_EQ(field(8), "02/29/96");
}

TEST_F(Fields, DateFieldMovesBetweenPartsAndStoresOnlyValidDates) {
    {
        char value[7] = "040193";
        // Two digits complete the month, and End then jumps from the day to the year.
        keys({'1', '2', key::End, '9', '9'});  // month 12, year 99, day kept
        EXPECT_EQ(dateField(form.get(), value, "__/__/__", key::F1), 13);
        EXPECT_STREQ(value, "120199");
    }
    {
        // Leaving with Up after making the date invalid keeps the old value.
        char value[7] = "013193";
        windowGoto(form.get(), 2, 1);
        keys({'0', '2', key::Up});
        EXPECT_EQ(dateField(form.get(), value, "__/__/__", key::F1), key::Up);
        EXPECT_STREQ(value, "013193");
        EXPECT_EQ(field(8), "01/31/93");
    }
    {
        // Esc in the day keeps the value; a four-digit year.
        char value[9] = "04011993";
        windowGoto(form.get(), 2, 1);
        keys({'0', '5', '2', key::Esc});
        EXPECT_EQ(dateField(form.get(), value, "__/__/____", key::F1), key::Esc);
        EXPECT_STREQ(value, "04011993");
        windowGoto(form.get(), 2, 1);
        // The two Enters pass over month and day, and the four digits fill the long year and end
        // the field.
        keys({key::Enter, key::Enter, '2', '0', '0', '4'});
        EXPECT_EQ(dateField(form.get(), value, "__/__/____", key::F1), 13);
        EXPECT_STREQ(value, "04012004");
    }
    {
        // Deleting a digit pads the part on the left; Left goes back a part.
        char value[7] = "121593";
        // Del takes the 1 from day 15, and the remaining 5 is stored as 05. The three Enters at
        // the end pass month, day and year.
        windowGoto(form.get(), 2, 1);
        keys({key::Enter, key::Del, key::Left, key::Left, key::Home, key::Enter, key::Enter, key::Enter});
        EXPECT_EQ(dateField(form.get(), value, "__/__/__", key::F1), 13);
        EXPECT_STREQ(value, "120593");
    }
}

// Month and day need two digits, so 1/1/93 is refused, while the year may have two or four.
// February 29 is accepted for 96, 00 and 1900 and refused for 94.
TEST_F(Fields, DateValidity) {
    struct Case { const char* m; const char* d; const char* y; int valid; };
    const Case cases[] = {
        {"02", "29", "96", 1}, {"02", "29", "94", 0}, {"02", "29", "00", 1}, {"02", "28", "93", 1},
        {"02", "30", "96", 0}, {"04", "31", "93", 0}, {"12", "31", "99", 1}, {"13", "01", "93", 0},
        {"00", "10", "93", 0}, {"01", "00", "93", 0}, {"1", "1", "93", 0},   {"01", "01", "1993", 1},
        {"02", "29", "1900", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dateValid(c.m, c.d, c.y), c.valid) << c.m << "/" << c.d << "/" << c.y;
}

// The display drops leading zeros and moves the number left, so 00.0 shows as 0.0 and a filler.
// The point ends the integer part, and the 5 fills the single decimal place and ends the field.
// Storing puts the zeros back: 7.5 becomes 07.5.
TEST_F(Fields, DecimalFieldEditsIntegerThenDecimals) {
    char value[5] = "00.0";
    std::string shown;
    hl::call([&] { shown = field(4); });
    hl::keys("7.5");
    EXPECT_EQ(decimalField(form.get(), value, "__._", key::F1), 13);
    EXPECT_EQ(shown, "0.0_");
    EXPECT_STREQ(value, "07.5");
    EXPECT_EQ(field(4), "7.5_");
}

// The dollar sign takes a place on the screen but not in the value: 11 places are shown and 10
// characters stored. One Enter passes the integer part and the other the decimals.
TEST_F(Fields, DecimalFieldKeepsAValuePassedThroughWithEnter) {
    char value[11] = "0000001.15";
    std::string shown;
    hl::call([&] { shown = row(2).substr(3, 11); });
    keys({key::Enter, key::Enter});
    EXPECT_EQ(decimalField(form.get(), value, "$_______.__", key::F1), 13);
    EXPECT_EQ(shown, "$1.15______");
    EXPECT_STREQ(value, "0000001.15");
    EXPECT_EQ(row(2).substr(3, 11), "$1.15______");

    // A short value is normalised; Home goes back to the integer part.
    char amount[8] = "3";
    windowGoto(form.get(), 2, 1);
    // The integer part becomes 12 and the decimals 5; after Home, typing 4 and the point leaves 4,
    // not 42. The result is filled to the mask's width, 004.500, so the buffer needs eight bytes
    // even for a short starting value.
    keys({'1', '2', '.', '5', key::Home, '4', '.', key::Enter});
    EXPECT_EQ(decimalField(form.get(), amount, "___.___", key::F1), 13);
    EXPECT_STREQ(amount, "004.500");
    // Esc keeps the caller's text as it was.
    char keep[5] = "1.5";
    windowGoto(form.get(), 2, 1);
    // Esc leaves the text at 1.5; it is not even widened to 01.5.
    keys({'9', key::Esc});
    EXPECT_EQ(decimalField(form.get(), keep, "__._", key::F1), key::Esc);
    EXPECT_STREQ(keep, "1.5");
}

// Without a Z the leading zeros are hidden, so 07 shows as 7 and a filler. A second digit fills
// the mask and ends the field.
TEST_F(Fields, NumberFieldSuppressesOrShowsLeadingZeros) {
    char value[3] = "07";
    std::string shown;
    hl::call([&] { shown = field(2); });
    hl::keys("12");
    EXPECT_EQ(numberField(form.get(), value, "__", key::F1), 13);
    EXPECT_EQ(shown, "7_");
    EXPECT_STREQ(value, "12");

    char zeros[5] = "5";
    windowGoto(form.get(), 2, 1);
    hl::call([&] { shown = field(4); });
    // A mask starting with Z shows the zeros, and the Z counts as a place: 5 appears as 0005.
    // Deleting that 5 leaves zeros, which are stored at full width.
    keys({key::End, key::Del, key::Enter});
    EXPECT_EQ(numberField(form.get(), zeros, "Z___", key::F1), 13);
    EXPECT_EQ(shown, "0005");
    EXPECT_STREQ(zeros, "0000");
    EXPECT_EQ(field(4), "0000");

    char empty[4] = "000";
    windowGoto(form.get(), 2, 1);
    hl::call([&] { shown = field(3); });
    keys({'x', key::Down});
    const int beeps = hl::beepCount();
    EXPECT_EQ(numberField(form.get(), empty, "___", key::F1), key::Down);
    EXPECT_EQ(shown, "0__");
    EXPECT_EQ(hl::beepCount(), beeps + 1);  // a letter is refused
    EXPECT_STREQ(empty, "000");
}

// An empty value is shown as Y. A small n is stored as a capital and ends the field without Enter;
// any letter such as x beeps and the field waits on.
TEST_F(Fields, YesNoField) {
    char value[2] = "";
    std::string shown;
    hl::call([&] { shown = field(1); });
    hl::keys("n");
    EXPECT_EQ(yesNoField(form.get(), value, "_", key::F1), 13);
    EXPECT_EQ(shown, "Y");
    EXPECT_STREQ(value, "N");
    EXPECT_EQ(field(1), "N");

    windowGoto(form.get(), 2, 1);
    const int beeps = hl::beepCount();
    hl::keys("xy");
    EXPECT_EQ(yesNoField(form.get(), value, "_", key::F1), 13);
    EXPECT_EQ(hl::beepCount(), beeps + 1);
    EXPECT_STREQ(value, "Y");
}

// Only digits are stored; brackets and dashes belong to the mask. Three digits fill the area code
// and move on, and the two Enters keep the other parts.
TEST_F(Fields, PhoneAndZipFieldsEditTheirParts) {
    char phone[11] = "2125551234";
    std::string shown;
    hl::call([&] { shown = field(13); });
    hl::keys("617");
    keys({key::Enter, key::Enter});
    EXPECT_EQ(phoneField(form.get(), phone, "(___)___-____", key::F1), 13);
    EXPECT_EQ(shown, "(212)555-1234");
    EXPECT_STREQ(phone, "6175551234");
    EXPECT_EQ(field(13), "(617)555-1234");

    windowGoto(form.get(), 2, 1);
    // Digits are typed into the last and then the first part, and Esc drops both changes.
    keys({key::End, '9', key::Home, '8', key::Esc});
    EXPECT_EQ(phoneField(form.get(), phone, "(___)___-____", key::F1), key::Esc);
    EXPECT_STREQ(phone, "6175551234");

    char zip[10] = "123456789";
    windowGoto(form.get(), 2, 1);
    hl::call([&] { shown = field(10); });
    hl::keys("543219876");
    EXPECT_EQ(zipField(form.get(), zip, "_____-____", key::F1), 13);
    EXPECT_EQ(shown, "12345-6789");
    EXPECT_STREQ(zip, "543219876");
    EXPECT_EQ(field(10), "54321-9876");

    // Five digits are filled with zeros to nine when stored, so the buffer must have room for the
    // whole mask.
    char shortZip[10] = "02134";
    windowGoto(form.get(), 2, 1);
    keys({key::Enter, key::Up});
    EXPECT_EQ(zipField(form.get(), shortZip, "_____-____", key::F1), key::Up);
    EXPECT_STREQ(shortZip, "021340000");
}

// --------------------------------------------------------------- editors

using Editors = Fields;

// End goes to the place after the last character that is not a filler: 2 for AB, 3 for A_C, where
// the filler in the middle does not count. A full text has no place after it, so ABCD stops at 3.
TEST_F(Editors, EndGoesPastTheLastCharacter) {
    struct Case { const char* text; int column; };
    const Case cases[] = {{"AB", 2}, {"ABCD", 3}, {"", 0}, {"A_C", 3}};
    for (const Case& c : cases) {
        char buffer[5];
        std::strcpy(buffer, c.text);
        int column = -1;
        windowGoto(form.get(), 2, 1);
        hl::key(key::End);
        hl::call([&] { column = cursorColumn(); });
        hl::key(key::Enter);
        EXPECT_EQ(editField(form.get(), EDIT_FIELD_FLAGS, "\r", "ABCD", 4, '_', buffer), 13);
        EXPECT_EQ(column, c.column) << c.text;
    }
}

// The edit starts in overwrite mode with the block cursor, and Ins switches to insert mode and the
// normal one. Inserting X into the full four places pushes D off the end. Trimming then removes
// the fillers from XC__.
TEST_F(Editors, InsertDeleteAndCursorShapes) {
    char buffer[5] = "ABCD";
    uint16_t overwrite = 0, insert = 0, after = 0;
    hl::call([&] { overwrite = cursorShape(); });
    keys({key::Ins, 'X'});
    hl::call([&] { insert = cursorShape(); });
    keys({key::Right, key::Del, key::Backspace, key::Enter});
    windowSetCursor(form.get(), WIN_CURSOR_HIDDEN);
    EXPECT_EQ(editField(form.get(), EDIT_REDRAW | EDIT_TRIM, "\r", "ABCDX", 4, '_', buffer), 13);
    after = cursorShape();
    EXPECT_EQ(overwrite, screenState.cursorBlock);
    EXPECT_EQ(insert, screenState.cursorNormal);
    EXPECT_EQ(after, screenState.cursorHidden);  // the window's own shape is given back
    // XABC -> Right -> delete B -> XAC_ -> Backspace deletes A -> XC__
    EXPECT_STREQ(buffer, "XC");
}

TEST_F(Editors, MovingPastTheEndsStopsWrapsOrLeaves) {
    {
        char buffer[4] = "abc";
        // With no flags, Left at the first place and Right at the last do nothing, so x replaces a
        // and y replaces c.
        keys({key::Left, 'x', key::End, key::Right, 'y', key::Enter});
        EXPECT_EQ(editField(form.get(), 0, "\r", "abcxy", 3, '_', buffer), 13);
        EXPECT_STREQ(buffer, "xby");  // stops at both ends
    }
    {
        char buffer[4] = "abc";
        windowGoto(form.get(), 2, 1);
        // Left wraps to the last place, where x replaces c; typing there wraps to the first place,
        // where y replaces a.
        keys({key::Left, 'x', 'y', key::Enter});
        EXPECT_EQ(editField(form.get(), EDIT_WRAP, "\r", "abcxy", 3, '_', buffer), 13);
        EXPECT_STREQ(buffer, "ybx");  // before the first is the last; past the last the first
    }
    {
        char buffer[4] = "abc";
        windowGoto(form.get(), 2, 1);
        hl::key(key::Left);
        EXPECT_EQ(editField(form.get(), EDIT_EXIT_AT_ENDS, "\r", "abc", 3, '_', buffer), key::Left);
    }
    {
        char buffer[4] = "abc";
        windowGoto(form.get(), 2, 1);
        // The field starts empty because of EDIT_EMPTY. A is made small before it is checked
        // against the allowed characters, which hold only ab, and trimming drops the unused third
        // place.
        keys({'A', 'b', key::Enter});
        EXPECT_EQ(editField(form.get(), EDIT_LOWER | EDIT_EMPTY | EDIT_TRIM, "\r", "ab", 3, '_', buffer), 13);
        EXPECT_STREQ(buffer, "ab");
    }
}

// Here the shapes are the other way round from editField: insert mode, the starting mode, has the
// block cursor, and overwrite the normal one. Inserting six characters before world gives eleven,
// so the d is lost. After Ins and Home, J replaces h instead of pushing it on.
TEST_F(Editors, EditTextStartsInInsertModeWithBlanks) {
    char buffer[11] = "world";
    uint16_t first = 0, toggled = 0;
    int column = -1;
    hl::call([&] { first = cursorShape(); });
    hl::keys("hello ");
    keys({key::End});
    hl::call([&] { column = cursorColumn(); });
    keys({key::Ins});
    hl::call([&] { toggled = cursorShape(); });
    keys({key::Home, 'J', key::Enter});
    EXPECT_EQ(editText(form.get(), EDIT_REDRAW | EDIT_EXIT_AT_ENDS | EDIT_TRIM, "\r", "abcdefghijklmnopqrstuvwxyzJ ", 10, buffer), 13);
    EXPECT_EQ(first, screenState.cursorBlock);
    EXPECT_EQ(toggled, screenState.cursorNormal);
    EXPECT_EQ(column, 9);  // "hello worl": the last place holds a letter
    EXPECT_STREQ(buffer, "Jello worl");
    EXPECT_EQ(field(10), "Jello worl");
}

}  // namespace
