// The Player Information box: League, Team and Player, each chosen from a
// pick list, to find the player the caller is about to act on; and two
// helpers that show stored texts over input masks.
#pragma once
#include "store/table_records.h"
#include "ui/window.h"

// Modes of playerLookup (passed on to pickPlayer).
constexpr int LOOKUP_FANTASY = 0;          // the caller's fantasy team: only the player is picked
constexpr int LOOKUP_PRO = 1;              // league, professional team and player
constexpr int LOOKUP_PRO_STATUS_0 = 2;     // the same, players whose Status begins with "0"

// In LOOKUP_FANTASY the caller has put the fantasy team's name into Name
// (at most 18 characters are read) and its two-digit number into Ml_team.
// The box fills Ml_league, Ml_team, Id, Name and Ml_pos as they are picked.
// Returns LOOKUP_CHOSEN a player was chosen, LOOKUP_LEFT the user left
// with Esc (what was picked so far stays in the record), LOOKUP_ABANDONED
// Alt-X, or no player could be listed (after the alert "[Bad return from
// Pick Window!|Are players assigned to teams?][Sorry]"). helpTopic is given
// to the pick lists and to F1.
constexpr int LOOKUP_CHOSEN = 1;
constexpr int LOOKUP_LEFT = 0;
constexpr int LOOKUP_ABANDONED = -1;
int playerLookup(PlayerRecord& record, int helpTopic, int mode);

// A six-character MMDDYY text over a "__/__/__" mask at the window's output
// position: characters 1-2 there, 3-4 three columns on, 5-6 six columns on.
void showDateText(Window* window, const char* date);

// A number text at the output position without its leading zeros: a "0"
// before a leading point, and "0" for a text of zeros only ("0012.50"
// shows as 12.50, ".5" as 0.5, "000" as 0).
void showNumberText(Window* window, const char* number);
