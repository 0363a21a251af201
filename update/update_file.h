// Applying one update file to the player table, and the checks its
// records pass first.
//
// An update file is a record file (db/record_file.h) of 72-byte
// UpdateRecords (update/update_record.h), records numbered from 1. Its name
// is one character, the period's date MMDDYY and ".upd" ("u040694.upd").
// The files come from outside the program, so every record is checked
// before anything is written.
#pragma once
#include <cstdint>
#include <vector>

#include "store/dates.h"
#include "update/update_record.h"
#include "update/update_record_check.h"

// The date in characters 2 to 7 of an update file name, padded on the
// right with '0' when the name ends earlier; true when the name fits an
// update file's: one character, a valid MMDDYY date and ".upd" (any case).
bool updateFileDate(const char* name, char (&date)[kDateTextSize]);

// True when the record passes checkUpdateRecord (update/update_record_check.h).
bool validUpdateRecord(const UpdateRecord& record);

// A record of an update file that was not used, and why.
struct RefusedUpdateRecord {
    int32_t number = 0;  // record number, from 1
    char id[7] = {};     // the record's Id as far as it is printable
    UpdateRecordFault fault;
};

// What applying (or checking) one update file did.
struct UpdateFileReport {
    int applied = 0;  // records merged into a player's record
    int added = 0;    // new players added to the player table
    std::vector<RefusedUpdateRecord> refused;
    // Why the file could not be used, when applyUpdateFile returned non-zero.
    const char* failure = nullptr;
};

// Apply merges; Check reads and checks every record and looks each player
// up, writing nothing and showing no window.
enum class UpdateMode { Apply, Check };

// Merge the update file at `path` into the player table as period
// mark.index (0-34), in the " Updating Player DB " progress window:
// first the statistics of every player's slot mark.index are emptied
// (emptyPeriodSlot) and the fantasy-team players' team and status stamped
// into it (stampPeriod); then for each
// record the player is found by Id, else by Ml_team, Ml_pos and Name, else
// added (insertNewPlayer, keeping empty statistics). A found player takes
// the update's Name, Id, Ml_league, Ml_team and Ml_pos (not position 9,
// which only adds Utility Man/DH to his eligibility), the position's
// eligibility, and the Stats in his slot with his own team and status in
// positions 1-3. A record that fails the checks is skipped and listed in
// report->refused, with a player that could not be added. 0; -1 when the
// file cannot be used (missing, not a record file of 72-byte records,
// empty, a bad index) or a record cannot be read; else the status of the
// failed player write; report->failure then says why. Every record is read
// and checked before anything is written: a file that cannot be read
// whole, or none of whose records can be used (-1, "holds no record that
// could be used"), writes nothing; records merged before a failed player
// write stay merged. Every loop stops when a critical error was
// answered Abort. In Check mode nothing is written and the counts say what
// Apply would do (a new player named twice counts as new twice).
int applyUpdateFile(const char* path, const PeriodMark& mark, UpdateFileReport* report = nullptr,
                    UpdateMode mode = UpdateMode::Apply);

// Write each fantasy-team player's Fl_team and Status into positions 1-3
// of his slot k; players on no team are left alone, and so is everything
// when flteams.db is missing or empty. A player who cannot be read is
// skipped.
void stampPeriod(int k);

// Empty the statistics (positions 4-25) of every player's slot k, keeping
// the team and status in positions 1-3 (a slot of another length is set to
// kEmptyPeriodStats whole), so nothing a failed merge left there is
// compiled later. 0 or -1.
int emptyPeriodSlot(int k);
