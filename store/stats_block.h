// Standings lists and their storage in the stats table.
//
// A standings list holds one StandingsEntry per fantasy team in one
// category (or, read back, every entry matching a key) and ends with an
// entry whose team is kStandingsEnd. It has room for 100 teams and the end
// marker.
#pragma once
#include <cstdint>

#include "db/table.h"
#include "store/dates.h"

constexpr int16_t kStandingsEnd = -999;
constexpr int kStandingsCapacity = 101;  // 100 teams and the end marker

struct StandingsEntry {
    int16_t team = kStandingsEnd;
    int16_t position = 0;
    double value = 0.0;
    double points = 0.0;
    int16_t category = 0;
};

struct StandingsList {
    StandingsEntry entries[kStandingsCapacity];
};

// Operations of statsBlock.
constexpr int STATS_STORE = 0;
constexpr int STATS_DELETE = 1;
constexpr int STATS_LOAD = 3;

// `index` is an index of the stats table, `keys` its key values (ended by a
// null pointer, so a key may give only the leading fields). 0 or -1.
//   STATS_STORE: one stats record per entry: Period = mark's index and
//     Date = mark's date, Fl_team, Pos and Cat two digits (a number above
//     99, the 100th place, as 99), v with 3 and
//     Points with 2 decimals (cut, not rounded), each left-padded with "0"
//     to 10 characters. An empty list writes nothing and gives -1; writing
//     stops at the first failure (-1). index and keys are not used.
//   STATS_DELETE: delete every record matching the keys; -1 when none does
//     or a deletion fails.
//   STATS_LOAD: the list becomes the records matching the keys, in index
//     order, converted to numbers; -1 (with the list ended after what was
//     read) when none matches, a record cannot be read, or more records
//     match than the list holds.
//   2: nothing, 0.
int statsBlock(db::Index* index, int operation, const PeriodMark& mark, const char* const* keys,
               StandingsList& list);
