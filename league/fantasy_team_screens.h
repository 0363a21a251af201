// Fantasy team maintenance (main-menu entry 4): change a team's names,
// owner and address, add a team (up to 100), delete a team (its players go
// back to the free-agent pool) or destroy flteams.db.
//
// Team numbers are never reused while the file lives: a deleted team keeps
// its record (deleted = 1) and its number, and a new team takes the record
// count as its number. Only deleting the one remaining record, or
// destroying the file, starts the numbering again at 0. The teams'
// bookkeeping (roster counts, units, statistics) is set when a team is
// added and not edited here.
#pragma once
#include <cstdint>

#include "store/league_records.h"

constexpr int kTeamHelpTopic = 7;

// The menu: "1. Change an existing team", "2. Add a team to the DB",
// "3. Delete a team from the DB", "4. Destroy OLD FL Team DB",
// "X. Exit this function". Without a fantasy league it says "Fantasy
// League MUST be set-up first!" and returns 0. Returns REPAINT_DESKTOP
// when F9 changed the colours, else 0.
int16_t teamMenu();

// The four actions. Each writes at most one team record, after its Yes/No
// question was answered Yes. addTeam gives the new team `salaryCap` units.
// deleteTeam marks the team deleted (deleting flteams.db instead when it
// holds one record or fewer) and then releases its players.
void changeTeam();
void addTeam(int16_t salaryCap);
void deleteTeam();
// Delete homeDirectory + flteams.db; with `ask`, only after the file was
// found and both warnings were answered Continue and Yes. True when the
// file is gone afterwards because of this call. Players keep their
// fantasy-team codes.
bool destroyTeams(bool ask);

// A new team record with team.number kept: "_" in each text, zeros, and
// salaryCapLeft = salaryCap.
void setTeamDefaults(FantasyTeam& team, int16_t salaryCap);

// Draw the ten-row form with `team` and edit it from the first team-name
// line. Up never goes back to that line once it is left. Returns Esc or Alt-X
// when the user left early, else the key that left the last field (the
// telephone). Escape keeps what was stored in the fields before it.
int editTeam(FantasyTeam& team, const char* title);

// formWindow for a form of `rows` rows: height rows + 4 at row
// (25 - height) / 2 - 1 (at least 1), the title on the top frame row and,
// with `prompts`, the ten prompts and masks. The window is not shown.
void drawTeamForm(const char* title, int rows, bool prompts);

// Write the team's values over the masks (zip code in its two parts,
// telephone in its three) and show the window.
void showTeam(const FantasyTeam& team);
