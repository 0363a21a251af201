// The standings as CSV and HTML.
#include "reports/standings_export.h"

#include <algorithm>
#include <map>

#include "reports/report_table.h"
#include "reports/standings_figures.h"
#include "store/league_files.h"
#include "store/table_records.h"
#include "ui/text.h"
#include "ui/csv_rows.h"

namespace {

// A stored number without its leading zeros ("000012.000" -> "12.000").
std::string stored(const char* text) {
    std::string s = text;
    // Stops at the last character and at a zero before the point, so "000" gives "0" and "000.305"
    // gives "0.305".
    std::size_t i = 0;
    while (i + 1 < s.size() && s[i] == '0' && s[i + 1] != '.') ++i;
    return s.substr(i);
}

std::string shownDate(const std::string& date) {
    // "062394" becomes "06/23/94"; a date of any other length is shown unchanged.
    return date.size() == 6 ? date.substr(0, 2) + "/" + date.substr(2, 2) + "/" + date.substr(4, 2)
                            : date;
}

// The header cells and one row's cells of a section table.
void htmlHeader(std::string& page, const StandingsExport& table, const char* first) {
    // Two header rows: each category spans three cells and the total two, under one leading cell.
    // Two categories make 1 + 6 + 2 = 9 columns, which htmlRow must match.
    page += "<tr><th>" + std::string(first) + "</th>";
    for (int k : table.categories)
        page += "<th colspan=\"3\">" + htmlText(standingsCategoryName(k)) + "</th>";
    page += "<th colspan=\"2\">Total</th></tr>\n<tr><th></th>";
    for (std::size_t i = 0; i < table.categories.size(); ++i)
        page += "<th>value</th><th>rank</th><th>points</th>";
    page += "<th>points</th><th>rank</th></tr>\n";
}

void htmlRow(std::string& page, const StandingsExportRow& row, const std::string& first) {
    page += "<tr><td class=\"name\">" + htmlText(first) + "</td>";
    for (const auto& cell : row.cells)
        page += "<td>" + cell[0] + "</td><td>" + cell[1] + "</td><td>" + cell[2] + "</td>";
    page += "<td>" + row.totalPoints + "</td><td>" + std::to_string(row.totalRank) + "</td></tr>\n";
}

}  // namespace

std::string standingsCategoryName(int category) {
    std::string name;
    // The range test protects the title lookup; a category outside it gets an empty name.
    if (category < 0 || category > kTotalPointsCategory) return name;
    // Drops hyphens that lead or trail and keeps one inside: "--HR--" gives "HR", "K-BB" stays
    // whole, and "A--B" becomes "A-B".
    for (const char* p = kStandingsColumnTitles[category]; *p != 0; ++p)
        if (*p != '-' || (!name.empty() && p[1] != '-' && p[1] != 0)) name += *p;
    return name;
}

bool collectStandings(int first, int last, StandingsExport& table) {
    // Rows of an earlier call are dropped first. On a false return the table may hold part of the
    // periods, so use it only after true.
    table = StandingsExport{};
    LeagueSettings league;
    int teamCount = 0;
    int used[kUsedCategoriesCapacity];
    if (!standingsReportsCanRun(league, teamCount, used)) return false;
    // The total has its own two columns at the end of a row, so it is kept out of the categories;
    // used still goes whole to the total calculations.
    for (int i = 0; used[i] != kUsedCategoriesEnd; ++i)
        if (used[i] != kTotalPointsCategory) table.categories.push_back(used[i]);

    // Both first and last are included, as indexes from 0.
    for (int p = first; p <= last; ++p) {
        StandingsList totals;
        // Worked out once per period, then searched for each team's rank below.
        if (totalPointsStandings(p, used, totals) != 0) return false;
        for (int t = 0; t < teamCount; ++t) {
            FantasyTeam team;
            team.number = int16_t(t);
            if (loadTeam(team) != LEAGUE_FILE_OK) return false;
            // A deleted team gets no row, but the others keep their numbers.
            if (team.deleted == 1) continue;
            StandingsExportRow row;
            row.period = p;
            row.team = t;
            trimRight(team.name);
            row.name = team.name;
            for (int k : table.categories) {
                StatsRecord record{};
                // One missing record gives up the whole export, since a skipped cell would shift
                // the later figures under the wrong category.
                if (!findTeamStats(t, p, k, record)) return false;
                // The date comes from the first category's record, or from the next one that has a
                // date.
                if (row.date.empty()) row.date = record.Date;
                // Counts are whole numbers; the three rates keep their 3 decimals.
                std::string value = stored(record.v);
                // "12.000" becomes "12"; without a point, find gives npos and substr keeps the
                // whole text.
                if (k < CAT_BATTING_AVERAGE) value = value.substr(0, value.find('.'));
                // Value, rank, points: both outputs name their columns in this order.
                row.cells.push_back({value, std::to_string(textToInt(record.Pos)),
                                     stored(record.Points)});
            }
            char points[24];
            realToText(totalPoints(t, p, used), points, 2);
            row.totalPoints = points;
            for (const StandingsEntry& e : totals.entries) {
                // Entries from the end mark on are not read. A team not found before it keeps the
                // row's initial totalRank.
                if (e.team == kStandingsEnd) break;
                if (e.team == t) row.totalRank = e.position;
            }
            table.rows.push_back(row);
        }
    }
    return true;
}

std::string standingsCsv(const StandingsExport& table) {
    std::string text = "Period,Date,Team,Name";
    for (int k : table.categories) {
        const std::string name = standingsCategoryName(k);
        text += "," + csvField(name + " value") + "," + csvField(name + " rank") + "," +
                csvField(name + " points");
    }
    text += ",Total points,Total rank\n";
    for (const StandingsExportRow& row : table.rows) {
        // Periods are stored from 0 and shown from 1, so index 0 is written as 1. The date stays
        // as stored here, while the page puts slashes in it.
        text += std::to_string(row.period + 1) + "," + row.date + "," + std::to_string(row.team) +
                "," + csvField(row.name);
        for (const auto& cell : row.cells) text += "," + cell[0] + "," + cell[1] + "," + cell[2];
        text += "," + row.totalPoints + "," + std::to_string(row.totalRank) + "\n";
    }
    return text;
}

std::string standingsHtml(const StandingsExport& table, const std::string& title, bool perTeam) {
    std::string page = htmlPageStart(title);
    // Sections in the order of their first row; rows within a section in
    // period order (per team) or by total rank (per period).
    std::vector<int> keys;
    // The map orders by key, so keys remembers the order of first appearance. The pointers refer
    // into table.rows, which does not change during the call.
    std::map<int, std::vector<const StandingsExportRow*>> sections;
    for (const StandingsExportRow& row : table.rows) {
        const int key = perTeam ? row.team : row.period;
        if (sections.count(key) == 0) keys.push_back(key);
        sections[key].push_back(&row);
    }
    for (int key : keys) {
        auto& rows = sections[key];
        // Refers to the row itself, not to its place in rows, so the sort below does not change
        // which row the caption uses.
        const StandingsExportRow& head = *rows.front();
        if (!perTeam)
            std::stable_sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) {
                // The sort is stable, so teams with equal rank stay in the order of table.rows.
                return a->totalRank < b->totalRank;
            });
        page += "<table>\n<caption>" +
                htmlText(perTeam ? head.name
                                : "Period " + std::to_string(head.period + 1) + ", " +
                                      shownDate(head.date)) +
                "</caption>\n";
        htmlHeader(page, table, perTeam ? "Date" : "Team");
        for (const StandingsExportRow* row : rows)
            htmlRow(page, *row, perTeam ? shownDate(row->date) : row->name);
        page += "</table>\n";
    }
    return page + htmlPageEnd();
}
