// The farm players of the fantasy teams and the provisional transactions
// they leave until their fees are booked.
//
// A farm player added writes his farm record and a provisional trans
// record of Type "Z"; one deleted loses his farm record and writes one of
// Type "Y". Both provisional records carry Date = today's Sunday,
// Fl_team = his fantasy team, Player_id = his farm Id, Fl_pos = his
// Ml_pos, Cost and Paid "00000", Trade_team "-1". Booking the farm fees
// turns each provisional record of the team into a Type "6" record with
// its fee and the effective date, and adds the fees to the team's totals.
#pragma once
#include <cstdint>
#include <vector>

#include "store/league_records.h"
#include "store/table_records.h"

// Farm Ids: the first is 010001, each new one one more than the last in
// "Id,U" order (010002 when the last record cannot be read). False when
// the next Id would pass 999999.
constexpr int32_t kFirstFarmId = 10001;
bool nextFarmId(char (&id)[7]);

// Add the farm record, then its provisional "Z" record, the two saved
// whole or not at all: 0, or -1 when either could not be written (nothing
// is kept).
int addFarmPlayer(const FarmRecord& farm);

// Delete the farm record the farm "Fl_team" index stands on (`farm` is
// what was read from it), then write the provisional "Y" record, saved
// whole or not at all: 0 / -1.
int deleteFarmPlayer(const FarmRecord& farm);

// The provisional records of team number `team` ("Y" ones first, then
// "Z", each in index order), copied into `records`. Other teams' records
// are not listed.
void provisionalFarmRecords(int team, std::vector<TransRecord>& records);

// Book the fees: `records` as provisionalFarmRecords gave them, with
// their Cost and Paid filled in. Each provisional record of the team is
// rewritten in the same order with its Cost and Paid, Date = `date` and
// Type "6"; then the team's totalCost and totalPaid grow by the sums and
// the team is saved, all of it whole or not at all. BOOKING_DONE,
// BOOKING_FAILED (the table no longer holds the records listed, or a write
// failed; nothing written, `team` as it was) or BOOKING_OUT_OF_RANGE (a
// sum does not fit the team's fields; nothing written).
int bookFarmFees(FantasyTeam& team, const char* date, const std::vector<TransRecord>& records);

// Fill a provisional record for the farm player (type 'Z' or 'Y').
void makeProvisionalRecord(const FarmRecord& farm, char type, TransRecord& record);
