// The two small dialogs every report generator shares: which periods to
// list, and the progress window shown while a report is made up.
#pragma once

// The first period index the report covers, from the last compiled period
// L: with L > 2 "[Periods to list:][Current|All|Last Three]", with L 1 or 2
// "[Periods to list:][Current|All]" (Current L, All 0, Last Three L - 2);
// with L 0 or none, 0 without asking. With report answers set
// (reports/report_answers.h) their first period, kept within 0..L.
int askPeriodsToList();

// The progress window (formWindow). With `reopen` the window is closed and
// opened again 5 rows high at row 9 with `title` in its top border, else
// only cleared; then the label is centred on row 1, in mode 2 followed by a
// blank and `text` ("Working on: Sluggers").
void showReportProgress(int mode, const char* title, const char* label, const char* text,
                        bool reopen);

// The progress window of one report run: opened with the title at the
// first line shown, only cleared for the following ones, closed at the end.
class ReportProgress {
public:
    explicit ReportProgress(const char* title) : title_(title) {}
    ReportProgress(const ReportProgress&) = delete;
    ReportProgress& operator=(const ReportProgress&) = delete;

    // The label alone, or with `text` after it ("Working on: Aces").
    void show(const char* label, const char* text = nullptr);
    // Another screen (the player lookup) closed the window: the next line
    // opens it again.
    void forget() { up_ = false; }
    void close();

private:
    const char* title_;
    bool up_ = false;
};
