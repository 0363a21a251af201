// The table of command verbs, one row per verb in the order --help lists
// them.
#include "shell/command_verbs.h"

#include "shell/import_verb.h"
#include "shell/report_verb.h"
#include "shell/update_verb.h"

namespace {

const CommandVerb kVerbs[] = {
    {"import", "CSV... --date MMDDYY [--roster FILE]... [--home DIR] [--dry-run]",
     "turn a week of player lines (CSV) into the period's update file", runImportVerb},
    {"update", "[--home DIR] [--dry-run]",
     "apply and compile the new update files, as the automatic update does", runUpdateVerb},
    {"report", kReportVerbUsage,
     "write a report of the reports menu (standing, summary, stats, trans, fa, rost, owner),\n"
     "      its questions answered by the options",
     runReportVerb},
};

}  // namespace

std::span<const CommandVerb> commandVerbs() { return kVerbs; }
