// The standings reports' rows.
#include "reports/standings_rows.h"

#include "reports/standings_figures.h"
#include "store/dates.h"
#include "store/league_names.h"
#include "ui/text.h"

namespace {

// A stored number without its leading zeros ("000012.000" -> "12.000").
std::string stored(const char* text) {
    std::string s = text;
    // The last character is kept, so "000" gives "0", and so is a zero before the point, so
    // "000000.667" gives "0.667".
    std::size_t i = 0;
    while (i + 1 < s.size() && s[i] == '0' && s[i + 1] != '.') ++i;
    return s.substr(i);
}

}  // namespace

std::string standingsCategoryName(int category) {
    std::string name;
    if (category < 0 || category > kTotalPointsCategory) return name;
    // A dash survives only between two parts of a name: "-Hits-Allowed--" gives "Hits-Allowed",
    // since the first dash meets an empty name and the last two are followed by a dash or the end.
    for (const char* p = kStandingsColumnTitles[category]; *p != 0; ++p)
        if (*p != '-' || (!name.empty() && p[1] != '-' && p[1] != 0)) name += *p;
    return name;
}

// The order here must match the cells from standingsRowStart, appendStandingsCells and
// appendTotalCells. Total points is skipped in the loop because it has no value column and closes
// the row.
ReportCells standingsColumns(const int* used) {
    ReportCells columns{"Period", "Date", "Team", "Name"};
    for (int i = 0; used[i] != kUsedCategoriesEnd; ++i) {
        if (used[i] == kTotalPointsCategory) continue;
        const std::string name = standingsCategoryName(used[i]);
        for (const char* part : {" value", " rank", " points"}) columns.push_back(name + part);
    }
    columns.insert(columns.end(), {"Total points", "Total rank"});
    return columns;
}

// Group widths must add up to the number of headers: two categories give 1 + 3 + 3 + 2 = 9 of
// each. Lead columns 1 and 3 are the date and the name in standingsRowStart.
void standingsSection(ReportTable& table, const std::string& caption, const int* used, bool perTeam) {
    ReportCells headers{perTeam ? "Date" : "Team"};
    std::vector<std::pair<std::string, int>> groups{{"", 1}};
    for (int i = 0; used[i] != kUsedCategoriesEnd; ++i) {
        if (used[i] == kTotalPointsCategory) continue;
        groups.emplace_back(standingsCategoryName(used[i]), 3);
        headers.insert(headers.end(), {"value", "rank", "points"});
    }
    groups.emplace_back("Total", 2);
    headers.insert(headers.end(), {"points", "rank"});
    table.section(caption, headers);
    table.headerGroups(groups);
    // The page shows a period's date as the screens do, MM/DD/YY.
    if (perTeam) table.leadColumn(1, shownDate);
    else table.leadColumn(3);
}

ReportCells standingsRowStart(int period, const char* date, int team, const std::string& name) {
    return {numberCell(period + 1), date, numberCell(team), name};
}

void appendStandingsCells(ReportCells& cells, const StatsRecord& record, int k) {
    // Counts are whole numbers; the three rates keep their 3 decimals.
    std::string value = stored(record.v);
    // Cuts "12.000" to "12"; a text without a point stays whole.
    if (k < CAT_BATTING_AVERAGE) value = value.substr(0, value.find('.'));
    cells.insert(cells.end(), {value, numberCell(textToInt(record.Pos)), stored(record.Points)});
}

void appendTotalCells(ReportCells& cells, double totalPoints, int place) {
    char points[24];
    realToText(totalPoints, points, 2);
    cells.insert(cells.end(), {points, numberCell(place)});
}
