// The update record: one player's identity and one period's statistics,
// the 72-byte record of ".upd" files and the work record of the player
// maintenance screens and the manual update.
//
//   offset width field
//    0     19    Name       last name, ", ", first name; upper case, 18
//                           characters blank-padded, NUL
//   19      7    Id         6-digit player number
//   26      2    Ml_league  "0" National, "1" American ("2" while a new
//                           player's league is not chosen)
//   28      3    Ml_team    professional team, 2 digits, "-1" for none
//   31      3    Ml_pos     position code, 2 digits, "-1" for none
//   34     12    Elig_pos   eligibility string (update/eligibility.h)
//   46     26    Stats      one period's statistics (kEmptyPeriodStats)
//
// The first six fields are the first six fields of PlayerRecord with the
// same widths.
#pragma once
#include <cstddef>

#include "store/table_records.h"

constexpr int kUpdateRecordLength = 72;

struct UpdateRecord {
    char Name[19];
    char Id[7];
    char Ml_league[2];
    char Ml_team[3];
    char Ml_pos[3];
    char Elig_pos[12];
    char Stats[kPeriodStatsSize];
};

static_assert(sizeof(UpdateRecord) == kUpdateRecordLength && offsetof(UpdateRecord, Id) == 19 &&
              offsetof(UpdateRecord, Ml_league) == 26 && offsetof(UpdateRecord, Ml_team) == 28 &&
              offsetof(UpdateRecord, Ml_pos) == 31 && offsetof(UpdateRecord, Elig_pos) == 34 &&
              offsetof(UpdateRecord, Stats) == 46);
static_assert(offsetof(PlayerRecord, Elig_pos) == offsetof(UpdateRecord, Elig_pos));

// The statistics of a period with no fantasy team, status '0' and every
// count zero: what every period of a new player holds.
extern const char* const kEmptyPeriodStats;  // "-100000000000000000000000"
