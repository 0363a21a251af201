// The statistics summary.
#include "reports/summary_report.h"

#include <cstdio>
#include <map>
#include <string>

#include "platform/dosfs.h"
#include "reports/report_heading.h"
#include "reports/report_output.h"
#include "reports/report_progress.h"
#include "reports/report_table.h"
#include "reports/standings_figures.h"
#include "reports/standings_rows.h"
#include "store/league_files.h"
#include "store/periods.h"
#include "store/tables.h"
#include "ui/standard_windows.h"
#include "ui/text.h"
#include "ui/window.h"

namespace {

// Prints who holds each place in each used category for the last compiled period, in blocks of up
// to three columns. The entry point checks, opens the file and hands the period to writeSummary,
// which ranks total points first and then prints a header and one line per place for each block.
// Every column is ranked separately, so one printed line can name three different teams. When a
// report table is wanted, the same walk also stores its cells by team, and summaryRows turns them
// into one row per team afterwards. A failed line or heading stops the walk and reaches
// finishReport as the failed flag.
const char* const kShortName = "summary";
constexpr int kGroupSize = 3;

// The first 8 characters of a team's name, blanks to 8.
bool shortTeamName(int number, char (&out)[9]) {
    if (number < 0) return false;  // the placeholder of a period without standings
    FantasyTeam team;
    team.number = int16_t(number);
    if (loadTeam(team) != LEAGUE_FILE_OK) return false;
    // Cut or padded to exactly 8 characters, the name keeps the figures after it in line from row
    // to row.
    copyText(out, team.name);
    padText(out, ' ', 8, 1);
    return true;
}

// The stats record of (period, position, category) by index "Cat".
bool findPlaceStats(int period, int position, int category, StatsRecord& record) {
    StatsTable& stats = tables().stats;
    if (stats.table == nullptr) return false;
    // The index is searched by text, so each part is zero-filled to two digits: period 7, place 1,
    // category 12 gives "07", "01", "12".
    char p[12], j[12], c[12];
    longToText(period, p);
    padText(p, '0', 2, 0);
    longToText(position, j);
    padText(j, '0', 2, 0);
    longToText(category, c);
    padText(c, '0', 2, 0);
    const char* keys[] = {p, j, c, nullptr};
    if (db::Table::seek(stats.table, stats.cat, keys) != db::result::Found) return false;
    return statsRecord(record, stats.cat, RECORD_READ) == 0;
}

// Place j's record; a lone team is not ranked and keeps the stored place
// 00, which is its first place.
bool findPlace(int period, int j, int places, int category, StatsRecord& record) {
    // The place asked for is tried first; place 00 is tried only for place 1 of a one-team league.
    if (findPlaceStats(period, j, category, record)) return true;
    return places == 1 && j == 1 && findPlaceStats(period, 0, category, record);
}

// What the summary's walk gathers for its rows: per team its cells by
// category, and the period's date.
struct SummaryCells {
    std::map<int, std::map<int, ReportCells>> byTeam;
    std::string date;
};

// The line of place j (from 1) in a group. False when the summary fails.
bool placeLine(platform::TextFile& file, int period, int j, int places, const int* group,
               int count, const StandingsList& totals, SummaryCells* gathered) {
    char line[160] = "";
    for (int i = 0; i < count; ++i) {
        const int k = group[i];
        char name[9], value[8], points[6], piece[48];
        if (k == kTotalPointsCategory) {
            // Total points come from the computed list and not from a stats record, so this lookup
            // serves only as a test and its record is not printed.
            if (i == 0) {  // a group of total points alone: place j must exist in CPR
                StatsRecord check{};
                if (!findPlace(period, j, places, CAT_COMPOSITE_RATIO, check)) return false;
            }
            // Places count from 1 and the list from 0: place 1 is entries[0].
            const StandingsEntry& e = totals.entries[j - 1];
            if (e.team == kStandingsEnd) break;
            if (!shortTeamName(e.team, name)) return false;
            formatStandingsNumber(value, e.value, k);
            std::snprintf(piece, sizeof piece, "%s     %s    ", name, value);
        } else {
            StatsRecord record{};
            if (!findPlace(period, j, places, k, record)) {
                // Stopping here, rather than skipping one column, keeps a later category from
                // sliding left under the wrong header.
                if (i == 0) return false;
                break;
            }
            if (!shortTeamName(textToInt(record.Fl_team), name)) return false;
            formatStandingsValue(value, record.v, k);
            formatStandingsPoints(points, record.Points);
            std::snprintf(piece, sizeof piece, "%s %s%s    ", name, value, points);
            if (gathered != nullptr) {
                // Keyed by team and category because the walk goes place by place, while the table
                // needs a team's categories side by side.
                appendStandingsCells(gathered->byTeam[textToInt(record.Fl_team)][k], record, k);
                gathered->date = record.Date;
            }
        }
        appendText(line, piece);
    }
    return writeReportLine(file, line);
}

// The rows of the teams in the order of total points, each category's
// cells (blank where the line ended early) and the total.
void summaryRows(ReportTable& table, int period, const int* used, const StandingsList& totals,
                 SummaryCells& gathered) {
    table.setColumns(standingsColumns(used), 4);
    standingsSection(table, "Period " + std::to_string(period + 1) + ", " + shownDate(gathered.date),
                     used, false);
    for (const StandingsEntry& e : totals.entries) {
        if (e.team == kStandingsEnd) break;
        FantasyTeam team;
        team.number = e.team;
        if (loadTeam(team) != LEAGUE_FILE_OK) continue;
        ReportCells row = standingsRowStart(period, gathered.date.c_str(), e.team, textCell(team.name));
        for (int i = 0; used[i] != kUsedCategoriesEnd; ++i) {
            // The total has no gathered cells; it is added once, after the categories, by
            // appendTotalCells.
            if (used[i] == kTotalPointsCategory) continue;
            const ReportCells& cells = gathered.byTeam[e.team][used[i]];
            // A category fills three cells, so a team without a record gets three blanks and its
            // later cells stay under their own columns.
            if (cells.empty()) row.insert(row.end(), {"", "", ""});
            row.insert(row.end(), cells.begin(), cells.end());
        }
        appendTotalCells(row, e.value, e.position);
        table.row(row);
    }
}

bool writeSummary(platform::TextFile& file, int period, int places, const int* used) {
    StandingsList totals;
    // Ranked before anything is written, since every block may need the totals and a failure here
    // leaves no partial page.
    if (totalPointsStandings(period, used, totals) != 0) return false;
    ReportTable* table = reportTable();
    SummaryCells gathered;
    if (!writePageHeading(file, "Statistics Summary", nullptr, nullptr)) return false;
    // Steps by the size of the block just printed: seven categories give blocks starting at 0, 3
    // and 6 with 3, 3 and 1 columns. The count is at least 1 inside the loop, so it always
    // advances.
    for (int start = 0, count = 0; used[start] != kUsedCategoriesEnd; start += count) {
        if (fatalCode() == kFatalAbort) return false;
        count = 0;
        while (count < kGroupSize && used[start + count] != kUsedCategoriesEnd) ++count;
        char header[160] = "   ";
        for (int i = 0; i < count; ++i) {
            appendText(header, kStandingsColumnTitles[used[start + i]]);
            appendText(header, "          ");
        }
        // Drops the ten blanks that follow the last title.
        trimRight(header);
        if (!writeReportLine(file, header)) return false;
        for (int j = 1; j <= places; ++j)
            if (!placeLine(file, period, j, places, used + start, count, totals,
                           table != nullptr ? &gathered : nullptr))
                return false;
        if (!writeReportLine(file, "")) return false;
    }
    // Has to wait until all blocks are printed, because a team's cells are complete only then.
    if (table != nullptr) summaryRows(*table, period, used, totals, gathered);
    return true;
}

}  // namespace

void statisticsSummary() {
    LeagueSettings league;
    int teamCount = 0;
    int used[kUsedCategoriesCapacity];
    if (!standingsReportsCanRun(league, teamCount, used)) return;
    platform::TextFile file;
    if (!openReportFile(file, kShortName)) return;
    showReportProgress(1, " Statistics Summary ", "Making up report!", nullptr, true);
    PeriodMark last;
    lastCompiledPeriod(last);
    bool failed = !writeSummary(file, last.index, liveTeamCount(teamCount), used);
    // A close that fails counts as a failed report, even when every line was written.
    if (!file.close()) failed = true;
    windowClose(standardWindow(formWindow));
    finishReport(kShortName, failed);
}
