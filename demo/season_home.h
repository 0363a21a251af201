// A season's home directory made up for measurements and crash trials: a
// league, its fantasy teams with full rosters, a pool of players and one
// update file per week, written straight through the store's own record
// operations (no screens), the same every time for the same sizes.
#pragma once
#include <string>

struct SeasonSize {
    int players = 1300;
    int teams = 15;
    int rostered = 23;  // per team, filling the default roster slots
    int weeks = 26;
};

// Make the home `home` (which must not exist): mlteams.db copied from
// `mlteams`, the yearly and update directories, the league, the teams and
// the players; the update files u<MMDDYY>.upd of the weeks from 04/04/93
// on go into `updates` (the home's update directory when empty). False
// with a reason in `error`.
bool makeSeasonHome(const std::string& home, const std::string& mlteams, const SeasonSize& size,
                    std::string& error, const std::string& updates = "");

// The date (MMDDYY) of week `week`, 0 for the first.
std::string seasonWeekDate(int week);
