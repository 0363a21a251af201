// The windows the player database updates share: the one-line header over
// a player lookup, the " Updating Player DB " progress window, and the
// form window sized for a number of text rows.
#pragma once
#include "ui/window.h"

// formWindow prepared (not shown) for `rows` text rows: rows + 4 high, its
// top at (25 - height) / 2 - 1, `title` centred in the top border; text row
// k is interior row k. A shown form window is taken down first.
Window* openUpdateForm(int rows, const char* title);

// menuWindow as a one-line header, three rows high at row 2 and column 6,
// with `text` centred in its top border, shown. closeTitleLine takes it
// down and gives the menu window its own column back.
void showTitleLine(const char* text);
void closeTitleLine();
// `label` and `text` as one line centred inside the header.
void showTitleText(const char* label, const char* text);

// A period date MMDDYY as it is shown, "MM/DD/YY"; returns `shown`.
constexpr int kShownDateSize = 9;
const char* slashedDate(const char* date, char (&shown)[kShownDateSize]);

// `label`, ": " and `text` as one line centred on interior row `row` of
// formWindow titled " Updating Player DB " (3 text rows), which is opened
// first unless it is already up as that window. The row is cleared before.
// While a row keeps its label the line is drawn again at most every 100 ms
// (a file of a thousand players would draw each name), so the row may show
// a name of a moment ago; a new window or label is drawn at once.
void showUpdateLine(const char* label, const char* text, int row);
// Take the progress window down (nothing when it is not up).
void closeUpdateWindow();
