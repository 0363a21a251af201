// Loading and saving the league records: flleague.db, flteams.db and
// mlteams.db in the current directory (the home directory for the whole run).
//
// Every helper opens its file, does one operation and closes it again, so
// no file stays open between calls and a header changed by an add reaches
// the disk at once. Statuses: 0 done, 2 a read or write failed (or the file
// is not a file of this kind: another record length), 3 the file is missing
// or not a regular file. The callers choose the messages.
#pragma once
#include <cstdint>

#include "store/league_records.h"

extern const char* const kLeagueFileName;    // "flleague.db"
extern const char* const kTeamFileName;      // "flteams.db"
extern const char* const kProTeamFileName;   // "mlteams.db"

// 0 an existing regular file (or a link to one), 7 a directory, 3 anything
// else (missing, a FIFO, a device). Directories are probed without their
// trailing backslash.
int probePath(const char* path);

// The number of record slots of a record file (live and deleted, low 16
// bits): 0, or 3 with count 0 when the file is missing or cannot be opened.
// The application never deletes records, so for flteams.db and mlteams.db
// this is the number of teams, and the number of the next team added.
int recordCount(const char* path, int16_t& count);

// Record 1 of flleague.db: 0, 3 missing or cannot be opened, 2 the read
// failed. Success is the test that a league exists.
int loadLeague(LeagueSettings& league);

// Writes flleague.db afresh with the one record: 0 or 2. The new file is
// written and committed under a temporary name beside it and only then
// replaces the old one, so a failed save leaves the previous league.
int saveLeague(const LeagueSettings& league);

// Record team.number + 1 of flteams.db into `team`: 0, 3, 2.
int loadTeam(FantasyTeam& team);

// Stores `team` as record team.number + 1 of flteams.db, creating the file
// when it does not exist: a number below the record count rewrites that
// record, a number equal to it appends. 0, or 2 (also for a number that
// would leave a gap or is negative).
int saveTeam(const FantasyTeam& team);

// Record (pro.number as a number) + 1 of mlteams.db into `pro`: 0, 3, 2.
int loadProTeam(ProTeam& pro);

// Like saveTeam for mlteams.db, except that a missing file gives 3 and is
// never created (the file comes with the program).
int saveProTeam(const ProTeam& pro);
