// Calendar arithmetic (days from civil and back) for the driven clock.
#include "platform/internal/civil_time.h"

namespace platform::detail {

// The year is counted from March so that the leap day falls at its end, and eras are blocks of 400
// years (146097 days). 2000-03-01 gives era 5 with yoe, mp and doy 0, so 730485 - 719468 = 11017.
int64_t daysFromCivil(int year, int month, int day) {
    int64_t y = month <= 2 ? year - 1 : year;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t mp = month > 2 ? month - 3 : month + 9;
    int64_t doy = (153 * mp + 2) / 5 + day - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

LocalTime localTimeFromMs(int64_t ms) {
    // Rounds down, not toward zero, so that rest stays within 0-86399999 before 1970 as well: ms =
    // -1 gives day -1 and 23:59:59.
    int64_t days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
    int64_t rest = ms - days * 86400000;
    int64_t z = days + 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int day = int(doy - (153 * mp + 2) / 5 + 1);
    int month = int(mp < 10 ? mp + 3 : mp - 9);
    int year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
    // days % 7 lies in -6 to 6, and adding 11 keeps the sum positive: day 0 gives 4, day -1 gives
    // 3.
    int weekday = int(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    LocalTime t{};
    t.year = year;
    t.month = month;
    t.day = day;
    t.weekday = weekday;
    t.hour = int(rest / 3600000);
    t.minute = int(rest / 60000 % 60);
    t.second = int(rest / 1000 % 60);
    t.hundredths = int(rest % 1000 / 10);
    return t;
}

int64_t msFromLocal(int year, int month, int day, int hour, int minute, int second) {
    return ((daysFromCivil(year, month, day) * 24 + hour) * 60 + minute) * 60000 +
           int64_t(second) * 1000;
}

}  // namespace platform::detail
