// The empty period statistics.
#include "update/update_record.h"

const char* const kEmptyPeriodStats = "-100000000000000000000000";
