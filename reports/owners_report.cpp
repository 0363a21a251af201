// The owner's report: after the page heading, per fantasy team
//
//   (blank)
//      Aces Ltd
//      Ann Owner
//      1 Main St Suite 2
//      Springfield, IL 62701-1234
//      Phone: (217)555-0101
//    Salary Cap Bal:    200
//             Spent:     60
//              Paid:     40
//           Balance:     20
#include "reports/owners_report.h"

#include <cstdio>

#include "platform/dosfs.h"
#include "reports/report_heading.h"
#include "reports/report_output.h"
#include "reports/report_progress.h"
#include "reports/report_table.h"
#include "reports/report_teams.h"
#include "store/league_files.h"
#include "ui/alert.h"
#include "ui/standard_windows.h"
#include "ui/window.h"

namespace {

// Prints one block of address and salary lines per live fantasy team, and gathers the same values
// as a table row when a table is in use. ownersReport checks that there are teams, opens the file,
// writes the heading and sets the columns before teamLines handles each team in turn. One success
// flag runs through all the writes and the close, and its opposite goes to finishReport.
const char* const kShortName = "owner";

// The text from character n on ("" when it is shorter).
const char* from(const char* text, int n) {
    // Looking at each character before passing it keeps the result inside the string: from("627",
    // 5) gives "" instead of a pointer beyond the terminator.
    for (int i = 0; i < n; ++i)
        if (text[i] == 0) return "";
    return text + n;
}

// The team's lines, and its row when a table is gathered.
bool teamLines(platform::TextFile& file, const FantasyTeam& team) {
    char line[kReportLineLength * 2], place[64], phone[40];
    bool ok = writeReportLine(file, "");
    auto put = [&](const char* format, auto... values) {
        std::snprintf(line, sizeof line, format, values...);
        // The write stands first so that it runs even after an earlier failure; && ok then keeps
        // that failure.
        ok = writeReportLine(file, line) && ok;
    };
    // The zip is stored without its dash: "627011234" becomes "62701-1234", while a bare "62701"
    // becomes "62701-".
    std::snprintf(place, sizeof place, "%.5s-%s", team.zip, from(team.zip, 5));
    // Ten digits are split 3-3-4, so "2175550101" becomes "(217)555-0101".
    std::snprintf(phone, sizeof phone, "(%.3s)%.3s-%s", team.phone, from(team.phone, 3),
                  from(team.phone, 6));
    // What the team has spent but not yet paid: 60 spent and 40 paid leave 20.
    const int balance = int(team.totalCost) - int(team.totalPaid);
    put("   %s %s", team.name, team.name2);
    put("   %s %s", team.owner, team.owner2);
    put("   %s %s", team.address, team.address2);
    put("   %s, %s %s", team.city, team.state, place);
    put("   Phone: %s", phone);
    put(" Salary Cap Bal: %6d", int(team.salaryCapLeft));
    put("          Spent: %6d", int(team.totalCost));
    put("           Paid: %6d", int(team.totalPaid));
    put("        Balance: %6d", balance);
    if (ReportTable* table = reportTable())
        table->row({numberCell(team.number), textCell(team.name), textCell(team.name2),
                    textCell(team.owner), textCell(team.owner2), textCell(team.address),
                    textCell(team.address2), textCell(team.city), textCell(team.state), place,
                    phone, numberCell(team.salaryCapLeft), numberCell(team.totalCost),
                    numberCell(team.totalPaid), numberCell(balance)});
    return ok;
}

}  // namespace

void ownersReport() {
    // Tested before the file is opened, so there is no report to discard when no team exists.
    if (liveFantasyTeamCount() == 0) {
        alert(kReportsHelpTopic, "[NO Fantasy Teams listed!|Can't create Owner's Report.][Sorry]");
        return;
    }
    platform::TextFile file;
    if (!openReportFile(file, kShortName)) return;
    bool ok = writePageHeading(file, "Owner's Report", nullptr, nullptr);
    if (ReportTable* table = reportTable())
        table->setColumns({"Team", "Name", "Name 2", "Owner", "Owner 2", "Address", "Address 2",
                           "City", "State", "Zip", "Phone", "Salary cap balance", "Spent", "Paid",
                           "Balance"},
                          0);
    ReportProgress progress{" Owner's Report "};
    progress.show("Working...");
    FantasyTeam team;
    // ok is tested first, so no further team is loaded after a failed write; the loop also ends at
    // the first index that yields no team, or on an abort.
    for (int t = 0; ok && loadLiveTeam(t, team) && !reportAborted(); ++t)
        ok = teamLines(file, team);
    // close comes before && so that the file is closed even when a write has failed.
    ok = file.close() && ok;
    progress.close();
    finishReport(kShortName, !ok);
}
