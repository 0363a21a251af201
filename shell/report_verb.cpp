// The report verb.
#include "shell/report_verb.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "store/periods.h"
#include "reports/free_agent_report.h"
#include "reports/owners_report.h"
#include "reports/player_stats_report.h"
#include "reports/report_output.h"
#include "reports/report_progress.h"
#include "reports/roster_report.h"
#include "reports/standings_export.h"
#include "reports/standings_report.h"
#include "reports/summary_report.h"
#include "reports/transaction_report.h"
#include "shell/verb_session.h"
#include "ui/text.h"

namespace {

const VerbOption kOptions[] = {
    {"--period", true, false},
    {"--format", true, false},
    {"--output", true, false},
    {"--home", true, false},
};

enum class Export { None, PerTeam, PerPeriod, ScreenOnly };

// The reports of the reports menu, in its order.
struct ReportEntry {
    const char* shortName;
    const char* longName;
    const char* title;
    void (*generator)();
    Export exported;
};
const ReportEntry kReports[] = {
    {"standing", "standings", "Standings Report", standingsReport, Export::PerTeam},
    {"summary", "summary", "Statistics Summary", statisticsSummary, Export::PerPeriod},
    {"stats", "statistics", "Player Statistics", playerStatisticsReport, Export::None},
    {"trans", "transactions", "Transaction Report", transactionReport, Export::None},
    // Its league is chosen in a pick list before anything else.
    {"fa", "free-agents", "Free Agent Report", freeAgentReport, Export::ScreenOnly},
    {"rost", "rosters", "Team Rosters", rosterReport, Export::None},
    {"owner", "owners", "Owner's Report", ownersReport, Export::None},
};

const char* const kUsage =
    "usage: quillor report NAME [--period MMDDYY] [--format text|csv|html] [--output FILE] "
    "[--home DIR]\n";

std::string dosPathOf(const std::string& host) {
    std::string dos = "C:" + host;
    for (char& c : dos)
        if (c == '/') c = '\\';
    return dos;
}

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Standard output or the --output file gets `text`. False when it cannot.
bool deliver(const std::string& text, const std::string& output, std::FILE* out) {
    if (output.empty()) return std::fwrite(text.data(), 1, text.size(), out) == text.size();
    std::ofstream file(output, std::ios::binary | std::ios::trunc);
    file << text;
    file.flush();
    return bool(file);
}

// The text report through its generator into `output` (a host path), or
// through a temporary file to standard output.
int textReport(const ReportEntry& report, int first, const std::string& output, std::FILE* out,
               std::FILE* err) {
    std::string path = output;
    if (output.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillor-report-XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) {
            std::fprintf(err, "quillor report: no temporary file can be made\n");
            return 2;
        }
        ::close(fd);
        path = pattern;
    }
    CapturedReport outcome = CapturedReport::None;
    setPeriodsToListAnswer(first);
    setReportCapture(dosPathOf(path).c_str(), &outcome);
    setReportCancelled(false);
    report.generator();
    setReportCapture(nullptr, nullptr);
    setPeriodsToListAnswer(-1);

    int status = 0;
    switch (outcome) {
        case CapturedReport::Written:
            if (output.empty() && !deliver(readWhole(path), "", out)) status = 2;
            break;
        case CapturedReport::Cancelled:
            std::fprintf(err, "quillor report: the %s report needs a choice made on the screen\n",
                         report.longName);
            status = 2;
            break;
        case CapturedReport::WriteFailed:
            std::fprintf(err, "quillor report: the report cannot be written\n");
            status = 2;
            break;
        default:  // the generator stopped early; its alert, if any, has told why
            std::fprintf(err, "quillor report: the %s report was not made\n", report.longName);
            status = 2;
            break;
    }
    if (output.empty()) std::filesystem::remove(path);
    return status;
}

}  // namespace

int runReportVerb(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
    VerbArguments args;
    std::string error;
    if (!parseVerbArguments(arguments, kOptions, std::size(kOptions), args, error) ||
        args.operands.size() != 1) {
        if (!error.empty()) std::fprintf(err, "quillor report: %s\n", error.c_str());
        std::fputs(kUsage, err);
        return 2;
    }
    const ReportEntry* report = nullptr;
    for (const ReportEntry& r : kReports)
        if (args.operands[0] == r.shortName || args.operands[0] == r.longName) report = &r;
    const std::string format = args.value("--format", "text");
    if (report == nullptr || (format != "text" && format != "csv" && format != "html")) {
        std::fprintf(err, "quillor report: %s\n",
                     report == nullptr ? "no such report (standing, summary, stats, trans, fa, rost, owner)"
                                       : "the format is text, csv or html");
        return 2;
    }
    if (report->exported == Export::ScreenOnly) {
        std::fprintf(err, "quillor report: the %s report needs a choice made on the screen\n",
                     report->longName);
        return 2;
    }
    if (format != "text" && report->exported == Export::None) {
        std::fprintf(err, "quillor report: the %s report is given as text only\n", report->longName);
        return 2;
    }
    const std::string output = args.has("--output") ? hostAbsolute(args.value("--output")) : "";

    VerbSession session;
    if (!session.open(args.value("--home"), err)) return 2;
    PeriodMark last;
    lastCompiledPeriod(last);
    int first = last.index < 0 ? 0 : last.index;
    if (args.has("--period")) {
        PeriodMark probe;
        copyText(probe.date, args.value("--period").substr(0, 6).c_str());
        if (!isDateCompiled(probe)) {
            std::fprintf(err, "quillor report: no compiled period has the date %s\n",
                         args.value("--period").c_str());
            return 2;
        }
        first = probe.index;
    }

    if (format == "text") return textReport(*report, first, output, out, err);

    StandingsExport table;
    if (report->exported == Export::PerPeriod) first = last.index;
    if (!collectStandings(first, last.index, table)) {
        std::fprintf(err, "quillor report: the standings cannot be read\n");
        return 2;
    }
    const std::string text = format == "csv"
                                 ? standingsCsv(table)
                                 : standingsHtml(table, report->title, report->exported == Export::PerTeam);
    if (!deliver(text, output, out)) {
        std::fprintf(err, "quillor report: the report cannot be written\n");
        return 2;
    }
    return 0;
}
