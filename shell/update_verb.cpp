// The update verb.
#include "shell/update_verb.h"

#include "shell/verb_session.h"
#include "ui/standard_windows.h"
#include "update/automatic_update.h"

namespace {

// Neither option may repeat, so a second --home or --dry-run makes parseVerbArguments fail and the
// verb end before any session is opened.
const VerbOption kOptions[] = {
    {"--home", true, false},
    {"--dry-run", false, false},
};

const char* plural(int n, const char* one, const char* many) { return n == 1 ? one : many; }

void printFile(const UpdateFileOutcome& file, bool dryRun, std::FILE* out) {
    using Result = UpdateFileOutcome::Result;
    // A misnamed file has only its name printed; the date and report are read for the other
    // results alone.
    if (file.result == Result::BadName) {
        std::fprintf(out, "%s: not applied: its name is not one character, a date MMDDYY and "
                          "\".upd\" (8.3)\n", file.name.c_str());
        return;
    }
    // Each %.2s stops after two characters, so the six-character date needs no separators of its
    // own: "103199" prints as 10/31/99.
    std::fprintf(out, "%s (%.2s/%.2s/%.2s): ", file.name.c_str(), file.date, file.date + 2,
                 file.date + 4);
    const UpdateFileReport& r = file.report;
    if (file.result == Result::Refused) {
        std::fprintf(out, "not applied: it %s\n", r.failure != nullptr ? r.failure : "cannot be used");
    } else {
        // Periods count from 0 inside the program and from 1 for the user, so index 0 prints as
        // "period 1".
        std::fprintf(out, "period %d: %d record%s %s, %d new player%s", file.period + 1, r.applied,
                     plural(r.applied, "", "s"), dryRun ? "to apply" : "applied", r.added,
                     plural(r.added, "", "s"));
        if (!r.refused.empty())
            std::fprintf(out, ", %zu record%s refused", r.refused.size(),
                         plural(int(r.refused.size()), "", "s"));
        std::fprintf(out, "\n");
    }
    // Runs after both branches, so a file turned down as a whole still lists whatever refused
    // records its report holds.
    for (const RefusedUpdateRecord& refused : r.refused)
        std::fprintf(out, "  record %d, Id %s: %s %s\n", int(refused.number),
                     refused.id[0] != 0 ? refused.id : "(none)", refused.fault.field,
                     refused.fault.problem);
}

}  // namespace

int runUpdateVerb(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
    VerbArguments args;
    std::string error;
    // Stray operands parse without an error text, and the empty text is what selects the usage
    // line below.
    if (!parseVerbArguments(arguments, kOptions, std::size(kOptions), args, error) ||
        !args.operands.empty()) {
        std::fprintf(err, "quillor update: %s\n",
                     error.empty() ? "usage: quillor update [--home DIR] [--dry-run]" : error.c_str());
        return kVerbStopped;
    }
    VerbSession session;
    if (!session.open(args.value("--home"), err)) return kVerbStopped;

    const bool dryRun = args.has("--dry-run");
    // Has to follow open: start-up is what loads the settings and may mark them as changed, so
    // clearing the mark earlier would have no effect.
    if (dryRun) session.keepSettingsFile();
    AutomaticUpdateRun run;
    applyNewUpdateFiles(dryRun ? UpdateMode::Check : UpdateMode::Apply, run);
    for (const UpdateFileOutcome& file : run.files) printFile(file, dryRun, out);
    bool anyNew = false;
    // Misnamed files do not count as new: a directory holding nothing else prints their lines and
    // then "no new update file".
    for (const UpdateFileOutcome& file : run.files)
        anyNew = anyNew || file.result != UpdateFileOutcome::Result::BadName;
    if (!anyNew) std::fprintf(out, "no new update file\n");
    if (run.noFreePeriod)
        std::fprintf(out, "all 35 periods are compiled: no more update files can be applied\n");
    if (dryRun) std::fprintf(out, "dry run: nothing written\n");

    if (run.aborted || run.writesFailed || run.compileStatus != 0) {
        // The most specific cause is tested first: a period that could not be saved is named as
        // such even when writesFailed is set too, and a compile failure is named only when neither
        // disk flag is set.
        const char* why = run.compileStatus == kPeriodNotSaved ? "a period could not be saved"
                          : run.aborted || run.writesFailed  ? "a disk error"
                                                             : "a period could not be compiled";
        std::fprintf(err, "quillor update: %s; the run stopped\n", why);
        return session.finish(kVerbStopped);
    }
    // Running out of periods counts as a refusal, status 1, even if every file handled before that
    // was applied.
    const bool refused = run.refusedFiles() > 0 || run.refusedRecords() > 0 || run.noFreePeriod;
    return session.finish(refused ? kVerbRefused : kVerbDone);
}
