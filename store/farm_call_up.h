// The farm call-up check: a player added to the player table who is a
// fantasy team's farm player (same last name, professional team and
// position) leaves the farm.
#pragma once
#include "store/table_records.h"

// query holds the new player's name in Lname (last name, comma, first
// name), his professional team in Ml_team and his position in Ml_pos;
// nothing else is read. When a farm record has exactly the key Ml_team,
// Ml_pos and the last name (the name up to its first comma, blank-padded to
// 18), the fantasy team its Fl_team names is loaded, the farm record is
// deleted and the alert "[<name>|<team name>|is called up to the Majors!|
// Deleting him from the Farm DB][Ok]" says so. 0 when nothing was found or
// the player was called up; the failing status when the farm record could
// not be read or deleted or the team could not be loaded (nothing more is
// done then).
int farmCallUpCheck(const FarmRecord& query);
