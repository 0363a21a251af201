// The team rosters report. One page per team that has players:
//
//   (page heading: "Team Roster", the team's name, the column header)
//   --------------------------------------------------------------------
//   NAME, PLAYER       Cubs    SS  25    Active        fantasy roster
//   NAME, PLAYER               SS  25    Free Agent    professional roster
//   (blank)
//   First Base:        1 (Max  1)         fantasy roster only: the
//   ...                                   positions, "Reserved:" and
//   Reserved:          0                  "Total Players:"
//   Total Players:     9 (Max 23)
//
//   columns  name 18 | nickname 7 | position 2 | salary 3, padded to 6 |
//            status word, one blank between them
#include "reports/roster_report.h"

#include <cstdio>
#include <string>

#include "pick/pick_list.h"
#include "platform/dosfs.h"
#include "reports/report_heading.h"
#include "reports/report_output.h"
#include "reports/report_answers.h"
#include "reports/report_progress.h"
#include "reports/report_table.h"
#include "reports/report_teams.h"
#include "store/league_files.h"
#include "store/tables.h"
#include "ui/alert.h"
#include "ui/standard_windows.h"
#include "ui/text.h"

namespace {

// Lists the players of one team or of all teams, writing the text file and, when a ReportTable is
// set, filling it in the same pass. rosterReport settles the kind of team and the choice of teams,
// then gives each to teamRoster, which walks the matching players through playerLine and ends a
// fantasy roster with positionCounts. RosterRun travels through all of them with the file, the
// table and the outcome. A failed write does not stop the walk; it is remembered and handed to
// finishReport after the file is closed.
const char* const kShortName = "rost";
const char* const kTitle = " List Rosters ";
const char* const kFantasyHeader = "Player             Pro Tm  P  Salary Status";
const char* const kProHeader = "Player                     P  Salary Status";

const char* statusWord(const char* status) {
    // The first character alone decides, and whatever is neither '0' nor '5' counts as active.
    if (status[0] == '0') return "Free Agent";
    if (status[0] == '5') return "Reserved";
    return "Active";
}

struct RosterRun {
    platform::TextFile* file = nullptr;
    ReportTable* table = nullptr;  // gathered as well when set
    // Stays false when there is no live fantasy team, so the professional rosters are listed
    // without asking.
    bool fantasy = false;
    bool failed = false;
    // Set once a player's line has been written; it decides between finishing and discarding the
    // report.
    bool listed = false;
    ReportProgress progress{kTitle};

    void write(bool ok) {
        // Once set, failed stays set: a later successful write does not clear it.
        if (!ok) failed = true;
    }
};

struct RosterCounts {
    // Indexed by position code, in the order of fantasyPositionNames and playersPerPosition.
    int positions[kFantasyPositionCount] = {};
    int reserved = 0;
};

// One player's line (and row) on the roster of team `number`, named
// `name`; false when his professional team cannot be read.
bool playerLine(RosterRun& run, int number, const char* name, const PlayerRecord& player,
                RosterCounts& counts) {
    // Seven blanks hold the nickname's place on a professional roster, so the position starts at
    // column 27, under the P of kProHeader.
    char nickname[8] = "       ";
    std::string proTeam;  // the row's, not cut
    if (run.fantasy) {
        ProTeam pro;
        copyText(pro.number, player.Ml_team);
        if (loadProTeam(pro) != LEAGUE_FILE_OK) return false;
        // Pads or cuts to exactly 7 characters, which with the terminator fill the 8 bytes.
        std::snprintf(nickname, sizeof nickname, "%-7.7s", pro.nickname);
        proTeam = textCell(pro.nickname);
    }
    const char* position = run.fantasy ? player.Fl_pos : player.Ml_pos;
    char salary[16];
    // A salary of 25 becomes " 25" here, and the %-6.6s below pads it to " 25   ", so the digits
    // line up on the right while the status starts at a fixed column.
    std::snprintf(salary, sizeof salary, "%3ld", long(textToLong(player.Salary)));
    char line[kReportLineLength * 2];
    std::snprintf(line, sizeof line, "%-18.18s %s %s %-6.6s %s", player.Name, nickname,
                  positionAbbreviation(position), salary, statusWord(player.Status));
    run.write(writeReportLine(*run.file, line));
    if (run.table != nullptr)
        run.table->row({numberCell(number), name, textCell(player.Id), textCell(player.Name),
                        proTeam, textCell(positionAbbreviation(position)),
                        numberCell(textToLong(player.Salary)), statusWord(player.Status)});
    // A reserved player is counted here alone, not under his position, so 9 placed and 2 reserved
    // players give "Total Players" 9.
    if (player.Status[0] == '5') {
        ++counts.reserved;
    } else if (positionAbbreviation(position)[0] != ' ') {
        // The abbreviation is blank for any code outside 0-10, so the test above also keeps this
        // index within the array.
        ++counts.positions[textToInt(position)];
    }
    return true;
}

// The position counts against the league's slots (in the page, a table
// of their own under the team's).
void positionCounts(RosterRun& run, const char* name, const RosterCounts& counts) {
    LeagueSettings league;
    // Without the league's settings there are no maximums to show; the player lines already
    // written stand.
    if (loadLeague(league) != LEAGUE_FILE_OK) return;
    // Kept out of the csv, whose rows have eight cells where these have three.
    if (run.table != nullptr)
        run.table->section(std::string(name) + ": positions", {"Position", "Players", "Max"}, false);
    char line[kReportLineLength * 2], label[40];
    auto countLine = [&](const char* what, int count, int max) {
        std::snprintf(label, sizeof label, "%s:", what);
        // A negative max stands for no limit: the text drops the "(Max ..)" part and the table
        // cell stays empty.
        if (max < 0)
            std::snprintf(line, sizeof line, "%-18s%2d", label, count);
        else
            std::snprintf(line, sizeof line, "%-18s%2d (Max %2d)", label, count, max);
        run.write(writeReportLine(*run.file, line));
        if (run.table != nullptr)
            run.table->row({what, numberCell(count), max < 0 ? "" : numberCell(max)});
    };
    int total = 0, slots = 0;
    for (int k = 0; k < kFantasyPositionCount; ++k) {
        countLine(fantasyPositionNames[k], counts.positions[k], league.playersPerPosition[k]);
        total += counts.positions[k];
        slots += league.playersPerPosition[k];
    }
    countLine("Reserved", counts.reserved, -1);
    countLine("Total Players", total, slots);
}

// The roster of team `number`, named `name`: nothing when it has no player.
void teamRoster(RosterRun& run, int number, const char* name) {
    PlayerTable& players = tables().player;
    db::Index* index = run.fantasy ? players.flTeam : players.mlTeam;
    char key[12];
    twoDigitText(number, key);
    int state = seekPlayers(index, key);
    // Leaving before the heading and the section keeps a team without players out of both the text
    // and the table.
    if (state != 0) return;
    run.write(writePageHeading(*run.file, "Team Roster", name,
                               run.fantasy ? kFantasyHeader : kProHeader));
    run.write(writeReportRule(*run.file));
    if (run.table != nullptr) run.table->section(name);
    RosterCounts counts;
    for (; state == 0; state = nextMatchingPlayer(index, key)) {
        // This return and the two below skip the closing blank line and the position counts, but
        // keep the players already listed.
        if (reportAborted()) return;
        PlayerRecord player{};
        if (playerRecord(player, index, RECORD_READ) != 0) return;
        if (!playerLine(run, number, name, player, counts)) return;
        run.listed = true;
    }
    run.write(writeReportLine(*run.file, ""));
    if (run.fantasy) positionCounts(run, name, counts);
}

// Team `number` of the report's kind: its name, false when it cannot be
// read (a deleted fantasy team is passed by: `number` moves on).
bool loadRosterTeam(RosterRun& run, int& number, char (&name)[24]) {
    if (run.fantasy) {
        FantasyTeam team;
        // number is the caller's loop counter; moving it here makes teamRoster look up the same
        // team whose name was loaded.
        if (!loadLiveTeam(number, team)) return false;
        trimmedCopy(name, team.name);
        return true;
    }
    ProTeam pro;
    char key[12];
    twoDigitText(number, key);
    copyText(pro.number, key);
    if (loadProTeam(pro) != LEAGUE_FILE_OK) return false;
    trimmedCopy(name, pro.nickname);
    return true;
}

}  // namespace

void rosterReport() {
    RosterRun run;
    const ReportAnswers* answers = reportAnswers();
    if (liveFantasyTeamCount() > 0)
        run.fantasy = answers != nullptr
                          ? !answers->professional
                          : alert(kReportsHelpTopic,
                                  "[What type of Team to list?][Fantasy League|Professional League]") !=
                                ALERT_SECOND;
    int16_t proTeams = 0;
    // The professional file is checked only when it is needed. Nothing has been opened yet, so
    // this return has nothing to close or discard.
    if (!run.fantasy && (recordCount(kProTeamFileName, proTeams) != LEAGUE_FILE_OK || proTeams <= 0)) {
        alert(kReportsHelpTopic, "[Can't find Pro teams file!|Can't do roster report.][Sorry]");
        return;
    }
    platform::TextFile file;
    if (!openReportFile(file, kShortName)) return;
    run.file = &file;
    run.table = reportTable();
    // The order must match the cells in playerLine. The first two, team number and name, are the
    // key columns that the page leaves to the caption.
    if (run.table != nullptr)
        run.table->setColumns({"Team", "Team name", "Id", "Name", "Pro team", "Position", "Salary", "Status"},
                              2);

    const bool everyTeam = answers != nullptr
                               ? answers->team == kEveryTeam
                               : alert(kReportsHelpTopic, "[List ALL teams?][Yes|No]") != ALERT_SECOND;
    if (!everyTeam) {
        char name[24] = {};
        int team = -1;
        if (answers != nullptr) {
            team = run.fantasy ? answeredFantasyTeam(answers->team, name)
                               : answeredProTeam(answers->team, name);
        } else {
            run.progress.show("Pick the team to list:");
            team = run.fantasy ? pickFantasyTeam(name, kReportsHelpTopic)
                               : pickProTeam(name, kReportsHelpTopic, "2");
        }
        // A negative team means none was picked or the preset number does not exist; both count as
        // a cancelled report.
        if (team < 0) {
            setReportCancelled(true);
        } else {
            trimRight(name);
            run.progress.show("Working on:", name);
            teamRoster(run, team, name);
        }
    } else {
        char name[24];
        // t may have been moved past deleted teams, so ++t continues after the team just listed.
        // The abort test follows the load, which may itself have raised the error.
        for (int t = 0; loadRosterTeam(run, t, name) && !reportAborted(); ++t) {
            run.progress.show("Working on:", name);
            teamRoster(run, t, name);
        }
    }

    // The file must be closed before it is finished or discarded, and a failed close counts like a
    // failed write.
    if (!file.close()) run.failed = true;
    run.progress.close();
    // A cancelled run also goes through finishReport, so the message about missing players appears
    // only when teams were searched and none had any.
    if (run.listed || reportCancelled()) {
        finishReport(kShortName, run.failed);
        return;
    }
    alert(kReportsHelpTopic, "[No players found on roster!][Sorry]");
    discardReport(kShortName);
}
