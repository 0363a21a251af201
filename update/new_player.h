// Adding a player named by an update record to the player table.
#pragma once

#include "update/update_record.h"

// Build a full player record from the work record's Name, Id, Ml_league,
// Ml_team, Ml_pos and Elig_pos with the new-player defaults (Fl_team and
// Fl_pos "-1", Status "0", Salary "000000", Fa_year this year's two
// digits, Lt_contract "0", every period kEmptyPeriodStats), run the farm
// call-up check for him, show "  Adding: <name>" on row 3 of the progress
// window and add the record to the player table. 0, or -1 when the add
// failed (an Id already in the table, say). The progress window stays up.
int insertNewPlayer(const UpdateRecord& work);
