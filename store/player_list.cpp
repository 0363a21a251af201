// The player list and its rebuild from the trans table.
#include "store/player_list.h"

#include <cstdint>
#include <vector>

#include "db/index_file.h"
#include "platform/dosfs.h"
#include "store/dates.h"
#include "store/league_files.h"
#include "store/season_display.h"
#include "store/tables.h"
#include "ui/environment_settings.h"
#include "ui/fatal_code.h"
#include "ui/text.h"

namespace {

constexpr int kListPageSize = 512;
constexpr int kKeyLength = 3;
// Periods below this index are re-stamped by the rebuild.
constexpr int kRestampedPeriods = 4;

struct PlayerListState {
    db::IndexCursor* cursor = nullptr;
    char searchKey[kKeyLength + 1] = "-12";
};
PlayerListState list;

void listPath(char (&path)[kPathFieldSize + 16]) {
    copyText(path, environment().yearlyDirectory);
    appendText(path, "plist.db");
}

bool aborted() { return fatalCode() == kFatalAbort; }

bool inList(const char* types, char c) {
    for (; *types != 0; ++types)
        if (*types == c) return true;
    return false;
}

// The compiled periods in "Period" order, each with the date of its first
// record: the answer isDateCompiled gives, gathered in one walk.
struct CompiledPeriod {
    int index;
    char date[kDateTextSize];
};

void collectCompiledPeriods(std::vector<CompiledPeriod>& periods) {
    StatsTable& stats = tables().stats;
    if (db::Table::first(stats.table, stats.period) != db::result::Ok) return;
    StatsRecord record;
    do {
        if (aborted()) return;
        if (statsRecord(record, stats.period, RECORD_READ) != 0) continue;
        const int index = textToInt(record.Period);
        if (!periods.empty() && periods.back().index == index) continue;
        CompiledPeriod p{index, {}};
        copyText(p.date, record.Date);
        periods.push_back(p);
    } while (db::Table::next(stats.table, stats.period) == db::result::Ok);
}

int compiledPeriodOf(const std::vector<CompiledPeriod>& periods, const char* date) {
    for (const CompiledPeriod& p : periods)
        if (dateDifference(p.date, date) == 0) return p.index;
    return -1;
}

// Stamp the transaction into the player's slot of period k (below 4): the
// team in characters 1-2 for the kinds that put him on a team, the kind in
// character 3.
void restampPlayer(const TransRecord& trans, int k) {
    PlayerTable& player = tables().player;
    if (seekPlayers(player.id, trans.Player_id) != 0) return;
    PlayerRecord record;
    if (playerRecord(record, player.id, RECORD_READ) != 0) return;
    char* slot = record.Period[k];
    if (textLength(slot) < 3) return;  // not a statistics text
    const char type = trans.Type[0];
    bool changed = false;
    if (type != 0 && inList("123457", type) && textLength(trans.Fl_team) >= 2) {
        slot[0] = trans.Fl_team[0];
        slot[1] = trans.Fl_team[1];
        changed = true;
    }
    if (type != 0 && inList("0123457", type)) {
        slot[2] = type;
        changed = true;
    }
    if (changed) playerRecord(record, player.id, RECORD_UPDATE);
}

void replayTransactions(db::Index* physical) {
    std::vector<CompiledPeriod> periods;
    collectCompiledPeriods(periods);
    TransTable& trans = tables().trans;
    TransRecord record;
    do {
        if (aborted()) return;
        if (transRecord(record, physical, RECORD_READ) != 0) continue;
        const char type = record.Type[0];
        if (type != 0 && inList("12347", type))
            addPlayerListEntry(record.Fl_team, record.Fl_pos, record.Player_id);
        const int k = compiledPeriodOf(periods, record.Date);
        if (k < 0 || k >= kRestampedPeriods) continue;
        restampPlayer(record, k);
    } while (db::Table::next(trans.table, physical) == db::result::Ok);
}

// Recount the roster of every fantasy team that has players.
void recountRosters() {
    PlayerTable& player = tables().player;
    for (int n = 0; n < kMaxFantasyTeams && !aborted(); ++n) {
        FantasyTeam team;
        team.number = int16_t(n);
        if (loadTeam(team) != LEAGUE_FILE_OK) break;
        char key[4];
        copyText(key, n < 10 ? "0" : "");
        char digits[4];
        appendText(key, intToText(int16_t(n), digits));
        if (seekPlayers(player.flTeam, key) != 0) continue;
        team.rosterCount = 0;
        for (int16_t& count : team.positionCounts) count = 0;
        PlayerRecord record;
        do {
            if (playerRecord(record, player.flTeam, RECORD_READ) != 0) continue;
            if (compareText(record.Status, "5") == 0) continue;
            const int position = textToInt(record.Fl_pos);
            // "-1" and damaged codes name no position and are not counted.
            if (position < 0 || position >= kFantasyPositionCount) continue;
            ++team.rosterCount;
            ++team.positionCounts[position];
        } while (nextMatchingPlayer(player.flTeam, key) == 0);
        saveTeam(team);
    }
}

// The cursor was just created: walk the trans table and fill it. 0, or -1
// when the trans table cannot be walked.
int rebuildPlayerList() {
    TransTable& trans = tables().trans;
    db::Index* physical = db::Table::index(trans.table, "Physical Index");
    if (physical == nullptr) return -1;
    const int first = db::Table::first(trans.table, physical);
    if (first == db::result::AfterLast) return 0;
    if (first != db::result::Ok) return -1;
    displayStatus("Making New DB...");
    replayTransactions(physical);
    displayStatus("Resetting 'FLTEAMS.DB'");
    recountRosters();
    hideDisplayedStatus();
    return 0;
}

}  // namespace

int openPlayerList() {
    if (list.cursor != nullptr) return 0;
    char path[kPathFieldSize + 16];
    listPath(path);
    list.cursor = db::IndexFile::open(path);
    if (list.cursor != nullptr) return 0;
    list.cursor = db::IndexFile::create(path, nullptr, kListPageSize);
    if (list.cursor == nullptr) return -1;
    if (rebuildPlayerList() != 0) {
        // Leave no half-made list behind: the next start makes it again.
        closePlayerList();
        platform::dosDelete(path);
        return -1;
    }
    return 0;
}

void closePlayerList() {
    if (list.cursor == nullptr) return;
    // One that cannot be closed is dropped all the same: the next open in
    // this process starts afresh.
    if (db::IndexCursor::close(list.cursor) != 1) db::IndexCursor::discard(list.cursor);
    list.cursor = nullptr;
}

int deletePlayerList() {
    closePlayerList();
    char path[kPathFieldSize + 16];
    listPath(path);
    platform::EntryStatus status;
    if (platform::dosStatus(path, status) != 0 || status.kind == platform::EntryKind::Missing)
        return 0;
    return platform::dosDelete(path) == 0 ? 0 : -1;
}

int resetPlayerList() {
    if (deletePlayerList() != 0) return -1;
    return openPlayerList();
}

int addPlayerListEntry(const char* team, const char* position, const char* id) {
    const int teamNumber = textToInt(team);
    const int positionNumber = textToInt(position);
    const int32_t reference = textToLong(id);
    if (teamNumber < 0 || teamNumber >= kMaxFantasyTeams || positionNumber < 0 || reference <= 0)
        return 0;
    if (list.cursor == nullptr) return -1;
    char key[kKeyLength + 1];
    key[0] = char('0' + teamNumber / 10);
    key[1] = char('0' + teamNumber % 10);
    key[2] = positionNumber == POS_PITCHER || positionNumber == POS_RELIEF_PITCHER ? '1' : '0';
    key[3] = 0;
    if (db::IndexCursor::insert(list.cursor, key, kKeyLength, reference, true) == db::idx::Ok) return 0;
    // The same player under the same key is one entry of the file.
    return db::IndexFile::lastError().reason == db::idx::DuplicateInPage ? 0 : -1;
}

int findPlayerListGroup(const char* team, int pitchers) {
    copyText(list.searchKey, team, 3);
    appendText(list.searchKey, pitchers ? "1" : "0");
    if (list.cursor == nullptr) return -1;
    int32_t reference = 0;
    return db::IndexCursor::find(list.cursor, list.searchKey, textLength(list.searchKey),
                                 &reference) == db::idx::Found
               ? 0
               : -1;
}

int nextPlayerListEntry(char (&id)[7]) {
    copyText(id, "0000-1");
    if (list.cursor == nullptr || list.cursor->state() != db::idx::Ok) return -1;
    char key[kKeyLength + 1] = {};
    int length = 0;
    if (db::IndexCursor::currentKeyLength(list.cursor, &length) != db::idx::Ok || length != kKeyLength)
        return -1;
    if (db::IndexCursor::currentKey(list.cursor, key, kKeyLength + 1) != db::idx::Ok) return -1;
    for (int i = 0; i < kKeyLength; ++i)
        if (key[i] != list.searchKey[i]) return -1;
    int32_t reference = 0;
    if (db::IndexCursor::currentRef(list.cursor, &reference) != db::idx::Ok) return -1;
    char digits[12];
    longToText(reference, digits);
    padText(digits, '0', 6, 0);
    copyText(id, digits);
    db::IndexCursor::next(list.cursor, &reference);
    return 0;
}
