// What the list reports share: walking the fantasy teams that are not
// deleted, team numbers as the two-digit key texts of the player and trans
// tables, the position abbreviations and a trimmed name.
//
// A deleted fantasy team (its deleted flag 1) keeps its record and number
// but takes no part in any report: every "each fantasy team" loop passes
// it by, and a league of deleted teams only counts as one without teams.
#pragma once
#include "store/league_records.h"

// Two digits with a leading zero ("07"); negative numbers as they are.
void twoDigitText(int number, char (&text)[12]);

// Team `number` loaded into `team`, and the following ones while they are
// deleted: on success `number` is the number of the team loaded. False at
// the first record that cannot be read (the end of flteams.db).
bool loadLiveTeam(int& number, FantasyTeam& team);

// The live fantasy team `number` named beforehand (a command line): its
// number, its name trimmed into `name`; -1 when there is no such team.
int answeredFantasyTeam(int number, char (&name)[24]);
// The same for a professional team of mlteams.db, named by its nickname.
int answeredProTeam(int number, char (&name)[24]);

// The number of fantasy teams that are not deleted (0 when flteams.db is
// missing or empty).
int liveFantasyTeamCount();

// The short position names of the list reports, by position code 0-10:
// "1B" "2B" "3B" "SS" "OF" "C " "P " "Mi" "Cm" "Ut" "Rp"; a code outside
// 0-10 (or not a number) gives two blanks.
const char* positionAbbreviation(const char* code);

// `text` (a stored field, which may hold trailing blanks) copied into
// `out` without them.
void trimmedCopy(char* out, int size, const char* text);
template <int N> void trimmedCopy(char (&out)[N], const char* text) { trimmedCopy(out, N, text); }

// True when a critical error was answered Abort: every report loop stops.
bool reportAborted();
