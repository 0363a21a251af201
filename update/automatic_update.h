// The automatic update: every update file in the update directory whose
// date is not yet a compiled period's is merged into the player table and
// its period compiled. Files stay where they are; a file counts as applied
// because its date is a compiled period's date.
#pragma once
#include "shell/dates.h"

// Entry 1 of the update menu; the manual update runs it too. Asks
// "[<n> file(s) need updating.|This will take approx <3n> minutes!]
// [Continue|Exit]", then applies the new files in the order of the dates in
// their names (years 90-99 before 00-89, ties by name), each as the period
// after the last compiled one, compiling it after a successful merge. With
// 35 periods compiled an alert says no more can be applied and nothing more
// is. Update records or files that were refused are told in one alert;
// the run ends with "[All files updated!][Thank you]".
void automaticUpdate();

// The number of update files ("*.upd" in the update directory) with a
// valid name date that is not a compiled period's. With no update file at
// all "[No update files found!][Ok]" is shown and the result is 0.
int countNewUpdateFiles();

// The step that compiles a period after its file was merged, compilePeriod
// (fantasy/compile.h). Tests may put their own in its place; null restores
// it.
using PeriodCompiler = int (*)(const PeriodMark& mark);
void setPeriodCompiler(PeriodCompiler compiler);
