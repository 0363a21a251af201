// The farm call-up check.
#include "store/farm_call_up.h"

#include "store/league_files.h"
#include "store/season_display.h"
#include "store/tables.h"
#include "ui/alert_text.h"
#include "ui/text.h"

namespace {
constexpr int kNameWidth = 18;
// Room for a name in the alert box.
constexpr int kAlertColumns = 40;
}  // namespace

int farmCallUpCheck(const FarmRecord& query) {
    FarmTable& farm = tables().farm;
    if (farm.table == nullptr) return -1;

    // The farm index stores the bare last name at full width, so the comma becomes a terminator
    // before the padding: "SMITH, JOHN" is searched as "SMITH" followed by 13 blanks.
    char lastName[sizeof query.Lname];
    copyText(lastName, query.Lname);
    replaceChar(lastName, ',', 0);
    padText(lastName, ' ', kNameWidth, 1);
    char team[sizeof query.Ml_team], pos[sizeof query.Ml_pos];
    copyText(team, query.Ml_team);
    copyText(pos, query.Ml_pos);
    const char* key[] = {team, pos, lastName, nullptr};
    if (db::Table::seek(farm.table, farm.mlTeam, key) != db::result::Found) return 0;

    FarmRecord found{};
    // Reads the record the seek stopped on. The delete below acts on that same position in the
    // mlTeam index, so nothing in between may move it.
    if (farmRecord(found, farm.mlTeam, RECORD_READ) != 0) return -1;
    FantasyTeam fantasy;
    fantasy.number = textToInt(found.Fl_team);
    // Loading the team before the delete means a failure here leaves the farm record in place.
    const int loaded = loadTeam(fantasy);
    if (loaded != LEAGUE_FILE_OK) return loaded;
    if (farmRecord(found, farm.mlTeam, RECORD_DELETE) != 0) return -1;

    char name[sizeof query.Lname];
    copyText(name, query.Lname);
    trimRight(name);
    char teamName[sizeof fantasy.name];
    copyText(teamName, fantasy.name);
    trimRight(teamName);
    char safeName[48], safeTeam[48];
    alertSafeText(name, kAlertColumns, safeName, sizeof safeName);
    alertSafeText(teamName, kAlertColumns, safeTeam, sizeof safeTeam);
    // Exactly large enough: two names of at most 47 characters, 65 of fixed text and the
    // terminator make 160. Longer wording needs a larger buffer.
    char text[160];
    copyText(text, "[");
    appendText(text, safeName);
    appendText(text, "|");
    appendText(text, safeTeam);
    appendText(text, "|is called up to the Majors!|Deleting him from the Farm DB][Ok]");
    displayAlert(kNoHelpMessage, text);
    return 0;
}
