// The notepad behind F3 and Alt-N, and the reminders shown at start-up.
//
// A memo is one page of 18 lines of 60 characters, kept as a record of the
// "notes" table in the yearly directory (store/tables.h, kNotesSchema):
//   date    MMDDYY, the day the memo was written
//   flag    "0" a reminder still to be shown at start-up, "1" not
//   text01 .. text18  the lines, each 60 characters padded with blanks
// The index "Reminder" orders the memos by flag, so the reminders come
// first. The table is opened for each notepad or reminder run and closed
// at its end.
#pragma once

namespace db {
struct Table;
}

// The notepad. From a menu (atStartUp false): a new memo dated today is
// written in notepadWindow (Enter, Down and Right at a line's end go to the
// next line, Up and Left at its start to the previous one, F1 help topic
// 3, Esc or Alt-X ends), then "Save this Memo?" and "Remind you of this
// Memo?" decide whether and how it is added. A missing yearly directory is
// told in an alert. At start-up only the reminders are shown (and a
// missing yearly directory says nothing). Nothing when the standard
// windows do not exist or the notepad is already running.
void notepad(bool atStartUp);
// The F3/Alt-N hook: notepad(false).
void openNotepad();

// Shows the reminders one by one in "Reminder" order, each until Esc or
// Alt-X, and asks "Remind you of this Memo again?": No marks it "1" for
// good. Alt-X ends the run after that question. Nothing when the table
// does not exist; every failure ends the run without a message.
void showReminders();

// Prepare notepadWindow for a memo of `date` (MMDDYY): cleared, framed,
// " MM/DD/YY " centred on the top frame row and " Press <ESC> When Done
// With Notepad " on the bottom one. The window is not shown.
void drawNotepad(const char* date);

// Open the notes table of the yearly directory. A missing data file gives
// a new table with its index "Reminder" when `create` is set (else null).
// An index file that is missing or damaged is rebuilt without a message;
// when that fails only the index file is removed, so the memos stay for
// the next run. Files are removed as a whole only when the table was made
// by this call. A data file that cannot be opened, or holds a table of
// other fields, is left alone. Null on any failure.
db::Table* openNotes(bool create);
