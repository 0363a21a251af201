// The periods question and the report progress window.
#include "reports/report_progress.h"

#include <cstdio>

#include "reports/report_answers.h"
#include "reports/report_output.h"
#include "store/periods.h"
#include "ui/alert.h"
#include "ui/standard_windows.h"
#include "ui/window.h"

// Settles which period a report starts from and keeps the shared progress window up to date.
// Preset answers come before the alerts, so a run that has them never stops to ask. ReportProgress
// tracks in up_ whether its window is open and passes the opposite as reopen to
// showReportProgress.
int askPeriodsToList() {
    PeriodMark mark;
    lastCompiledPeriod(mark);
    const int last = mark.index;
    if (last <= 0) return 0;
    if (const ReportAnswers* answers = reportAnswers())
        return answers->firstPeriod < 0 ? 0 : answers->firstPeriod < last ? answers->firstPeriod : last;
    // With last 2, Last Three would be 2 - 2 = 0, the same as All, so it is offered from 3 on,
    // where it gives 1.
    if (last > 2) {
        switch (alert(kReportsHelpTopic, "[Periods to list:][Current|All|Last Three]")) {
            case 1: return 0;
            case 2: return last - 2;
            default: return last;
        }
    }
    return alert(kReportsHelpTopic, "[Periods to list:][Current|All]") == ALERT_SECOND ? 0 : last;
}

void showReportProgress(int mode, const char* title, const char* label, const char* text,
                        bool reopen) {
    Window* w = standardWindow(formWindow);
    if (w == nullptr) return;
    if (reopen) {
        windowClose(w);
        prepareWindow(formWindow, 9, 5, title);
    } else {
        windowClear(w, ' ');
    }
    char line[160];
    if (mode == 2)
        std::snprintf(line, sizeof line, "%s %s", label, text != nullptr ? text : "");
    else
        std::snprintf(line, sizeof line, "%s", label);
    writeCentred(w, 1, line);
    windowShow(w);
}

void ReportProgress::show(const char* label, const char* text) {
    showReportProgress(text != nullptr ? 2 : 1, title_, label, text, !up_);
    up_ = true;
}

void ReportProgress::close() {
    // A second close, or one after forget(), leaves the window alone.
    if (up_) windowClose(standardWindow(formWindow));
    up_ = false;
}
