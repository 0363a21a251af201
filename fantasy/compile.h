// Compiling a period into the fantasy standings.
//
// Compiling period k adds every fantasy team's active players' slot k to the
// team's season totals in flteams.db, recomputes its rates, ranks the live
// teams in all 21 categories and stores one stats record per team and
// category (store/stats_block.h). A period counts as compiled as soon as it
// has a stats record; a league that cannot be ranked (no teams, or a live
// team without any player) gets a single placeholder record with Fl_team
// "-1", Pos "01", zero value and points, Cat "00" and the period's date.
//
// Teams whose deleted flag is set take no part: they keep their totals, are
// left out of the "every team has a player" test and of the ranking, so the
// points run from the number of live teams.
//
// Statuses: 0 done, -1 a table or file failed (what was written stays), and
// every loop stops early when a critical error was answered Abort.
#pragma once
#include <cstdint>

#include "db/table.h"
#include "fantasy/rates.h"
#include "store/dates.h"
#include "store/league_records.h"
#include "store/periods.h"
#include "store/stats_block.h"

// Commands to compilePeriod besides a period index.
constexpr int16_t COMPILE_REMOVE_AND_RESTORE = -2;  // remove the last period, rebuild totals
constexpr int16_t COMPILE_REMOVE_ONLY = -3;         // remove the last period only

// mark.index >= 0: compile that period (its slot mark.index of every
// player) under mark's date. COMPILE_REMOVE_AND_RESTORE: delete every stats
// record of the last compiled period, then rebuild the teams' totals from
// the last period left (all zero when none). COMPILE_REMOVE_ONLY: delete the
// last period's records only. 0 or -1 (removing with nothing compiled: -1).
int compilePeriod(const PeriodMark& mark);

// Recompile every compiled period from index k to the last after
// transactions changed period k: asks "[Having to Re-Update from|Period #..."
// (Abort leaves everything as it was), removes those periods, rebuilds the
// totals, then compiles each again, finding a team's players by the team
// stamped in their slot for that period, under the period's old date. The
// temporary player index "Temp" is dropped before it is defined and on
// every way out. 0 done or nothing to do, 1 the user chose Abort, -1 failed.
int recompileFrom(int k);

// Set every team's totals and rates to zero, then load them from the stats
// records of the last compiled period (at bats and innings rebuilt from the
// rates). m is the number of team records. 0 or -1.
int restoreTotalsFromLastPeriod(int m);

// Add one player's period slot (a PeriodStats text) to a team's totals;
// pitcher for a current Ml_pos of 6 or 10. Totals saturate at 32,767.
void addSlotToTotals(FantasyTeam& team, const char* slot, bool pitcher);

// Recompute the team's three rates from its totals.
void computeTeamRates(FantasyTeam& team);

// Add slot k of every player the index finds under key t (two digits) to
// the team, skipping reserved players (status '5' in the slot), and
// recompute its rates. A team without players is left unchanged. The caller
// writes the team back. 0, or -1 when a player cannot be read.
int compileTeamPeriod(FantasyTeam& team, db::Index* players, int k);

// Rank each of the 21 categories over the live teams 0..m-1 and store the
// entries as period mark. 0 or -1 (a team unreadable, a write failed).
int rankAndStore(const PeriodMark& mark, int m);

// Sort the list (ended by kStandingsEnd) best first and give points by rank:
// n - j for sorted place j, runs of equal values share the average, rank
// positions 1..n. Fewer than two entries: nothing changes.
void rankHighestFirst(StandingsList& list);
void rankLowestFirst(StandingsList& list);

// The value of category c in a team's totals (0-17) or rates (18-20), and
// whether the highest value is best.
double categoryValue(const FantasyTeam& team, int c);
bool categoryHighestBest(int c);
// "Hits" ... "CPR", the names shown while sorting.
extern const char* const compileCategoryNames[21];

// The progress line: label, ": " and text, trailing blanks removed, shown
// in the " Update Fantasy Stats " progress box of the season display
// (store/season_display.h).
void showCompileLine(const char* label, const char* text);
