// The transaction report: per fantasy team its transactions in the order
// of the trans index "Print" (team, player, date), one line each:
//
//   column 0    5                   24       32  35    41    47
//          0410 NAME, PLAYER        Cubs     SS  5     5     Drafted
//          0417                     Cubs     SS  10    0     Reserved
//          0424 Farm player                      1     1     Farm transaction
//          0501 ------------------                   0     20    Payment made
//
// The name is shown on the first line of each player only; a rule goes
// before that line, before every farm and payment line, and after the
// team's last line.
#include "reports/transaction_report.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "pick/pick_list.h"
#include "platform/dosfs.h"
#include "reports/report_heading.h"
#include "reports/report_output.h"
#include "reports/report_answers.h"
#include "reports/report_progress.h"
#include "reports/report_table.h"
#include "reports/report_teams.h"
#include "store/league_files.h"
#include "store/tables.h"
#include "ui/alert.h"
#include "ui/standard_windows.h"
#include "ui/text.h"

namespace {

const char* const kShortName = "trans";
const char* const kTitle = " Transaction Report ";
const char* const kColumnHeader = "Date Player             Pro Tm  FP Cost  Paid  Transaction";

// The text of each Type code 0-9, A and B; the two trade kinds are
// followed by the other team's name.
struct TransactionText {
    char type;
    const char* text;
};
const TransactionText kTexts[] = {
    {'0', "Waived"},
    {'1', "Drafted"},
    {'2', "Trade fr "},
    {'3', "Purchased as a Free Agent"},
    {'4', "Activated"},
    {'5', "Reserved"},
    {'6', "Farm transaction"},
    {'7', "Roster Expansion"},
    {'8', "Signed long term contract"},
    {'9', "Payment made"},
    {'A', "Changed FL positions"},
    {'B', "Traded to "},
};

constexpr char kFarmType = '6';
constexpr char kPaymentType = '9';

// Farm moves, booked (6) or still waiting for their fee (Z added, Y
// deleted): their Ids are farm players', not players'.
bool farmLine(char type) { return type == kFarmType || type == 'Z' || type == 'Y'; }

struct TransactionRun {
    platform::TextFile* file = nullptr;
    ReportTable* table = nullptr;  // gathered as well when set
    int team = 0;                  // the team listed, and its name
    std::string name;
    bool failed = false;
    bool listed = false;
    ReportProgress progress{kTitle};

    void write(bool ok) {
        if (!ok) failed = true;
    }
};

// Put `text` at column `at` of the line (cut at the line's end).
void putAt(char* line, int at, const char* text, int width = kReportLineLength) {
    for (int i = 0; text[i] != 0 && i < width && at + i < kReportLineLength; ++i)
        line[at + i] = text[i];
}

// The transaction's text: its kind's, a trade's with the other team's
// name, an unknown code as itself.
void transactionText(const TransRecord& record, char (&text)[64]) {
    const char type = record.Type[0];
    std::snprintf(text, sizeof text, "%s", record.Type);
    for (const TransactionText& t : kTexts) {
        if (t.type != type) continue;
        std::snprintf(text, sizeof text, "%s", t.text);
        if (type == '2' || type == 'B') {
            FantasyTeam other;
            other.number = textToInt(record.Trade_team);
            if (loadTeam(other) == LEAGUE_FILE_OK) appendText(text, other.name);
        }
    }
}

// The line of one transaction (and its row, which names the player on
// every line); false when its player or his professional team cannot be
// read (the list ends).
bool transactionLine(TransactionRun& run, const TransRecord& record, char (&previous)[7]) {
    char line[kReportLineLength + 1];
    std::memset(line, ' ', kReportLineLength);
    line[kReportLineLength] = 0;
    const char type = record.Type[0];
    const bool farm = farmLine(type), payment = type == kPaymentType;
    const bool newPlayer = std::strcmp(previous, record.Player_id) != 0;
    copyText(previous, record.Player_id);
    putAt(line, 0, record.Date, 4);
    ReportCells player{farm ? "Farm player" : "", "", ""};  // name, pro team, position
    if (farm) {
        putAt(line, 5, "Farm player");
    } else if (payment) {
        for (int c = 5; c <= 22; ++c) line[c] = '-';
    } else {
        PlayerTable& players = tables().player;
        PlayerRecord found{};
        if (seekPlayers(players.id, record.Player_id) != 0 ||
            playerRecord(found, players.id, RECORD_READ) != 0)
            return false;
        ProTeam pro;
        copyText(pro.number, found.Ml_team);
        if (loadProTeam(pro) != LEAGUE_FILE_OK) return false;
        if (newPlayer) putAt(line, 5, found.Name, 19);
        putAt(line, 24, pro.nickname, 7);
        putAt(line, 32, positionAbbreviation(record.Fl_pos), 2);
        player = {textCell(found.Name), textCell(pro.nickname),
                  textCell(positionAbbreviation(record.Fl_pos))};
    }
    char number[12];
    const long cost = payment ? 0 : textToLong(record.Cost);
    longToText(cost, number);
    putAt(line, 35, number, 6);
    longToText(textToLong(record.Paid), number);
    putAt(line, 41, number, 6);
    char text[64];
    transactionText(record, text);
    putAt(line, 47, text);
    if (farm || payment || newPlayer) run.write(writeReportRule(*run.file));
    run.write(writeReportLine(*run.file, line));
    if (run.table != nullptr)
        run.table->row({numberCell(run.team), run.name, textCell(record.Date),
                        textCell(record.Player_id), player[0], player[1], player[2],
                        numberCell(cost), numberCell(textToLong(record.Paid)), textCell(text)});
    return true;
}

// The list of team `number`: nothing when it has no transaction.
void teamList(TransactionRun& run, int number, const char* name) {
    TransTable& trans = tables().trans;
    char key[12];
    twoDigitText(number, key);
    int state = seekMatching(trans.table, trans.print, key);
    if (state != 0) return;
    run.write(writePageHeading(*run.file, "Transaction Report", name, kColumnHeader));
    run.listed = true;
    run.team = number;
    run.name = name;
    if (run.table != nullptr) run.table->section(name);
    char previous[7] = {};
    for (; state == 0; state = nextMatching(trans.table, trans.print, key)) {
        if (reportAborted()) break;
        TransRecord record{};
        if (transRecord(record, trans.print, RECORD_READ) != 0) break;
        if (!transactionLine(run, record, previous)) break;
    }
    run.write(writeReportRule(*run.file));
}

}  // namespace

void transactionReport() {
    if (liveFantasyTeamCount() == 0) {
        alert(kReportsHelpTopic, "[Fantasy Teams are NOT set up!][Sorry]");
        return;
    }
    platform::TextFile file;
    if (!openReportFile(file, kShortName)) return;
    TransactionRun run;
    run.file = &file;
    run.table = reportTable();
    if (run.table != nullptr)
        run.table->setColumns({"Team", "Team name", "Date", "Id", "Player", "Pro team", "FP", "Cost",
                               "Paid", "Transaction"},
                              2);

    const ReportAnswers* answers = reportAnswers();
    if (answers != nullptr ? answers->team != kEveryTeam
                           : alert(kReportsHelpTopic, "[List ALL Fantasy Teams?][Yes|No]") == ALERT_SECOND) {
        char name[24] = {};
        int team = -1;
        if (answers != nullptr) {
            team = answeredFantasyTeam(answers->team, name);
        } else {
            run.progress.show("Pick a Fantasy Team:");
            team = pickFantasyTeam(name, kReportsHelpTopic);
        }
        if (team < 0) {
            setReportCancelled(true);
        } else {
            trimRight(name);
            run.progress.show("Working on:", name);
            teamList(run, team, name);
        }
    } else {
        FantasyTeam team;
        for (int t = 0; loadLiveTeam(t, team) && !reportAborted(); ++t) {
            char name[24];
            trimmedCopy(name, team.name);
            run.progress.show("Working on:", name);
            teamList(run, t, name);
        }
    }

    if (!file.close()) run.failed = true;
    run.progress.close();
    if (run.listed || reportCancelled()) {
        finishReport(kShortName, run.failed);
        return;
    }
    alert(kReportsHelpTopic, "[No transaction's to report!][Ok]");
    discardReport(kShortName);
}
