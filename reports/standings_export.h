// The stored standings as a table for other programs: one row per live
// fantasy team and period with each used category's value, rank and points
// and the total points with their rank, written as comma-separated text or
// as one self-contained HTML page (no scripts, no outside links).
#pragma once
#include <array>
#include <string>
#include <vector>

struct StandingsExportRow {
    int period = 0;  // index, from 0
    std::string date;
    int team = 0;
    std::string name;
    std::vector<std::array<std::string, 3>> cells;  // value, rank, points per category
    std::string totalPoints;
    int totalRank = 0;
};

struct StandingsExport {
    std::vector<int> categories;  // the used categories, 0-20
    std::vector<StandingsExportRow> rows;
};

// The standings of periods first..last (indexes). The standings reports'
// checks run first, each telling its failure in its alert. True when every
// record was found.
bool collectStandings(int first, int last, StandingsExport& table);

// The short name of a category in headers ("Hits", "2Bs", "ERA").
std::string standingsCategoryName(int category);

// Header "Period,Date,Team,Name," then "<name> value,<name> rank,<name>
// points" per category, then "Total points,Total rank"; one row per team
// and period.
std::string standingsCsv(const StandingsExport& table);

// A page titled `title` with a table per section: per team (its periods as
// rows) when `perTeam`, else per period (its teams by total rank).
std::string standingsHtml(const StandingsExport& table, const std::string& title, bool perTeam);
