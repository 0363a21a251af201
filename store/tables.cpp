// Opening, repairing and closing the season's tables, and their record
// operations.
#include "store/tables.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/keyboard.h"
#include "store/damaged_data_file.h"
#include "store/season_display.h"
#include "ui/environment_settings.h"
#include "ui/text.h"

namespace {

// Long database work discards type-ahead before each step; a step is far
// shorter than a keystroke, so the keyboard is looked at a few times a
// second at most (each look is a system call or two) and the keys typed
// meanwhile still go.
constexpr int64_t kTypeAheadIntervalMs = 250;
int64_t lastTypeAheadDiscard = INT64_MIN / 2;

void discardTypeAhead() {
    const int64_t now = platform::coarseMonotonicMs();
    if (now - lastTypeAheadDiscard < kTypeAheadIntervalMs && now >= lastTypeAheadDiscard) return;
    lastTypeAheadDiscard = now;
    platform::keyFlush();
}

Tables shared;
// Set while a start after an unclean run rebuilds every index file.
bool rebuildEveryIndex = false;

constexpr int kMaxSlots = 47;
constexpr std::size_t kTablePathSize = kPathFieldSize + 16;

void tablePath(const TableSchema& schema, char (&path)[kTablePathSize]) {
    copyText(path, environment().yearlyDirectory);
    appendText(path, schema.name);
}

bool sameName(const char* a, const char* b) {
    for (; *a != 0 && *b != 0; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

// The data file holds a table of exactly the schema's fields: anything else
// (another table copied over it) must not be opened as this one.
bool fieldsMatch(db::Table* table, const TableSchema& schema) {
    const char* const* names = db::Table::fieldNames(table);
    if (names == nullptr) return false;
    int i = 0;
    for (; names[i] != nullptr && schema.fields[i] != nullptr; ++i)
        if (!sameName(names[i], schema.fields[i])) return false;
    return names[i] == nullptr && schema.fields[i] == nullptr;
}

// A new index file with every index of the schema, built from the records.
int writeIndexes(db::Table* table, const TableSchema& schema) {
    discardTypeAhead();
    if (db::Table::rebuildIndexFile(table, schema.pageSize, 1) != db::result::Ok) return -1;
    for (int i = 0; i < schema.indexCount; ++i) {
        discardTypeAhead();
        if (db::Table::defineIndex(table, schema.indexes[i].name, schema.indexes[i].keys) != db::result::Ok)
            return -1;
    }
    return 0;
}

bool everyIndexDefined(db::Table* table, const TableSchema& schema) {
    for (int i = 0; i < schema.indexCount; ++i)
        if (db::Table::index(table, schema.indexes[i].name) == nullptr) return false;
    return true;
}

void showCorruptedAlert(const TableSchema& schema) {
    if (schema.alertName == nullptr) return;
    char text[96];
    copyText(text, "[Your ");
    appendText(text, schema.alertName);
    appendText(text, " DB index file is corrupted!|Re-writing it.][Ok]");
    displayAlert(kNoHelpTopic, text);
}

// Open one table into `table` and its index handles into `slots` (schema
// order). 0 or -1; on failure the table is closed and every handle null.
int openTable(const TableSchema& schema, db::Table*& table, db::Index** const* slots) {
    if (table != nullptr && !rebuildEveryIndex) return 0;
    discardTypeAhead();
    char path[kTablePathSize];
    tablePath(schema, path);

    db::Table* t = table;
    bool repair = rebuildEveryIndex;
    if (t == nullptr) {
        t = db::Table::open(path);
        const int error = db::Table::error();
        if (t == nullptr) {
            // Only a data file that is not there may be made anew; one that
            // exists but will not open holds the season and stays untouched.
            if (const int exists = db::Table::checkPath(path); exists != db::kDataFileMissing) {
                if (exists == db::kDataFileExists && error == db::tableerr::DataFile)
                    tellUnreadableDataFile(schema, "its header cannot be read");
                return -1;
            }
            discardTypeAhead();
            t = db::Table::create(path, schema.pageSize, schema.fields);
            if (t == nullptr) return -1;
            if (writeIndexes(t, schema) != 0) {
                db::Table::close(t);
                db::Table::removeFiles(path);
                return -1;
            }
            // Closing commits both files; the table is opened again as made.
            if (db::Table::close(t) != 1 || platform::dosCommitDirectory(path) != 0) return -1;
            t = db::Table::open(path);
            if (t == nullptr) return -1;
            repair = false;
        } else if (!fieldsMatch(t, schema)) {
            db::Table::close(t);
            tellUnreadableDataFile(schema, "it holds a table of other fields");
            return -1;
        } else {
            // A damaged data file is told and repaired or left alone; its
            // repair rebuilds the indexes, so no index alert follows.
            bool salvaged = false;
            if (checkOpenedDataFile(schema, path, t, salvaged) != 0) return -1;
            if (salvaged) {
                repair = true;
            } else if (error != 0 && !repair) {
                showCorruptedAlert(schema);
                repair = true;
            }
        }
    }
    table = nullptr;
    for (int i = 0; i < schema.indexCount; ++i) *slots[i] = nullptr;
    // An index file that lacks some of the table's indexes (a first start
    // whose definitions never reached the disk) is damaged too: rebuilt,
    // never a start that fails for good.
    if (!repair && !everyIndexDefined(t, schema)) {
        showCorruptedAlert(schema);
        repair = true;
    }
    if (repair && writeIndexes(t, schema) != 0) {
        db::Table::close(t);
        return -1;
    }
    // A recompile that never ended leaves its temporary index behind.
    if (db::Table::index(t, "Temp") != nullptr) db::Table::dropIndex(t, "Temp");

    for (int i = 0; i < schema.indexCount; ++i) {
        *slots[i] = db::Table::index(t, schema.indexes[i].name);
        if (*slots[i] == nullptr) {
            for (int j = 0; j < schema.indexCount; ++j) *slots[j] = nullptr;
            db::Table::close(t);
            return -1;
        }
    }
    table = t;
    return 0;
}

// The mark of a creation under way, "create.jnl" in the home directory:
// the names of the tables missing when it began, one a line. Written and
// synced before the first of them is made, removed once all are made and
// committed; a start that finds it deletes those tables' files (one may be
// half made), and only those, so they are made afresh.
const char* const kCreateMarkName = "create.jnl";

std::string createMarkPath() { return std::string(environment().homeDirectory) + kCreateMarkName; }

const TableSchema* const kOpenedSchemas[] = {&kFarmSchema, &kPlayerSchema, &kStatsSchema,
                                             &kTransSchema};

bool markCreation(const std::string& names) {
    const std::string path = createMarkPath();
    int handle = platform::dosCreate(path.c_str());
    if (handle < 0) return false;
    const int size = int(names.size());
    bool ok = platform::dosWrite(handle, names.data(), size) == size &&
              platform::dosCommit(handle) == 0;
    if (platform::dosClose(handle) != 0) ok = false;
    if (ok && platform::dosCommitDirectory(path.c_str()) != 0) ok = false;
    if (!ok) platform::dosDelete(path.c_str());
    return ok;
}

void unmarkCreation() {
    const std::string path = createMarkPath();
    platform::dosDelete(path.c_str());
    platform::dosCommitDirectory(path.c_str());
}

// A table file that is there and cannot be deleted: false.
bool deleteIfPresent(const char* path, const char* extension) {
    const std::string file = std::string(path) + extension;
    return !platform::dosIsFile(file.c_str()) || platform::dosDelete(file.c_str()) == 0;
}

}  // namespace

void deleteTablesOfInterruptedCreation() {
    const std::string markPath = createMarkPath();
    if (!platform::dosIsFile(markPath.c_str())) return;
    std::string names;
    int handle = platform::dosOpen(markPath.c_str(), platform::kOpenRead);
    if (handle >= 0) {
        char buffer[128];
        const int read = platform::dosRead(handle, buffer, int(sizeof buffer));
        if (read > 0) names.assign(buffer, std::size_t(read));
        platform::dosClose(handle);
    }
    bool ok = true;
    // Only a name the mark spells out whole, on its own line, is deleted.
    for (const TableSchema* schema : kOpenedSchemas) {
        if (("\n" + names).find("\n" + std::string(schema->name) + "\n") == std::string::npos)
            continue;
        char path[kTablePathSize];
        tablePath(*schema, path);
        if (!deleteIfPresent(path, ".IDX") || !deleteIfPresent(path, ".DB")) ok = false;
    }
    // A file that stayed keeps the mark, so the next start tries again.
    if (ok) unmarkCreation();
}

void rebuildNotesIndex() {
    char path[kTablePathSize];
    tablePath(kNotesSchema, path);
    if (db::Table::checkPath(path) != db::kDataFileExists) return;
    db::Table* t = db::Table::open(path);
    if (t == nullptr) return;
    if (!fieldsMatch(t, kNotesSchema)) {
        db::Table::close(t);
        return;
    }
    const bool ok = writeIndexes(t, kNotesSchema) == 0;
    db::Table::close(t);
    if (!ok) {
        appendText(path, ".IDX");
        platform::dosDelete(path);
    }
}

namespace {

// The slots of the layout in a record buffer.
void slotsOf(const TableSchema& schema, char* buffer, char* (&slots)[kMaxSlots]) {
    int offset = 0;
    for (int i = 0; i < schema.fieldCount; ++i) {
        slots[i] = buffer + offset;
        offset += schema.widths[i];
    }
}

// The record operations share one routine over the slots of the layout.
int recordOperation(db::Table* table, const TableSchema& schema, char* buffer,
                    db::Index* index, int operation) {
    discardTypeAhead();
    if (table == nullptr) return -1;
    char* slots[kMaxSlots];
    slotsOf(schema, buffer, slots);
    auto terminated = [&] {
        // Most slots end with their 0 byte (a full period slot does): no search then.
        for (int i = 0; i < schema.fieldCount; ++i)
            if ((schema.widths[i] < 1 || slots[i][schema.widths[i] - 1] != 0) &&
                std::memchr(slots[i], 0, std::size_t(schema.widths[i])) == nullptr)
                return false;
        return true;
    };
    switch (operation) {
    case RECORD_ADD:
        if (!terminated()) return -1;
        return db::Table::addRecord(table, nullptr, slots) == db::result::Ok ? 0 : -1;
    case RECORD_DELETE:
        return db::Table::deleteRecord(table, index) == db::result::Ok ? 0 : -1;
    case RECORD_UPDATE:
        if (!terminated()) return -1;
        if (db::Table::updateRecord(table, index, slots) != db::result::Ok) return -1;
        // The index has moved on to the following entry; step back so the
        // caller's next goes on after the changed record. (The physical
        // index stays on the record and refuses previous.)
        db::Table::previous(table, index);
        return 0;
    case RECORD_READ:
        return db::Table::readFields(table, index, slots, schema.widths) == db::result::Ok ? 0 : -1;
    default:
        return -1;
    }
}

// A read of the fields listed (ending with -1) alone: the other slots are
// not copied into.
int readSomeFields(db::Table* table, const TableSchema& schema, char* buffer, db::Index* index,
                   const int* fields) {
    discardTypeAhead();
    if (table == nullptr) return -1;
    char* all[kMaxSlots];
    slotsOf(schema, buffer, all);
    char* slots[kMaxSlots] = {};
    for (const int* f = fields; *f >= 0; ++f)
        if (*f < schema.fieldCount) slots[*f] = all[*f];
    return db::Table::readFields(table, index, slots, schema.widths) == db::result::Ok ? 0 : -1;
}

}  // namespace

Tables& tables() { return shared; }

int openTableFiles() {
    Tables& t = shared;
    db::Index** const farm[] = {&t.farm.id, &t.farm.mlTeam, &t.farm.flTeam};
    db::Index** const player[] = {&t.player.id, &t.player.mlTeam, &t.player.flTeam,
                                  &t.player.name, &t.player.status};
    db::Index** const stats[] = {&t.stats.period, &t.stats.cat, &t.stats.flTeam, &t.stats.date};
    db::Index** const trans[] = {&t.trans.date, &t.trans.type, &t.trans.flTeam, &t.trans.print};
    db::Table* const* const handles[] = {&t.farm.table, &t.player.table, &t.stats.table,
                                         &t.trans.table};
    std::string missing;
    for (int i = 0; i < 4; ++i) {
        char path[kTablePathSize];
        tablePath(*kOpenedSchemas[i], path);
        if (*handles[i] == nullptr && db::Table::checkPath(path) == db::kDataFileMissing)
            missing += std::string(kOpenedSchemas[i]->name) + "\n";
    }
    if (!missing.empty() && !markCreation(missing)) return -1;
    if (openTable(kFarmSchema, t.farm.table, farm) != 0) return -1;
    if (openTable(kPlayerSchema, t.player.table, player) != 0) return -1;
    if (openTable(kStatsSchema, t.stats.table, stats) != 0) return -1;
    if (openTable(kTransSchema, t.trans.table, trans) != 0) return -1;
    if (!missing.empty()) unmarkCreation();
    discardTypeAhead();
    return 0;
}

int openTableFilesRebuildingIndexes() {
    rebuildEveryIndex = true;
    const int result = openTableFiles();
    rebuildEveryIndex = false;
    return result;
}

void closeTables() {
    db::Table** const all[] = {&shared.farm.table, &shared.player.table, &shared.stats.table,
                               &shared.trans.table};
    for (db::Table** table : all) {
        if (*table != nullptr) db::Table::close(*table);
    }
    shared = Tables{};
}

int farmRecord(FarmRecord& record, db::Index* index, int operation) {
    return recordOperation(shared.farm.table, kFarmSchema, reinterpret_cast<char*>(&record),
                           index, operation);
}
int playerRecord(PlayerRecord& record, db::Index* index, int operation) {
    return recordOperation(shared.player.table, kPlayerSchema, reinterpret_cast<char*>(&record),
                           index, operation);
}
int playerFields(PlayerRecord& record, db::Index* index, const int* fields) {
    return readSomeFields(shared.player.table, kPlayerSchema, reinterpret_cast<char*>(&record), index,
                          fields);
}
int statsRecord(StatsRecord& record, db::Index* index, int operation) {
    return recordOperation(shared.stats.table, kStatsSchema, reinterpret_cast<char*>(&record),
                           index, operation);
}
int transRecord(TransRecord& record, db::Index* index, int operation) {
    return recordOperation(shared.trans.table, kTransSchema, reinterpret_cast<char*>(&record),
                           index, operation);
}

int seekMatching(db::Table* table, db::Index* index, const char* key) {
    const char* keys[] = {key, nullptr};
    return db::Table::seek(table, index, keys) == db::result::Found ? 0 : -1;
}

int nextMatching(db::Table* table, db::Index* index, const char* key) {
    const char* keys[] = {key, nullptr};
    if (db::Table::next(table, index) != db::result::Ok) return -1;
    return db::Table::matches(table, index, keys) == db::result::Ok ? 0 : -1;
}

int seekPlayers(db::Index* index, const char* key) {
    return seekMatching(shared.player.table, index, key);
}
int nextMatchingPlayer(db::Index* index, const char* key) {
    return nextMatching(shared.player.table, index, key);
}
