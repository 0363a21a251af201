// The fantasy standings report.
#include "reports/standings_report.h"

#include <cstdio>
#include <map>

#include "pick/pick_list.h"
#include "platform/dosfs.h"
#include "reports/report_answers.h"
#include "reports/report_heading.h"
#include "reports/report_output.h"
#include "reports/report_progress.h"
#include "reports/report_teams.h"
#include "reports/standings_figures.h"
#include "reports/standings_rows.h"
#include "store/league_files.h"
#include "store/periods.h"
#include "store/tables.h"
#include "ui/alert.h"
#include "ui/critical_error.h"
#include "ui/standard_windows.h"
#include "ui/text.h"
#include "ui/window.h"

namespace {

// Writes the standings text file team by team and, when a report table is wanted, gathers the same
// figures as rows. standingsReport runs the checks, opens the file, settles the periods and teams,
// and calls teamSection for each team chosen. teamSection splits the used categories into groups
// that fit a line and calls periodLine once per period in each group. StandingsRun carries the
// shared state between them: the period range, the last total-points standings and the half-built
// rows. A false result from any step stops the remaining sections and reaches finishReport as a
// failure.
const char* const kShortName = "standing";
const char* const kTitle = " Standings Report ";
constexpr int kGroupSize = 4;

// What one run of the report works with.
struct StandingsRun {
    platform::TextFile* file = nullptr;
    const int* used = nullptr;
    int first = 0;
    int last = 0;
    bool windowUp = false;
    StandingsList totals;  // the last total-points standings built
    ReportTable* table = nullptr;   // gathered as well when set:
    std::map<int, ReportCells> rows;  // the section's rows by period
};

bool blankLine(platform::TextFile& file) { return writeReportLine(file, ""); }

// The end mark must be tested before the team, as entries after it hold nothing of this list.
// periodLine treats -1 as a failed line.
int positionOf(const StandingsList& list, int team) {
    for (const StandingsEntry& e : list.entries) {
        if (e.team == kStandingsEnd) break;
        if (e.team == team) return e.position;
    }
    return -1;
}

// One period's line of a group: date, then value, rank and points of each
// category (and the same cells in the period's row). False when a record
// is missing or the write fails.
bool periodLine(StandingsRun& run, int team, const char* name, int p, const int* group, int count) {
    StatsRecord dated{};
    // Category 0 is read for its date even when the league does not use it, so a missing category
    // 0 record fails the line.
    if (!findTeamStats(team, p, 0, dated)) return false;
    ReportCells* cells = nullptr;
    if (run.table != nullptr) {
        cells = &run.rows[p];
        // A period comes by once per group, but its key cells may be added only once. With six
        // used categories the groups have 4 and 3 columns: the row starts with 4 key cells, gains
        // 4 x 3 = 12, then 2 x 3 + 2 = 8, which makes the 24 columns of standingsColumns.
        if (cells->empty()) *cells = standingsRowStart(p, dated.Date, team, name);
    }
    char line[160];
    std::snprintf(line, sizeof line, "%s  ", dated.Date);
    for (int i = 0; i < count; ++i) {
        const int k = group[i];
        char value[8], rank[4], points[6], piece[40];
        if (k == kTotalPointsCategory) {
            // Reads run.totals, so teamSection must have built the standings of this same period
            // just before.
            const int position = positionOf(run.totals, team);
            if (position < 0) return false;
            char number[12];
            longToText(position, number);
            formatStandingsNumber(value, totalPoints(team, p, run.used), k);
            formatStandingsRank(rank, number);
            std::snprintf(piece, sizeof piece, "   %s%s  ", value, rank);
            if (cells != nullptr) appendTotalCells(*cells, totalPoints(team, p, run.used), position);
        } else {
            StatsRecord record{};
            if (!findTeamStats(team, p, k, record)) return false;
            formatStandingsValue(value, record.v, k);
            formatStandingsRank(rank, record.Pos);
            formatStandingsPoints(points, record.Points);
            // Value, rank and points take 7 + 3 + 5 = 15 characters, the width of a column title,
            // and the two blanks match those after each title in the header. With the date's 8,
            // four columns come to 8 + 4 x 17 = 76 characters.
            std::snprintf(piece, sizeof piece, "%s%s%s  ", value, rank, points);
            if (cells != nullptr) appendStandingsCells(*cells, record, k);
        }
        appendText(line, piece);
    }
    return writeReportLine(*run.file, line);
}

// The section of one team. False when it fails.
bool teamSection(StandingsRun& run, int number) {
    FantasyTeam team;
    team.number = int16_t(number);
    if (loadTeam(team) != LEAGUE_FILE_OK) return false;
    {
        StatsTable& stats = tables().stats;
        char t[12], p[12];
        longToText(number, t);
        padText(t, '0', 2, 0);
        longToText(run.first, p);
        padText(p, '0', 2, 0);
        const char* keys[] = {t, p, nullptr};
        // Looks for the team's first listed period before the heading is written, so a team
        // without it fails with nothing of its section in the file.
        if (stats.table == nullptr || db::Table::seek(stats.table, stats.flTeam, keys) != db::result::Found) return false;
    }
    trimRight(team.name);
    trimRight(team.owner);
    showReportProgress(2, kTitle, "Working on:", team.name, !run.windowUp);
    run.windowUp = true;
    platform::TextFile& file = *run.file;
    if (!writePageHeading(file, "Standings Report", team.name, team.owner)) return false;
    if (!blankLine(file)) return false;

    const int* used = run.used;
    // The step is the size of the group just written. It is at least 1, because the loop condition
    // has already ruled out the end mark at start.
    for (int start = 0, count = 0; used[start] != kUsedCategoriesEnd; start += count) {
        if (fatalCode() == kFatalAbort) return false;
        count = 0;
        bool withTotals = false;
        while (count < kGroupSize && used[start + count] != kUsedCategoriesEnd) {
            if (used[start + count] == kTotalPointsCategory) withTotals = true;
            ++count;
        }
        char header[160] = " Date   ";
        for (int i = 0; i < count; ++i) {
            appendText(header, kStandingsColumnTitles[used[start + i]]);
            appendText(header, "  ");
        }
        if (!writeReportLine(file, header)) return false;
        for (int p = run.first; p <= run.last; ++p) {
            // Total points is the last entry before the end mark, so only the final group builds
            // standings. They are rebuilt for each period, and those of the last period remain for
            // the list under "Standings to date:".
            if (withTotals && totalPointsStandings(p, used, run.totals) != 0) return false;
            if (!periodLine(run, number, team.name, p, used + start, count)) return false;
        }
        if (!blankLine(file)) return false;
    }

    if (!blankLine(file) || !writeReportLine(file, "Standings to date:") || !blankLine(file))
        return false;
    for (const StandingsEntry& e : run.totals.entries) {
        if (e.team == kStandingsEnd) break;
        FantasyTeam listed;
        listed.number = e.team;
        if (loadTeam(listed) != LEAGUE_FILE_OK) return false;
        char points[24], line[64];
        realToText(e.value, points, 2);
        std::snprintf(line, sizeof line, "%s %s", listed.name, points);
        if (!writeReportLine(file, line)) return false;
    }
    if (run.table != nullptr) {
        // The section has to be opened before its rows are added. The map hands them over in
        // period order, and clearing it lets the next team's periodLine start new rows.
        standingsSection(*run.table, team.name, used, true);
        for (auto& [p, cells] : run.rows) run.table->row(std::move(cells));
        run.rows.clear();
    }
    return blankLine(file);
}

}  // namespace

void standingsReport() {
    LeagueSettings league;
    int teamCount = 0;
    int used[kUsedCategoriesCapacity];
    if (!standingsReportsCanRun(league, teamCount, used)) return;
    platform::TextFile file;
    if (!openReportFile(file, kShortName)) return;

    StandingsRun run;
    run.file = &file;
    run.used = used;
    run.first = askPeriodsToList();
    run.table = reportTable();
    if (run.table != nullptr) run.table->setColumns(standingsColumns(used), 4);
    PeriodMark last;
    lastCompiledPeriod(last);
    run.last = last.index;

    bool failed = false;
    const ReportAnswers* answers = reportAnswers();
    // There are three ways in: an answered team is listed alone, any other given answers list
    // every live team without asking, and without answers the user chooses.
    if (answers != nullptr && answers->team != kEveryTeam) {
        char name[24];
        if (answeredFantasyTeam(answers->team, name) < 0)
            setReportCancelled(true);
        else
            failed = !teamSection(run, answers->team);
    } else if (answers != nullptr ||
               alert(kReportsHelpTopic, "[List ALL Fantasy Teams?][Yes|No]") == ALERT_FIRST) {
        for (int t = 0; t < teamCount && !failed; ++t) {
            if (fatalCode() == kFatalAbort) {
                failed = true;
                break;
            }
            FantasyTeam team;
            team.number = int16_t(t);
            if (loadTeam(team) != LEAGUE_FILE_OK) {
                failed = true;
                break;
            }
            if (team.deleted == 1) continue;
            failed = !teamSection(run, t);
        }
    } else {
        for (;;) {
            showReportProgress(1, kTitle, "Team to list:", nullptr, true);
            run.windowUp = true;
            char name[24];
            const int team = pickFantasyTeam(name, kReportsHelpTopic);
            if (team < 0) {
                // Cancelling is kept apart from failing: failed stays as it was, and the file is
                // still closed and passed to finishReport.
                setReportCancelled(true);
                break;
            }
            failed = !teamSection(run, team);
            // The buttons are "No" then "Yes", so only the second one continues; any other result
            // ends the list.
            if (failed || alert(kReportsHelpTopic, "[List another team?][No|Yes]") != ALERT_SECOND) break;
        }
    }
    // A failed close counts as a failed report even when each line was written without error.
    if (!file.close()) failed = true;
    if (run.windowUp) windowClose(standardWindow(formWindow));
    finishReport(kShortName, failed);
}
