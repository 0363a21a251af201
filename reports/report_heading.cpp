// The report page heading.
#include "reports/report_heading.h"

#include <cstdio>
#include <cstring>

#include "platform/clock.h"

namespace {

// Fills from index `from` up to 75 and ends the string at index 76, so `from` 0 blanks a whole
// line and `from` 76 only writes the terminator.
void padLine(char* line, int from) {
    for (int i = from; i < kReportLineLength; ++i) line[i] = ' ';
    line[kReportLineLength] = 0;
}

bool writeLine(platform::TextFile& file, const char* line) {
    // The newline is still written after a failed text write; testing `ok` first would skip it.
    const bool ok = file.write(line);
    return file.write("\n") && ok;
}

}  // namespace

void centreReportLine(char* line, const char* text) {
    int length = int(std::strlen(text));
    if (length > kReportLineLength) length = kReportLineLength;
    // An odd blank goes behind the text: 23 characters get 26 in front and 27 after.
    const int front = (kReportLineLength - length) / 2;
    padLine(line, 0);
    // Copied without its terminator, which would otherwise cut the line short of its trailing
    // blanks.
    std::memcpy(line + front, text, std::size_t(length));
}

bool writeReportLine(platform::TextFile& file, const char* text) {
    char line[kReportLineLength + 1];
    int length = int(std::strlen(text));
    if (length > kReportLineLength) length = kReportLineLength;
    std::memcpy(line, text, std::size_t(length));
    padLine(line, length);
    return writeLine(file, line);
}

bool writeReportRule(platform::TextFile& file) {
    char line[kReportLineLength + 1];
    for (int i = 0; i < kReportLineLength; ++i) line[i] = '-';
    line[kReportLineLength] = 0;
    return writeLine(file, line);
}

void headingClockLine(char* line, int year, int month, int day, int hour, int minute,
                      int second) {
    // Twelve-hour time: midnight's hour is 12 AM, noon's 12 PM.
    const bool afternoon = hour >= 12;
    // Hours 0 and 12 both leave 0 here and become 12; 13 leaves 1.
    int shown = hour % 12;
    if (shown == 0) shown = 12;
    char date[32], time[32];
    // The remainders hold each field to two digits, so 2024 prints as 24.
    std::snprintf(date, sizeof date, "Date: %02d/%02d/%02d", month % 100, day % 100, year % 100);
    std::snprintf(time, sizeof time, "Time: %02d:%02d:%02d %s", shown, minute % 100,
                  second % 100, afternoon ? "PM" : "AM");
    padLine(line, 0);
    std::memcpy(line, date, std::strlen(date));
    // The time text is 17 characters, so from column 59 it ends exactly at 76, just before the
    // terminator.
    std::memcpy(line + 59, time, std::strlen(time));
}

bool writePageHeading(platform::TextFile& file, const char* title, const char* subtitle,
                      const char* columnHeader) {
    char line[kReportLineLength + 1];
    bool ok = true;
    padLine(line, 0);
    // copyReport swaps this byte for a single blank or form feed, so the line keeps its length.
    line[0] = kPageMark;
    // The write stands before `&& ok`, so later lines are still attempted after a failure and the
    // failure is kept.
    ok = writeLine(file, line) && ok;
    if (title != nullptr) {
        centreReportLine(line, title);
        ok = writeLine(file, line) && ok;
    }
    if (subtitle != nullptr) {
        centreReportLine(line, subtitle);
        ok = writeLine(file, line) && ok;
    }
    const platform::LocalTime now = platform::localTime();
    headingClockLine(line, now.year, now.month, now.day, now.hour, now.minute, now.second);
    ok = writeLine(file, line) && ok;
    padLine(line, 0);
    ok = writeLine(file, line) && ok;
    if (columnHeader != nullptr) {
        centreReportLine(line, columnHeader);
        ok = writeLine(file, line) && ok;
    }
    return ok;
}
