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
// Before the first file is deleted the reset is marked in "reset.jnl" in
// the home directory (with whether the team fields go too); the clearing of
// the totals or the freeing of the players is one unit of work; the mark is
// removed once all is done. A reset stopped at any moment is done again
// from the beginning by finishInterruptedReset at the next start.
void resetDatabase();

// The reset itself, after the questions, with the mark written. True when
// it is done and the mark removed.
bool runReset(bool teamFields);

// At start-up, before the tables are opened: the files of a reset that was
// stopped are deleted (one of its tables may have been left half made).
void deleteFilesOfInterruptedReset();
// At start-up, once the tables are open: a reset that was stopped is done
// again (closing and opening the tables as the reset does). 0 none was
// found; 1 it was done; -1 it could not be finished (the user was told).
int finishInterruptedReset();

// Set the 21 totals and the three rates of every fantasy team to zero,
// in number order until a team cannot be read. 0, or -1 when a write fails.
int clearTeamTotals();
