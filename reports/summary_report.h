// The statistics summary, entry 2 of the reports menu: one page that ranks
// every live team in each used category, and in total points, for the last
// compiled period, written as "summary.tmp" and sent on by the output step
// (reports/report_output.h).
#pragma once

// Runs the checks and writes the summary in groups of three columns. A
// position without a record in a group's first category fails the report
// ("[Error making up report!][Sorry]"); a missing later one ends its line.
void statisticsSummary();
