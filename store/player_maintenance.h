// The player-table operations several screens call: making a player a free
// agent, releasing a fantasy team's players, and finding a free player
// number.
#pragma once
#include <cstdint>

#include "store/table_records.h"

// Make the player a free agent: Fl_team and Fl_pos "-1", Status "0",
// Salary "000000", Fa_year this year's two digits, Lt_contract "0".
void setFreeAgent(PlayerRecord& player);

// Release every player of fantasy team `team` (0-99): Fl_team and Fl_pos
// "-1", Status "0", Salary "000000", Fa_year this year, Lt_contract "0";
// then delete the team's farm players. 0, or -1 when a table operation
// failed (a player that cannot be read is skipped; a failed write or
// deletion ends that walk).
int releaseTeamPlayers(int team);

// The smallest number from 100000 up that is no player's Id, as six
// digits: 0, or -1 when every number up to 999999 is taken (or the player
// table is not open). nextFreePlayerIdFrom starts at `first` instead.
constexpr int32_t kFirstPlayerId = 100000;
constexpr int32_t kLastPlayerId = 999999;
int nextFreePlayerId(char (&id)[7]);
int nextFreePlayerIdFrom(int32_t first, char (&id)[7]);
