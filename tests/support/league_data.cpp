/*
 * Builds league records for the tests, stores them and reads them back. A test enters its working
 * directory, opens a season, adds what it needs and closes the season at the end; the store and
 * read helpers all work on the shared tables() in between. The helpers that write raw record files
 * need no open tables. A fatal assertion in a helper ends only that helper, so a caller that must
 * stop as well wraps the call in ASSERT_NO_FATAL_FAILURE.
 */
#include "tests/support/league_data.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "db/record_file.h"
#include "store/league_files.h"
#include "store/player_list.h"
#include "store/season_tables.h"
#include "store/tables.h"
#include "tests/support/screen_fixture.h"
#include "ui/text.h"

namespace test_support {

// Each record must hold at least length bytes, because addRecord is given a bare pointer and no
// size.
void writeRecordFile(const char* name, uint16_t length,
                     const std::vector<std::vector<uint8_t>>& records) {
    ASSERT_EQ(db::RecordFile::create(name, length), 0);
    db::RecordFile f;
    ASSERT_EQ(db::RecordFile::open(name, f), 0);
    for (const auto& r : records) {
        int32_t n = 0;
        ASSERT_EQ(db::RecordFile::addRecord(f, n, r.data()), 0);
    }
    ASSERT_EQ(db::RecordFile::close(f), 0);
}

// The record is zeroed first, so members not set here stay empty. All Period slots get the same
// text, and the name keeps its given length when padName is off.
PlayerRecord makePlayerRecord(const PlayerFields& fields) {
    PlayerRecord p{};
    copyText(p.Name, fields.name);
    copyText(p.Id, fields.id);
    copyText(p.Ml_league, fields.mlLeague);
    copyText(p.Ml_team, fields.mlTeam);
    copyText(p.Ml_pos, fields.mlPos);
    copyText(p.Elig_pos, fields.eligPos);
    copyText(p.Fl_team, fields.flTeam);
    copyText(p.Fl_pos, fields.flPos);
    copyText(p.Status, fields.status);
    copyText(p.Salary, fields.salary);
    copyText(p.Fa_year, fields.faYear);
    copyText(p.Lt_contract, fields.ltContract);
    for (auto& slot : p.Period) copyText(slot, fields.period);
    if (fields.padName) padText(p.Name, ' ', 18, 1);
    return p;
}

void storePlayer(const PlayerRecord& record) {
    // playerRecord takes a record it may change, so it works on a copy and the caller's stays as
    // it is.
    PlayerRecord p = record;
    ASSERT_EQ(playerRecord(p, tables().player.id, RECORD_ADD), 0) << record.Id;
}

void storePlayer(const PlayerFields& fields) { storePlayer(makePlayerRecord(fields)); }

UpdateRecord makeUpdateRecord(const UpdateFields& f) {
    UpdateRecord u{};
    copyText(u.Name, f.name);
    padText(u.Name, ' ', 18, 1);
    copyText(u.Id, f.id);
    copyText(u.Ml_league, f.mlLeague);
    copyText(u.Ml_team, f.mlTeam);
    copyText(u.Ml_pos, f.mlPos);
    copyText(u.Elig_pos, "00000000000");
    copyText(u.Stats, f.stats);
    return u;
}

void writeUpdateFile(const char* path, const std::vector<UpdateRecord>& records) {
    std::vector<std::vector<uint8_t>> raw;
    for (const UpdateRecord& r : records) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&r);
        // The struct's bytes go to the file as they lie in memory, so UpdateRecord must be as long
        // as kUpdateRecordLength.
        raw.emplace_back(bytes, bytes + sizeof r);
    }
    writeRecordFile(path, kUpdateRecordLength, raw);
}

// The paths are relative, so the current directory must already be the test's own. A directory
// that exists is no error.
void openSeasonTables() {
    std::filesystem::create_directory("yearly");
    std::filesystem::create_directory("update");
    ASSERT_NO_FATAL_FAILURE(startStandardScreen({.environmentDefaults = true}));
    ASSERT_EQ(openTables(), 0);
}

void openSeason() {
    ASSERT_NO_FATAL_FAILURE(openSeasonTables());
    FantasyTeam team;
    setNewTeam(team, 0, 260);
    copyText(team.name, "Bombers");
    ASSERT_EQ(saveTeam(team), 0);
}

// Undoes the opening in reverse: the screen was started before the tables were opened, so it is
// stopped last.
void closeSeason() {
    closePlayerList();
    closeTables();
    stopStandardScreen();
}

void addProTeam(const char* number, const char* league, const char* nickname) {
    ProTeam pro;
    copyText(pro.city, "City");
    copyText(pro.nickname, nickname);
    copyText(pro.league, league);
    copyText(pro.number, number);
    copyText(pro.abbreviation, "XXX");
    ASSERT_EQ(saveProTeam(pro), 0);
}

// Marks a period as having stats on a date, with zero figures and no team. The period must lie in
// 0 to 99, as it is written as two digits: 2 becomes "02".
void addPlaceholderStats(int period, const char* date) {
    StatsRecord s{};
    const char number[3] = {char('0' + period / 10), char('0' + period % 10), 0};
    copyText(s.Period, number);
    copyText(s.Fl_team, "-1");
    copyText(s.Pos, "01");
    copyText(s.v, "000000.000");
    copyText(s.Points, "0000000.00");
    copyText(s.Cat, "00");
    copyText(s.Date, date);
    ASSERT_EQ(statsRecord(s, tables().stats.period, RECORD_ADD), 0);
}

// Returns the records in the order of the date index. A table that is not open gives an empty
// vector, just like one without records.
std::vector<TransRecord> readTransactions() {
    std::vector<TransRecord> all;
    TransTable& t = tables().trans;
    if (t.table == nullptr || db::Table::first(t.table, t.date) != 1) return all;
    do {
        TransRecord r{};
        EXPECT_EQ(transRecord(r, t.date, RECORD_READ), 0);
        all.push_back(r);
    } while (db::Table::next(t.table, t.date) == 1);
    return all;
}

// For a player who must exist: a missing id fails the test, though the function still returns a
// record.
PlayerRecord readPlayer(const char* id) {
    PlayerRecord p{};
    EXPECT_EQ(seekPlayers(tables().player.id, id), 0) << id;
    EXPECT_EQ(playerRecord(p, tables().player.id, RECORD_READ), 0) << id;
    return p;
}

// For a player who may be missing: the test goes on, and an empty Id in the result tells the
// caller that nobody was found.
PlayerRecord findPlayer(const char* id) {
    PlayerRecord p{};
    if (seekPlayers(tables().player.id, id) != 0 ||
        playerRecord(p, tables().player.id, RECORD_READ) != 0)
        return PlayerRecord{};
    return p;
}

}  // namespace test_support
