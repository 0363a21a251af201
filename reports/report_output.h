// Report output: every report is first written by its generator as the
// working file NAME.tmp (text mode, lines of 76 characters, see
// reports/report_heading.h) and then, at the user's choice, printed, shown
// in the file viewer or kept as NAME.rpt, the previous NAME.rpt becoming
// NAME.bak. NAME is the report's short name ("standing", "summary",
// "stats", "trans", "fa", "rost", "owner"); all files are in the current
// directory.
//
// In the .rpt the first page mark (byte 23 at the start of a line) becomes
// a blank and every later one a form feed (12), and a last line of a form
// feed and blanks is added.
#pragma once

#include "platform/dosfs.h"

constexpr int kReportsHelpTopic = 8;

// The 'report cancelled' flag: cleared when the reports menu opens, set by
// a generator whose user cancelled a pick list half way; the output step
// then discards the report without a word.
bool reportCancelled();
void setReportCancelled(bool cancelled);

// "NAME" + extension in `name` (at least 16 bytes).
void reportFileName(char* name, const char* shortName, const char* extension);

// Open NAME.tmp for text writing, as every generator starts; when that
// fails show "[Can't create file 'NAME.tmp'!][Sorry]" and return false.
bool openReportFile(platform::TextFile& file, const char* shortName);

// Delete NAME.tmp: a report that ends with its own message instead of the
// output step ("No players found on roster!").
void discardReport(const char* shortName);

// The output step: nothing when the report was cancelled (the flag is
// cleared) or a critical error was answered Abort; when `failed`, "[Error making up report!][Sorry]"; else
// "[Display to...][Printer|Screen|Disk]" and that route (Esc chooses
// nothing); a Disk route that fails says "[Can't write report to
// 'NAME.rpt'!][Sorry]". NAME.tmp is deleted in every case.
void finishReport(const char* shortName, bool failed);

// The Printer route: "[No printer is connected!][Sorry]" without a print
// command; else the report is made up as on disk under a private
// temporary name, printed from there (platform/printer.h) and the copy
// deleted, so NAME.rpt and NAME.bak are never touched. A failing print
// command is a character-device critical error; a copy that cannot be
// made says "[Can't make up the report|for the printer!][Sorry]".
void printReport(const char* shortName);

// The Disk route: rename NAME.rpt to NAME.bak (when a .bak already exists
// the rename fails and the new report replaces the old .rpt), write
// NAME.rpt from NAME.tmp, and with `announce` show
// "[Wrote report to 'NAME.rpt'][Ok]". Every read, write and the close are
// checked. 0; -4 when NAME.tmp cannot be opened (nothing is touched); -5
// when NAME.rpt cannot be created or written: a .rpt this call created is
// deleted and a previous report it renamed to .bak gets its name back.
int writeReportFile(const char* shortName, bool announce);

// A report made without the screen (a command verb): while a capture is
// set, finishReport asks nothing and writes the report as the Disk route
// writes NAME.rpt, byte for byte, into the file at `dosPath` (created or
// replaced), then tells in *outcome what became of it.
enum class CapturedReport { None, Written, Failed, Cancelled, WriteFailed };
void setReportCapture(const char* dosPath, CapturedReport* outcome);  // null: ask again
