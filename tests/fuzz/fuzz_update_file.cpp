// Fuzz target: arbitrary bytes as a statistics update file (".upd"), applied
// to a small player table as the automatic update applies one. Every record
// is checked before anything is written, so whatever the file holds the
// table must still be sound afterwards, and nothing may crash or hang.
//
// The player table starts each input from the same three players (one on
// fantasy team 0): its two files are put back from a copy taken once,
// which costs two small writes instead of a table creation.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "db/table.h"
#include "store/dates.h"
#include "store/league_files.h"
#include "store/league_records.h"
#include "store/season_tables.h"
#include "store/tables.h"
#include "tests/fuzz/fuzz_program.h"
#include "tests/fuzz/fuzz_scratch.h"
#include "ui/text.h"
#include "update/update_file.h"

namespace {

const char* const kUpdatePath = "UPDATE\\u040694.upd";

struct Snapshot {
    std::string data, index;
};

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void addPlayer(const char* id, const char* name, const char* mlTeam, const char* flTeam) {
    PlayerRecord p{};
    copyText(p.Name, name);
    copyText(p.Id, id);
    copyText(p.Ml_league, "0");
    copyText(p.Ml_team, mlTeam);
    copyText(p.Ml_pos, "04");
    copyText(p.Elig_pos, "00001000000");
    copyText(p.Fl_team, flTeam);
    copyText(p.Fl_pos, flTeam[0] == '-' ? "-1" : "04");
    copyText(p.Status, flTeam[0] == '-' ? "0" : "A");
    copyText(p.Salary, "000010");
    copyText(p.Fa_year, "93");
    copyText(p.Lt_contract, "0");
    for (auto& slot : p.Period) copyText(slot, kEmptyPeriodStats);
    if (playerRecord(p, tables().player.id, RECORD_ADD) != 0) std::abort();
}

void closePlayerTable() {
    if (db::Table::close(tables().player.table) != 1) std::abort();
    tables().player = PlayerTable{};
}

const std::string& dataPath() {
    static const std::string path = fuzzing::scratchDirectory() + "/yearly/player.db";
    return path;
}
const std::string& indexPath() {
    static const std::string path = fuzzing::scratchDirectory() + "/yearly/player.idx";
    return path;
}

Snapshot makeSeason() {
    fuzzing::startProgramScreen();
    const std::string dir = fuzzing::scratchDirectory();
    ::mkdir((dir + "/yearly").c_str(), 0777);
    ::mkdir((dir + "/update").c_str(), 0777);
    if (openTables() != 0) std::abort();
    FantasyTeam team;
    setNewTeam(team, 0, 260);
    copyText(team.name, "Bombers");
    if (saveTeam(team) != 0) std::abort();
    addPlayer("100001", "ABLE, ANDY", "03", "00");
    addPlayer("100002", "BAKER, BILL", "03", "-1");
    addPlayer("100003", "CHASE, CARL", "07", "-1");
    closePlayerTable();
    return {readBytes(dataPath()), readBytes(indexPath())};
}

void restore(const std::string& path, const std::string& bytes) {
    fuzzing::writeFile(path, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Snapshot season = makeSeason();
    fuzzing::freshConsole();
    restore(dataPath(), season.data);
    restore(indexPath(), season.index);
    if (openTables() != 0) std::abort();

    fuzzing::writeFile(fuzzing::scratchDirectory() + "/update/u040694.upd", data, size);
    PeriodMark mark;
    mark.index = 3;
    copyText(mark.date, "040694");
    UpdateFileReport report;
    applyUpdateFile(kUpdatePath, mark, &report);

    const std::string problems = db::Table::check(tables().player.table);
    if (!problems.empty()) {
        std::fprintf(stderr, "player table unsound after the update:\n%s", problems.c_str());
        std::abort();
    }
    closePlayerTable();
    return 0;
}
