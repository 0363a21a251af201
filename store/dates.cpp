// Date arithmetic on MMDDYY texts.
#include "store/dates.h"

#include <cstring>

#include "platform/clock.h"

const char* const monthNames[12] = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};

namespace {

constexpr int kFirstYear = 1990;

bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInYear(int year) { return leapYear(year) ? 366 : 365; }

// Two characters as a number, or 0 unless both are digits.
int twoDigits(const char* at) {
    if (at[0] < '0' || at[0] > '9' || at[1] < '0' || at[1] > '9') return 0;
    return (at[0] - '0') * 10 + (at[1] - '0');
}

void writeTwoDigits(char* at, int value) {
    // Keeps the last two digits only: 105 is written as "05".
    at[0] = char('0' + value / 10 % 10);
    at[1] = char('0' + value % 10);
}

}  // namespace

int fullYear(int year) {
    if (year < 0 || year >= 100) return year;
    return year >= 90 ? 1900 + year : 2000 + year;
}

void readDate(const char* text, int& month, int& day, int& year) {
    std::size_t length = std::strlen(text);
    month = length >= 2 ? twoDigits(text) : 0;
    day = length >= 4 ? twoDigits(text + 2) : 0;
    // For eight characters the century is skipped: "10311999" reads 99 at offset 6, which becomes
    // 1999.
    const char* yearAt = length == 8 ? text + 6 : text + 4;
    // A missing or unreadable year counts as 00, so "1031" reads as 31 October 2000.
    year = fullYear(length >= 6 ? twoDigits(yearAt) : 0);
}

void todayText(char (&text)[kDateTextSize]) {
    platform::LocalTime now = platform::localTime();
    writeTwoDigits(text, now.month);
    writeTwoDigits(text + 2, now.day);
    writeTwoDigits(text + 4, now.year % 100);
    text[6] = '\0';
}

int dayOfWeek(int month, int day, int year) {
    int y = fullYear(year);
    int m = month;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year.
    if (m < 3) {
        m += 12;
        y -= 1;
    }
    int c = y / 100, r = y % 100;
    // Adding 77, a multiple of 7, offsets the subtracted century term without changing the
    // remainder. For 1 January 1990, m is 13, c 19 and r 89: 89 + 22 + 4 + 28 + 1 - 38 + 77 = 183,
    // and 183 % 7 = 1, a Monday.
    int w = (r + r / 4 + c / 4 + (13 * m - 27) / 5 + day - 2 * c + 77) % 7;
    return w < 0 ? w + 7 : w;
}

int daysInMonth(int month, int year) {
    static const int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2 && leapYear(fullYear(year))) return 29;
    return kLengths[month - 1];
}

int32_t dayNumber(int month, int day, int year) {
    int y = fullYear(year);
    int32_t n = day;
    // The day and month are not checked: month 0 adds nothing, and a month above 12 adds all
    // twelve months.
    for (int m = 1; m < month && m <= 12; ++m) n += daysInMonth(m, y);
    for (int each = kFirstYear; each < y; ++each) n += daysInYear(each);
    // Years before 1990 count backwards: 31 December 1989 is 365 - 365 = 0.
    for (int each = y; each < kFirstYear; ++each) n -= daysInYear(each);
    return n;
}

int32_t dayNumber(const char* text) {
    int month, day, year;
    readDate(text, month, day, year);
    return dayNumber(month, day, year);
}

void dayNumberText(int32_t number, char (&text)[kDateTextSize]) {
    // The clamp keeps the year within the two digits written below. Day 366 then loses the 365
    // days of 1990 and comes out as "010191".
    int32_t rest = number < 1 ? 1 : number > kLastDayNumber ? kLastDayNumber : number;
    int year = kFirstYear;
    while (rest > daysInYear(year)) rest -= daysInYear(year++);
    int month = 1;
    while (rest > daysInMonth(month, year)) rest -= daysInMonth(month++, year);
    writeTwoDigits(text, month);
    writeTwoDigits(text + 2, int(rest));
    writeTwoDigits(text + 4, year < 2000 ? year - 1900 : year - 2000);
    text[6] = '\0';
}

void weekStart(char* text) {
    if (std::strlen(text) < 6) return;
    int month, day, year;
    readDate(text, month, day, year);
    char result[kDateTextSize];
    // The weekday is the distance back to Sunday: 10 January 1990 is day 10 and a Wednesday (3),
    // so day 7 gives "010790".
    dayNumberText(dayNumber(month, day, year) - dayOfWeek(month, day, year), result);
    std::memcpy(text, result, kDateTextSize);
}

int32_t dateDifference(const char* a, const char* b) { return dayNumber(a) - dayNumber(b); }

void stepWeek(PeriodMark& mark, int direction) {
    // Tested before the direction, so a mark without a period is set to this week even when
    // direction is 0.
    if (mark.index < 0) {
        todayText(mark.date);
        weekStart(mark.date);
        mark.index = 0;
        return;
    }
    if (direction < 0 && mark.index == 0) return;
    if (direction > 0 && mark.index >= kPeriodCount - 1) return;
    if (direction == 0) return;
    int month, day, year;
    readDate(mark.date, month, day, year);
    // Going through the week's Sunday puts a mark dated midweek back on Sundays: index 4 dated
    // "011090" steps forward to index 5 and "011490".
    int32_t sunday = dayNumber(month, day, year) - dayOfWeek(month, day, year);
    if (direction > 0) {
        ++mark.index;
        dayNumberText(sunday + 7, mark.date);
    } else {
        --mark.index;
        dayNumberText(sunday - 7, mark.date);
    }
}

std::string shownDate(const std::string& date) {
    // Only the length is checked; six characters that are not digits get slashes too.
    if (date.size() != 6) return date;
    return date.substr(0, 2) + "/" + date.substr(2, 2) + "/" + date.substr(4, 2);
}
