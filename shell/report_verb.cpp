// The report verb.
#include "shell/report_verb.h"

#include <strings.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include "reports/free_agent_report.h"
#include "reports/owners_report.h"
#include "reports/player_stats_report.h"
#include "reports/report_answers.h"
#include "reports/report_output.h"
#include "reports/report_table.h"
#include "reports/report_teams.h"
#include "reports/roster_report.h"
#include "reports/standings_report.h"
#include "reports/summary_report.h"
#include "reports/transaction_report.h"
#include "shell/verb_session.h"
#include "store/league_files.h"
#include "store/periods.h"
#include "store/tables.h"
#include "ui/text.h"
#include "update/csv_import.h"

namespace {

// Makes one menu report from command-line options and returns 0 or 2. The options are parsed and
// checked against what the chosen report asks before a session is opened; names and dates are then
// looked up in the league data to fill a ReportAnswers. The generator receives those answers, an
// optional row table and a capture path through setters rather than parameters. Its result goes
// straight to the output file or passes through a temporary one. Once the session is open, every
// way out goes through its finish(). In this table the first flag marks an option with a value,
// the second one that may be repeated.
const VerbOption kOptions[] = {
    {"--period", true, false}, {"--format", true, false}, {"--output", true, false},
    {"--home", true, false},   {"--team", true, false},   {"--pro", false, false},
    {"--fantasy", false, false}, {"--player", true, true}, {"--league", true, false},
    {"--position", true, true},
};

// The questions a report asks, each answered by its option.
enum Asks : unsigned {
    // Each question has its own bit, so a report's set is an OR of them: standings has 1 | 2 = 3,
    // and --league is refused there because 3 & 16 is 0.
    kAsksPeriods = 1,    // --period
    kAsksTeam = 2,       // --team
    kAsksTeamKind = 4,   // --pro, --fantasy
    kAsksPlayers = 8,    // --player
    kAsksLeague = 16,    // --league
    kAsksPositions = 32, // --position
};

// The reports of the reports menu, in its order.
struct ReportEntry {
    const char* shortName;
    const char* longName;
    const char* title;
    void (*generator)();
    // An OR of Asks bits. With 0 the report takes only --format, --output and --home.
    unsigned asks;
};
const ReportEntry kReports[] = {
    {"standing", "standings", "Standings Report", standingsReport,
     kAsksPeriods | kAsksTeam},
    {"summary", "summary", "Statistics Summary", statisticsSummary, 0},
    {"stats", "statistics", "Player Statistics", playerStatisticsReport,
     kAsksPeriods | kAsksTeam | kAsksTeamKind | kAsksPlayers},
    {"trans", "transactions", "Transaction Report", transactionReport, kAsksTeam},
    {"fa", "free-agents", "Free Agents", freeAgentReport,
     kAsksLeague | kAsksPositions},
    {"rost", "rosters", "Team Rosters", rosterReport, kAsksTeam | kAsksTeamKind},
    {"owner", "owners", "Owner's Report", ownersReport, 0},
};

// Ties an option to the question it answers. An option without a row here, such as --output, is
// accepted for every report; --pro and --fantasy share one bit because they answer the same
// question.
struct OptionAsk {
    const char* option;
    unsigned ask;
};
const OptionAsk kOptionAsks[] = {
    {"--period", kAsksPeriods},     {"--team", kAsksTeam},       {"--pro", kAsksTeamKind},
    {"--fantasy", kAsksTeamKind},   {"--player", kAsksPlayers},  {"--league", kAsksLeague},
    {"--position", kAsksPositions},
};


// Expects an absolute host path: "/tmp/a.rpt" becomes "C:\tmp\a.rpt".
std::string dosPathOf(const std::string& host) {
    std::string dos = "C:" + host;
    for (char& c : dos)
        if (c == '/') c = '\\';
    return dos;
}

// Binary mode keeps the report's bytes as they were written. A file that cannot be opened gives an
// empty string, not an error.
std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Standard output or the --output file gets `text`. False when it cannot.
bool deliver(const std::string& text, const std::string& output, std::FILE* out) {
    if (output.empty()) return std::fwrite(text.data(), 1, text.size(), out) == text.size();
    std::ofstream file(output, std::ios::binary | std::ios::trunc);
    file << text;
    // Buffered text may fail only when it reaches the disk, so the stream is flushed before its
    // state is taken as the result.
    file.flush();
    return bool(file);
}

// Compares without regard to case. Only the stored text b loses its trailing blanks; blanks typed
// at the end of a still count.
bool sameText(const std::string& a, const char* b) {
    std::string t = b;
    // For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole text is erased.
    t.erase(t.find_last_not_of(' ') + 1);
    return strcasecmp(a.c_str(), t.c_str()) == 0;
}

bool isNumber(const std::string& text) {
    // At most four digits, so the std::stoi calls that follow this test can neither throw nor
    // overflow.
    if (text.empty() || text.size() > 4) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// --team: a live fantasy team by its number or name, or a professional
// team by its number, abbreviation or nickname. -1 when none is.
int findTeam(const std::string& wanted, bool professional) {
    if (professional) {
        int16_t count = 0;
        // Without a readable record count there is nothing to walk, which the caller sees as an
        // unknown team.
        if (recordCount(kProTeamFileName, count) != LEAGUE_FILE_OK) return -1;
        for (int t = 0; t < count; ++t) {
            ProTeam pro;
            char key[12];
            twoDigitText(t, key);
            copyText(pro.number, key);
            // A record that cannot be loaded is passed over, so the teams after it can still be
            // found.
            if (loadProTeam(pro) != LEAGUE_FILE_OK) continue;
            if ((isNumber(wanted) && std::stoi(wanted) == t) || sameText(wanted, pro.abbreviation) ||
                sameText(wanted, pro.nickname))
                return t;
        }
        return -1;
    }
    FantasyTeam team;
    // Team numbers count from 0, and the walk ends at the first number that loadLiveTeam refuses.
    // Number and name are tried on each team in turn, so the lowest matching team wins.
    for (int t = 0; loadLiveTeam(t, team); ++t)
        if ((isNumber(wanted) && std::stoi(wanted) == t) || sameText(wanted, team.name)) return t;
    return -1;
}

// --player: the Id of a player of the team (fantasy: on its roster now;
// professional: of that club) named by his Id or his name; "" when none is.
std::string findPlayer(const std::string& wanted, int team, bool professional) {
    PlayerTable& players = tables().player;
    // The index decides what the two-digit key means: a professional club or a fantasy team.
    db::Index* index = professional ? players.mlTeam : players.flTeam;
    char key[12];
    twoDigitText(team, key);
    for (int state = seekPlayers(index, key); state == 0; state = nextMatchingPlayer(index, key)) {
        PlayerRecord player{};
        // A failed read ends the search, and the player is then reported as not found.
        if (playerRecord(player, index, RECORD_READ) != 0) break;
        // The Id must match exactly, while the name may differ in case. The Id is returned in both
        // cases, so the answers hold Ids only.
        if (wanted == player.Id || sameText(wanted, player.Name)) return player.Id;
    }
    return "";
}

// --period: a compiled period's date, or the periods question's answers.
bool firstPeriod(const std::string& text, int last, int& first) {
    if (text == "current") {
        first = last;
    } else if (text == "all") {
        first = 0;
    } else if (text == "last-three") {
        // Counts the last period itself: with last = 7 the report starts at 5. With last = 1 this
        // gives -1, which is raised to 0 below.
        first = last - 2;
    } else {
        PeriodMark probe;
        // Only six characters are copied, whatever the length of the text; the size test on the
        // next line then refuses anything longer or shorter.
        copyText(probe.date, text.substr(0, 6).c_str());
        if (text.size() != 6 || !isDateCompiled(probe)) return false;
        first = probe.index;
    }
    if (first < 0) first = 0;
    return true;
}

// The answers from the options; false with the reason on `err`.
bool readAnswers(const VerbArguments& args, const ReportEntry& report, ReportAnswers& answers,
                 std::FILE* err) {
    PeriodMark last;
    lastCompiledPeriod(last);
    // The last compiled period is the default. An index below 0 becomes 0, so the answer is never
    // negative.
    answers.firstPeriod = last.index < 0 ? 0 : last.index;
    if (args.has("--period") && !firstPeriod(args.value("--period"), last.index, answers.firstPeriod)) {
        std::fprintf(err, "quillor report: no compiled period has the date %s\n",
                     args.value("--period").c_str());
        return false;
    }
    // --fantasy needs no handling here, since the absence of --pro already means fantasy teams.
    answers.professional = args.has("--pro");
    if (args.has("--team")) {
        answers.team = findTeam(args.value("--team"), answers.professional);
        if (answers.team < 0) {
            std::fprintf(err, "quillor report: there is no %s team %s\n",
                         answers.professional ? "professional" : "fantasy",
                         args.value("--team").c_str());
            return false;
        }
    } else if (answers.professional && (report.asks & kAsksPlayers) != 0) {
        std::fprintf(err, "quillor report: the %s report of professional players needs --team\n",
                     report.longName);
        return false;
    }
    // Must come after --team, because the players are looked up within answers.team. The first
    // unknown name ends the whole request.
    if (args.has("--player")) {
        if (answers.team == kEveryTeam) {
            std::fprintf(err, "quillor report: --player needs --team\n");
            return false;
        }
        for (const std::string& wanted : args.options.at("--player")) {
            const std::string id = findPlayer(wanted, answers.team, answers.professional);
            if (id.empty()) {
                std::fprintf(err, "quillor report: the team has no player %s\n", wanted.c_str());
                return false;
            }
            answers.players.push_back(id);
        }
    }
    if (args.has("--league")) {
        const std::string league = args.value("--league");
        const char* code = professionalLeagueCode(league);
        if (code != nullptr) {
            // Turns the code's first digit into its number, so "1" gives 1.
            answers.league = code[0] - '0';
        } else if (league == "2" || strcasecmp(league.c_str(), "both") == 0) {
            answers.league = LEAGUE_BOTH;
        } else {
            std::fprintf(err, "quillor report: the league is NL, AL or both\n");
            return false;
        }
    }
    if (args.has("--position")) {
        for (const std::string& wanted : args.options.at("--position")) {
            const char* code = playerPositionCode(wanted);
            if (code == nullptr) {
                std::fprintf(err, "quillor report: %s is not a position\n", wanted.c_str());
                return false;
            }
            answers.positions.push_back(textToInt(code));
        }
    }
    return true;
}

// The report through its generator, its text as the Disk route writes it
// into `path` (a host path). 0, or 2 with the reason on `err`.
int runGenerator(const ReportEntry& report, const ReportAnswers& answers, ReportTable* table,
                 const std::string& path, std::FILE* err) {
    CapturedReport outcome = CapturedReport::None;
    // The generator takes no arguments, so everything it needs is set beforehand. A cancel mark
    // left from earlier is cleared too.
    setReportAnswers(&answers);
    setReportTable(table);
    setReportCapture(dosPathOf(path).c_str(), &outcome);
    setReportCancelled(false);
    report.generator();
    // The setters were given pointers to the caller's objects and to the local outcome, so they
    // are reset before this function returns and those pointers go stale.
    setReportCapture(nullptr, nullptr);
    setReportTable(nullptr);
    setReportAnswers(nullptr);
    setReportCancelled(false);

    switch (outcome) {
        case CapturedReport::Written:
            return 0;
        case CapturedReport::WriteFailed:
            std::fprintf(err, "quillor report: the report cannot be written\n");
            return 2;
        default:  // the generator stopped early; its alert, if any, has told why
            std::fprintf(err, "quillor report: the %s report was not made\n", report.longName);
            return 2;
    }
}

// A temporary host file for the text on its way; "" when none can be made.
std::string temporaryFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillor-report-XXXXXX").string();
    // mkstemp creates the file and puts its real name into pattern. The descriptor is closed
    // because the generator writes by path.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return "";
    ::close(fd);
    return pattern;
}

}  // namespace

int runReportVerb(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
    VerbArguments args;
    std::string error;
    if (!parseVerbArguments(arguments, kOptions, std::size(kOptions), args, error) ||
        args.operands.size() != 1) {
        // A wrong number of operands leaves error empty, and then only the usage line is printed.
        if (!error.empty()) std::fprintf(err, "quillor report: %s\n", error.c_str());
        std::fprintf(err, "usage: quillor report %s\n", kReportVerbUsage);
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
    for (const OptionAsk& o : kOptionAsks)
        if (args.has(o.option) && (report->asks & o.ask) == 0) {
            std::fprintf(err, "quillor report: the %s report takes no %s\n", report->longName, o.option);
            return 2;
        }
    if (args.has("--pro") && args.has("--fantasy")) {
        std::fprintf(err, "quillor report: --pro or --fantasy, not both\n");
        return 2;
    }
    // Made absolute before the session opens, so a relative name is resolved from the directory
    // the command was started in.
    const std::string output = args.has("--output") ? hostAbsolute(args.value("--output")) : "";

    VerbSession session;
    if (!session.open(args.value("--home"), err)) return 2;
    ReportAnswers answers;
    if (!readAnswers(args, *report, answers, err)) return session.finish(2);

    // The text is written where it goes, or through a temporary file.
    const bool direct = format == "text" && !output.empty();
    // For csv and html the generator's text also lands in the temporary file, but only the
    // gathered rows are used.
    const std::string path = direct ? output : temporaryFile();
    if (path.empty()) {
        std::fprintf(err, "quillor report: no temporary file can be made\n");
        return session.finish(2);
    }
    ReportTable table;
    const int status = runGenerator(*report, answers, format == "text" ? nullptr : &table, path, err);
    std::string text;
    if (status == 0 && !direct)
        text = format == "text" ? readWhole(path) : format == "csv" ? table.csv() : table.html(report->title);
    // Comes after readWhole, which still needs the file, and before the status is tested, so a
    // failed report leaves no temporary file behind.
    if (!direct) std::filesystem::remove(path);
    if (status != 0 || direct) return session.finish(status);
    if (!deliver(text, output, out)) {
        std::fprintf(err, "quillor report: the report cannot be written\n");
        return session.finish(2);
    }
    return session.finish(0);
}
