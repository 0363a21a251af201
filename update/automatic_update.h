// The automatic update: every update file in the update directory whose
// date is not yet a compiled period's is merged into the player table and
// its period compiled. Files stay where they are; a file counts as applied
// because its date is a compiled period's date.
#pragma once
#include <string>
#include <vector>

#include "store/dates.h"
#include "update/update_file.h"

// Entry 1 of the update menu; the manual update runs it too. Asks
// "[<n> file(s) need updating.|This will take approx <3n> minutes!]
// [Continue|Exit]", then applies the new files in the order of the dates in
// their names (years 90-99 before 00-89, ties by name), each as the period
// after the last compiled one, compiling it after a successful merge. With
// 35 periods compiled an alert says no more can be applied and nothing more
// is. Update records or files that were refused are told in one alert;
// the run ends with "[All files updated!][Thank you]".
void automaticUpdate();

// The compile status of a period whose work could not be written to the
// disk: everything it did was undone.
constexpr int kPeriodNotSaved = -90;

// One update file an automatic update met, in the order it was taken.
struct UpdateFileOutcome {
    enum class Result {
        Applied,  // merged and compiled (Check: would be)
        Refused,  // not applied: report.failure says why
        BadName,  // no valid MMDDYY date in characters 2 to 7 of its name
    };
    std::string name;
    char date[kDateTextSize] = {};
    int period = -1;  // the period index it was given, -1 for none
    Result result = Result::Refused;
    UpdateFileReport report;
};

// What one run did: every new file (and every misnamed one), whether it
// ended for want of a free period, and the first compile that failed.
struct AutomaticUpdateRun {
    int found = 0;  // every match of "*.upd"
    std::vector<UpdateFileOutcome> files;
    bool noFreePeriod = false;   // 35 periods compiled, files left over
    int compileStatus = 0;       // non-zero: a compile failed (or its period could not be
                                 // saved, kPeriodNotSaved) and the run stopped
    bool aborted = false;        // a critical error was answered Abort
    bool writesFailed = false;   // a write failed (any answer): the run stopped there
    int refusedRecords() const;
    int refusedFiles() const;
};

// The automatic update as one operation, without a question and without an
// alert: each new file in date order is merged as the next period and
// compiled (UpdateMode::Apply), or read, checked and looked up without
// writing anything (UpdateMode::Check: the periods are numbered as Apply
// would number them). The screen version and the command verb both run it.
void applyNewUpdateFiles(UpdateMode mode, AutomaticUpdateRun& run);

// The number of update files ("*.upd" in the update directory) with a
// valid name date that is not a compiled period's. With no update file at
// all "[No update files found!][Ok]" is shown and the result is 0.
int countNewUpdateFiles();

// The step that compiles a period after its file was merged, compilePeriod
// (fantasy/compile.h). Tests may put their own in its place; null restores
// it.
using PeriodCompiler = int (*)(const PeriodMark& mark);
void setPeriodCompiler(PeriodCompiler compiler);
