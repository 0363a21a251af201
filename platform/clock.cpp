// The clock: real (the host's clocks) or driven by the headless console.
#include "platform/clock.h"

#include <ctime>
#include <cerrno>

#include "platform/internal/civil_time.h"
#include "platform/internal/state.h"
#include "platform/video.h"

namespace platform {

using detail::state;

namespace {

int64_t hostMonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The monotonic scale starts near 0 at the first reading, so the tick
// counter counts from the start of the run.
int64_t hostStartMs() {
    static const int64_t start = hostMonotonicMs();
    return start;
}

int64_t hostElapsedMs() {
    const int64_t start = hostStartMs();
    return hostMonotonicMs() - start;
}

// The clock the kernel keeps at each tick: no hardware read.
int64_t hostCoarseElapsedMs() {
    const int64_t start = hostStartMs();
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000 - start;
}

}  // namespace

LocalTime localTime() {
    const auto& c = state().clock;
    if (c.driven) {
        int64_t ms = c.drivenBaseLocalMs + (c.drivenMs - c.drivenBaseMs);
        return detail::localTimeFromMs(ms);
    }
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    time_t secs = ts.tv_sec;
    localtime_r(&secs, &tm);
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday,
                     tm.tm_hour,        tm.tm_min,     tm.tm_sec,  int(ts.tv_nsec / 10000000)};
}

int64_t monotonicMs() {
    const auto& c = state().clock;
    return c.driven ? c.drivenMs : hostElapsedMs();
}

int64_t coarseMonotonicMs() {
    const auto& c = state().clock;
    return c.driven ? c.drivenMs : hostCoarseElapsedMs();
}

uint32_t biosTicks() {
    // 1193180 / 65536 ticks per second = 18.2065
    return uint32_t(monotonicMs() * 182065 / 10000000);
}

void sleepMs(int64_t ms) {
    present();
    if (ms <= 0) return;
    auto& s = state();
    if (s.console != nullptr) {
        s.console->sleep(ms);
        return;
    }
    detail::hostSleepMs(ms);
}

namespace detail {

void hostSleepMs(int64_t ms) {
    int64_t end = hostElapsedMs() + ms;
    for (;;) {
        int64_t left = end - hostElapsedMs();
        if (left <= 0 || state().quit) return;
        timespec ts{time_t(left / 1000), long(left % 1000) * 1000000};
        nanosleep(&ts, nullptr);  // EINTR: loop and sleep the rest
    }
}

}  // namespace detail

}  // namespace platform
