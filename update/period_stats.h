// One player's statistics for one period, the 25-character text each of
// the 35 period slots of a player record holds (positions from 1):
//
//   pos    batter (Ml_pos not 6 or 10)   pitcher (Ml_pos 6 or 10)
//   1-2    fantasy team, 2 digits; "-1" on no fantasy team
//   3      the player's Status character in that period
//   4-5    At Bats                       whole innings pitched
//   6-7    "00"                          "." and the thirds (0, 1 or 2)
//   8-9    Hits                          Hits Allowed
//   10-11  Doubles                       Earned Runs Allowed
//   12-13  Triples                       Wins
//   14-15  Home Runs                     Losses
//   16-17  RBIs                          Saves
//   18-19  Runs Scored                   Runs Allowed
//   20-21  Stolen Bases                  Shut Outs
//   22-23  Walks                         Walks Allowed
//   24-25  Strike Outs                   Strike Outs Made
//
// Every count has two digits (0-99). Whether a slot is read as a batter's
// or a pitcher's is decided by the player's current Ml_pos.
#pragma once

constexpr int kPeriodStatsLength = 25;

// True when `text` is exactly 25 characters of that shape: positions 1-2
// "-1" or two digits, position 3 a digit, 6-7 "00" or "." and 0-2, every
// other position a digit. A longer text (a count above 99) is refused.
bool validPeriodStats(const char* text);

// Overwrite positions 1-2 of a slot with the first two characters of
// flTeam and position 3 with the first character of status; nothing
// changes when flTeam has fewer than two characters or status is empty.
void stampPeriodSlot(char* slot, const char* flTeam, const char* status);
