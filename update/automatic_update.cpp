// The automatic update.
#include "update/automatic_update.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "fantasy/compile.h"
#include "fantasy/periods.h"
#include "platform/dosfs.h"
#include "shell/environment.h"
#include "shell/standard_windows.h"
#include "store/table_records.h"
#include "ui/alert.h"
#include "ui/text.h"
#include "update/player_screens.h"
#include "update/update_file.h"

namespace {

const char* const kUpdatePattern = "*.upd";
const char* const kNoFilesAlert = "[No update files found!][Ok]";
const char* const kAllUpdatedAlert = "[All files updated!][Thank you]";
const char* const kNoFreePeriodAlert =
    "[All 35 periods are compiled!|No more update files|can be applied.][Ok]";

struct UpdateFile {
    std::string name;
    char date[kDateTextSize];
    int32_t day;
};

struct UpdateFiles {
    std::vector<UpdateFile> files;  // valid name dates, in date order
    int found = 0;                  // every match of the pattern
    int badNames = 0;               // matches without a valid name date
};

PeriodCompiler periodCompiler = compilePeriod;

UpdateFiles findUpdateFiles() {
    UpdateFiles result;
    const std::string pattern = std::string(environment().updateDirectory) + kUpdatePattern;
    platform::FindData data;
    for (int r = platform::dosFindFirst(pattern.c_str(), 0, data); r == 0;
         r = platform::dosFindNext(data)) {
        ++result.found;
        UpdateFile file;
        file.name = data.name;
        if (!updateFileDate(file.name.c_str(), file.date)) {
            ++result.badNames;
            continue;
        }
        file.day = dayNumber(file.date);
        result.files.push_back(file);
    }
    // The search gives name order; dates first, names among equal dates.
    std::stable_sort(result.files.begin(), result.files.end(),
                     [](const UpdateFile& a, const UpdateFile& b) { return a.day < b.day; });
    return result;
}

bool compiledDate(const char* date) {
    PeriodMark probe;
    copyText(probe.date, date);
    return isDateCompiled(probe);
}

int countNew(const UpdateFiles& found) {
    int n = 0;
    for (const UpdateFile& file : found.files)
        if (!compiledDate(file.date)) ++n;
    return n;
}

// The records and files the run refused, in one alert.
void reportRefused(int records, int files) {
    if (records == 0 && files == 0) return;
    char text[120] = "[";
    char line[50];
    if (records > 0) {
        std::snprintf(line, sizeof line, "%d bad update record%s skipped.", records,
                      records == 1 ? "" : "s");
        appendText(text, line);
    }
    if (files > 0) {
        std::snprintf(line, sizeof line, "%s%d update file%s not applied.", records > 0 ? "|" : "",
                      files, files == 1 ? "" : "s");
        appendText(text, line);
    }
    appendText(text, "][Ok]");
    alert(kUpdateHelpTopic, text);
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

void automaticUpdate() {
    const UpdateFiles found = findUpdateFiles();
    int refusedRecords = 0;
    int refusedFiles = found.badNames;
    if (found.found == 0) alert(kUpdateHelpTopic, kNoFilesAlert);

    const int n = countNew(found);
    if (n > 0) {
        char question[120];
        std::snprintf(question, sizeof question,
                      "[%d file%s updating.|This will take approx %d minutes!][Continue|Exit]", n,
                      n == 1 ? " needs" : "s need", 3 * n);
        if (alert(kUpdateHelpTopic, question) != 0) return;

        const std::string directory = environment().updateDirectory;
        for (const UpdateFile& file : found.files) {
            if (fatalCode() == kFatalAbort) return;
            PeriodMark mark;
            lastCompiledPeriod(mark);
            if (compiledDate(file.date)) continue;
            if (mark.index >= kPlayerPeriodCount - 1) {
                alert(kUpdateHelpTopic, kNoFreePeriodAlert);
                break;
            }
            mark.index = int16_t(mark.index + 1);
            copyText(mark.date, file.date);
            const std::string path = directory + file.name;
            if (applyUpdateFile(path.c_str(), mark, &refusedRecords) == 0)
                periodCompiler(mark);
            else
                ++refusedFiles;
        }
    }
    if (fatalCode() == kFatalAbort) return;
    reportRefused(refusedRecords, refusedFiles);
    alert(kUpdateHelpTopic, kAllUpdatedAlert);
}
