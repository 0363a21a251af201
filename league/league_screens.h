// Fantasy league maintenance (main-menu entry 5): create the one fantasy
// league, change its settings, or destroy flleague.db.
//
// The settings are edited on four form screens in formWindow, shown one
// after another on one working copy: the general settings with the unit
// costs, the players per position, the batting and the pitching
// categories. Nothing is written before the final "Yes"; changing the
// salary cap also moves every fantasy team's units left by the difference.
#pragma once
#include <cstdint>

#include "store/league_records.h"

constexpr int kLeagueHelpTopic = 6;

// The menu: "1. Change an existing league", "2. Add a league to the DB",
// "3. Destroy OLD Fantasy Lge DB", "X. Exit this function". Returns
// REPAINT_DESKTOP when F9 changed the colours, else 0.
int16_t leagueMenu();

// The three actions. destroyLeague(false) deletes without asking.
void changeLeague();
void addLeague();
void destroyLeague(bool ask);

// The settings of a new league, starting on the Sunday of today's week.
void setLeagueDefaults(LeagueSettings& league);

// The four screens, indexed 0 to 3 in this order. Each draws itself with
// `title` on the frame and edits `league` in place; it returns Esc or Alt-X
// when the user left early, Up when the user went up from the first field
// (screens 2 to 4; screen 1 stays on its first field), otherwise the key
// that left the last field.
int editLeagueMain(LeagueSettings& league, const char* title);
int editPlayersPerPosition(LeagueSettings& league, const char* title);
int editBattingCategories(LeagueSettings& league, const char* title);
int editPitchingCategories(LeagueSettings& league, const char* title);
constexpr int kLeagueScreenCount = 4;
int editLeagueScreen(int screen, LeagueSettings& league, const char* title);
