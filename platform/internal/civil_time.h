// Calendar arithmetic for the driven clock, free of time zones. Internal.
#pragma once
#include <cstdint>

#include "platform/clock.h"

namespace platform::detail {

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int year, int month, int day);
// Milliseconds since 1970-01-01 00:00 (no zone) to a broken-down time.
LocalTime localTimeFromMs(int64_t ms);
int64_t msFromLocal(int year, int month, int day, int hour, int minute, int second);

// Sleep on the host clock (returns early when a quit was requested).
void hostSleepMs(int64_t ms);

}  // namespace platform::detail
