// Writes what a season's work leaves, as text, so that two homes can be
// compared byte for byte: every stats record in "Period" order, every
// player's team, position, status and 35 period slots in Id order, every
// trans record in "Date" order and every fantasy team's record (its bytes
// in hexadecimal: the totals and rates among them).
//
//   season_dump HOME
#include <cstdio>

#include "shell/start_up.h"
#include "store/league_files.h"
#include "store/league_records.h"
#include "store/tables.h"
#include "tests/crash/crash_home.h"

namespace {

using db::Table;

template <typename Record, typename Print>
bool walk(db::Table* table, db::Index* index, int (*read)(Record&, db::Index*, int), Print print) {
    Record record{};
    for (int r = Table::first(table, index); r == db::result::Ok; r = Table::next(table, index)) {
        if (read(record, index, RECORD_READ) != 0) return false;
        print(record);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: season_dump HOME\n");
        return 2;
    }
    if (!openHome(argv[1])) return 1;
    Tables& t = tables();
    bool good = walk<StatsRecord>(t.stats.table, t.stats.period, statsRecord, [](const StatsRecord& s) {
        std::printf("stats %s %s %s %s %s %s %s\n", s.Period, s.Fl_team, s.Pos, s.v, s.Points, s.Cat, s.Date);
    });
    good = good && walk<PlayerRecord>(t.player.table, t.player.id, playerRecord, [](const PlayerRecord& p) {
        std::printf("player %s %s %s %s %s", p.Id, p.Fl_team, p.Fl_pos, p.Status, p.Ml_pos);
        for (const auto& slot : p.Period) std::printf(" %s", slot);
        std::printf("\n");
    });
    good = good && walk<TransRecord>(t.trans.table, t.trans.date, transRecord, [](const TransRecord& r) {
        std::printf("trans %s %s %s %s %s %s %s %s\n", r.Date, r.Fl_team, r.Player_id, r.Fl_pos, r.Cost,
                    r.Paid, r.Type, r.Trade_team);
    });
    int16_t teams = 0;
    good = good && recordCount(kTeamFileName, teams) == LEAGUE_FILE_OK;
    for (int16_t n = 0; good && n < teams; ++n) {
        FantasyTeam team;
        team.number = n;
        good = loadTeam(team) == LEAGUE_FILE_OK;
        uint8_t bytes[kFantasyTeamRecordLength];
        encodeTeam(team, bytes);
        std::printf("team %d ", n);
        for (uint8_t b : bytes) std::printf("%02x", b);
        std::printf("\n");
    }
    shutDownWithoutScreen();
    if (!good) std::fprintf(stderr, "season_dump: a record could not be read\n");
    return good ? 0 : 1;
}
