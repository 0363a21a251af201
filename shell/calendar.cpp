// The calendar pop-up.
#include "shell/calendar.h"

#include <cstdio>

#include "platform/clock.h"
#include "store/dates.h"
#include "ui/global_keys.h"
#include "ui/menu.h"
#include "ui/standard_windows.h"
#include "ui/window.h"

namespace {

// Shows one month in a pop-up window and pages through months until it is closed. showCalendar
// holds the month on display, turns each key into a wanted month and has drawCalendarMonth repaint
// the window only when the two differ.
const char* const kWeekdayHeading = " S  M  T  W  T  F  S";
constexpr int kHelpTopic = 2;
constexpr int kFirstDayRow = 2;
constexpr int kColumnsPerDay = 3;

struct CalendarMonth {
    int month;
    int year;
    bool operator==(const CalendarMonth&) const = default;
};

CalendarMonth thisMonth() {
    platform::LocalTime now = platform::localTime();
    return {now.month, now.year};
}

CalendarMonth following(CalendarMonth m) {
    // December 1999 is followed by January 2000.
    return m.month == 12 ? CalendarMonth{1, m.year + 1} : CalendarMonth{m.month + 1, m.year};
}

CalendarMonth preceding(CalendarMonth m) {
    return m.month == 1 ? CalendarMonth{12, m.year - 1} : CalendarMonth{m.month - 1, m.year};
}

}  // namespace

void drawCalendarMonth(int month, int year) {
    Window* window = standardWindow(calendarWindow);
    // The month is checked before it indexes monthNames, which starts at 0.
    if (window == nullptr || month < 1 || month > 12) return;
    windowClear(window, ' ');
    char title[32];
    std::snprintf(title, sizeof title, "%s %d", monthNames[month - 1], year);
    writeCentred(window, 0, title);
    windowGoto(window, 0, 1);
    windowPrint(window, kWeekdayHeading);
    // Column 0 is Sunday, as in the heading; a month starting on Saturday puts day 1 at column 6
    // and day 2 on the next row.
    int weekday = dayOfWeek(month, 1, year);
    int row = kFirstDayRow;
    for (int day = 1; day <= daysInMonth(month, year); ++day) {
        // Day 7 becomes "7" and day 23 becomes "23"; the zero second character ends the short text
        // early.
        char number[3] = {char(day < 10 ? '0' + day : '0' + day / 10),
                          char(day < 10 ? 0 : '0' + day % 10), 0};
        // One-digit days one column further right: all numbers end together.
        windowGoto(window, weekday * kColumnsPerDay + (day < 10 ? 1 : 0), row);
        windowPrint(window, number);
        if (++weekday == 7) {
            weekday = 0;
            ++row;
        }
    }
    windowShow(window);
}

void showCalendar() {
    Window* window = standardWindow(calendarWindow);
    // A window already shown means the calendar is open, so a second call does not start another
    // key loop.
    if (window == nullptr || (window->flags & WIN_SHOWN)) return;
    const StandardWindowLayout& layout = kStandardWindowLayout[calendarWindow];
    // Both rows count, hence the + 1: top 5 and bottom 14 make 10 rows.
    prepareWindow(calendarWindow, layout.top, layout.bottom - layout.top + 1, nullptr);

    CalendarMonth shown = thisMonth();
    drawCalendarMonth(shown.month, shown.year);
    for (;;) {
        int code = waitKey();
        // Keys that leave this unchanged cause no redraw.
        CalendarMonth wanted = shown;
        switch (code) {
        case key::Enter:
        case key::Esc:
            windowClose(window);
            return;
        case key::F1:
            if (globalKeyHooks().showHelp != nullptr) globalKeyHooks().showHelp(kHelpTopic);
            break;
        // Reads the clock again, so it follows a date change while the calendar is open.
        case key::Home: wanted = thisMonth(); break;
        case key::Up:
        case key::PgUp: wanted = following(shown); break;
        case key::Down:
        case key::PgDn: wanted = preceding(shown); break;
        default: break;
        }
        if (!(wanted == shown)) {
            shown = wanted;
            drawCalendarMonth(shown.month, shown.year);
        }
        // An Abort answer to a critical error, or the process asked to end.
        if (fatalCode() == kFatalAbort) {
            windowClose(window);
            return;
        }
    }
}
