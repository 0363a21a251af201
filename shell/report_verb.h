// quillor report NAME [--format text|csv|html] [--output FILE] [--home DIR]
//   [--period MMDDYY|current|all|last-three] [--team NAME|NUMBER]
//   [--pro|--fantasy] [--player ID|NAME]... [--league NL|AL|both] [--position POS]...
//
// A report of the reports menu without the screens, made by its own
// generator with its questions answered by the options (reports/
// report_answers.h). NAME is the report's short name or its longer one:
// standing (standings), summary, stats (statistics), trans (transactions),
// fa (free-agents), rost (rosters), owner. text is the report byte for byte
// as the Disk route writes NAME.rpt; csv and html are the rows the
// generator gathers in the same walk (reports/report_table.h; the stored
// standings for the standings and the summary). The output goes to FILE,
// else to standard output. Exit 0 when the report was written, 2 when it
// could not be made (the reason is on standard error).
#pragma once
#include <cstdio>
#include <string>
#include <vector>

// The verb's arguments, for --help and for its own usage line.
inline constexpr const char* kReportVerbUsage =
    "NAME [--format text|csv|html] [--output FILE] [--home DIR]\n"
    "          [--period MMDDYY|current|all|last-three] [--team NAME|NUMBER] [--pro|--fantasy]\n"
    "          [--player ID|NAME]... [--league NL|AL|both] [--position POS]...";

int runReportVerb(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);
