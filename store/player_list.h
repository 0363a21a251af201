// The player list, plist.db in the yearly directory: which players each
// fantasy team has held as batters and which as pitchers.
//
// plist.db is a bare B-tree index file (db/index_file.h, page size 512, the
// default key comparison), kept open through one cursor for the whole run.
// Entry key: 3 characters, the fantasy team as two digits and "1" for a
// player taken at fantasy position 6 or 10 (a pitcher), else "0" ("071":
// a pitcher of team 7). Reference: the player's Id as a number. Duplicate
// keys are allowed: one key lists its players in the order of their Ids. A player
// may be listed under several keys (batter and pitcher, several teams), but
// under one key only once: the file holds each (key, Id) pair once.
//
// When plist.db is missing at start-up (or after a reset) it is made anew
// from the trans table, and that rebuild also repairs the players' period
// slots of the first four compiled periods and the fantasy teams' roster
// counts (a reserved player, Status "5", is not counted).
#pragma once

// The last step of openTables: 0 when the list is open (found, or made and
// rebuilt), -1 when plist.db can be neither opened nor created, or the
// trans table cannot be walked. Needs the four tables open.
int openPlayerList();

// Close the cursor and forget it (nothing when closed).
void closePlayerList();

// Close the list and delete plist.db: 0, or -1 when an existing file could
// not be deleted. The next openPlayerList rebuilds it.
int deletePlayerList();

// deletePlayerList, then openPlayerList (the database reset).
int resetPlayerList();

// Add an entry for a player put on a team: team and position are number
// texts ("07", "10"), id the player's Id text. Nothing is added (and the
// result is 0) when the team or the position is negative or out of range
// or the Id is not above 0. -1 when the list is not open or the insert
// fails.
int addPlayerListEntry(const char* team, const char* position, const char* id);

// Position the list on the first entry of the group: `team` a two-digit
// team text, `pitchers` nonzero for the pitchers. The search key is kept
// for nextPlayerListEntry. 0 when an entry with exactly that key exists,
// else -1.
int findPlayerListGroup(const char* team, int pitchers);

// The next Id of the group found last: `id` is first set to "0000-1"; when
// the list stands on an entry of the group, `id` gets its reference as six
// digits with leading zeros, the list moves on and the result is 0;
// otherwise -1.
int nextPlayerListEntry(char (&id)[7]);
