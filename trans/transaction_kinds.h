// The dialogue behind each item of the transactions menu.
//
// Every dialogue runs to its end or stops at the first abandoned screen;
// its records are written only at the end, in one booking
// (store/transaction_booking.h). A booking refused because an amount does
// not fit is told in an alert and writes nothing.
#pragma once
#include <cstdint>

#include "store/league_records.h"
#include "store/table_records.h"

// The general transaction for codes 0 (waive), 1 (draft), 3 (free
// agent), 4 (activate), 5 (reserve), 7 (roster expansion) and A (change of
// fantasy position). With askDateAndTeam the transaction is started anew
// and the effective date and team are asked first; without, the current
// record's date and team are used (the draft series). 0 booked, -1 ended
// early or failed.
int recordTransaction(char code, bool askDateAndTeam);

// Several drafts for one team on one date, one after another, with the
// salary-cap warning after each.
void draftPlayers();
// A player traded from one team to another, with both fees.
void tradePlayer();
// The farm system of one team, then the fees of its farm moves.
void farmTransactions();
// A long-term contract for one of a team's players.
void longTermContract();
// A team's payment, offered as its balance.
void makePayment();

// The kind's menu-order number (its window title), its default cost and
// the Status it leaves a player with ('\0': unchanged).
int kindTitleNumber(char code);
int32_t kindDefaultCost(char code, const LeagueSettings& league);
char kindStatus(char code);

// Shared by the dialogues: read a player by his Id; choose one of a
// fantasy team's players with the player lookup and read him. True when
// a player was read.
bool loadPlayerById(const char* id, PlayerRecord& player);
bool chooseTeamPlayer(const FantasyTeam& team, PlayerRecord& player);
