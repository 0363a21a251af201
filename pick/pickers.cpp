// The pickers that list a fixed name table or a league file.
#include "db/record_file.h"
#include "pick/pick_list.h"
#include "store/league_files.h"
#include "store/league_names.h"
#include "store/league_records.h"
#include "ui/text.h"

namespace {

// Run the shared table and, on a choice, copy the chosen text into name.
// The result is the chosen item's index, or its value when byValue is set.
int runShared(char* name, std::size_t nameSize, int helpTopic, bool byValue) {
    PickTable& t = pickTable();
    const int chosen = pickList(helpTopic, t.items);
    if (chosen < 0) return chosen;
    if (name != nullptr && nameSize > 0) copyText(name, t.items[chosen], nameSize);
    return byValue ? int(t.values[chosen]) : chosen;
}

// Open a league file whose records must have `length` bytes; false when it
// is missing, cannot be opened or holds records of another kind (reading
// them would run past the caller's buffer).
bool openLeagueFile(const char* path, uint16_t length, db::RecordFile& file) {
    if (db::RecordFile::open(path, file) != 0) return false;
    if (file.recordLength() != length) {
        db::RecordFile::close(file);
        return false;
    }
    return true;
}

}  // namespace

int pickLeague(char* name, std::size_t nameSize, int helpTopic, int withBoth) {
    const int count = withBoth ? 3 : 2;
    for (int i = 0; i < count; ++i) setPickItem(i, leagueNames[i], i);
    endPickItems(count);
    return runShared(name, nameSize, helpTopic, false);
}

int pickFantasyPosition(char* name, std::size_t nameSize, int helpTopic) {
    for (int i = 0; i < kFantasyPositionCount; ++i) setPickItem(i, fantasyPositionNames[i], i);
    endPickItems(kFantasyPositionCount);
    return runShared(name, nameSize, helpTopic, false);
}

int pickFantasyTeam(char* name, std::size_t nameSize, int helpTopic) {
    db::RecordFile file;
    if (!openLeagueFile(kTeamFileName, kFantasyTeamRecordLength, file)) return PICK_ESCAPE;
    int count = 0;
    const int32_t slots = file.slotCount();
    for (int32_t record = 1; record <= slots && count < kPickItemCapacity; ++record) {
        uint8_t bytes[kFantasyTeamRecordLength];
        if (db::RecordFile::readRecord(file, record, bytes) != 0) continue;
        FantasyTeam team;
        decodeTeam(bytes, team);
        if (team.deleted != 0) continue;
        trimRight(team.name);
        setPickItem(count++, team.name, team.number);
    }
    db::RecordFile::close(file);
    endPickItems(count);
    if (count == 0) return PICK_ESCAPE;
    return runShared(name, nameSize, helpTopic, true);
}

int pickProTeam(char* name, std::size_t nameSize, int helpTopic, const char* league) {
    if (league == nullptr) league = "2";
    const bool all = compareText(league, "2") == 0;
    db::RecordFile file;
    if (!openLeagueFile(kProTeamFileName, kProTeamRecordLength, file)) return PICK_ESCAPE;
    int count = 0;
    const int32_t slots = file.slotCount();
    for (int32_t record = 1; record <= slots && count < kPickItemCapacity; ++record) {
        uint8_t bytes[kProTeamRecordLength];
        if (db::RecordFile::readRecord(file, record, bytes) != 0) continue;
        ProTeam pro;
        decodeProTeam(bytes, pro);
        if (!all && compareText(pro.league, league) != 0) continue;
        trimRight(pro.nickname);
        setPickItem(count++, pro.nickname, textToInt(pro.number));
    }
    db::RecordFile::close(file);
    endPickItems(count);
    if (count == 0) return PICK_ESCAPE;
    return runShared(name, nameSize, helpTopic, true);
}
