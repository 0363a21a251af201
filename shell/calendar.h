// The calendar pop-up behind F2 and Alt-C: one month in calendarWindow.
// Up or PgUp shows the following month, Down or PgDn the preceding one,
// Home today's month again, F1 help topic 2; Enter or Esc takes it away.
#pragma once

// Runs the calendar until Enter or Escape (nothing when the standard
// windows do not exist).
void showCalendar();

// Draws one month (1-12, four-digit year) into calendarWindow and shows
// it: the month's name and year centred on the first interior row, the
// weekday initials, then the days in the columns of their weekdays.
void drawCalendarMonth(int month, int year);
