// The page heading every report starts its pages with, and the line rules
// all report text follows: lines of exactly kReportLineLength characters,
// each ended by a newline, a page beginning with a line whose first byte is
// kPageMark.
#pragma once
#include <cstddef>

#include "platform/dosfs.h"

constexpr int kReportLineLength = 76;
constexpr char kPageMark = 23;

// `text` centred in a report line: (76 - length) / 2 blanks in front,
// blanks after it to 76 characters, cut at 76. `line` holds at least 77
// bytes.
void centreReportLine(char* line, const char* text);

// Write `text` as one report line: cut or padded with blanks to 76
// characters, then the newline. False when the write failed.
bool writeReportLine(platform::TextFile& file, const char* text);

// A rule: a report line of 76 "-". False when the write failed.
bool writeReportRule(platform::TextFile& file);

// The clock line of the heading for a date and time: "Date: MM/DD/YY",
// blanks to column 59, "Time: hh:mm:ss AM" (hour 0 is 12 AM, 1-11 AM,
// 12 is 12 PM, 13-23 are 1-11 PM), 76 characters. `line` holds at least 77
// bytes.
void headingClockLine(char* line, int year, int month, int day, int hour, int minute,
                      int second);

// Write the heading lines to `file`: the page mark line, the title and the
// subtitle centred, the clock line with the time now, a blank line and the
// column header centred; title, subtitle and columnHeader may each be
// null (their lines are left out). False when a write failed.
bool writePageHeading(platform::TextFile& file, const char* title, const char* subtitle,
                      const char* columnHeader);
