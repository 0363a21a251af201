// The small league the report tests run on, built through the program's own
// operations: the league and team records, players added to the player
// table, drafts, a trade, a reserve, a waiver, a payment and a farm fee
// booked as transactions, and two periods merged from update files and
// compiled.
//
//   pro teams    00 Cubs (National), 01 Tigers (American)
//   fantasy      00 Aces, 01 Bats, 02 Gone (deleted, no players)
//   players      100001 ABLE, ADAM  Cubs   SS  drafted by Aces 04/03, traded to Bats 04/10
//                100002 BAKER, BEN  Cubs   P   drafted by Aces 04/03, reserved 04/10
//                100003 COLE, CARL  Tigers OF  drafted by Bats 04/03
//                100004 DUNN, DAVE  Tigers RP  drafted by Bats 04/03, waived 04/10
//                100005 EVANS, ED   Cubs   OF  free agent
//                100006 FOX, FRED   Tigers P   free agent
//   periods      0 dated 04/03/94, 1 dated 04/10/94
//   also         Bats pay 15 units and book a farm player's fee on 04/10
#pragma once

namespace report_league {

// Build the league in the current (temporary) home; the standard screen
// and the tables must be open (test_support::openSeason leaves team 0
// "Bombers", which is written over). Fails the test fatally when a step
// fails: call it inside ASSERT_NO_FATAL_FAILURE.
void build();

}  // namespace report_league
