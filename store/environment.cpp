// The environment record: its bytes in envir.dat, the start-up defaults,
// reading and saving the file. The byte layout is drawn in environment.h.
#include "store/environment.h"

#include <cstring>

#include "db/little_endian.h"
#include "db/record_file.h"
#include "platform/dosfs.h"
#include "ui/text.h"

namespace {

constexpr const char* kEnvironmentFile = "envir.dat";
// The new file is written under this name and put in place of envir.dat once
// it is complete, so a failed save never leaves the program without settings.
constexpr const char* kEnvironmentTemporary = "envir.new";

constexpr int kColourMonitorAt = 0;
constexpr int kNotIbmAt = 2;
constexpr int kSnowWaitAt = 4;
constexpr int kWhiteBackgroundAt = 6;
constexpr int kWindowColoursAt = 7;
constexpr int kShadowAttributeAt = 8;
constexpr int kShadowCharAt = 9;
constexpr int kHomeAt = 10;
constexpr int kYearlyAt = 271;
constexpr int kUpdateAt = 532;
constexpr int kChangedAt = 793;
static_assert(kChangedAt + 1 == kEnvironmentRecordLength);
static_assert(kUpdateAt + static_cast<int>(kPathFieldSize) == kChangedAt);

// The text up to its NUL, the rest of the field zero.
void putPath(uint8_t* at, const char (&path)[kPathFieldSize]) {
    std::memset(at, 0, kPathFieldSize);
    const std::size_t length = strnlen(path, kPathFieldSize - 1);
    std::memcpy(at, path, length);
}

void getPath(const uint8_t* at, char (&path)[kPathFieldSize]) {
    std::memcpy(path, at, kPathFieldSize);
    path[kPathFieldSize - 1] = '\0';
}

// A record another program (or damage) wrote: values no screen of ours
// stores. Such a file is treated like a missing one.
bool plausible(const EnvironmentSettings& s) {
    return s.colourMonitor <= 2 && (s.notIbmCompatible == 0 || s.notIbmCompatible == 1) &&
           (s.snowWait == 0 || s.snowWait == 1) && s.whiteBackground <= 2 &&
           s.windowColours <= 2;
}

bool hasControlCharacter(const char* text) {
    for (; *text != '\0'; ++text) {
        if (static_cast<unsigned char>(*text) < 32) return true;
    }
    return false;
}

}  // namespace

void encodeEnvironment(const EnvironmentSettings& s, uint8_t (&record)[kEnvironmentRecordLength]) {
    std::memset(record, 0, sizeof record);
    record[kColourMonitorAt] = s.colourMonitor;
    db::le::storeInt16(record + kNotIbmAt, s.notIbmCompatible);
    db::le::storeInt16(record + kSnowWaitAt, s.snowWait);
    record[kWhiteBackgroundAt] = s.whiteBackground;
    record[kWindowColoursAt] = s.windowColours;
    record[kShadowAttributeAt] = s.shadowAttribute;
    record[kShadowCharAt] = s.shadowChar;
    putPath(record + kHomeAt, s.homeDirectory);
    putPath(record + kYearlyAt, s.yearlyDirectory);
    putPath(record + kUpdateAt, s.updateDirectory);
    record[kChangedAt] = 0;
}

void decodeEnvironment(const uint8_t (&record)[kEnvironmentRecordLength], EnvironmentSettings& s) {
    s.colourMonitor = record[kColourMonitorAt];
    s.notIbmCompatible = db::le::loadInt16(record + kNotIbmAt);
    s.snowWait = db::le::loadInt16(record + kSnowWaitAt);
    s.whiteBackground = record[kWhiteBackgroundAt];
    s.windowColours = record[kWindowColoursAt];
    s.shadowAttribute = record[kShadowAttributeAt];
    s.shadowChar = record[kShadowCharAt];
    getPath(record + kHomeAt, s.homeDirectory);
    getPath(record + kYearlyAt, s.yearlyDirectory);
    getPath(record + kUpdateAt, s.updateDirectory);
    s.settingsChanged = record[kChangedAt];
}

bool homeDirectoryFits(std::string home) {
    if (home.empty() || home.back() != '\\') home += '\\';
    // The longer of the two derived paths must still fit its field, and a
    // control character or a second colon cannot be carried by a DOS path.
    if (home.size() + std::strlen("YEARLY\\") > kPathFieldSize - 1) return false;
    return !hasControlCharacter(home.c_str()) && home.find(':', 2) == std::string::npos;
}

int setEnvironmentDefaults() {
    EnvironmentSettings& s = environment();
    s.notIbmCompatible = 0;
    s.snowWait = 0;
    s.whiteBackground = 0;
    s.windowColours = 2;
    s.shadowAttribute = 15;
    s.shadowChar = 177;
    s.settingsChanged = 0;
    s.homeDirectory[0] = s.yearlyDirectory[0] = s.updateDirectory[0] = '\0';

    std::string home = platform::dosCurrentDirectory(platform::dosCurrentDrive());
    if (home.empty() || home.back() != '\\') home += '\\';
    if (!homeDirectoryFits(home)) return -1;

    copyText(s.homeDirectory, home.c_str());
    copyText(s.yearlyDirectory, s.homeDirectory);
    appendText(s.yearlyDirectory, "YEARLY\\");
    copyText(s.updateDirectory, s.homeDirectory);
    appendText(s.updateDirectory, "UPDATE\\");
    return 0;
}

int readEnvironmentFile() {
    db::RecordFile::lastError();
    if (db::RecordFile::checkPath(kEnvironmentFile) != 0) {
        return db::RecordFile::lastError() == db::recerr::PathMissing ? 3 : 2;
    }
    db::RecordFile file;
    if (db::RecordFile::open(kEnvironmentFile, file) != 0) return 2;

    // Only a whole record of our length is ours: a file cut short or written
    // with another record length is not read into the record.
    const long needed = db::kRecordFileHeaderSize + 1 + kEnvironmentRecordLength;
    uint8_t record[kEnvironmentRecordLength] = {};
    const bool usable = file.recordLength() == kEnvironmentRecordLength &&
                        file.slotCount() >= 1 && platform::dosFileSize(file.handle) >= needed &&
                        db::RecordFile::readRecord(file, 1, record) == 0;
    db::RecordFile::close(file);
    if (!usable) return 2;

    EnvironmentSettings loaded = environment();
    decodeEnvironment(record, loaded);
    if (!plausible(loaded)) return 2;

    loaded.settingsChanged = 0;
    environment() = loaded;
    applySnowWait();
    return 0;
}

int saveEnvironment() {
    EnvironmentSettings& s = environment();
    s.settingsChanged = 0;
    uint8_t record[kEnvironmentRecordLength];
    encodeEnvironment(s, record);

    db::RecordFile::removeFile(kEnvironmentTemporary);
    if (db::RecordFile::create(kEnvironmentTemporary, kEnvironmentRecordLength) != 0) return 2;
    db::RecordFile file;
    if (db::RecordFile::open(kEnvironmentTemporary, file) != 0) {
        db::RecordFile::removeFile(kEnvironmentTemporary);
        return 2;
    }
    int32_t number = 0;
    bool written = db::RecordFile::addRecord(file, number, record) == 0 && number == 1 &&
                   db::RecordFile::commit(file) == 0;
    written = db::RecordFile::close(file) == 0 && written;
    if (!written) {
        if (file.isOpen()) platform::dosClose(file.handle);
        db::RecordFile::removeFile(kEnvironmentTemporary);
        return 2;
    }
    // One step from the old settings to the new: never neither file.
    if (platform::dosReplace(kEnvironmentTemporary, kEnvironmentFile) != 0) {
        if (platform::dosIsFile(kEnvironmentTemporary)) db::RecordFile::removeFile(kEnvironmentTemporary);
        return 2;
    }
    return 0;
}

namespace {

char foldCase(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Whether `path` begins with `prefix`, letters in either case, "/" as "\".
bool startsWithPath(const char* path, const char* prefix) {
    for (; *prefix != 0; ++path, ++prefix) {
        const char a = *path == '/' ? '\\' : foldCase(*path);
        const char b = *prefix == '/' ? '\\' : foldCase(*prefix);
        if (a != b) return false;
    }
    return true;
}

bool sameDirectory(const char* a, const char* b) {
    if (a[0] == 0 || b[0] == 0) return a[0] == b[0];
    if (startsWithPath(a, b) && startsWithPath(b, a)) return true;
    char first[kPathFieldSize], second[kPathFieldSize];
    copyText(first, a);
    copyText(second, b);
    trimChar(first, '\\');
    trimChar(second, '\\');
    platform::FileIdentity x, y;
    return platform::dosFileIdentity(first, x) && platform::dosFileIdentity(second, y) && x == y;
}

// A directory that lay inside `oldHome` moves to the same place inside
// `newHome`; one elsewhere stays. False when the moved path would not fit.
bool carryOver(char (&path)[kPathFieldSize], const char* oldHome, const char* newHome) {
    if (!startsWithPath(path, oldHome)) return true;
    const std::string moved = std::string(newHome) + (path + std::strlen(oldHome));
    if (moved.size() > kPathFieldSize - 1) return false;
    copyText(path, moved.c_str());
    return true;
}

}  // namespace

bool adoptStartingHome(const char* startedIn, std::string& previous) {
    EnvironmentSettings& s = environment();
    if (startedIn == nullptr || startedIn[0] == 0 || sameDirectory(s.homeDirectory, startedIn))
        return false;
    previous = s.homeDirectory;
    char oldHome[kPathFieldSize];
    copyText(oldHome, s.homeDirectory);
    const std::size_t length = std::strlen(oldHome);
    if (length > 0 && oldHome[length - 1] != '\\' && oldHome[length - 1] != '/')
        appendText(oldHome, "\\");
    char yearly[kPathFieldSize], update[kPathFieldSize];
    copyText(yearly, s.yearlyDirectory);
    copyText(update, s.updateDirectory);
    // Without a usable old home (an empty field) nothing can be carried
    // over: the directories inside this home are taken.
    if (oldHome[0] == 0 || !carryOver(yearly, oldHome, startedIn) ||
        !carryOver(update, oldHome, startedIn)) {
        copyText(yearly, startedIn);
        appendText(yearly, "YEARLY\\");
        copyText(update, startedIn);
        appendText(update, "UPDATE\\");
    }
    copyText(s.homeDirectory, startedIn);
    copyText(s.yearlyDirectory, yearly);
    copyText(s.updateDirectory, update);
    s.settingsChanged = 1;
    return true;
}
