// Loading and saving the league records: flleague.db, flteams.db and
// mlteams.db in the current directory (the home directory for the whole run).
//
// Every helper opens its file, does one operation and closes it again, so
// no file stays open between calls and a header changed by an add reaches
// the disk at once; except while a KeepLeagueFilesOpen lives (a long piece
// of work inside one unit of work, such as a compile): then each file
// stays open from its first use until the keeper goes. The callers choose
// the messages.
#pragma once
#include <cstddef>
#include <cstdint>

#include "store/league_records.h"

// Keeps the league files open between the helpers' calls while it lives
// (the outermost of nested keepers closes them). Nothing may delete,
// rename or replace a kept file meanwhile (saveLeague closes the league's
// first); it must end before the unit of work around it does.
class KeepLeagueFilesOpen {
public:
    KeepLeagueFilesOpen();
    ~KeepLeagueFilesOpen();
    KeepLeagueFilesOpen(const KeepLeagueFilesOpen&) = delete;
    KeepLeagueFilesOpen& operator=(const KeepLeagueFilesOpen&) = delete;
};

// The helpers' statuses.
constexpr int LEAGUE_FILE_OK = 0;
constexpr int LEAGUE_FILE_FAILED = 2;   // a read or write failed, or not a file of this kind
constexpr int LEAGUE_FILE_MISSING = 3;  // missing, or not a regular file

// What probePath found.
constexpr int PATH_FILE = 0;
constexpr int PATH_DIRECTORY = 7;
constexpr int PATH_MISSING = 3;

extern const char* const kLeagueFileName;    // "flleague.db"
extern const char* const kTeamFileName;      // "flteams.db"
extern const char* const kProTeamFileName;   // "mlteams.db"

// PATH_FILE an existing regular file (or a link to one), PATH_DIRECTORY a
// directory, PATH_MISSING anything else (missing, a FIFO, a device). Directories are probed without their
// trailing backslash.
int probePath(const char* path);

// Every load below and recordCount give FAILED, never MISSING, for a file
// that is there but damaged: not a record file, of another record length,
// counts that do not add up, or a length other than its slots need (cut
// short, or bytes past the last slot). Saves refuse such a file (FAILED)
// and write nothing into it.

// The number of record slots of a record file (live and deleted, low 16
// bits): OK; MISSING with count 0 when the file is missing; FAILED with
// count 0 when it is there but cannot be opened as a record file.
// The application never deletes records, so for flteams.db and mlteams.db
// this is the number of teams, and the number of the next team added.
int recordCount(const char* path, int16_t& count);

// OK when `path` is a sound record file of records of `recordLength` bytes
// (holding a readable record 1 when `needsRecord`), MISSING when it is not
// there, FAILED when it is there but damaged as described above.
int checkLeagueFile(const char* path, std::size_t recordLength, bool needsRecord);

// Record 1 of flleague.db: OK, MISSING, FAILED (damaged, or the read
// failed). Success is the test that a league exists.
int loadLeague(LeagueSettings& league);

// Writes flleague.db afresh with the one record: OK or FAILED. The new file is
// written and committed under a temporary name beside it and only then
// replaces the old one, so a failed save leaves the previous league.
int saveLeague(const LeagueSettings& league);

// Record team.number + 1 of flteams.db into `team`: OK, MISSING, FAILED.
int loadTeam(FantasyTeam& team);

// Stores `team` as record team.number + 1 of flteams.db, creating the file
// when it does not exist: a number below the record count rewrites that
// record, a number equal to it appends. OK, or FAILED (also for a number that
// would leave a gap or is negative).
int saveTeam(const FantasyTeam& team);

// Record (pro.number as a number) + 1 of mlteams.db into `pro`: OK,
// MISSING, FAILED.
int loadProTeam(ProTeam& pro);

// Like saveTeam for mlteams.db, except that a missing file gives MISSING and is
// never created (the file comes with the program).
int saveProTeam(const ProTeam& pro);
