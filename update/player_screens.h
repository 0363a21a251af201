// The player maintenance screens, entries 3 to 6 of the update menu: add a
// player, delete a player, move a player to another professional team, and
// set the positions a player may fill. They work on the shared work record
// and player record (update/update_state.h). A cancelled pick list or
// player lookup changes nothing; a failed table operation ends the screen
// quietly.
#pragma once

// The update menu's help topic, shown by F1 on these screens.
constexpr int kUpdateHelpTopic = 9;

// " Add Player ": last and first name, league, team and position; after
// "Add this player?" the positions screen (new-player mode), the position's
// own eligibility, and insertNewPlayer with the next free Id. The name is
// the last name (cut at a comma, at most 16 characters), ", " and as much
// of the first name as fits in 18 characters. Nothing is asked or added
// when a name was left empty.
void addPlayer();

// Choose a player and, after "[Delete <name>|from the Database?][No|Yes]"
// is answered Yes, delete his record. His transactions, farm records and
// his team's counts stay.
void deletePlayer();

// Choose a player, then a league and one of its professional teams;
// "Save NEW team?" Yes stores the new Ml_team and Ml_league.
void changeProTeam();

// Choose a player and edit his eligibility (editEligibility(false)); a
// stored edit is written to his record.
void setEligiblePositions();

// What an entry screen did with the user's entry: stored it, was told
// not to (a save question declined), or has nothing to store.
constexpr int ENTRY_STORED = 1;
constexpr int ENTRY_DECLINED = 0;
constexpr int ENTRY_NONE = -1;

// The " Set Eligible Positions " screen over the work record's Elig_pos
// (over "00000000000" in new-player mode): a Y/N field per position.
// STORED the edit was stored into the work record (without a question in
// new-player mode, else after "Save positions?" Yes), DECLINED "Save
// positions?" was declined, NONE nothing stored (Alt-X, or no position
// marked).
int editEligibility(bool newMode);
