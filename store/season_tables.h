// Opening the season's data at start-up and after the updates that close it:
// the tables (store/tables.h) and then the player list (store/player_list.h),
// which is made from the tables when it is missing.
#pragma once

// Open (or create) farm, player, stats and trans in that order, then the
// player list. 0, or -1 as soon as one step fails (the caller reports
// "Problems opening Databases!"). What is open already is skipped, so a
// second call does nothing. How each table opens: openTableFiles.
int openTables();

// The start after a run that did not end cleanly: one alert ("[The last
// session did not end properly.|Rebuilding the database index files.]
// [Ok]") tells the user, then the tables are opened as openTables does,
// except that every table's index file (the notes table's too, when it
// exists) is rebuilt from its records without the corrupted-index alerts,
// and the player list is made anew (its rebuild also repairs period slots
// and roster counts). 0 / -1.
int openTablesRebuildingIndexes();
