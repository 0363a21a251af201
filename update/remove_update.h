// Entries 7 and 8 of the update menu: removing the last compiled period,
// and resetting the season's fantasy statistics.
#pragma once

// Entry 7: asks "[DELETE your LAST update?][No|Yes]"; on Yes the last
// compiled period's stats records are deleted and the teams' totals
// rebuilt from the period before it (all zero when it was the only one).
// The statistics of that period's slot are emptied for every player
// (team and status kept), so nothing of it is counted before its update
// file is applied again; the next automatic update gives that file the
// same period index.
void removeLastUpdate();

// Entry 8: after "[CAUTION!|...][Exit|Continue]" and "[Are You SURE?]
// [No..Stop!|Continue]" asks "[Reset Fantasy League Team fields?][No|Yes]",
// then closes the tables and the player list, deletes the stats and trans
// tables (and, on Yes, the farm table, flleague.db and flteams.db), deletes
// plist.db and opens everything again (the deleted tables come back empty,
// the player list is rebuilt from them). On No every team's totals and
// rates are cleared; on Yes every player is freed from his fantasy team.
// A file that exists but cannot be deleted stops the reset with an alert
// naming it; the tables are opened again and what was deleted before
// stays deleted.
void resetDatabase();

// Set the 21 totals and the three rates of every fantasy team to zero,
// in number order until a team cannot be read. 0, or -1 when a write fails.
int clearTeamTotals();
