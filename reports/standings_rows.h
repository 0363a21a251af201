// The rows the two standings reports gather for their csv and html
// (reports/report_table.h), one per live team and period:
//
//   Period,Date,Team,Name, then per used category "<name> value",
//   "<name> rank", "<name> points", then "Total points","Total rank"
//
//   Period  the period's number from 1       Date  MMDDYY as stored (in
//                                                  the page MM/DD/YY)
//   value   the stored value without its leading zeros: counts as whole
//           numbers ("12"), the batting average, ERA and CPR with their 3
//           stored decimals (".667" as "0.667")
//   rank    the stored place        points  the stored points ("7.50")
//
// A category is named after its column title without the dashes ("Hits",
// "Batting-Avg", "ERA"). In the page a section's table has the category
// names over their three columns.
#pragma once
#include <string>

#include "reports/report_table.h"
#include "store/table_records.h"

// The short name of a category ("Hits", "2Bs", "ERA"), "" outside 0-20.
std::string standingsCategoryName(int category);

// The csv columns for the used categories (ended by kUsedCategoriesEnd).
ReportCells standingsColumns(const int* used);

// A section of the page titled `caption`, led by the row's date (per
// team) or by its team's name (per period).
void standingsSection(ReportTable& table, const std::string& caption, const int* used, bool perTeam);

// The key cells of a row: period number, date, team number, its name.
ReportCells standingsRowStart(int period, const char* date, int team, const std::string& name);
// Value, rank and points of a stored record of category k.
void appendStandingsCells(ReportCells& cells, const StatsRecord& record, int k);
// The total points and their place.
void appendTotalCells(ReportCells& cells, double totalPoints, int place);
