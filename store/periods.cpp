// Look-ups of the compiled periods in the stats table.
#include "store/periods.h"

#include "store/tables.h"
#include "ui/text.h"

// Answers which periods have stats records, and under which dates, from the period index of the
// shared stats table. lastCompiledPeriod needs just the last record and otherwise makes up a date
// a year ago. CompiledPeriods gathers its marks in load, after which find searches them without
// touching the table, so load must come first; isDateCompiled does both for one date. The reads
// move the shared index position, so a caller walking that index loses its place.
void lastCompiledPeriod(PeriodMark& mark) {
    StatsTable& stats = tables().stats;
    StatsRecord record{};
    if (stats.table != nullptr && db::Table::last(stats.table, stats.period) == db::result::Ok &&
        statsRecord(record, stats.period, RECORD_READ) == 0) {
        mark.index = textToInt(record.Period);
        copyText(mark.date, record.Date);
        return;
    }
    char today[kDateTextSize];
    todayText(today);
    int year = (today[4] - '0') * 10 + (today[5] - '0');
    year = year == 0 ? 99 : year - 1;
    today[4] = char('0' + year / 10);
    today[5] = char('0' + year % 10);
    // The weekday of a date shifts with the year, so moving back to the week's start must follow
    // the year change.
    weekStart(today);
    mark.index = -1;
    copyText(mark.date, today);
}

void CompiledPeriods::load() {
    marks_.clear();
    StatsTable& stats = tables().stats;
    if (stats.table == nullptr || db::Table::first(stats.table, stats.period) != db::result::Ok) return;
    StatsRecord record{};
    auto note = [&](int period) {
        PeriodMark mark;
        mark.index = int16_t(period);
        copyText(mark.date, record.Date);
        marks_.push_back(mark);
    };
    // Every record of a period holds the period's date, so one record a
    // period is read (the season's standings hold hundreds a period).
    int last = -1;
    if (db::Table::last(stats.table, stats.period) == db::result::Ok &&
        statsRecord(record, stats.period, RECORD_READ) == 0)
        last = textToInt(record.Period);
    // Seek keys have two digits, 7 becoming "07", so only periods 0 to 99 can be sought directly.
    if (last >= 0 && last <= 99) {
        for (int p = 0; p <= last; ++p) {
            const char key[3] = {char('0' + p / 10), char('0' + p % 10), 0};
            const char* const keys[] = {key, nullptr};
            if (db::Table::seek(stats.table, stats.period, keys) != db::result::Found ||
                statsRecord(record, stats.period, RECORD_READ) != 0)
                continue;
            note(p);
        }
        return;
    }
    // The last record cannot tell the periods: every record is looked at.
    if (db::Table::first(stats.table, stats.period) != db::result::Ok) return;
    // A continue still runs next, so an unreadable record is passed over. Here a period gets one
    // mark per record, which leaves the answers of find the same.
    do {
        if (statsRecord(record, stats.period, RECORD_READ) != 0) continue;
        note(textToInt(record.Period));
    } while (db::Table::next(stats.table, stats.period) == db::result::Ok);
}

bool CompiledPeriods::find(PeriodMark& mark) const {
    for (const PeriodMark& compiled : marks_) {
        if (dateDifference(compiled.date, mark.date) == 0) {
            mark.index = compiled.index;
            return true;
        }
    }
    return false;
}

bool isDateCompiled(PeriodMark& mark) {
    CompiledPeriods periods;
    periods.load();
    return periods.find(mark);
}
