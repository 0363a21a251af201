// The answers of a report made without the screen.
#include "reports/report_answers.h"

namespace {
const ReportAnswers* answersSet = nullptr;
}  // namespace

void setReportAnswers(const ReportAnswers* answers) { answersSet = answers; }
const ReportAnswers* reportAnswers() { return answersSet; }
