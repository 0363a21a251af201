// The farm system of one fantasy team: the farm menu with its add and
// delete dialogues (store/farm_players.h keeps the records).
#pragma once

// The farm menu of fantasy team `team`: " Maintain Farm System " with
// "1. Add a player", "2. Delete a player" and "X. Exit this function",
// until X or Esc. Returns the number of farm players added or deleted; 0
// after "[Problem reading Fantasy Team DB!][Sorry]" when the team cannot
// be loaded.
int farmMenu(int team);
