// Text and number routines.
#include <gtest/gtest.h>

#include <string>

#include "ui/text.h"

namespace {

// The flag left tells where the text goes: 0 puts the fill in front, so "7" becomes "07", and 1
// puts it behind, giving "70". A width below the text's length, as with "abc" in 2, cuts nothing.
TEST(Text, PadAlignsLeftOrRightAndLeavesLongTexts) {
    struct Case { const char* text; char fill; int width; int left; const char* want; };
    const Case cases[] = {
        {"7", '0', 2, 0, "07"},
        {"7", '0', 2, 1, "70"},
        {"abc", ' ', 2, 0, "abc"},
        {"", '*', 3, 1, "***"},
        {"ab", '.', 5, 0, "...ab"},
    };
    for (const Case& c : cases) {
        char buffer[16];
        copyText(buffer, c.text);
        padText(buffer, c.fill, c.width, c.left);
        EXPECT_STREQ(buffer, c.want) << c.text << " " << c.width;
    }
}

// The calls pass no size, so the bound comes from the array argument's type; a bare char pointer
// would not carry it. Five bytes hold four characters and the terminator.
TEST(Text, CopiesAndPaddingStayInsideTheBuffer) {
    char small[5] = "";
    copyText(small, "abcdefgh");
    EXPECT_STREQ(small, "abcd");
    copyText(small, "ab");
    appendText(small, "cdefg");
    EXPECT_STREQ(small, "abcd");
    copyText(small, "7");
    // Asked for 10 columns, the padding stops at the four that fit and the text stays at the right
    // end: three zeros and the 7.
    padText(small, '0', 10, 0);
    EXPECT_STREQ(small, "0007");
    char field[4];
    EXPECT_STREQ(nthField("A,BCDEFG,C", field, 1, ','), "BCD");
    char target[6] = "xy";
    // The slice goes to position 4, so "xy" is first filled up with two spaces. One usable byte is
    // left then, and of "23456" just the 2 gets in.
    copySlice(target, "0123456789", 4, 2, 5);
    EXPECT_STREQ(target, "xy  2");
}

TEST(Text, TrimReplaceUpperCompare) {
    char t[16];
    copyText(t, "ab  ");
    trimRight(t);
    EXPECT_STREQ(t, "ab");
    copyText(t, "12__");
    trimChar(t, '_');
    EXPECT_STREQ(t, "12");
    copyText(t, "12_4");
    // Replacing with 0 ends the string at the underscore, so the 4 behind it is lost.
    replaceChar(t, '_', 0);
    EXPECT_STREQ(t, "12");
    copyText(t, "a_b_c");
    replaceChar(t, '_', ' ');
    EXPECT_STREQ(t, "a b c");
    copyText(t, "az\x82Zq1");
    upperCase(t);
    EXPECT_STREQ(t, "AZ\x82ZQ1");  // only a-z change
    EXPECT_LT(compareText("ABC", "ABD"), 0);
    EXPECT_GT(compareText("ABD", "ABC"), 0);
    EXPECT_EQ(compareText("ABC", "ABC"), 0);
    EXPECT_LT(compareText("AB", "ABC"), 0);
    EXPECT_EQ(textLength("hello"), 5);
}

TEST(Text, NumbersToText) {
    char t[16];
    EXPECT_STREQ(intToText(0, t), "0");
    EXPECT_STREQ(intToText(-42, t), "-42");
    EXPECT_STREQ(intToText(32767, t), "32767");
    EXPECT_STREQ(intToText(-32768, t), "-32768");
    EXPECT_STREQ(longToText(100000, t), "100000");
    // Written as a subtraction because 2147483648 does not fit an int, so the minus sign would be
    // applied to a wider type.
    EXPECT_STREQ(longToText(-2147483647 - 1, t), "-2147483648");
    // Cut to the room there is, as a bounded print would.
    struct Cut { int32_t value; std::size_t size; const char* want; };
    // The size counts the terminator: -123 in 3 bytes keeps "-1", and a size of 1 leaves an empty
    // string.
    const Cut cuts[] = {{-123, 3, "-1"}, {2147483647, 5, "2147"}, {7, 1, ""}, {-9, 2, "-"}, {0, 2, "0"}};
    for (const Cut& c : cuts) EXPECT_STREQ(longToText(c.value, t, c.size), c.want) << c.value;
}

// Digits are dropped from the decimal form, not from the binary value: 4.35 is stored slightly
// below 4.35, and cutting that would give "4.34". Cutting goes towards zero, so -0.25 gives
// "-0.2", and with 0 decimals the point stays.
TEST(Text, RealToTextTruncatesTheShortestDecimalForm) {
    struct Case { double value; int decimals; const char* want; };
    const Case cases[] = {
        {-0.25, 1, "-0.2"}, {12.5, 0, "12."},   {2.999, 2, "2.99"}, {1.15, 2, "1.15"},
        {19.99, 2, "19.99"}, {4.35, 2, "4.35"}, {0.0, 3, "0.000"}, {100.0, 1, "100.0"},
        {-3.5, 0, "-3."},
    };
    for (const Case& c : cases) {
        char t[32];
        EXPECT_STREQ(realToText(c.value, t, c.decimals), c.want) << c.value;
    }
    char longText[100];
    realToText(1.5, longText, 200);
    EXPECT_EQ(std::string(longText).size(), 2u + 80u);  // at most 80 decimals
}

// Reading stops at the first character that is no digit, and a sign must touch its digits. Values
// too big for 16 bits wrap: 65537 - 65536 = 1.
TEST(Text, TextToNumbers) {
    struct Case { const char* text; int16_t want; };
    const Case cases[] = {
        {"  +42x", 42}, {"abc", 0}, {"", 0}, {"\t\n-17", -17}, {"007", 7},
        {"32768", -32768}, {"65537", 1}, {"- 5", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(textToInt(c.text), c.want) << c.text;
    EXPECT_EQ(textToLong(" 123456"), 123456);
    EXPECT_EQ(textToLong("-2147483648"), INT32_MIN);
    EXPECT_DOUBLE_EQ(textToReal(" 12.50"), 12.5);
    EXPECT_DOUBLE_EQ(textToReal("-0.25"), -0.25);
    EXPECT_DOUBLE_EQ(textToReal("7."), 7.0);
    EXPECT_DOUBLE_EQ(textToReal(".5"), 0.5);
    EXPECT_DOUBLE_EQ(textToReal("x"), 0.0);
}

// Digits cut off at the end come back as zeros in front: "3.14159" loses three and becomes
// "0003.14". Added zeros take the place of leading spaces, as in "  1.5"; without such spaces the
// text grows, as "12.5" does.
TEST(Text, SetDecimalsKeepsTheWidth) {
    struct Case { const char* text; int decimals; const char* want; };
    const Case cases[] = {
        {"3.14159", 2, "0003.14"},
        {"12.5", 2, "12.50"},
        {"3.14", 0, "0003"},
        {"1.50", 2, "1.50"},
        {"5", 2, "5"},        // shorter than the decimals: unchanged
        {"125", 2, "125.00"}, // no point: the point comes with the zeros
        {"  1.5", 3, "1.500"},
    };
    for (const Case& c : cases) {
        char t[16];
        copyText(t, c.text);
        setDecimals(t, c.decimals);
        EXPECT_STREQ(t, c.want) << c.text << " " << c.decimals;
    }
}

// Blanks and zeros go, but one zero stays before a point or at the end of the text.
TEST(Text, StripLeading) {
    struct Case { const char* text; const char* want; };
    const Case cases[] = {
        {"00.5", "0.5"}, {"  5", "5"}, {"0005", "5"}, {"0", "0"}, {"0.", "0."},
        {"05", "5"}, {" 0.5", "0.5"}, {"12", "12"},
    };
    for (const Case& c : cases) {
        char t[16];
        copyText(t, c.text);
        stripLeading(t);
        EXPECT_STREQ(t, c.want) << '"' << c.text << '"';
    }
}

TEST(Text, NthFieldAndCopySlice) {
    char out[16];
    EXPECT_STREQ(nthField("A,B,C", out, 1, ','), "B");
    EXPECT_STREQ(nthField("A,B,C", out, 0, ','), "A");
    EXPECT_STREQ(nthField("A,B,C", out, 2, ','), "C");
    // A field number past the end gives the same empty text as an empty field, so the result alone
    // does not tell them apart.
    EXPECT_STREQ(nthField("A,B,C", out, 3, ','), "");
    EXPECT_STREQ(nthField("A,,C", out, 1, ','), "");

    char t[16] = "ab";
    copySlice(t, "HELLO", 5, 1, 3);
    EXPECT_STREQ(t, "ab   ELL");
    copyText(t, "keep");
    copySlice(t, "HI", 0, 5, 2);  // source too short, position 0: emptied
    EXPECT_STREQ(t, "");
    copyText(t, "keep");
    copySlice(t, "HI", 2, 5, 2);  // source too short elsewhere: unchanged
    EXPECT_STREQ(t, "keep");
    copyText(t, "abcdef");
    // A position inside the text cuts it there: "cdef" is gone although the source fills just two
    // places.
    copySlice(t, "XY", 2, 0, 9);
    EXPECT_STREQ(t, "abXY");
}

}  // namespace
