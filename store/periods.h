// The compiled periods as the stats table records them: a period counts as
// compiled once it has at least one stats record, and the last compiled
// period is the current period of the whole system.
#pragma once
#include <vector>

#include "store/dates.h"

// The last stats record in "Period" order: mark gets its period index and
// date. Without any stats record the index is -1 and the date is today one
// year back (two-digit year minus one, 00 becoming 99), moved back to its
// Sunday. Callers test the mark's index.
void lastCompiledPeriod(PeriodMark& mark);

// Scan the stats table in "Period" order for a record dated the same
// calendar day as mark's date; when one is found, mark's index becomes its
// period and the result is true. Otherwise false and mark is unchanged.
bool isDateCompiled(PeriodMark& mark);

// The answers of isDateCompiled for many dates from one look at the stats
// table: the periods and dates it would compare, read once by load (again
// after the table changed).
class CompiledPeriods {
public:
    void load();
    // As isDateCompiled(mark) at the time of the last load.
    bool find(PeriodMark& mark) const;

private:
    std::vector<PeriodMark> marks_;  // in the order isDateCompiled looks at them
};
