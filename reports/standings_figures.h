// What the two standings reports share: the categories a league uses, the
// column titles, how stored values, ranks and points are shown, the total
// points computed from the stored points, and the checks both reports run
// before they write anything.
//
// Standings are read back from the stats table (one record per team,
// category and period, see store/stats_block.h). Teams whose deleted flag
// is 1 take no part, as in the compile: they are left out of the checks,
// the team loops and the total-points standings.
#pragma once
#include "store/league_records.h"
#include "store/stats_block.h"

// The column of total points, computed here and not stored.
constexpr int kTotalPointsCategory = 21;
constexpr int kUsedCategoriesEnd = -1;
// The used categories, then 21 and the end mark.
constexpr int kUsedCategoriesCapacity = kCategoryCount + 2;

// The indexes k (0-20) whose flag is 'Y' or '1', in order, then 21 and
// kUsedCategoriesEnd. Returns the number of flagged categories (21 and
// the end mark not counted).
int usedCategories(const LeagueSettings& league, int (&used)[kUsedCategoriesCapacity]);

// "-----Hits------" ... "------CPR------", and "--Ttl-Points---" for 21:
// 15 characters each.
extern const char* const kStandingsColumnTitles[kCategoryCount + 1];

// A stored value (3 decimals, "000012.000") of category k as shown: 3
// decimals for 18 and 20, 2 for 19 and 21, none for the rest; leading
// zeros gone but the one before a point kept, which for 18 becomes a blank
// (" .300"); then (6 - length) / 2 blanks in front and blanks to 7
// characters, cut at 7. `out` holds at least 8 bytes.
void formatStandingsValue(char* out, const char* stored, int k);
// A number as it would be stored as v (3 decimals, cut), then shown as
// category k.
void formatStandingsNumber(char* out, double value, int k);
// A stored Pos without leading zeros, blanks to 3 characters (cut at 3).
// `out` holds at least 4 bytes.
void formatStandingsRank(char* out, const char* stored);
// Stored Points with 2 decimals, leading zeros gone, right-aligned in 5
// characters; a longer text ("100.00") keeps its first 5. `out` holds at
// least 6 bytes.
void formatStandingsPoints(char* out, const char* stored);

// The sum of the stored points of `team` in `period` over the used
// categories (21 excluded), taken in order and stopping at the first one
// without a record.
double totalPoints(int team, int period, const int* used);

// The total-points standings of `period`: one entry per live team (value =
// its total points, category 21), ranked by rankHighestFirst (position 1 the
// highest). A single team has position 1. -1 when the team file cannot be
// read, else 0.
int totalPointsStandings(int period, const int* used, StandingsList& list);

// The standings of the period and the entry of `team` in them. 0, or -1
// when they cannot be built or the team is not in them.
int rankTotalPoints(int team, int period, const int* used, StandingsEntry& entry);

// The checks both reports make, each with its message (help topic 8) on
// failure: a league, live teams, every live team with a player, a compiled
// period, a used category. On success `league` is loaded, `teamCount` is
// the number of team records (deleted ones included) and `used` filled.
bool standingsReportsCanRun(LeagueSettings& league, int& teamCount,
                            int (&used)[kUsedCategoriesCapacity]);

// The number of live teams among records 0..teamCount-1 (a record that
// cannot be read counts as none).
int liveTeamCount(int teamCount);

// The stats record of (team, period, category) by index "Date": true when
// found and read.
bool findTeamStats(int team, int period, int category, struct StatsRecord& record);
