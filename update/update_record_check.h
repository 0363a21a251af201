// The checks every update record passes before it reaches the player table,
// with the field and the reason when one fails. Update files come from
// outside the program (and from the CSV import), so nothing in a record is
// trusted: a record that fails is skipped and told, never written.
#pragma once
#include "update/update_record.h"

// Which field of a record was refused and why, both texts of this module
// ("Ml_pos", "is not a position code 00 to 10").
struct UpdateRecordFault {
    const char* field = "";
    const char* problem = "";
};

// True when every field ends within its slot and holds what the file format
// allows: Name 1 to 18 characters, none below 32 or DEL; Id 6 digits;
// Ml_league "0" or "1"; Ml_team 2 digits; Ml_pos "00" to "10"; Stats a
// valid period statistics text (update/period_stats.h). Otherwise false
// with the first fault found, fields taken in record order.
bool checkUpdateRecord(const UpdateRecord& record, UpdateRecordFault& fault);
