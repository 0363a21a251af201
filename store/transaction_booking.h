// The booking of one roster transaction: every record it writes, in one
// place, so that nothing else in the program writes a transaction's records.
//
// A booking is what the dialogue decided:
//   - the player as he is to stand afterwards (at most one), written back
//     over his stored record found by Id ("Id,U"); when the first record's
//     Date is the date of a compiled period k, his slots of periods k to
//     the last compiled one are stamped first: characters 1-2 his Fl_team,
//     character 3 his Status (unless the booking says his slots stay);
//   - up to two fantasy teams, each with the change of its salaryCapLeft
//     and the Cost and Paid added to its totalCost and totalPaid; the team
//     is saved as given (roster counts included), and the caller's team
//     takes the new figures only once the whole booking is saved: a failed
//     booking leaves it as it was, so the same booking may simply be tried
//     again;
//   - up to two trans records, appended in order; a record of Type 1, 2, 3,
//     4 or 7 also gives the player list an entry (its Fl_team, Fl_pos,
//     Player_id).
// Written in that order: player, teams, then each trans record with its
// player-list entry.
//
// The sums are made in 32 bits. A booking whose team figures would leave
// -32767..32767, or whose amounts do not fit their texts (Cost and Paid 5
// digits, Salary 6), is refused before anything is written; so is one
// that charges the same team in both places.
#pragma once
#include <cstdint>

#include "store/league_records.h"
#include "store/table_records.h"

struct TeamCharge {
    FantasyTeam* team = nullptr;  // null: no team in this place
    int32_t salaryCapChange = 0;  // added to salaryCapLeft
    int32_t cost = 0;             // added to totalCost
    int32_t paid = 0;             // added to totalPaid
};

struct TransactionBooking {
    const PlayerRecord* player = nullptr;  // null: no player record changes
    bool stampPeriods = true;              // false: his period slots stay as stored
    TeamCharge teams[2];
    TransRecord records[2] = {};
    int recordCount = 0;
};

constexpr int BOOKING_DONE = 0;
constexpr int BOOKING_FAILED = -1;        // a read or write failed; nothing was written
constexpr int BOOKING_OUT_OF_RANGE = -2;  // refused: a figure does not fit; nothing written
constexpr int BOOKING_TEAM_TWICE = -3;    // refused: both charges name one team; nothing written

// Check the booking's teams and figures, then write it. BOOKING_DONE,
// BOOKING_FAILED, BOOKING_OUT_OF_RANGE or BOOKING_TEAM_TWICE. Needs the
// tables and the player list open.
int bookTransaction(const TransactionBooking& booking);

// Whether the booking's figures fit (what bookTransaction checks first).
bool bookingFits(const TransactionBooking& booking);

// The largest amount a team's 16-bit field may hold.
constexpr int32_t kTeamFigureLimit = 32767;
// The largest amount a 5-digit Cost or Paid text holds.
constexpr int32_t kAmountLimit = 99999;

// An amount as a text of `digits` digits with leading zeros (false, and
// the text left empty, when it is negative or needs more digits).
bool amountText(int32_t amount, int digits, char* text, int size);
template <int N> bool amountText(int32_t amount, char (&text)[N]) {
    return amountText(amount, N - 1, text, N);
}

// Stamp the player's slots of the compiled periods from the one dated
// `date` to the last compiled one with his Fl_team and Status; nothing
// when `date` is no compiled period's date. The record is changed in
// memory only.
void stampCompiledPeriods(PlayerRecord& player, const char* date);
