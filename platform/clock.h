// The one clock of the program: local date and time for what is shown or
// stored, a monotonic scale for every interval, and the waits.
// Tests drive it (platform/headless.h): the time is set and moved on
// without sleeping, and every wait returns at once having moved it on.
#pragma once
#include <cstdint>

namespace platform {

struct LocalTime {
    int year;        // four digits
    int month;       // 1-12
    int day;         // 1-31
    int weekday;     // 0 Sunday - 6 Saturday
    int hour;        // 0-23
    int minute;
    int second;
    int hundredths;  // 0-99
};

LocalTime localTime();

// Milliseconds on a monotonic scale (never goes back, ignores the time of day).
int64_t monotonicMs();
// The same scale read the cheap way, a few milliseconds behind at most: for
// checks made for every record of long work (is it time to look at the
// keyboard, to draw the progress again?). Driven by tests as monotonicMs.
int64_t coarseMonotonicMs();

// BIOS ticks since start: monotonic elapsed time x 18.2065 per second.
// Never wraps within a run, so waits on it cannot hang at midnight.
uint32_t biosTicks();

// Wait the given milliseconds (the console is brought up to date first).
void sleepMs(int64_t ms);

}  // namespace platform
