// The statistics lines of the player statistics and free-agent reports:
// one line per period, the year-to-date line and the team line, under one
// of two column headers, every line 76 characters:
//
//   batters:  "     --AB-- -Hit- --2B- -3B- -HR- -RBI- -Rs-- --SB- -Wlk- --SO- --BA-"
//   pitchers: "     --IP-- -Hit- --ER- --W- --L- --S-- -Ra-- -ShO- -Wlk- --SO- -ERA- --CPR-"
//
//   columns  label 5 | first 6 | nine counts 6 6 5 5 6 6 6 6 6 | rate 6 | rate 7
//   label    "MMDD " (the period's month and day), "Ytd  " or "Team "
//   first    at bats, or whole innings "." thirds ("  12.1")
//   counts   hits, 2B, 3B, HR, RBI, runs, steals, walks, strike outs; or hits
//            allowed, earned runs, wins, losses, saves, runs allowed, shut
//            outs, walks allowed, strike outs made
//   rates    batting average (" .250", its leading 0 a blank); or earned run
//            average (2 decimals) and composite ratio (3 decimals)
//
// Every field is right-aligned with blanks; a figure wider than its column
// keeps its first characters. Rates use the compile's formulas on the
// line's own counts and are cut, not rounded (the formulas add the
// rounding amount).
//
// Counts are held as a fantasy team's totals are (21 counts: 0-8 batting,
// 9-17 pitching, 18 at bats, 19 whole innings, 20 thirds), so a player's
// period slots add up by the compile's own rule.
#pragma once
#include "platform/dosfs.h"
#include "reports/report_table.h"
#include "store/league_records.h"
#include "store/table_records.h"

extern const char* const kBatterColumnHeader;
extern const char* const kPitcherColumnHeader;

// The team filter of a line: a fantasy team number, or none (every period
// of the player counts: professional teams, free agents).
constexpr int kNoTeamFilter = -1;

// A pitcher by his current professional position (6 or 10).
bool isPitcherRecord(const PlayerRecord& player);

// What one statistics line shows after its label.
struct StatsLineFigures {
    int first = 0;   // at bats, or whole innings
    int thirds = 0;  // pitchers
    int counts[9] = {};
    double rate = 0.0;   // batting average, or earned run average
    double rate2 = 0.0;  // composite ratio (pitchers)
};

// The figures of a set of counts, with the rates computed from them.
StatsLineFigures figuresFromCounts(const FantasyTeam& counts, bool pitcher);

// The 76-character line: label (cut or padded to 5) and the figures.
// `line` holds at least 77 bytes.
void formatStatsLine(char* line, const char* label, const StatsLineFigures& figures, bool pitcher);

// The column header of the player's kind, with its first four characters
// "Date" when `dated`.
void statsColumnHeader(char* line, bool pitcher, bool dated);

// The player's lines for periods first (0 when negative) to the last
// compiled one, the labels counted back whole weeks from the last period's
// date: a slot that counts for `team` (see playerSlotCounts) gives its
// figures, a reserve slot of `team` the line "NOT on team's active roster
// for this period.", any other slot nothing. When nothing was written, one
// line "NOT on team's active roster for periods listed." under the last
// period's label. With no period compiled, one line of zeros. False when a
// write failed.
bool writePeriodLines(platform::TextFile& file, const PlayerRecord& player, int first, int team);

// The year-to-date line (after a rule when `withRule`): every counting
// slot from period 0 to the last compiled one summed. When `accumulator`
// is given the sums are added to it, thirds above 2 carried into whole
// innings; `shown` receives the line's figures. False when a write failed.
bool writeYearToDate(platform::TextFile& file, const PlayerRecord& player, FantasyTeam* accumulator,
                     bool withRule, int team, StatsLineFigures* shown = nullptr);

// The figures as table cells (reports/report_table.h), the columns of
// kStatsCellColumns: the first (at bats, or innings "12.1"), the nine
// counts, the rate (3 decimals, or the earned run average's 2) and the
// composite ratio (empty for a batter).
ReportCells statsCells(const StatsLineFigures& figures, bool pitcher);
extern const char* const kStatsCellColumns[12];  // "AB/IP", "H/HA" ... "BA/ERA", "CPR"
// The same columns named for one kind of player ("AB" ... "BA", or "IP" ... "CPR").
ReportCells statsCellHeaders(bool pitcher);

// Slot `slot` counts for `team`: always without a filter, else when its
// fantasy team (positions 1-2) is the team and its status (position 3) is
// not '5' (reserved).
bool playerSlotCounts(const char* slot, int team);

// Add `from`'s counts to `into`, carrying thirds above 2 into innings.
void addCounts(FantasyTeam& into, const FantasyTeam& from);
