// The made-up season home.
#include "demo/season_home.h"

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "demo/demo_pool.h"
#include "db/record_file.h"
#include "platform/dosfs.h"
#include "shell/start_up.h"
#include "store/dates.h"
#include "store/league_files.h"
#include "store/league_records.h"
#include "store/tables.h"
#include "ui/text.h"
#include "update/update_record.h"

namespace {

namespace fs = std::filesystem;

// The default league's roster slots, by fantasy position.
constexpr int kSlots[] = {1, 1, 1, 1, 5, 2, 9, 1, 1, 1, 0};
constexpr int kPositions = 11;
const char* const kFirstWeek = "040493";

// Keeps the tens and ones only, so 7 gives "07" and 105 gives "05"; team numbers have to stay
// below 100 to remain distinct.
std::string twoDigits(int n) {
    return std::string(1, char('0' + n / 10 % 10)) + char('0' + n % 10);
}

// The fantasy position of a team's k-th player: the slots in order, the
// outfield taking any beyond them.
int slotOf(int k) {
    // Each slot's size is taken off k until k fits. For k = 7 the first four slots leave 3, which
    // fits in the outfield's 5, so the result is 4. The table holds 23 slots, so k = 23 runs off
    // the end and becomes an outfielder.
    int slot = 0;
    for (; slot < kPositions && k >= kSlots[slot]; ++slot) k -= kSlots[slot];
    return slot == kPositions ? 4 : slot;
}

// The professional position that fills fantasy position `slot` (the
// utility, bench and reserve slots take outfielders).
int positionFor(int slot) {
    if (slot < 6) return slot;
    if (slot == 6) return kPositionPitcher;
    return 4;
}

// The seed depends on n alone, so player n comes out the same whatever the pool size. Three kinds
// in ten are starters, one is a reliever, and the rest draw a position from 0 to 5.
DemoPlayer poolPlayer(int n) {
    DemoPlayer p;
    p.id = std::to_string(100001 + n);
    p.name = "PLAYER" + std::to_string(n) + ", SOME";
    p.club = n % 28;
    DemoRandom r(uint64_t(n) * 2654435761u + 17);
    const int kind = r.between(0, 9);
    p.position = kind < 3 ? kPositionPitcher : kind < 4 ? kPositionReliever : r.between(0, 5);
    p.salary = 100000 * r.between(1, 60);
    p.regular = r.between(0, 2) > 0;
    return p;
}

bool fail(std::string& error, const std::string& why) {
    error = why;
    return false;
}

}  // namespace

std::string seasonWeekDate(int week) {
    // Week 1 is 041193 and week 4 is 050293; going through day numbers takes care of the month
    // ends.
    char date[kDateTextSize];
    dayNumberText(dayNumber(kFirstWeek) + 7 * week, date);
    return date;
}

// After the directory change, `good` carries the first failure forward: later steps are skipped,
// but closing the tables and returning to the old directory still happen.
bool makeSeasonHome(const std::string& home, const std::string& mlteams, const SeasonSize& size,
                    std::string& error, const std::string& updates) {
    std::error_code ec;
    if (fs::exists(home)) return fail(error, home + " exists already");
    fs::create_directories(fs::path(home) / "yearly", ec);
    fs::create_directories(fs::path(home) / "update", ec);
    fs::copy_file(mlteams, fs::path(home) / "mlteams.db", ec);
    if (ec) return fail(error, "cannot lay out " + home + ": " + ec.message());
    // These paths are fixed before the directory changes; a relative `updates` would otherwise be
    // resolved inside the new home.
    const fs::path previous = fs::current_path();
    const fs::path absolute = fs::absolute(home);
    const fs::path updateFolder = updates.empty() ? absolute / "update" : fs::absolute(updates);
    if (platform::enterHostDirectory(home) != 0) return fail(error, "cannot enter " + home);
    bool good = startUpWithoutScreen() == 0;
    if (!good) error = "cannot open the tables in " + home;

    LeagueSettings league;
    setLeagueDefaults(league, kFirstWeek);
    copyText(league.name, "Season Trials");
    good = good && saveLeague(league) == LEAGUE_FILE_OK;
    for (int t = 0; good && t < size.teams; ++t) {
        FantasyTeam team;
        setNewTeam(team, int16_t(t), 260);
        copyText(team.name, ("Team " + std::to_string(t + 1)).c_str());
        team.rosterCount = int16_t(size.rostered);
        // Counts through the same slotOf that gives the players their Fl_pos below, so team counts
        // and player records agree.
        for (int k = 0; k < size.rostered; ++k) ++team.positionCounts[slotOf(k)];
        good = saveTeam(team) == LEAGUE_FILE_OK;
    }

    // The players: the rostered ones first, team by team, each filling the
    // next roster slot; then the free agents.
    std::vector<DemoPlayer> pool;
    for (int n = 0; good && n < size.players; ++n) {
        DemoPlayer p = poolPlayer(n);
        PlayerRecord r{};
        // With 23 per team, player 30 is on team 1 with k = 7. With 15 teams, players from 345 on
        // are free agents. size.rostered must be above zero, since it divides here.
        const int team = n / size.rostered;
        int slot = -1;
        if (team < size.teams) {
            slot = slotOf(n % size.rostered);
            // Replaces the drawn position with one that fits the slot; free agents keep theirs.
            p.position = positionFor(slot);
        }
        std::string name = p.name;
        name.resize(18, ' ');
        copyText(r.Name, name.c_str());
        copyText(r.Id, p.id.c_str());
        copyText(r.Ml_league, p.club < 14 ? "0" : "1");
        copyText(r.Ml_team, twoDigits(p.club).c_str());
        copyText(r.Ml_pos, twoDigits(p.position).c_str());
        std::string eligibility(kPositions, '0');
        eligibility[std::size_t(p.position == kPositionReliever ? 10 : p.position)] = '1';
        copyText(r.Elig_pos, eligibility.c_str());
        copyText(r.Fl_team, slot >= 0 ? twoDigits(team).c_str() : "-1");
        copyText(r.Fl_pos, slot >= 0 ? twoDigits(slot).c_str() : "-1");
        copyText(r.Status, slot >= 0 ? "1" : "0");
        copyText(r.Salary, "000010");
        copyText(r.Fa_year, "93");
        copyText(r.Lt_contract, "0");
        for (auto& period : r.Period) copyText(period, kEmptyPeriodStats);
        good = playerRecord(r, tables().player.id, RECORD_ADD) == 0;
        if (!good) error = "cannot add player " + p.id;
        // Stored after the position was adjusted, so the update files repeat the position written
        // to the player record.
        pool.push_back(p);
    }
    // Runs after a failure too, and before the update files are written.
    shutDownWithoutScreen();

    // One update file a week, every player in it.
    const fs::path& folder = updateFolder;
    for (int w = 0; good && w < size.weeks; ++w) {
        const std::string path = (folder / ("u" + seasonWeekDate(w) + ".upd")).string();
        good = db::RecordFile::create(path.c_str(), kUpdateRecordLength) == 0;
        db::RecordFile file;
        good = good && db::RecordFile::open(path.c_str(), file) == 0;
        for (const DemoPlayer& p : pool) {
            if (!good) break;
            UpdateRecord u{};
            std::string name = p.name;
            name.resize(18, ' ');
            copyText(u.Name, name.c_str());
            copyText(u.Id, p.id.c_str());
            copyText(u.Ml_league, p.club < 14 ? "0" : "1");
            copyText(u.Ml_team, twoDigits(p.club).c_str());
            copyText(u.Ml_pos, twoDigits(p.position).c_str());
            copyText(u.Elig_pos, "00000000000");
            // inventedStats takes weeks 0 to 7, so week 8 repeats the figures of week 0 under a
            // new date.
            copyText(u.Stats, inventedStats(p, w % 8).c_str());
            int32_t number = 0;
            good = db::RecordFile::addRecord(file, number, &u) == 0;
        }
        // A failed close counts as a failed write, and the file is closed even when the loop above
        // stopped early.
        if (db::RecordFile::close(file) != 0) good = false;
        if (!good) error = "cannot write " + path;
    }
    platform::enterHostDirectory(previous.string());
    return good;
}
