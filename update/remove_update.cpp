// Removing the last update and resetting the database.
#include "update/remove_update.h"

#include "db/record_file.h"
#include "fantasy/compile.h"
#include "store/dates.h"
#include "store/league_files.h"
#include "store/periods.h"
#include "store/player_list.h"
#include "store/season_units.h"
#include "store/tables.h"
#include "ui/alert.h"
#include "ui/environment_settings.h"
#include "ui/text.h"
#include "update/player_screens.h"
#include "update/update_file.h"

namespace {

const char* const kRemoveQuestion = "[DELETE your LAST update?][No|Yes]";
const char* const kCaution = "[CAUTION!|Use of this function|will DELETE ALL Fantasy Stats!][Exit|Continue]";
const char* const kSure = "[Are You SURE?][No..Stop!|Continue]";
const char* const kTeamFields = "[Reset Fantasy League Team fields?][No|Yes]";

constexpr std::size_t kFilePathSize = kPathFieldSize + 16;

// Delete directory + name + extension; a missing file is no error. On
// failure the user is told which file stayed, and the result is false.
bool deleteFile(const char* directory, const char* name, const char* extension) {
    char path[kFilePathSize];
    copyText(path, directory);
    appendText(path, name);
    appendText(path, extension);
    if (db::RecordFile::removeFile(path) == 0) return true;
    db::RecordFile::lastError();
    char text[96];
    copyText(text, "[Could not delete ");
    appendText(text, name);
    appendText(text, extension);
    appendText(text, ".|The database was not reset.][Ok]");
    alert(kUpdateHelpTopic, text);
    return false;
}

// A table's two files; the index first, so that a failure on the data file
// leaves records whose index is rebuilt when the table opens again.
bool deleteTable(const char* name) {
    const char* const yearly = environment().yearlyDirectory;
    return deleteFile(yearly, name, ".IDX") && deleteFile(yearly, name, ".DB");
}

// Step 2 and the file deletions of the team-fields reset, with the tables
// and the player list closed.
bool deleteSeasonFiles(bool teamFields) {
    if (!deleteTable(kStatsSchema.name) || !deleteTable(kTransSchema.name)) return false;
    if (teamFields) {
        const char* const home = environment().homeDirectory;
        if (!deleteTable(kFarmSchema.name) || !deleteFile(home, kLeagueFileName, "") ||
            !deleteFile(home, kTeamFileName, ""))
            return false;
    }
    if (deletePlayerList() != 0) {
        alert(kUpdateHelpTopic, "[Could not delete plist.db.|The database was not reset.][Ok]");
        return false;
    }
    return true;
}

// Free every player from his fantasy team, in Id order; a read or write
// failure ends the walk.
void freeEveryPlayer() {
    db::Table* const table = tables().player.table;
    db::Index* const index = tables().player.id;
    if (table == nullptr || db::Table::first(table, index) != db::result::Ok) return;
    char today[kDateTextSize];
    todayText(today);
    const char year[3] = {today[4], today[5], 0};
    do {
        PlayerRecord p{};
        if (playerRecord(p, index, RECORD_READ) != 0) return;
        copyText(p.Fl_team, "-1");
        copyText(p.Fl_pos, "-1");
        copyText(p.Status, "0");
        copyText(p.Salary, "000000");
        copyText(p.Fa_year, year);
        copyText(p.Lt_contract, "0");
        if (playerRecord(p, index, RECORD_UPDATE) != 0) return;
    } while (db::Table::next(table, index) == db::result::Ok);
}

}  // namespace

void removeLastUpdate() {
    if (alert(kUpdateHelpTopic, kRemoveQuestion) != ALERT_SECOND) return;
    PeriodMark last;
    lastCompiledPeriod(last);
    PeriodMark remove;
    remove.index = COMPILE_REMOVE_AND_RESTORE;
    // The removal is saved whole or not at all.
    SeasonUnit unit("the removal of the last update");
    if (!unit.open() || compilePeriod(remove) != 0 || last.index < 0) return;
    emptyPeriodSlot(last.index);
    unit.commit();
}

int clearTeamTotals() {
    for (int n = 0;; ++n) {
        FantasyTeam team;
        team.number = int16_t(n);
        if (loadTeam(team) != LEAGUE_FILE_OK) return 0;
        for (int16_t& total : team.totals) total = 0;
        for (double& rate : team.rates) rate = 0.0;
        if (saveTeam(team) != LEAGUE_FILE_OK) return -1;
    }
}

void resetDatabase() {
    if (alert(kUpdateHelpTopic, kCaution) != ALERT_SECOND) return;
    if (alert(kUpdateHelpTopic, kSure) != ALERT_SECOND) return;
    const bool teamFields = alert(kUpdateHelpTopic, kTeamFields) == ALERT_SECOND;

    // Every handle is dropped here and fetched again by openTables, which
    // creates the deleted tables empty and rebuilds the player list last,
    // from the new trans table.
    closePlayerList();
    closeTables();
    const bool deleted = deleteSeasonFiles(teamFields);
    if (openTables() != 0 || !deleted) return;

    if (teamFields)
        freeEveryPlayer();
    else
        clearTeamTotals();
}
