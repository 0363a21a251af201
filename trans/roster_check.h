// The roster rules every move onto or off a roster passes.
#pragma once
#include "store/league_records.h"

// Check and count the move of kind `code` at the position in the current
// transaction's Fl_pos for `team` (in memory; the caller saves it):
//   1. not eligible there (character p of `eligibility` neither "1" nor
//      "Y"): "[Player is NOT eligible for this position!][Continue|Exit]";
//      then he becomes eligible there ("1");
//   2. roster expansion (7) before the league's rosterExpansionDate
//      (today moved back to its Sunday): "[It's too early for Roster
//      Expansion!][Continue|Exit]";
//   3. removals (0, 5, B): the roster and position counts go down by one,
//      never below 0;
//   4. roster expansion: both counts go up without limit;
//   5. every other kind: "[Team is already at Maximum Roster size!]
//      [Continue|Exit]" when the roster is full, "[Team is already at
//      Maximum size at this position!][Continue|Exit]" when the position
//      is; then both counts go up.
// 0 go on, -1 the user chose Exit at a warning (or the position is none).
int rosterCheck(char code, const LeagueSettings& league, FantasyTeam& team, char* eligibility);
