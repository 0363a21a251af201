// quillor report NAME [--period DATE] [--format text|csv|html] [--output FILE] [--home DIR]
//
// A report of the reports menu without the screens, made by its own
// generator. NAME is the report's short name or its longer one: standing
// (standings), summary, stats, trans (transactions), fa (free-agents), rost
// (rosters), owner. text is the report byte for byte as the Disk route
// writes NAME.rpt; csv and html (the standings and the summary) give the
// stored standings: csv one header row and one row per team and period,
// html one self-contained page with a table per section. --period names the
// first period to list by its date (default: the current period). The
// output goes to FILE, else to standard output. Exit 0 when the report was
// written, 2 when it could not be made (the reason is on standard error).
#pragma once
#include <cstdio>
#include <string>
#include <vector>

int runReportVerb(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);
