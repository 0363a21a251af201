// Removing the last update and resetting the database.
#include "update/remove_update.h"

#include <string>

#include "db/record_file.h"
#include "platform/dosfs.h"
#include "fantasy/compile.h"
#include "store/dates.h"
#include "store/league_files.h"
#include "store/periods.h"
#include "store/player_list.h"
#include "store/season_tables.h"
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

// The mark of a reset under way, in the home directory: one byte, '1' when
// the team fields are reset too, '0' when not. Written and synced before the
// first file is deleted, removed once the reset is done; a start that finds
// it does the reset again from the beginning (each step may be done twice),
// so a stop at any moment leaves the season as it was or the reset done.
const char* const kResetMarkName = "reset.jnl";

std::string resetMarkPath() { return std::string(environment().homeDirectory) + kResetMarkName; }

bool markReset(bool teamFields) {
    const std::string path = resetMarkPath();
    const char mark = teamFields ? '1' : '0';
    int handle = platform::dosCreate(path.c_str());
    if (handle < 0) return false;
    bool ok = platform::dosWrite(handle, &mark, 1) == 1 && platform::dosCommit(handle) == 0;
    if (platform::dosClose(handle) != 0) ok = false;
    if (!ok) platform::dosDelete(path.c_str());
    return ok;
}

void unmarkReset() { platform::dosDelete(resetMarkPath().c_str()); }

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
    if (!markReset(teamFields)) {
        alert(kUpdateHelpTopic, "[Could not write reset.jnl.|The database was not reset.][Ok]");
        return;
    }
    runReset(teamFields);
}

namespace {

// The reset the mark asks for: 0 none, 1 keeping the team fields, 2 with
// them. A mark that cannot be read was being written: nothing was deleted
// yet, and it goes.
int markedReset() {
    const std::string path = resetMarkPath();
    if (!platform::dosIsFile(path.c_str())) return 0;
    char mark = 0;
    int handle = platform::dosOpen(path.c_str(), platform::kOpenRead);
    if (handle >= 0) {
        if (platform::dosRead(handle, &mark, 1) != 1) mark = 0;
        platform::dosClose(handle);
    }
    if (mark == '0' || mark == '1') return mark == '1' ? 2 : 1;
    unmarkReset();
    return 0;
}

}  // namespace

void deleteFilesOfInterruptedReset() {
    const int marked = markedReset();
    if (marked != 0 && !deleteSeasonFiles(marked == 2)) unmarkReset();
}

int finishInterruptedReset() {
    const int marked = markedReset();
    if (marked == 0) return 0;
    return runReset(marked == 2) ? 1 : -1;
}

bool runReset(bool teamFields) {
    // Every handle is dropped here and fetched again by openTables, which
    // creates the deleted tables empty and rebuilds the player list last,
    // from the new trans table.
    closePlayerList();
    closeTables();
    const bool deleted = deleteSeasonFiles(teamFields);
    // A file that could not be deleted ends the reset here, as the user is
    // told; it is not tried again at the next start.
    if (!deleted) unmarkReset();
    if (openTables() != 0 || !deleted) return false;

    SeasonUnit unit("the reset of the database");
    if (!unit.open()) return false;
    if (teamFields)
        freeEveryPlayer();
    else
        clearTeamTotals();
    if (unit.commit() != 0) return false;
    unmarkReset();
    return true;
}
