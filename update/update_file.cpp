// Merging an update file into the player table.
#include "update/update_file.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "db/record_file.h"
#include "store/league_files.h"
#include "store/player_maintenance.h"
#include "store/tables.h"
#include "ui/fields.h"
#include "ui/standard_windows.h"
#include "ui/text.h"
#include "update/eligibility.h"
#include "update/new_player.h"
#include "update/period_stats.h"
#include "update/update_windows.h"

namespace {

const char* const kPeriodLabel = "Period";
const char* const kCannotOpen = "cannot be opened as a record file";
const char* const kNotUpdateFile = "holds no 72-byte update records";
const char* const kNoRecord = "holds no record";
const char* const kBadPeriod = "has no free period slot";
const char* const kUnreadable = "has a record that cannot be read";
const char* const kNoUsableRecord = "holds no record that could be used";
const char* const kWriteFailed = "could not write a player's record";
const char* const kAddFailed = "could not be added to the player table";
const char* const kUpdatingLabel = "Updating";
const char kUpdateExtension[] = "upd";
constexpr int kPeriodRow = 1;
constexpr int kPlayerRow = 3;

bool aborted() { return fatalCode() == kFatalAbort; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool validEligibility(const char* text) {
    if (std::strlen(text) != kPositionCount) return false;
    for (int i = 0; i < kPositionCount; ++i)
        if (text[i] != '0' && text[i] != '1') return false;
    return true;
}

// The player the update names: by Id, else by team, position and name.
// The index he was found through, or null. `onPrevious`: the Id index
// stands on the player merged last; a file in Id order names the next one,
// and the entry after him is the first at or after the new Id when it
// holds that Id (the index is unique), as a seek would find.
db::Index* findPlayer(const UpdateRecord& work, bool onPrevious) {
    PlayerTable& players = tables().player;
    if (onPrevious && nextMatchingPlayer(players.id, work.Id) == 0) return players.id;
    if (seekPlayers(players.id, work.Id) == 0) return players.id;
    const char* key[] = {work.Ml_team, work.Ml_pos, work.Name, nullptr};
    if (db::Table::seek(players.table, players.name, key) == db::result::Found) return players.name;
    return nullptr;
}

}  // namespace

bool updateFileDate(const char* name, char (&date)[kDateTextSize]) {
    // One character, six date digits, ".upd": eleven characters.
    const std::size_t length = std::strlen(name);
    for (int i = 0; i < kDateTextSize - 1; ++i)
        date[i] = std::size_t(i) + 1 < length ? name[i + 1] : '0';
    date[kDateTextSize - 1] = 0;
    if (length != 11 || name[7] != '.') return false;
    for (int i = 0; i < 3; ++i)
        if ((name[8 + i] | 0x20) != kUpdateExtension[i]) return false;
    for (int i = 0; i < kDateTextSize - 1; ++i)
        if (!isDigit(date[i])) return false;
    const char month[3] = {date[0], date[1], 0};
    const char day[3] = {date[2], date[3], 0};
    const char year[3] = {date[4], date[5], 0};
    return dateValid(month, day, year) == 1;
}

bool validUpdateRecord(const UpdateRecord& r) {
    UpdateRecordFault unused;
    return checkUpdateRecord(r, unused);
}

int emptyPeriodSlot(int k) {
    PlayerTable& players = tables().player;
    if (players.table == nullptr || k < 0 || k >= kPlayerPeriodCount) return -1;
    PlayerRecord player{};
    int status = 0;
    for (int r = db::Table::first(players.table, players.id); r == db::result::Ok && !aborted();
         r = db::Table::next(players.table, players.id)) {
        if (playerRecord(player, players.id, RECORD_READ) != 0) continue;
        char* slot = player.Period[k];
        // Team and status stay (transactions may have stamped them); a
        // damaged slot is emptied whole.
        if (std::strlen(slot) != std::size_t(kPeriodStatsLength)) {
            copyText(player.Period[k], kEmptyPeriodStats);
        } else {
            if (std::strcmp(slot + 3, kEmptyPeriodStats + 3) == 0) continue;
            std::memcpy(slot + 3, kEmptyPeriodStats + 3, kPeriodStatsLength - 3);
        }
        if (playerRecord(player, players.id, RECORD_UPDATE) != 0) {
            status = -1;
            break;
        }
    }
    return status;
}

namespace {

// stampPeriod, leaving out the players whose Ids are in `merging`: the
// merge that follows writes their whole slot, team and status included.
void stampPeriodExcept(int k, const std::unordered_set<std::string>& merging) {
    PlayerTable& players = tables().player;
    if (players.table == nullptr || k < 0 || k >= kPlayerPeriodCount) return;
    int16_t teams = 0;
    if (recordCount(kTeamFileName, teams) != LEAGUE_FILE_OK) return;
    PlayerRecord player{};
    for (int t = 0; t < teams && t < 100 && !aborted(); ++t) {
        const char key[3] = {char('0' + t / 10), char('0' + t % 10), 0};
        if (seekPlayers(players.flTeam, key) != 0) continue;
        do {
            if (playerRecord(player, players.flTeam, RECORD_READ) != 0) continue;
            if (merging.count(player.Id) != 0) continue;
            stampPeriodSlot(player.Period[k], player.Fl_team, player.Status);
            if (playerRecord(player, players.flTeam, RECORD_UPDATE) != 0) break;
        } while (!aborted() && nextMatchingPlayer(players.flTeam, key) == 0);
    }
}

// Whether a Fl_team text names one of the `teams` fantasy teams ("00" on).
bool onTeam(const char* flTeam, int teams) {
    if (!isDigit(flTeam[0]) || !isDigit(flTeam[1]) || flTeam[2] != 0) return false;
    return (flTeam[0] - '0') * 10 + (flTeam[1] - '0') < teams;
}

// The Ids a file names (six digits once checked), looked up for every
// player of the table: kept as sorted numbers, any other spelling as text.
class IdSet {
public:
    void add(const char* id) {
        const int32_t n = number(id);
        if (n >= 0) numbers_.push_back(n);
        else others_.emplace_back(id);
    }
    void seal() { std::sort(numbers_.begin(), numbers_.end()); }
    bool has(const char* id) const {
        const int32_t n = number(id);
        if (n >= 0) return std::binary_search(numbers_.begin(), numbers_.end(), n);
        return std::find(others_.begin(), others_.end(), id) != others_.end();
    }

private:
    // Exactly six digits as a number, else -1.
    static int32_t number(const char* id) {
        int32_t n = 0;
        for (int i = 0; i < 6; ++i) {
            if (!isDigit(id[i])) return -1;
            n = n * 10 + (id[i] - '0');
        }
        return id[6] == 0 ? n : -1;
    }
    std::vector<int32_t> numbers_;
    std::vector<std::string> others_;
};

// Player slot k as the merge expects it: its statistics emptied (a slot of
// another length emptied whole) and, for a fantasy-team player the file
// does not name, his team and status stamped. True when that changed it.
bool prepareSlotOf(PlayerRecord& player, int k, int16_t teams, const IdSet& merging) {
    char* slot = player.Period[k];
    char before[sizeof player.Period[k]];
    std::memcpy(before, slot, sizeof before);
    if (std::strlen(slot) != std::size_t(kPeriodStatsLength))
        copyText(player.Period[k], kEmptyPeriodStats);
    else
        std::memcpy(slot + 3, kEmptyPeriodStats + 3, kPeriodStatsLength - 3);
    if (onTeam(player.Fl_team, teams) && !merging.has(player.Id))
        stampPeriodSlot(player.Period[k], player.Fl_team, player.Status);
    return std::memcmp(before, slot, sizeof before) != 0;
}

// emptyPeriodSlot and stampPeriodExcept in one walk over the players, each
// read once (only the fields that decide, unless his slot changes) and
// written only when his slot changes. 0 or -1.
int prepareSlot(int k, const IdSet& merging) {
    PlayerTable& players = tables().player;
    if (players.table == nullptr || k < 0 || k >= kPlayerPeriodCount) return -1;
    int16_t teams = 0;
    if (recordCount(kTeamFileName, teams) != LEAGUE_FILE_OK) teams = 0;
    const int deciding[] = {kPlayerIdField, kPlayerFlTeamField, kPlayerStatusField,
                            kPlayerFirstPeriodField + k, -1};
    PlayerRecord player{};
    for (int r = db::Table::first(players.table, players.id); r == db::result::Ok && !aborted();
         r = db::Table::next(players.table, players.id)) {
        if (playerFields(player, players.id, deciding) != 0) continue;
        if (!prepareSlotOf(player, k, teams, merging)) continue;
        // The whole record, changed the same way.
        if (playerRecord(player, players.id, RECORD_READ) != 0) continue;
        prepareSlotOf(player, k, teams, merging);
        if (playerRecord(player, players.id, RECORD_UPDATE) != 0) return -1;
    }
    return 0;
}

}  // namespace

void stampPeriod(int k) { stampPeriodExcept(k, {}); }

namespace {

// Note a refused record in the report.
void refuseRecord(UpdateFileReport* report, int32_t number, const UpdateRecord& work,
                  const UpdateRecordFault& fault) {
    if (report == nullptr) return;
    RefusedUpdateRecord refused;
    refused.number = number;
    for (std::size_t i = 0; i < 6 && work.Id[i] > 32 && work.Id[i] < 127; ++i)
        refused.id[i] = work.Id[i];
    refused.fault = fault;
    report->refused.push_back(refused);
}

int fileFailure(UpdateFileReport* report, const char* why) {
    if (report != nullptr) report->failure = why;
    return -1;
}

}  // namespace

int applyUpdateFile(const char* path, const PeriodMark& mark, UpdateFileReport* report,
                    UpdateMode mode) {
    if (mark.index < 0 || mark.index >= kPlayerPeriodCount) return fileFailure(report, kBadPeriod);
    if (tables().player.table == nullptr) return fileFailure(report, kCannotOpen);
    db::RecordFile file;
    if (db::RecordFile::open(path, file) != 0) return fileFailure(report, kCannotOpen);
    const int32_t count = file.slotCount();
    if (file.recordLength() != kUpdateRecordLength || count < 1) {
        db::RecordFile::close(file);
        return fileFailure(report, count < 1 && file.recordLength() == kUpdateRecordLength
                                           ? kNoRecord
                                           : kNotUpdateFile);
    }

    // Every record is read and checked before anything is written, so that
    // a file that cannot be read, or none of whose records can be used,
    // leaves the period as it was.
    // (Grown record by record: a damaged header's count is not trusted, a
    // record past the end of the file does not read.)
    std::vector<UpdateRecord> records;
    std::vector<bool> usable;
    // Room for a season's file at once (the count may be damaged: no more).
    records.reserve(std::size_t(std::clamp(count, 0, 4096)));
    UpdateRecordFault fault;
    int usableCount = 0;
    for (int32_t r = 1; r <= count && !aborted(); ++r) {
        UpdateRecord work{};
        if (db::RecordFile::readRecord(file, r, &work) != 0) {
            db::RecordFile::close(file);
            return fileFailure(report, kUnreadable);
        }
        const bool good = checkUpdateRecord(work, fault);
        if (good) ++usableCount;
        else refuseRecord(report, r, work, fault);
        records.push_back(work);
        usable.push_back(good);
    }
    db::RecordFile::close(file);
    if (usableCount == 0) return fileFailure(report, kNoUsableRecord);

    const bool writing = mode == UpdateMode::Apply;
    const int k = mark.index;
    int status = 0;
    if (writing) {
        char shown[kShownDateSize];
        showUpdateLine(kPeriodLabel, slashedDate(mark.date, shown), kPeriodRow);
        // The players the file names by Id get their slot from the merge.
        IdSet merging;
        for (std::size_t r = 0; r < records.size(); ++r)
            if (usable[r]) merging.add(records[r].Id);
        merging.seal();
        status = prepareSlot(k, merging);
        if (status != 0) fileFailure(report, kWriteFailed);
    }

    PlayerRecord player{};
    int used = 0;
    bool onPrevious = false;  // the Id index stands on the player found last
    for (int32_t r = 1; status == 0 && r <= int32_t(records.size()) && !aborted(); ++r) {
        if (!usable[std::size_t(r - 1)]) continue;
        UpdateRecord& work = records[std::size_t(r - 1)];
        db::Index* found = findPlayer(work, onPrevious);
        onPrevious = found == tables().player.id;
        if (found == nullptr) {
            // A new player keeps empty statistics, this period's included.
            if (!validEligibility(work.Elig_pos)) {
                copyText(work.Elig_pos, kNoEligibility);
                addEligibilityForPosition(work.Elig_pos, work.Ml_pos);
            }
            if (writing && insertNewPlayer(work) != 0) {
                refuseRecord(report, r, work, UpdateRecordFault{"Id", kAddFailed});
                continue;
            }
            ++used;
            if (report != nullptr) ++report->added;
            continue;
        }
        if (!writing) {
            ++used;
            if (report != nullptr) ++report->applied;
            continue;
        }
        if (playerRecord(player, found, RECORD_READ) != 0) continue;
        showUpdateLine(kUpdatingLabel, player.Name, kPlayerRow);

        copyText(player.Name, work.Name);
        copyText(player.Id, work.Id);
        copyText(player.Ml_league, work.Ml_league);
        copyText(player.Ml_team, work.Ml_team);
        if (std::strcmp(work.Ml_pos, "09") != 0) copyText(player.Ml_pos, work.Ml_pos);
        addEligibilityForPosition(player.Elig_pos, work.Ml_pos);
        copyText(player.Period[k], work.Stats);
        stampPeriodSlot(player.Period[k], player.Fl_team, player.Status);
        status = playerRecord(player, found, RECORD_UPDATE);
        if (status != 0) {
            fileFailure(report, kWriteFailed);
        } else {
            ++used;
            if (report != nullptr) ++report->applied;
        }
    }

    if (writing) closeUpdateWindow();
    // Nothing of the file reached a player (every new player could not be
    // added): it is not applied.
    if (status == 0 && used == 0 && !aborted()) return fileFailure(report, kNoUsableRecord);
    return status;
}
