// The import verb.
#include "shell/import_verb.h"

#include <map>

#include "shell/verb_session.h"
#include "ui/text.h"
#include "update/csv_import.h"

namespace {

// Reads the command line, resolves the input files, opens a session on the home directory, builds
// the import and reports on it, and calls writeImport last. A refused row does not stop the
// others; it only changes the exit status. Once the session is open, each way out goes through
// session.finish, which is given the status to return.
const VerbOption kOptions[] = {
    {"--date", true, false},
    {"--roster", true, true},
    {"--home", true, false},
    {"--dry-run", false, false},
};

// The file name part of a DOS path.
std::string baseName(const std::string& path) {
    // Either separator counts, and the last one wins: "C:\A\B.TXT" gives "B.TXT". A text without a
    // separator comes back whole.
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void printProblems(const ImportResult& result, const std::map<std::string, std::string>& given,
                   std::FILE* err) {
    // Each problem is copied, so that the absolute path can be swapped for the user's spelling
    // without touching the result. An empty file name marks a problem of no single file, and row 0
    // one of a file as a whole.
    for (ImportProblem p : result.problems) {
        if (const auto name = given.find(p.file); name != given.end()) p.file = name->second;
        if (p.file.empty()) std::fprintf(err, "quillor: %s\n", p.text.c_str());
        else if (p.row == 0) std::fprintf(err, "%s: %s\n", p.file.c_str(), p.text.c_str());
        else std::fprintf(err, "%s:%d: %s\n", p.file.c_str(), p.row, p.text.c_str());
    }
}

}  // namespace

int runImportVerb(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
    VerbArguments args;
    std::string error;
    if (!parseVerbArguments(arguments, kOptions, std::size(kOptions), args, error)) {
        std::fprintf(err, "quillor import: %s\n", error.c_str());
        return kVerbStopped;
    }
    if (args.operands.empty() || !args.has("--date")) {
        std::fprintf(err, "quillor import: usage: quillor import CSV... --date MMDDYY "
                          "[--roster FILE]... [--home DIR] [--dry-run]\n");
        return kVerbStopped;
    }
    ImportRequest request;
    copyText(request.date, args.value("--date").substr(0, 8).c_str());
    // The input files are named from where the command was given, before
    // the home directory is entered.
    std::map<std::string, std::string> given;  // absolute path -> as given
    for (const std::string& file : args.operands) {
        request.files.push_back(hostAbsolute(file));
        // If two arguments resolve to the same absolute path, they share one key and messages show
        // the later spelling.
        given[request.files.back()] = file;
    }
    if (args.has("--roster"))
        for (const std::string& file : args.options.at("--roster")) {
            request.rosters.push_back(hostAbsolute(file));
            given[request.rosters.back()] = file;
        }

    VerbSession session;
    if (!session.open(args.value("--home"), err)) return kVerbStopped;
    // Set before the first path to session.finish, so that a dry run that stops early has it too.
    if (args.has("--dry-run")) session.keepSettingsFile();
    ImportResult result;
    buildImport(request, result);
    // Printed before the stop is tested, or a stopped import would end without its reasons.
    printProblems(result, given, err);
    if (result.stopped) return session.finish(kVerbStopped);

    const bool dryRun = args.has("--dry-run");
    const std::string name = baseName(importFilePath(request.date));
    std::fprintf(out, "%s: %zu player%s from %d row%s", name.c_str(), result.records.size(),
                 result.records.size() == 1 ? "" : "s", result.rowsUsed,
                 result.rowsUsed == 1 ? "" : "s");
    if (result.rowsOutsideWeek > 0)
        std::fprintf(out, ", %d row%s of other days passed over", result.rowsOutsideWeek,
                     result.rowsOutsideWeek == 1 ? "" : "s");
    if (result.newIds > 0)
        std::fprintf(out, ", %d new Retrosheet player%s numbered", result.newIds,
                     result.newIds == 1 ? "" : "s");
    if (!result.problems.empty())
        std::fprintf(out, ", %zu refused", result.problems.size());
    std::fprintf(out, "\n");

    if (dryRun) {
        std::fprintf(out, "dry run: nothing written\n");
    } else if (result.records.empty()) {
        std::fprintf(err, "quillor import: no player line is left to write\n");
    } else {
        const int written = writeImport(request, result);
        // -1 is kept apart from other failures because it means the file was there already. Both
        // end as stopped, even if rows were refused as well.
        if (written == -1) {
            std::fprintf(err, "quillor import: %s is in the update directory already\n", name.c_str());
            return session.finish(kVerbStopped);
        }
        if (written != 0) {
            std::fprintf(err, "quillor import: %s cannot be written\n", name.c_str());
            return session.finish(kVerbStopped);
        }
        std::fprintf(out, "wrote %s\n", name.c_str());
    }
    // A dry run and an empty result arrive here too. With 20 records and one problem the file is
    // written, yet the status is kVerbRefused; no records gives kVerbRefused even without a
    // problem.
    return session.finish(result.problems.empty() && !result.records.empty() ? kVerbDone : kVerbRefused);
}
