// The season's tables: the shared open handles of farm, player, stats and
// trans with one Index per index, how they are opened (created when their
// data file does not exist, their index file rebuilt when it is missing or
// damaged) and closed, and the record operations every subsystem calls.
//
// Each table is named yearlyDirectory + its name ("player"); the engine adds
// ".DB" and ".IDX". The handles live from openTables at start-up until
// closeTables at shutdown; after closeTables every handle is null, and any
// code that closes a table must fetch its Index handles again (openTables
// does that).
//
// Indexes (name: key fields), in the order of the handles below:
//   player  "Id,U": Id   "Ml_team": Ml_team   "Fl_team": Fl_team
//           "Name": Ml_team, Ml_pos, Name      "Status": Status, Ml_pos
//   stats   "Period": Period   "Cat": Period, Pos, Cat
//           "Fl_team": Fl_team, Period   "Date": Fl_team, Period, Cat
//   trans   "Date": Date   "Type": Type   "Fl_team": Fl_team
//           "Print": Fl_team, Player_id, Date
//   farm    "Id,U": Id   "Ml_team": Ml_team, Ml_pos, Lname   "Fl_team": Fl_team
//   notes   "Reminder": flag (opened only by the notepad)
//
// Every record operation and every opening step first discards the keys
// waiting in the keyboard buffer, so keys typed during long database work
// are not taken as answers afterwards.
#pragma once
#include "db/table.h"
#include "store/table_records.h"
#include "store/table_schema.h"

struct FarmTable {
    db::Table* table = nullptr;
    db::Index* id = nullptr;      // "Id,U"
    db::Index* mlTeam = nullptr;  // "Ml_team"
    db::Index* flTeam = nullptr;  // "Fl_team"
};

struct PlayerTable {
    db::Table* table = nullptr;
    db::Index* id = nullptr;      // "Id,U"
    db::Index* mlTeam = nullptr;  // "Ml_team"
    db::Index* flTeam = nullptr;  // "Fl_team"
    db::Index* name = nullptr;    // "Name"
    db::Index* status = nullptr;  // "Status"
};

struct StatsTable {
    db::Table* table = nullptr;
    db::Index* period = nullptr;  // "Period"
    db::Index* cat = nullptr;     // "Cat"
    db::Index* flTeam = nullptr;  // "Fl_team"
    db::Index* date = nullptr;    // "Date"
};

struct TransTable {
    db::Table* table = nullptr;
    db::Index* date = nullptr;    // "Date"
    db::Index* type = nullptr;    // "Type"
    db::Index* flTeam = nullptr;  // "Fl_team"
    db::Index* print = nullptr;   // "Print"
};

struct Tables {
    FarmTable farm;
    PlayerTable player;
    StatsTable stats;
    TransTable trans;
};

// The program-wide handles.
Tables& tables();

// Open (or create) farm, player, stats and trans in that order: 0, or -1 as
// soon as one fails. A table already open is skipped. The season's start
// opens these and then the player list (openTables, store/season_tables.h).
//   - A missing data file gives a new empty table with all its indexes.
//   - A data file that exists but cannot be opened (unreadable, truncated,
//     not a table, or a table of other fields) fails, and the file is left
//     as it is.
//   - A missing or damaged index file: the alert "[Your Player DB index
//     file is corrupted!|Re-writing it.][Ok]" (Farm, Stats, Trans alike)
//     and the index file is rebuilt from the records.
// A leftover temporary player index "Temp" is dropped.
// Tables missing when it begins are first named in "create.jnl" in the
// home directory (synced), which goes once they are all made and committed.
int openTableFiles();

// At start-up, before the tables open: a creation that was stopped (its
// mark found) has the files of the tables it was making deleted, those
// named in the mark and no other, so openTableFiles makes them afresh.
void deleteTablesOfInterruptedCreation();

// openTableFiles, except that every table's index file is rebuilt from its
// records, without the corrupted-index alerts (the start after a run that
// did not end cleanly). 0 / -1.
int openTableFilesRebuildingIndexes();

// The notepad's table is not kept open; after an unclean run its index file
// is rebuilt with the others. When that fails only the index file goes, so
// the notepad rebuilds it when it next opens the table.
void rebuildNotesIndex();

// Close each open table and clear every handle. The player list is closed
// separately (closePlayerList).
void closeTables();

// Record operations on the flat buffers. index must be an index of that
// table (any: a shared handle, the physical index, a temporary one).
// Operations: 0 add the buffer as a new record (no index is positioned),
// 1 delete the record the index is on (the buffer is not used), 2 update
// that record with the buffer, then step the index back so that a
// following Table::next goes on after the changed record, 3 read that
// record into the buffer (a value longer than its slot fails).
// 0 success, -1 failure (also: an unknown operation, the table not open,
// a slot without its NUL in add or update).
constexpr int RECORD_ADD = 0;
constexpr int RECORD_DELETE = 1;
constexpr int RECORD_UPDATE = 2;
constexpr int RECORD_READ = 3;
int farmRecord(FarmRecord& record, db::Index* index, int operation);
int playerRecord(PlayerRecord& record, db::Index* index, int operation);
int statsRecord(StatsRecord& record, db::Index* index, int operation);
// Read only the fields numbered in `fields` (in the schema's order; ending
// with -1) of the record the index is on; the other slots keep what they
// held. 0, or -1 as a whole read would fail (a value longer than its slot,
// in any field).
constexpr int kPlayerIdField = 1;
constexpr int kPlayerMlPosField = 4;
constexpr int kPlayerFlTeamField = 6;
constexpr int kPlayerStatusField = 8;
constexpr int kPlayerFirstPeriodField = 12;  // Period01; PeriodNN is 11 + NN
int playerFields(PlayerRecord& record, db::Index* index, const int* fields);
int transRecord(TransRecord& record, db::Index* index, int operation);

// Position `index` of `table` on the first record whose leading key field
// is `key` (Table::seek): 0 found, -1 none. nextMatching moves on with
// Table::next and gives 0 while the record reached still starts with
// `key`, -1 after the last one.
int seekMatching(db::Table* table, db::Index* index, const char* key);
int nextMatching(db::Table* table, db::Index* index, const char* key);
// The same on the player table.
int seekPlayers(db::Index* index, const char* key);
int nextMatchingPlayer(db::Index* index, const char* key);

// The schemas (store/table_schema.h), for the notepad (which opens "notes"
// itself) and the tests.
extern const TableSchema kFarmSchema;
extern const TableSchema kPlayerSchema;
extern const TableSchema kStatsSchema;
extern const TableSchema kTransSchema;
extern const TableSchema kNotesSchema;
