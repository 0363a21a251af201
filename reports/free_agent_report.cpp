// The free-agent report: per position, the players whose Status is "0",
// of one league or both, each with his year-to-date line:
//
//   (page heading: "Free Agents", the position's name)
//   --------------------------------------------------------------------
//   NAME, PLAYER       Cubs
//        --AB-- -Hit- ...            the column header of the position
//   Ytd       10     4 ...
//   --------------------------------------------------------------------
//   (the next player)
#include "reports/free_agent_report.h"

#include <cstdio>
#include <iterator>

#include "pick/pick_list.h"
#include "platform/dosfs.h"
#include "reports/report_heading.h"
#include "reports/report_output.h"
#include "reports/report_answers.h"
#include "reports/report_progress.h"
#include "reports/report_table.h"
#include "reports/report_teams.h"
#include "reports/stat_lines.h"
#include "store/league_files.h"
#include "store/tables.h"
#include "ui/alert.h"
#include "ui/standard_windows.h"
#include "ui/text.h"

namespace {

// Lists free agents by walking the player table's status index one position at a time.
// freeAgentReport opens the output, settles the league and the positions from prepared answers or
// by asking, and calls positionList for each position. A FreeAgentRun carries the file, the
// optional table, the league filter, the failure flag and the running count through those calls.
// At the end the count decides whether the report is finished or discarded.
const char* const kShortName = "fa";
const char* const kTitle = " List Free Agents ";

struct FreeAgentRun {
    platform::TextFile* file = nullptr;
    ReportTable* table = nullptr;  // gathered as well when set
    int league = LEAGUE_BOTH;
    bool failed = false;
    int listed = 0;

    // Failure is sticky: a later successful write doesn't clear it, so the outcome can be checked
    // once at the end.
    void write(bool ok) {
        if (!ok) failed = true;
    }
};

// The list of position p: the number of players listed.
int positionList(FreeAgentRun& run, int p) {
    PlayerTable& players = tables().player;
    char position[12];
    twoDigitText(p, position);
    // The index is searched by status and then by two-digit position, and the same keys later tell
    // the loop where this group ends.
    const char* keys[] = {"0", position, nullptr};
    if (db::Table::seek(players.table, players.status, keys) != db::result::Found) return 0;
    const bool pitcher = p == POS_PITCHER || p == POS_RELIEF_PITCHER;
    platform::TextFile& file = *run.file;
    int listed = 0;
    do {
        if (reportAborted()) break;
        PlayerRecord player{};
        if (playerRecord(player, players.status, RECORD_READ) != 0) break;
        // In a do-while loop, continue jumps to the condition, so a player of the other league is
        // still stepped past.
        if (run.league != LEAGUE_BOTH && textToInt(player.Ml_league) != run.league) continue;
        ProTeam pro;
        copyText(pro.number, player.Ml_team);
        if (loadProTeam(pro) != LEAGUE_FILE_OK) break;
        // The heading waits for the first player who passes the league filter, so a position with
        // nobody to list leaves no empty page.
        if (listed == 0) {
            run.write(writePageHeading(file, "Free Agents", fantasyPositionNames[p], nullptr));
            if (run.table != nullptr) {
                ReportCells headers = statsCellHeaders(pitcher);
                headers.insert(headers.begin(), {"Id", "Name", "Pro team"});
                run.table->section(fantasyPositionNames[p], headers);
            }
        }
        char line[kReportLineLength * 2], header[kReportLineLength + 1];
        std::snprintf(line, sizeof line, "%s %s", player.Name, pro.nickname);
        statsColumnHeader(header, pitcher, false);
        run.write(writeReportRule(file));
        run.write(writeReportLine(file, line));
        run.write(writeReportLine(file, header));
        // writeYearToDate fills these figures while printing, and the table row is built from
        // them, so both outputs show the same numbers.
        StatsLineFigures shown;
        run.write(writeYearToDate(file, player, nullptr, false, kNoTeamFilter, &shown));
        if (run.table != nullptr) {
            ReportCells cells = statsCells(shown, pitcher);
            // These four cells must keep the order of the leading columns set in freeAgentReport:
            // position, id, name, pro team.
            cells.insert(cells.begin(), {fantasyPositionNames[p], textCell(player.Id),
                                         textCell(player.Name), textCell(pro.nickname)});
            run.table->row(cells);
        }
        ++listed;
    } while (db::Table::next(players.table, players.status) == db::result::Ok &&
             db::Table::matches(players.table, players.status, keys) == db::result::Ok);
    if (listed > 0) run.write(writeReportRule(file));
    run.listed += listed;
    return listed;
}

}  // namespace

void freeAgentReport() {
    platform::TextFile file;
    if (!openReportFile(file, kShortName)) return;
    FreeAgentRun run;
    run.file = &file;
    run.table = reportTable();
    if (run.table != nullptr) {
        ReportCells columns(std::begin(kStatsCellColumns), std::end(kStatsCellColumns));
        columns.insert(columns.begin(), {"Position", "Id", "Name", "Pro team"});
        run.table->setColumns(columns, 1);
    }
    const ReportAnswers* answers = reportAnswers();
    ReportProgress progress{kTitle};
    char name[24];
    if (answers != nullptr) {
        run.league = answers->league;
    } else {
        progress.show("League(s) to list:");
        run.league = pickLeague(name, kReportsHelpTopic, 1);
    }
    // A negative league means none was chosen. The file is closed before its report is discarded,
    // and nothing has been written to it by then.
    if (run.league < 0) {
        file.close();
        progress.close();
        discardReport(kShortName);
        return;
    }

    // With prepared answers, an empty position list means all positions. When asking, only the
    // second button, No, leads to single positions; any other result lists them all.
    if (answers != nullptr ? answers->positions.empty()
                           : alert(kReportsHelpTopic, "[List ALL positions?][Yes|No]") != ALERT_SECOND) {
        for (int p = 0; p < kFantasyPositionCount && !reportAborted(); ++p) {
            progress.show("Working on:", fantasyPositionNames[p]);
            positionList(run, p);
        }
    } else {
        // Prepared answers reach this loop only with at least one position, so the first index is
        // valid; asked then steps through them.
        for (std::size_t asked = 0;; ++asked) {
            int p = -1;
            if (answers != nullptr) {
                p = answers->positions[asked];
            } else {
                progress.show("Position to list:");
                p = pickFantasyPosition(name, kReportsHelpTopic);
            }
            // A position outside the table ends the loop and marks the report cancelled, which
            // still sends it through finishReport below.
            if (p < 0 || p >= kFantasyPositionCount) {
                setReportCancelled(true);
                break;
            }
            progress.show("Working on:", fantasyPositionNames[p]);
            if (positionList(run, p) == 0)
                alert(kReportsHelpTopic, "[No Free Agents at this position!][Ok]");
            // Checked before the next question, so a failed or aborted run doesn't ask for another
            // position.
            if (run.failed || reportAborted()) break;
            // Prepared answers stop after the last entry: with two positions, asked is 1 on the
            // second pass and 1 + 1 >= 2 ends the loop. When asking, No comes first here, so only
            // the second button, Yes, continues.
            if (answers != nullptr ? asked + 1 >= answers->positions.size()
                                   : alert(kReportsHelpTopic, "[List another position?][No|Yes]") !=
                                         ALERT_SECOND)
                break;
        }
    }

    // Closing writes out what is still buffered, so it can fail even when the earlier writes
    // succeeded.
    if (!file.close()) run.failed = true;
    progress.close();
    // A cancelled run is finished even with nobody listed; otherwise an empty result gives the
    // message and is discarded.
    if (run.listed > 0 || reportCancelled()) {
        finishReport(kShortName, run.failed);
        return;
    }
    alert(kReportsHelpTopic, "[No Free Agents found][Ok]");
    discardReport(kShortName);
}
