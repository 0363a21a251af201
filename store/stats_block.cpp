// Writing, deleting and reading back standings lists.
#include "store/stats_block.h"

#include "store/tables.h"
#include "ui/text.h"

namespace {

// A number 0-99 as two digits, "-1" for the placeholder team. The slot holds
// two characters, so a rank position of 100 (the last of 100 teams) is
// stored as 99 rather than cut to "10".
void twoDigits(int number, char (&slot)[3]) {
    // Both limits keep the text within two characters: 123 becomes 99 and -20 becomes -9.
    if (number > 99) number = 99;
    if (number < -9) number = -9;
    char text[12];
    longToText(number, text);
    // Only non-negative numbers are padded: 7 becomes "07", while -1 already fills the slot as
    // "-1".
    if (number >= 0) padText(text, '0', 2, 0);
    copyText(slot, text);
}

// A value with `decimals` decimals, left-padded with "0" to 10 characters.
void decimalText(double value, int decimals, char (&slot)[11]) {
    char text[96];
    realToText(value, text, decimals);
    padText(text, '0', 10, 0);
    copyText(slot, text);
}

int store(const PeriodMark& mark, const StandingsList& list) {
    if (list.entries[0].team == kStandingsEnd) return -1;
    for (const StandingsEntry& entry : list.entries) {
        if (entry.team == kStandingsEnd) break;
        StatsRecord record{};
        twoDigits(mark.index, record.Period);
        twoDigits(entry.team, record.Fl_team);
        twoDigits(entry.position, record.Pos);
        decimalText(entry.value, 3, record.v);
        decimalText(entry.points, 2, record.Points);
        twoDigits(entry.category, record.Cat);
        copyText(record.Date, mark.date);
        // Entries added before a failure stay in the table; nothing here takes them out again.
        if (statsRecord(record, tables().stats.period, RECORD_ADD) != 0) return -1;
    }
    return 0;
}

// The seek must find a match first, so having nothing to delete gives -1, not 0.
int deleteMatching(db::Table* table, db::Index* index, const char* const* keys) {
    if (db::Table::seek(table, index, keys) != db::result::Found) return -1;
    // The loop therefore tests the current record again without calling next, which would pass
    // over every second match.
    StatsRecord unused{};
    // A deletion leaves the index on the following record.
    while (db::Table::matches(table, index, keys) == db::result::Ok)
        if (statsRecord(unused, index, RECORD_DELETE) != 0) return -1;
    return 0;
}

int load(db::Table* table, db::Index* index, const char* const* keys, StandingsList& list) {
    // Ending the list before the seek makes a failed search read as empty instead of showing the
    // entries of an earlier load.
    list.entries[0].team = kStandingsEnd;
    if (db::Table::seek(table, index, keys) != db::result::Found) return -1;
    int count = 0;
    while (db::Table::matches(table, index, keys) == db::result::Ok) {
        // The last slot is kept for the end marker: with 100 entries read and another match
        // waiting, the load gives -1 and the list keeps those 100.
        if (count == kStandingsCapacity - 1) return -1;
        StatsRecord record{};
        if (statsRecord(record, index, RECORD_READ) != 0) return -1;
        StandingsEntry& entry = list.entries[count];
        entry.team = textToInt(record.Fl_team);
        entry.position = textToInt(record.Pos);
        entry.value = textToReal(record.v);
        entry.points = textToReal(record.Points);
        entry.category = textToInt(record.Cat);
        // The marker moves on with each record, so the list is properly ended even if the next
        // read fails: after the third record, entries[3].team is -999.
        list.entries[++count].team = kStandingsEnd;
        // Running off the end of the index is a normal finish and gives 0.
        if (db::Table::next(table, index) != db::result::Ok) break;
    }
    return 0;
}

}  // namespace

// The table is checked here once, since deleteMatching and load use the pointer without a test. An
// operation with no case, such as 2, gives 0 only while the table is open.
int statsBlock(db::Index* index, int operation, const PeriodMark& mark, const char* const* keys,
               StandingsList& list) {
    db::Table* table = tables().stats.table;
    if (table == nullptr) return -1;
    switch (operation) {
    case STATS_STORE:
        return store(mark, list);
    case STATS_DELETE:
        return deleteMatching(table, index, keys);
    case STATS_LOAD:
        return load(table, index, keys, list);
    default:
        return 0;
    }
}
