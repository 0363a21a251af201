// Professional team maintenance (main-menu entry 6): change the city,
// nickname and league of a club in mlteams.db, or add a club (up to 100).
// Clubs are never deleted.
#pragma once
#include <cstdint>

#include "store/league_records.h"

// The menu: "1. Change an existing team", "2. Add a team to the DB",
// "X. Exit this function". When mlteams.db cannot be counted it says so,
// sets fatalCode to kFatalMissingFile (the program then ends) and returns
// 0. Returns REPAINT_DESKTOP when F9 changed the colours, else 0.
int16_t proTeamMenu();

// The two actions. Each works on one working record and writes at most
// that record, after "Save these changes?" / "Save the NEW|Professional
// Team?" was answered Yes. An added club gets the next number (the record
// count, two digits) and the abbreviation "XXX".
void changeProfessionalTeam();
void addProfessionalTeam();

// Draw the form with `team` and edit it: city, nickname, league (from the
// league list). Returns Esc or Alt-X when the user left early, else the key
// that left the last field.
int editProfessionalTeam(ProTeam& team, const char* title);
