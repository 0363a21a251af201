// The league-file helpers: each call is one open, one record operation and
// one close of a record file, unless the files are being kept open.
#include "store/league_files.h"

#include <string>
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

// While a KeepLeagueFilesOpen lives, the files its calls open stay open
// (found by the path they were opened by) and are closed when it goes.
struct KeptFile {
    std::string path;
    RecordFile file;
    std::size_t wholeFor = 0;  // the record length it was found whole for; 0 not looked at yet
};
int keepDepth = 0;
std::vector<KeptFile> kept;

KeptFile* keptFile(const char* path) {
    if (keepDepth == 0) return nullptr;
    for (KeptFile& k : kept)
        if (k.path == path) return &k;
    return nullptr;
}

// Keep `file` (just opened and found whole) open for the next calls; false
// when nothing is being kept, and the caller closes it.
bool keep(const char* path, RecordFile& file, std::size_t wholeFor) {
    if (keepDepth == 0) return false;
    kept.push_back(KeptFile{path, file, wholeFor});
    return true;
}

// A kept file is used for records of length L once it was found whole for
// them (a file kept by recordCount has not been looked at yet).
template <std::size_t L>
bool keptWhole(KeptFile& k) {
    if (k.wholeFor != L) {
        if (!wholeFile(k.file, L)) return false;
        k.wholeFor = L;
    }
    return true;
}

bool closeKept(const char* path) {
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (kept[i].path != path) continue;
        const bool closed = closeFile(kept[i].file);
        kept.erase(kept.begin() + long(i));
        return closed;
    }
    return true;
}

template <std::size_t L>
int loadRecord(const char* path, int32_t number, uint8_t (&record)[L]) {
    if (KeptFile* k = keptFile(path))
        return keptWhole<L>(*k) && RecordFile::readRecord(k->file, number, record) == 0 ? LEAGUE_FILE_OK
                                                                                       : LEAGUE_FILE_FAILED;
    RecordFile file;
    if (int opened = openExisting(path, file); opened != LEAGUE_FILE_OK) return opened;
    int status = LEAGUE_FILE_OK;
    // A file of another record length is not one of ours: reading it would
    // mean reading a different layout (or past the buffer).
    if (!wholeFile(file, L) || RecordFile::readRecord(file, number, record) != 0)
        status = LEAGUE_FILE_FAILED;
    if (status != LEAGUE_FILE_OK || !keep(path, file, L)) closeFile(file);
    return status;
}

// Stores `record` as team `number` (record number + 1): rewrites an existing
// record or appends the next one.
// Rewrite or append record `wanted` of an open file.
template <std::size_t L>
bool putRecord(RecordFile& file, int32_t wanted, const uint8_t (&record)[L]) {
    if (wanted <= file.slotCount()) return RecordFile::writeRecord(file, wanted, record) == 0;
    // With no deleted slots an add always appends, so the new record gets
    // exactly the wanted number.
    if (wanted != file.slotCount() + 1 || file.firstFree() != 0) return false;
    int32_t added = 0;
    return RecordFile::addRecord(file, added, record) == 0 && added == wanted;
}

template <std::size_t L>
int storeRecord(const char* path, int32_t number, const uint8_t (&record)[L], bool mayCreate) {
    if (KeptFile* k = keptFile(path)) {
        if (!keptWhole<L>(*k) || number < 0 || number >= INT32_MAX) return LEAGUE_FILE_FAILED;
        return putRecord(k->file, number + 1, record) ? LEAGUE_FILE_OK : LEAGUE_FILE_FAILED;
    }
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
    const bool stored = putRecord(file, number + 1, record);
    if (stored && keep(path, file, L)) return LEAGUE_FILE_OK;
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
    if (KeptFile* k = keptFile(path)) {
        count = int16_t(uint16_t(uint32_t(k->file.slotCount()) & 0xFFFF));
        return LEAGUE_FILE_OK;
    }
    RecordFile file;
    if (int opened = openExisting(path, file); opened != LEAGUE_FILE_OK) return opened;
    count = int16_t(uint16_t(uint32_t(file.slotCount()) & 0xFFFF));
    if (!keep(path, file, 0)) closeFile(file);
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

KeepLeagueFilesOpen::KeepLeagueFilesOpen() { ++keepDepth; }

KeepLeagueFilesOpen::~KeepLeagueFilesOpen() {
    if (--keepDepth > 0) return;
    for (KeptFile& k : kept) closeFile(k.file);
    kept.clear();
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
    // The new file takes the old one's place: a kept handle would go on
    // reading the old one.
    if (!closeKept(kLeagueFileName)) return LEAGUE_FILE_FAILED;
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
