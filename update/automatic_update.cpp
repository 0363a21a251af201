// The automatic update.
#include "update/automatic_update.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fantasy/compile.h"
#include "platform/critical.h"
#include "platform/dosfs.h"
#include "store/league_files.h"
#include "store/periods.h"
#include "store/season_units.h"
#include "store/table_records.h"
#include "ui/alert.h"
#include "ui/alert_text.h"
#include "ui/environment_settings.h"
#include "ui/standard_windows.h"
#include "ui/text.h"
#include "update/player_screens.h"
#include "update/update_file.h"

namespace {

const char* const kUpdatePattern = "*.upd";
const char* const kUpdateSuffix = ".upd";
const char* const kNoFilesAlert = "[No update files found!][Ok]";
const char* const kAllUpdatedAlert = "[All files updated!][Thank you]";
const char* const kWriteFailedAlert =
    "[Writing to the disk failed, so the|update stopped before it was complete.][Ok]";
const char* const kNoFreePeriodAlert =
    "[All 35 periods are compiled!|No more update files|can be applied.][Ok]";
const char* const kNotSavedAlert =
    "[The period could not be saved|(the disk is full or failed).|Nothing of it was kept: make room|"
    "and run the update again.][Ok]";

struct UpdateFile {
    std::string name;
    char date[kDateTextSize];
    int32_t day;
};

struct UpdateFiles {
    std::vector<UpdateFile> files;  // valid name dates, in date order
    int found = 0;                  // every match of the pattern
    std::vector<std::string> badNames;  // names that do not fit an update file's
};

PeriodCompiler periodCompiler = compilePeriod;

UpdateFiles findUpdateFiles() {
    UpdateFiles result;
    const std::string pattern = std::string(environment().updateDirectory) + kUpdatePattern;
    std::vector<std::string> names, unlisted;
    platform::dosFindNames(pattern.c_str(), 0, names, kUpdateSuffix, &unlisted);
    for (const std::string& name : names) {
        ++result.found;
        UpdateFile file;
        file.name = name;
        if (!updateFileDate(file.name.c_str(), file.date)) {
            result.badNames.push_back(file.name);
            continue;
        }
        file.day = dayNumber(file.date);
        result.files.push_back(file);
    }
    // Names the search never shows (not 8.3) are told too, not passed over.
    for (const std::string& name : unlisted) result.badNames.push_back(name);
    // The search gives name order; dates first, names among equal dates.
    std::stable_sort(result.files.begin(), result.files.end(),
                     [](const UpdateFile& a, const UpdateFile& b) { return a.day < b.day; });
    return result;
}

bool compiledDate(const CompiledPeriods& compiled, const char* date) {
    PeriodMark probe;
    copyText(probe.date, date);
    return compiled.find(probe);
}

int countNew(const UpdateFiles& found) {
    CompiledPeriods compiled;
    compiled.load();
    int n = 0;
    for (const UpdateFile& file : found.files)
        if (!compiledDate(compiled, file.date)) ++n;
    return n;
}

// The records and files the run refused, in one alert: the count of
// records skipped, then each file not applied with the reason, as many as
// the box holds.
constexpr int kAlertLines = 10;
constexpr int kAlertColumns = 51;

const char* const kBadNameReason = "not named like U040493.UPD";

void reportRefused(const AutomaticUpdateRun& run) {
    const int records = run.refusedRecords();
    const int files = run.refusedFiles();
    if (records == 0 && files == 0) return;
    std::string text = "[";
    char line[2 * kAlertColumns];
    int lines = 0;
    if (records > 0) {
        std::snprintf(line, sizeof line, "%d bad update record%s skipped.", records,
                      records == 1 ? "" : "s");
        text += line;
        ++lines;
    }
    if (files > 0) {
        std::snprintf(line, sizeof line, "%s%d update file%s not applied:", lines > 0 ? "|" : "",
                      files, files == 1 ? "" : "s");
        text += line;
        ++lines;
    }
    int shown = 0;
    for (const UpdateFileOutcome& file : run.files) {
        if (file.result == UpdateFileOutcome::Result::Applied) continue;
        if (lines == kAlertLines - 1 && files - shown > 1) {
            std::snprintf(line, sizeof line, "|and %d more.", files - shown);
            text += line;
            break;
        }
        const char* why = file.result == UpdateFileOutcome::Result::BadName ? kBadNameReason
                          : file.report.failure != nullptr                 ? file.report.failure
                                                                           : "cannot be used";
        const int room = kAlertColumns - 2 - int(std::strlen(why));
        char name[kAlertColumns + 1];
        alertSafeText(file.name.c_str(), room, name, sizeof name);
        std::snprintf(line, sizeof line, "|%s: %s", name, why);
        text += line;
        ++lines;
        ++shown;
    }
    text += "][Ok]";
    alert(kUpdateHelpTopic, text.c_str());
}

// The misnamed files as outcomes of a run.
void noteBadNames(const UpdateFiles& found, AutomaticUpdateRun& run) {
    for (const std::string& name : found.badNames) {
        UpdateFileOutcome outcome;
        outcome.name = name;
        outcome.result = UpdateFileOutcome::Result::BadName;
        run.files.push_back(outcome);
    }
}

}  // namespace

void setPeriodCompiler(PeriodCompiler compiler) {
    periodCompiler = compiler != nullptr ? compiler : compilePeriod;
}

int countNewUpdateFiles() {
    const UpdateFiles found = findUpdateFiles();
    if (found.found == 0) {
        alert(kUpdateHelpTopic, kNoFilesAlert);
        return 0;
    }
    return countNew(found);
}

int AutomaticUpdateRun::refusedRecords() const {
    int n = 0;
    for (const UpdateFileOutcome& file : files) n += int(file.report.refused.size());
    return n;
}

int AutomaticUpdateRun::refusedFiles() const {
    int n = 0;
    for (const UpdateFileOutcome& file : files)
        if (file.result != UpdateFileOutcome::Result::Applied) ++n;
    return n;
}

void applyNewUpdateFiles(UpdateMode mode, AutomaticUpdateRun& run) {
    run = AutomaticUpdateRun{};
    const long failedBefore = platform::failedWrites();
    const UpdateFiles found = findUpdateFiles();
    run.found = found.found;
    noteBadNames(found, run);

    const std::string directory = environment().updateDirectory;
    // A check writes nothing, so it counts the periods it would have made.
    std::vector<int32_t> checkedDays;
    int checked = 0;
    // The compiled periods change only when a file is applied: they are
    // read again for the file after it.
    CompiledPeriods compiled;
    PeriodMark last;
    bool stale = true;
    for (const UpdateFile& file : found.files) {
        if (fatalCode() == kFatalAbort) break;
        if (stale) {
            compiled.load();
            lastCompiledPeriod(last);
            stale = false;
        }
        PeriodMark mark = last;
        if (compiledDate(compiled, file.date)) continue;
        if (std::find(checkedDays.begin(), checkedDays.end(), file.day) != checkedDays.end())
            continue;
        mark.index = int16_t(mark.index + checked);
        if (mark.index >= kPlayerPeriodCount - 1) {
            run.noFreePeriod = true;
            break;
        }
        mark.index = int16_t(mark.index + 1);
        copyText(mark.date, file.date);

        UpdateFileOutcome outcome;
        outcome.name = file.name;
        copyText(outcome.date, file.date);
        const std::string path = directory + file.name;
        // A period is applied and compiled whole or not at all: a crash or
        // a failed write leaves it unapplied, to be applied again.
        std::unique_ptr<SeasonUnit> unit;
        if (mode == UpdateMode::Apply) {
            unit = std::make_unique<SeasonUnit>("the update file " + file.name);
            if (!unit->open()) {
                run.compileStatus = kPeriodNotSaved;
                break;
            }
        }
        int applied = 0;
        {
            // The period reads the teams again and again; their files stay
            // open until it is compiled, before its unit ends.
            KeepLeagueFilesOpen keep;
            applied = applyUpdateFile(path.c_str(), mark, &outcome.report, mode);
            if (applied == 0 && mode == UpdateMode::Apply) run.compileStatus = periodCompiler(mark);
        }
        if (applied == 0) {
            outcome.result = UpdateFileOutcome::Result::Applied;
            outcome.period = mark.index;
            if (mode == UpdateMode::Apply) {
                if (run.compileStatus == 0 && unit->commit() != 0) run.compileStatus = kPeriodNotSaved;
            } else {
                checkedDays.push_back(file.day);
                ++checked;
            }
        } else if (unit && outcome.report.applied + outcome.report.added > 0) {
            // A file refused half way keeps what it merged; one that merged
            // nothing leaves its period unstamped (the unit is dropped), so
            // a corrected file of the same date is applied next time.
            unit->commit();
        }
        unit.reset();
        stale = mode == UpdateMode::Apply;
        run.files.push_back(outcome);
        // A period that did not compile, or whose writes did not all reach
        // the disk, must not be built upon.
        run.writesFailed = platform::failedWrites() != failedBefore;
        if (run.compileStatus != 0 || run.writesFailed) break;
    }
    run.writesFailed = platform::failedWrites() != failedBefore;
    run.aborted = fatalCode() == kFatalAbort;
}

void automaticUpdate() {
    const UpdateFiles found = findUpdateFiles();
    if (found.found == 0) alert(kUpdateHelpTopic, kNoFilesAlert);

    const int n = countNew(found);
    AutomaticUpdateRun run;
    if (n > 0) {
        char question[120];
        std::snprintf(question, sizeof question,
                      "[%d file%s updating.|This will take approx %d minutes!][Continue|Exit]", n,
                      n == 1 ? " needs" : "s need", 3 * n);
        if (alert(kUpdateHelpTopic, question) != ALERT_FIRST) return;
        applyNewUpdateFiles(UpdateMode::Apply, run);
        if (run.aborted) return;
        if (run.noFreePeriod) alert(kUpdateHelpTopic, kNoFreePeriodAlert);
        const bool notSaved = run.compileStatus == kPeriodNotSaved;
        if (notSaved)
            alert(kUpdateHelpTopic, kNotSavedAlert);
        else if (run.writesFailed)
            alert(kUpdateHelpTopic, kWriteFailedAlert);
        reportRefused(run);
        // Nothing reports success after a failed write.
        if (notSaved || run.writesFailed) return;
    } else {
        noteBadNames(found, run);
        reportRefused(run);
    }
    alert(kUpdateHelpTopic, kAllUpdatedAlert);
}
