// The player pick list: the players of one fantasy or professional team,
// listed by name and professional position code.
//
// It is built in two halves:
//   - listTeamPlayers walks the player table and fills the shared item
//     table (pick/pick_list.h): one item per player, the name padded with
//     blanks to 19 characters and the two-character position code, the
//     value his Id. It lives with pickPlayer in pick/pick_player_table.cpp,
//     which joins the application together with the player table.
//   - choosePlayer runs the filled list and splits the chosen item into the
//     three outputs.
// pickPlayer is the two together.
#pragma once
#include <cstdint>

// Professional position codes by position number 0-10 ("C " and "P " end
// in a blank).
constexpr int kPositionCodeCount = 11;
extern const char* const kPositionCodes[kPositionCodeCount];

// The outputs: the name blank-padded to 18, the Id as 6 digits, the
// position number as 2 digits.
constexpr int kPlayerNameSize = 19;
constexpr int kPlayerIdSize = 7;
constexpr int kPlayerPositionSize = 3;

// The modes of listTeamPlayers and pickPlayer: the players of the fantasy
// team (Fl_team index), of the professional team (Ml_team index), or of
// the professional team whose Status begins with "0".
constexpr int PICK_FANTASY_TEAM = 0;
constexpr int PICK_PRO_TEAM = 1;
constexpr int PICK_PRO_TEAM_STATUS_0 = 2;

// Item `index` of the shared table for one player: `name` (up to 18
// characters) padded with blanks to 19, then the code of position number
// `mlPos` (two digits); a position outside 0-10 ("-1", damaged) gives two
// blanks. The value is the number in `id`.
void setPlayerPickItem(int index, const char* name, const char* mlPos, const char* id);

// Run the `count` player items already in the shared table (-1 when count
// is 0).
// On a choice: name = the item before its last three characters, padded
// with blanks to 18; id = the value as 6 digits with leading zeros;
// position = the index of the item's last two characters in kPositionCodes
// as 2 digits ("00" when it is no code); returns 0. Otherwise the list's
// negative result (PICK_ESCAPE, PICK_ABANDON) with the outputs empty.
int choosePlayer(char (&name)[kPlayerNameSize], int helpTopic, char (&id)[kPlayerIdSize],
                 char (&position)[kPlayerPositionSize], int count);

// Fill the shared table with the players of `team` (a two-digit team
// number text) in the index order of the mode's index, at most 100, with
// the type-ahead discarded before the walk and between records. Returns
// the number of items (0 when the team has none).
int listTeamPlayers(const char* team, int mode);

// Empty the outputs, list the team's players and run the list: 0 a player
// was chosen, -1 there is no player to list, or the list's negative result.
int pickPlayer(char (&name)[kPlayerNameSize], int helpTopic, const char* team, int mode,
               char (&id)[kPlayerIdSize], char (&position)[kPlayerPositionSize]);
