// The player statistics report.
//
// A section per team: the page heading, "Batting Statistics", a block per
// batter, the batters' team line, "Pitching Statistics", a block per
// pitcher and the pitchers' team line. A player block:
//
//   (blank)
//   NAME, PLAYER
//   Date --AB-- -Hit- ...            the column header, "Date" in front
//   0403      10     4 ...           writePeriodLines
//   ----------------------------------------------------------------------
//   Ytd       10     4 ...           writeYearToDate
//
// and the team line after each pass:
//
//   (blank)
//   ----------------------------------------------------------------------
//        --AB-- -Hit- ...            the full column header
//   Team      24     9 ...
//   ----------------------------------------------------------------------
//
// A professional team's line shows the sums of its listed players. A
// fantasy team's shows the first column (at bats, innings) from those sums
// and the rest from the team's standings of the last compiled period, and
// the sums' at bats, innings and thirds are stored as the team's totals
// 18-20.
#include "reports/player_stats_report.h"

#include <cstdio>
#include <iterator>
#include <set>
#include <string>

#include "pick/pick_list.h"
#include "pick/player_lookup.h"
#include "platform/dosfs.h"
#include "reports/report_heading.h"
#include "reports/report_output.h"
#include "reports/report_answers.h"
#include "reports/report_progress.h"
#include "reports/report_table.h"
#include "reports/report_teams.h"
#include "reports/standings_figures.h"
#include "reports/stat_lines.h"
#include "store/league_files.h"
#include "store/periods.h"
#include "store/player_list.h"
#include "store/tables.h"
#include "ui/alert.h"
#include "ui/standard_windows.h"
#include "ui/text.h"

namespace {

const char* const kShortName = "stats";
const char* const kTitle = " Stats Report ";
const char* const kProHeading = "Major League Team Statistics";
const char* const kFantasyHeading = "Fantasy Team Statistics";

// What one run of the report works with.
struct StatsRun {
    platform::TextFile* file = nullptr;
    ReportTable* table = nullptr;  // gathered as well when set
    int team = 0;                  // the team of the rows, and its name
    std::string teamName;
    bool professional = true;
    int first = 0;  // the first period listed
    int listed = 0;  // players listed in the whole report
    bool failed = false;  // a write failed
    ReportProgress progress{kTitle};

    void write(bool ok) {
        if (!ok) failed = true;
    }
};

// One section's state: its team, the filter of its slots, the sums of
// its listed players and the Ids listed so far (each player once).
struct Section {
    int team = 0;
    int filter = kNoTeamFilter;
    FantasyTeam sums;
    std::set<std::string> ids;
    int listed = 0;
};

void playerBlock(StatsRun& run, const PlayerRecord& player, FantasyTeam* sums, int filter) {
    platform::TextFile& file = *run.file;
    char header[kReportLineLength + 1];
    statsColumnHeader(header, isPitcherRecord(player), true);
    run.write(writeReportLine(file, ""));
    run.write(writeReportLine(file, player.Name));
    run.write(writeReportLine(file, header));
    run.write(writePeriodLines(file, player, run.first, filter));
    StatsLineFigures shown;
    run.write(writeYearToDate(file, player, sums, true, filter, &shown));
    if (run.table != nullptr) {
        ReportCells cells = statsCells(shown, isPitcherRecord(player));
        cells.insert(cells.begin(), {numberCell(run.team), run.teamName, textCell(player.Id),
                                     textCell(player.Name),
                                     textCell(positionAbbreviation(player.Ml_pos))});
        run.table->row(cells);
    }
    ++run.listed;
}

// The player of `id` (Id,U): false when he cannot be found or read.
bool findPlayer(const char* id, PlayerRecord& player) {
    PlayerTable& players = tables().player;
    return seekPlayers(players.id, id) == 0 && playerRecord(player, players.id, RECORD_READ) == 0;
}

// The fantasy team's figures of the last compiled period: counts 0-8 or
// 9-17 as whole numbers, then the rates. A category without a record
// shows 0.
void fantasyTeamFigures(int team, bool pitcher, StatsLineFigures& figures) {
    PeriodMark last;
    lastCompiledPeriod(last);
    auto value = [&](int category) {
        StatsRecord record{};
        if (last.index < 0 || !findTeamStats(team, last.index, category, record)) return 0.0;
        return textToReal(record.v);
    };
    const int firstCount = pitcher ? CAT_HITS_ALLOWED : CAT_HITS;
    for (int i = 0; i < 9; ++i) figures.counts[i] = int(value(firstCount + i));
    if (pitcher) {
        figures.rate = value(CAT_EARNED_RUN_AVERAGE);
        figures.rate2 = value(CAT_COMPOSITE_RATIO);
    } else {
        figures.rate = value(CAT_BATTING_AVERAGE);
    }
}

// The sums' at bats, innings and thirds become the fantasy team's totals.
void storeTeamInnings(int number, const FantasyTeam& sums) {
    FantasyTeam team;
    team.number = int16_t(number);
    if (loadTeam(team) != LEAGUE_FILE_OK) return;
    for (int c : {TOTAL_AT_BATS, TOTAL_INNINGS, TOTAL_THIRDS}) team.totals[c] = sums.totals[c];
    saveTeam(team);
}

void teamLine(StatsRun& run, Section& section, bool pitcher) {
    platform::TextFile& file = *run.file;
    StatsLineFigures figures = figuresFromCounts(section.sums, pitcher);
    if (!run.professional) {
        fantasyTeamFigures(section.team, pitcher, figures);
        storeTeamInnings(section.team, section.sums);
    }
    char header[kReportLineLength + 1], line[kReportLineLength + 1];
    statsColumnHeader(header, pitcher, false);
    formatStatsLine(line, "Team ", figures, pitcher);
    run.write(writeReportLine(file, ""));
    run.write(writeReportRule(file));
    run.write(writeReportLine(file, header));
    run.write(writeReportLine(file, line));
    run.write(writeReportRule(file));
    if (run.table != nullptr) {
        ReportCells cells = statsCells(figures, pitcher);
        cells.insert(cells.begin(), {"", "Team", ""});
        run.table->footer(cells);
    }
}

// The table's section of one pass of a team (batters or pitchers).
void passSection(StatsRun& run, const char* name, bool pitchers) {
    if (run.table == nullptr) return;
    ReportCells headers = statsCellHeaders(pitchers);
    headers.insert(headers.begin(), {"Id", "Name", "Position"});
    run.table->section(std::string(name) + (pitchers ? ": Pitching Statistics" : ": Batting Statistics"),
                       headers);
}

// One pass of a professional team: its players by index "Ml_team", the
// pitchers or the others. False when a player cannot be read.
bool professionalPass(StatsRun& run, Section& section, bool pitchers) {
    PlayerTable& players = tables().player;
    char key[12];
    twoDigitText(section.team, key);
    for (int state = seekPlayers(players.mlTeam, key); state == 0;
         state = nextMatchingPlayer(players.mlTeam, key)) {
        if (reportAborted()) return false;
        PlayerRecord player{};
        if (playerRecord(player, players.mlTeam, RECORD_READ) != 0) return false;
        if (isPitcherRecord(player) != pitchers) continue;
        playerBlock(run, player, &section.sums, section.filter);
        ++section.listed;
    }
    return true;
}

// One pass of a fantasy team: its player-list group, batters or pitchers,
// each player found by Id and listed once in the section. False when a
// player cannot be found. Returns through `listed` how many it listed.
bool fantasyPass(StatsRun& run, Section& section, bool pitchers, int& listed) {
    char key[12];
    twoDigitText(section.team, key);
    listed = 0;
    if (findPlayerListGroup(key, pitchers ? 1 : 0) != 0) return true;
    char id[7];
    while (nextPlayerListEntry(id) == 0) {
        if (reportAborted()) return false;
        if (!section.ids.insert(id).second) continue;
        PlayerRecord player{};
        if (!findPlayer(id, player)) return false;
        playerBlock(run, player, &section.sums, section.filter);
        ++listed;
    }
    return true;
}

// A team's section. Returns whether it listed anybody (for a fantasy
// team: any pitcher).
bool teamSection(StatsRun& run, int number, const char* name) {
    platform::TextFile& file = *run.file;
    Section section;
    section.team = number;
    section.filter = run.professional ? kNoTeamFilter : number;
    run.team = number;
    run.teamName = name;
    run.write(writePageHeading(file, run.professional ? kProHeading : kFantasyHeading, name,
                               nullptr));
    run.write(writeReportLine(file, "Batting Statistics"));
    passSection(run, name, false);
    if (run.professional) {
        if (!professionalPass(run, section, false)) return section.listed > 0;
        teamLine(run, section, false);
        run.write(writeReportLine(file, ""));
        run.write(writeReportLine(file, "Pitching Statistics"));
        passSection(run, name, true);
        if (!professionalPass(run, section, true)) return section.listed > 0;
        teamLine(run, section, true);
        return section.listed > 0;
    }
    int batters = 0, pitchers = 0;
    if (!fantasyPass(run, section, false, batters)) return false;
    teamLine(run, section, false);
    run.write(writeReportLine(file, ""));
    run.write(writeReportLine(file, "Pitching Statistics"));
    passSection(run, name, true);
    if (!fantasyPass(run, section, true, pitchers)) return false;
    teamLine(run, section, true);
    return pitchers > 0;
}

void everyFantasyTeam(StatsRun& run) {
    FantasyTeam team;
    for (int t = 0; loadLiveTeam(t, team) && !run.failed && !reportAborted(); ++t) {
        char name[24];
        trimmedCopy(name, team.name);
        run.progress.show("Working on:", name);
        if (!teamSection(run, t, name)) break;
    }
}

// The next chosen player of the team: the next of the answers, else one
// picked in the player lookup. False when there is none.
bool nextChosenPlayer(StatsRun& run, int team, const char* subtitle, std::size_t chosen,
                      PlayerRecord& pick) {
    if (const ReportAnswers* answers = reportAnswers()) {
        if (chosen >= answers->players.size()) return false;
        copyText(pick.Id, answers->players[chosen].c_str());
        copyText(pick.Name, answers->players[chosen].c_str());
        return true;
    }
    int mode = LOOKUP_PRO;
    if (!run.professional) {
        mode = LOOKUP_FANTASY;
        copyText(pick.Name, subtitle);
        char key[12];
        twoDigitText(team, key);
        copyText(pick.Ml_team, key);
    }
    run.progress.forget();  // the lookup box takes the window
    return playerLookup(pick, kReportsHelpTopic, mode) == LOOKUP_CHOSEN;
}

// Chosen players of one team, each picked with the player lookup, until
// the user stops.
void chosenPlayers(StatsRun& run, int team, const char* subtitle) {
    bool headed = false;
    run.team = team;
    run.teamName = subtitle;
    for (std::size_t chosen = 0;; ++chosen) {
        PlayerRecord pick{};
        if (!nextChosenPlayer(run, team, subtitle, chosen, pick)) break;
        char name[20];
        trimmedCopy(name, pick.Name);
        run.progress.show("Working on:", name);
        PlayerRecord player{};
        if (findPlayer(pick.Id, player)) {
            if (!headed) {
                run.write(writePageHeading(*run.file,
                                           run.professional ? kProHeading : kFantasyHeading,
                                           subtitle, nullptr));
                if (run.table != nullptr) run.table->section(subtitle);
            }
            headed = true;
            playerBlock(run, player, nullptr, run.professional ? kNoTeamFilter : team);
        }
        if (run.failed) break;
        if (reportAnswers() != nullptr ? chosen + 1 >= reportAnswers()->players.size()
                                       : alert(kReportsHelpTopic, "[List another player?][No|Yes]") !=
                                             ALERT_SECOND)
            break;
    }
}

}  // namespace

void playerStatisticsReport() {
    int16_t proTeams = 0;
    if (recordCount(kProTeamFileName, proTeams) != LEAGUE_FILE_OK || proTeams <= 0) {
        alert(kReportsHelpTopic, "[Can't find Pro teams file!|Can't do report.][Sorry]");
        return;
    }
    StatsRun run;
    const ReportAnswers* answers = reportAnswers();
    if (liveFantasyTeamCount() > 0)
        run.professional = answers != nullptr
                               ? answers->professional
                               : alert(kReportsHelpTopic,
                                       "[League to list:][Fantasy League|Professional League]") ==
                                     ALERT_SECOND;

    char subtitle[24] = {};
    int team = -1;
    bool everyTeam = false;
    if (answers != nullptr) {
        everyTeam = !run.professional && answers->team == kEveryTeam;
        if (!everyTeam)
            team = run.professional ? answeredProTeam(answers->team, subtitle)
                                    : answeredFantasyTeam(answers->team, subtitle);
    } else if (run.professional) {
        run.progress.show("Pick a team:");
        team = pickProTeam(subtitle, kReportsHelpTopic, "2");
    } else if (alert(kReportsHelpTopic, "[List ALL Fantasy Teams?][Yes|No]") == ALERT_SECOND) {
        team = pickFantasyTeam(subtitle, kReportsHelpTopic);
    } else {
        everyTeam = true;
    }
    trimRight(subtitle);
    if (!everyTeam && team < 0) {
        run.progress.close();
        return;
    }

    platform::TextFile file;
    if (!openReportFile(file, kShortName)) {
        run.progress.close();
        return;
    }
    run.file = &file;
    run.table = reportTable();
    if (run.table != nullptr) {
        ReportCells columns(std::begin(kStatsCellColumns), std::end(kStatsCellColumns));
        columns.insert(columns.begin(), {"Team", "Team name", "Id", "Name", "Position"});
        run.table->setColumns(columns, 2);
    }
    const bool allPlayers =
        everyTeam || (answers != nullptr ? answers->players.empty()
                                         : alert(kReportsHelpTopic, "[List ALL players?][Yes|No]") !=
                                               ALERT_SECOND);
    run.first = askPeriodsToList();

    if (everyTeam) {
        everyFantasyTeam(run);
    } else if (allPlayers) {
        run.progress.show("Working on:", subtitle);
        teamSection(run, team, subtitle);
    } else {
        chosenPlayers(run, team, subtitle);
    }

    if (!file.close()) run.failed = true;
    run.progress.close();
    if (run.listed == 0) alert(kReportsHelpTopic, "[No players listed on team's roster!][Sorry]");
    finishReport(kShortName, run.listed == 0 || run.failed);
}
