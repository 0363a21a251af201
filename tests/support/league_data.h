// League data for the tests: record files written whole, and player records
// built from their fields.
#pragma once
#include <cstdint>
#include <vector>

#include "store/table_records.h"
#include "update/update_record.h"

namespace test_support {

// Create the record file `name` of record length `length` in the current
// directory with `records` (each at least `length` bytes) in order. Fails
// the test (fatally) when a step fails: call it inside
// ASSERT_NO_FATAL_FAILURE where later steps depend on it.
void writeRecordFile(const char* name, uint16_t length,
                     const std::vector<std::vector<uint8_t>>& records);

// The fields of a player record; each test names the ones it cares about.
struct PlayerFields {
    const char* id = "000000";
    const char* name = "";
    const char* mlLeague = "0";
    const char* mlTeam = "00";
    const char* mlPos = "00";
    const char* eligPos = "00000000000";
    const char* flTeam = "-1";
    const char* flPos = "-1";
    const char* status = "0";
    const char* salary = "000000";
    const char* faYear = "93";
    const char* ltContract = "0";
    const char* period = "-100000000000000000000000";  // every period slot
    bool padName = false;  // Name blank-padded to 18, as the updates store it
};
PlayerRecord makePlayerRecord(const PlayerFields& fields);

// The one writer of player records: add the record (or one built from
// `fields`) to the open player table; fails the test when the add fails.
void storePlayer(const PlayerRecord& record);
void storePlayer(const PlayerFields& fields);

// The fields of an update-file record; Name is blank-padded to 18.
struct UpdateFields {
    const char* id;
    const char* name;
    const char* mlTeam = "00";
    const char* mlPos = "00";
    const char* stats = "-101000050301020003010200";
    const char* mlLeague = "0";
};
UpdateRecord makeUpdateRecord(const UpdateFields& fields);

// Write the update file at `path` (a record file of 72-byte records) with
// `records` in order; fails the test fatally when a step fails.
void writeUpdateFile(const char* path, const std::vector<UpdateRecord>& records);

// A season in the current (temporary) home: the yearly and update
// directories, the standard screen with the environment defaults, the tables
// and the player list open, and fantasy team 0 "Bombers" with 260 units.
// Fails the test (fatally) when a step fails: call it inside
// ASSERT_NO_FATAL_FAILURE. closeSeason closes what it opened.
void openSeason();
// The same without the team, for tests that make their own teams.
void openSeasonTables();
void closeSeason();

// Add professional team `number` of `league` to mlteams.db (which must
// exist): city "City", abbreviation "XXX".
void addProTeam(const char* number, const char* league, const char* nickname);

// Mark period `period` (dated `date`, MMDDYY) compiled: one placeholder
// stats record (team -1), as a compile of a league without teams leaves.
// The tables must be open.
void addPlaceholderStats(int period, const char* date);

// Every record of the trans table in "Date" order, and the player with
// this Id (both fail the test when a read fails).
std::vector<TransRecord> readTransactions();
PlayerRecord readPlayer(const char* id);
// The player with this Id, or an empty record (Id "") when there is none.
PlayerRecord findPlayer(const char* id);

}  // namespace test_support
