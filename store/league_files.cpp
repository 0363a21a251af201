// The league-file helpers: each call is one open, one record operation and
// one close of a record file.
#include "store/league_files.h"

#include <vector>

#include "db/record_file.h"
#include "platform/dosfs.h"

using db::RecordFile;

const char* const kLeagueFileName = "flleague.db";
const char* const kTeamFileName = "flteams.db";
const char* const kProTeamFileName = "mlteams.db";

namespace {

// The league is written here first and renamed once it is safely on disk.
const char* const kLeagueTempName = "flleague.new";

// Closes the file; when the header cannot be written the handle is still
// given back, and the call reports the failure.
bool closeFile(RecordFile& file) {
    if (RecordFile::close(file) == 0) return true;
    if (file.isOpen()) platform::dosClose(file.handle);
    return false;
}

// A file that is there but will not open as a record file is damaged, not
// missing: the callers must never take it for "no league yet".
int openExisting(const char* path, RecordFile& file) {
    if (RecordFile::open(path, file) == 0) return LEAGUE_FILE_OK;
    return probePath(path) == PATH_FILE ? LEAGUE_FILE_FAILED : LEAGUE_FILE_MISSING;
}

// The header against the file: counts that add up, a free chain head inside
// the file, and exactly the bytes the slots need (a file cut short or with
// bytes past its last slot was not written by us).
bool wholeFile(const RecordFile& file, std::size_t length) {
    const int32_t slots = file.slotCount();
    if (file.recordLength() != length || slots < 0 || file.liveCount() < 0 ||
        file.deletedCount() < 0 || int64_t(file.liveCount()) + file.deletedCount() != slots ||
        file.firstFree() < 0 || file.firstFree() > slots)
        return false;
    const int64_t expected = db::kRecordFileHeaderSize + int64_t(slots) * int64_t(length + 1);
    return platform::dosFileSize(file.handle) == expected;
}

template <std::size_t L>
int loadRecord(const char* path, int32_t number, uint8_t (&record)[L]) {
    RecordFile file;
    if (int opened = openExisting(path, file); opened != LEAGUE_FILE_OK) return opened;
    int status = LEAGUE_FILE_OK;
    // A file of another record length is not one of ours: reading it would
    // mean reading a different layout (or past the buffer).
    if (!wholeFile(file, L) || RecordFile::readRecord(file, number, record) != 0)
        status = LEAGUE_FILE_FAILED;
    closeFile(file);
    return status;
}

// Stores `record` as team `number` (record number + 1): rewrites an existing
// record or appends the next one.
template <std::size_t L>
int storeRecord(const char* path, int32_t number, const uint8_t (&record)[L], bool mayCreate) {
    int probe = probePath(path);
    if (probe == PATH_DIRECTORY) return LEAGUE_FILE_FAILED;
    if (probe != PATH_FILE) {
        if (!mayCreate) return LEAGUE_FILE_MISSING;
        if (number != 0) return LEAGUE_FILE_FAILED;  // a new file starts with record 1
        if (RecordFile::create(path, uint16_t(L)) != 0) return LEAGUE_FILE_FAILED;
    }
    RecordFile file;
    if (RecordFile::open(path, file) != 0) return LEAGUE_FILE_FAILED;
    if (!wholeFile(file, L) || number < 0 || number >= INT32_MAX) {
        closeFile(file);
        return LEAGUE_FILE_FAILED;
    }
    int32_t wanted = number + 1;
    bool stored = false;
    if (wanted <= file.slotCount()) {
        stored = RecordFile::writeRecord(file, wanted, record) == 0;
    } else if (wanted == file.slotCount() + 1 && file.firstFree() == 0) {
        // With no deleted slots an add always appends, so the new record
        // gets exactly the wanted number.
        int32_t added = 0;
        stored = RecordFile::addRecord(file, added, record) == 0 && added == wanted;
    }
    bool closed = closeFile(file);
    return stored && closed ? LEAGUE_FILE_OK : LEAGUE_FILE_FAILED;
}

}  // namespace

int probePath(const char* path) {
    platform::EntryStatus status;
    platform::dosStatus(path, status);
    switch (status.kind) {
    case platform::EntryKind::File: return PATH_FILE;
    case platform::EntryKind::Directory: return PATH_DIRECTORY;
    default: return PATH_MISSING;
    }
}

int recordCount(const char* path, int16_t& count) {
    count = 0;
    RecordFile file;
    if (int opened = openExisting(path, file); opened != LEAGUE_FILE_OK) return opened;
    count = int16_t(uint16_t(uint32_t(file.slotCount()) & 0xFFFF));
    closeFile(file);
    return LEAGUE_FILE_OK;
}

int checkLeagueFile(const char* path, std::size_t recordLength, bool needsRecord) {
    RecordFile file;
    if (int opened = openExisting(path, file); opened != LEAGUE_FILE_OK) return opened;
    bool sound = wholeFile(file, recordLength);
    if (sound && needsRecord) {
        std::vector<uint8_t> record(recordLength);
        sound = file.slotCount() >= 1 && RecordFile::readRecord(file, 1, record.data()) == 0;
    }
    closeFile(file);
    return sound ? LEAGUE_FILE_OK : LEAGUE_FILE_FAILED;
}

int loadLeague(LeagueSettings& league) {
    uint8_t record[kLeagueRecordLength];
    int status = loadRecord(kLeagueFileName, 1, record);
    if (status == LEAGUE_FILE_OK) decodeLeague(record, league);
    return status;
}

int saveLeague(const LeagueSettings& league) {
    uint8_t record[kLeagueRecordLength];
    encodeLeague(league, record);
    if (probePath(kLeagueFileName) == PATH_DIRECTORY) return LEAGUE_FILE_FAILED;
    // A temporary file left by an interrupted save is never the league.
    if (RecordFile::removeFile(kLeagueTempName) != 0) return LEAGUE_FILE_FAILED;
    if (RecordFile::create(kLeagueTempName, kLeagueRecordLength) != 0) return LEAGUE_FILE_FAILED;
    RecordFile file;
    if (RecordFile::open(kLeagueTempName, file) != 0) {
        RecordFile::removeFile(kLeagueTempName);
        return LEAGUE_FILE_FAILED;
    }
    int32_t number = 0;
    bool written = RecordFile::addRecord(file, number, record) == 0 &&
                   RecordFile::commit(file) == 0;
    if (!closeFile(file) || !written) {
        RecordFile::removeFile(kLeagueTempName);
        return LEAGUE_FILE_FAILED;
    }
    // The new league is on the disk: it takes the old one's place in one
    // step, so at no moment is there no league file.
    if (platform::dosReplace(kLeagueTempName, kLeagueFileName) != 0) {
        if (probePath(kLeagueTempName) == PATH_FILE) RecordFile::removeFile(kLeagueTempName);
        return LEAGUE_FILE_FAILED;
    }
    return LEAGUE_FILE_OK;
}

int loadTeam(FantasyTeam& team) {
    uint8_t record[kFantasyTeamRecordLength];
    int status = loadRecord(kTeamFileName, int32_t(team.number) + 1, record);
    if (status == LEAGUE_FILE_OK) decodeTeam(record, team);
    return status;
}

int saveTeam(const FantasyTeam& team) {
    uint8_t record[kFantasyTeamRecordLength];
    encodeTeam(team, record);
    return storeRecord(kTeamFileName, team.number, record, true);
}

int loadProTeam(ProTeam& pro) {
    uint8_t record[kProTeamRecordLength];
    int status = loadRecord(kProTeamFileName, proTeamRecord(pro), record);
    if (status == LEAGUE_FILE_OK) decodeProTeam(record, pro);
    return status;
}

int saveProTeam(const ProTeam& pro) {
    uint8_t record[kProTeamRecordLength];
    encodeProTeam(pro, record);
    return storeRecord(kProTeamFileName, proTeamRecord(pro) - 1, record, false);
}
