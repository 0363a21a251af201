// Dates and weekly periods.
//
// A date is a six-character text MMDDYY and its NUL (7 bytes). Two-digit
// years 90-99 are 1990-1999, 00-89 are 2000-2089. A text of exactly eight
// characters read as a date is MMDDYYYY, of which only the last two year
// digits count. Weeks start on Sunday (weekday 0). Day numbers count days
// from 1 for January 1, 1990 (Gregorian leap years); 31 December 2089 is
// day 36,525, so they are 32-bit.
#pragma once
#include <cstdint>
#include <string>

constexpr int kDateTextSize = 7;      // "MMDDYY" and the NUL
constexpr int kPeriodCount = 35;      // period indexes 0 to 34
constexpr int32_t kLastDayNumber = 36525;  // 31 December 2089

// "January" ... "December".
extern const char* const monthNames[12];

// A period mark: a period index (-1 for none, 0 for the first period) and
// its date.
struct PeriodMark {
    int16_t index = -1;
    char date[kDateTextSize] = {};
};

// A date MMDDYY as the program shows it, "MM/DD/YY"; a text of another
// length as it is.
std::string shownDate(const std::string& date);

// Today's local date (the platform clock) as MMDDYY.
void todayText(char (&text)[kDateTextSize]);

// A two-digit year (below 100) widened to four digits; others unchanged.
int fullYear(int year);

// The month, day and four-digit year of a date text (MMDDYY or MMDDYYYY);
// a field that is not two digits reads as 0.
void readDate(const char* text, int& month, int& day, int& year);

// 0 Sunday ... 6 Saturday. year has two or four digits.
int dayOfWeek(int month, int day, int year);

// 28 to 31 (February by the leap rule); 0 for a month outside 1-12.
int daysInMonth(int month, int year);

// The day number of a date (1 for 1 January 1990).
int32_t dayNumber(int month, int day, int year);
int32_t dayNumber(const char* text);

// The date text of a day number. Numbers below 1 give 1 January 1990 and
// numbers above kLastDayNumber give 31 December 2089, the dates a two-digit
// year can carry.
void dayNumberText(int32_t number, char (&text)[kDateTextSize]);

// The Sunday on or before the date, written back into the text as MMDDYY
// (six characters and a NUL). A text shorter than six characters is left
// as it is.
void weekStart(char* text);

// dayNumber(a) - dayNumber(b): 0 for the same day.
int32_t dateDifference(const char* a, const char* b);

// Step a period mark one week. A mark without a period (index < 0) becomes
// period 0 dated this week's Sunday. Otherwise forward (direction > 0) goes
// to index + 1 and the next Sunday, backward (direction < 0) to index - 1
// and the Sunday of the previous week; backward from 0 and forward from 34
// change nothing.
void stepWeek(PeriodMark& mark, int direction);
