// A season of weekly updates: the program's own automatic update (each
// week's file merged into the player table, the rostered players stamped,
// the period compiled into the standings, one unit of work per period)
// against the same pipeline on SQLite with one transaction per period
// (each player's line upserted, the rostered players stamped, the active
// players summed per team, the teams ranked in 21 categories, the rows
// stored), in the same run on the same made-up season (demo/season_home.h:
// 1,300 players, 15 teams of 23 rostered players, 26 weekly files).
//
// Each week's file is handed over and applied in turn, as a commissioner
// does. Both sides run in their own child process, so each peak memory
// (getrusage) is its own. Without --sync neither syncs to the disk
// (SQLite: synchronous=OFF; the units: syncing off); with --sync both do
// (SQLite: synchronous=FULL with its rollback journal on disk).
//
//   bench_season [--sync] [--weeks N] [--players N] [--rounds N] [--ours-only]
// --rounds: how many times the two sides run, in turn (5; the medians and
// the ratios of the pairs are printed).
// --ours-only runs the program's side alone in this process (for
// profiling and system-call counts).
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "db/record_file.h"
#include "db/unit_of_work.h"
#include "demo/season_home.h"
#include "platform/dosfs.h"
#include "shell/start_up.h"
#include "update/automatic_update.h"
#include "update/update_record.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Figures {
    double seasonSeconds = 0;
    double cpuSeconds = 0;  // user and system time of the periods, steadier on a busy machine
    double medianPeriod = 0, worstPeriod = 0;
    long peakKilobytes = 0;
    bool good = false;
};

struct Options {
    bool sync = false;
    bool oursOnly = false;
    int rounds = 5;
    SeasonSize size;
};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double cpuNow() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void summarise(std::vector<double>& periods, Figures& f) {
    f.seasonSeconds = 0;
    for (double p : periods) f.seasonSeconds += p;
    std::sort(periods.begin(), periods.end());
    f.medianPeriod = periods.empty() ? 0 : periods[periods.size() / 2];
    f.worstPeriod = periods.empty() ? 0 : periods.back();
}

// ------------------------------------------------------------ the program

// The season's home and weekly files, made in a process of their own so
// that the measured one starts as the program does.
bool makeHome(const Options& o, const fs::path& home, const fs::path& weeks) {
    fs::create_directories(weeks);
    const pid_t child = fork();
    if (child == 0) {
        std::string error;
        const bool made = makeSeasonHome(home.string(), QUILLOR_MLTEAMS_DB, o.size, error, weeks.string());
        if (!made) std::fprintf(stderr, "bench_season: %s\n", error.c_str());
        _exit(made ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool runOurs(const Options& o, const fs::path& scratch, Figures& f) {
    const fs::path home = scratch / "home", weeks = scratch / "weeks";
    if (!makeHome(o, home, weeks)) return false;
    if (platform::enterHostDirectory(home.string()) != 0 || startUpWithoutScreen() != 0)
        return false;
    db::Unit::setSyncing(o.sync);
    std::vector<double> periods;
    bool good = true;
    const double cpuStart = cpuNow();
    for (int w = 0; good && w < o.size.weeks; ++w) {
        const std::string name = "u" + seasonWeekDate(w) + ".upd";
        fs::rename(weeks / name, home / "update" / name);
        const auto start = Clock::now();
        AutomaticUpdateRun run;
        applyNewUpdateFiles(UpdateMode::Apply, run);
        periods.push_back(seconds(Clock::now() - start));
        if (o.oursOnly) std::printf("period %2d  %7.2f ms\n", w + 1, periods.back() * 1000);
        good = run.files.size() == 1 && run.files[0].result == UpdateFileOutcome::Result::Applied &&
               run.compileStatus == 0;
    }
    f.cpuSeconds = cpuNow() - cpuStart;
    shutDownWithoutScreen();
    summarise(periods, f);
    return good;
}

// ------------------------------------------------------------ SQLite

constexpr int kCategories = 21;

bool exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    std::fprintf(stderr, "bench_season: sqlite: %s\n", message != nullptr ? message : "?");
    sqlite3_free(message);
    return false;
}

int two(const char* s) { return (s[0] - '0') * 10 + (s[1] - '0'); }

// The 21 categories of one team: ten batting counts, ten pitching counts
// (innings in thirds) and the batting average in thousandths.
using Totals = std::array<long, kCategories>;

void addLine(Totals& t, bool pitcher, const char* stats) {
    if (std::strlen(stats) != 25) return;
    if (pitcher) {
        t[10] += two(stats + 3) * 3 + (stats[6] - '0');
        for (int i = 0; i < 9; ++i) t[11 + i] += two(stats + 7 + 2 * i);
    } else {
        t[0] += two(stats + 3);
        for (int i = 0; i < 9; ++i) t[1 + i] += two(stats + 7 + 2 * i);
    }
}

// Points by rank, ties sharing the average of their places.
void rankInto(const std::vector<long>& values, std::vector<double>& points) {
    const int n = int(values.size());
    points.assign(std::size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        int below = 0, equal = 0;
        for (int j = 0; j < n; ++j) {
            if (values[std::size_t(j)] < values[std::size_t(i)]) ++below;
            else if (values[std::size_t(j)] == values[std::size_t(i)]) ++equal;
        }
        points[std::size_t(i)] = below + (equal + 1) / 2.0;
    }
}

bool runSqlite(const Options& o, const fs::path& scratch, Figures& f) {
    // The same made-up season: its players and weekly files.
    const fs::path home = scratch / "home", weeks = scratch / "weeks";
    if (!makeHome(o, home, weeks)) return false;

    sqlite3* db = nullptr;
    if (sqlite3_open((scratch / "season.sqlite").c_str(), &db) != SQLITE_OK) return false;
    exec(db, o.sync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF");
    std::string create = "CREATE TABLE player(id TEXT PRIMARY KEY, name TEXT, league TEXT, team TEXT,"
                         " pos TEXT, fl_team TEXT, status TEXT";
    for (int k = 0; k < 35; ++k) create += ", p" + std::to_string(k) + " TEXT DEFAULT '-100000000000000000000000'";
    create += ")";
    bool good = exec(db, create.c_str()) &&
                exec(db, "CREATE TABLE stats(period INTEGER, team INTEGER, category INTEGER,"
                         " total INTEGER, points REAL, PRIMARY KEY(period, team, category))") &&
                exec(db, "CREATE INDEX player_team ON player(fl_team)");

    // The rostered players as the season's home holds them: the first
    // teams × rostered players of each file, in order.
    const int rostered = o.size.teams * o.size.rostered;
    std::vector<double> periods;
    const double cpuStart = cpuNow();
    for (int w = 0; good && w < o.size.weeks; ++w) {
        const std::string path = (weeks / ("u" + seasonWeekDate(w) + ".upd")).string();
        const std::string k = "p" + std::to_string(w);
        const auto start = Clock::now();
        db::RecordFile file;
        if (db::RecordFile::open(path.c_str(), file) != 0) return false;
        good = exec(db, "BEGIN");
        const std::string upsert =
            "INSERT INTO player(id, name, league, team, pos, fl_team, status, " + k +
            ") VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT(id) DO UPDATE SET name = excluded.name,"
            " league = excluded.league, team = excluded.team,"
            " pos = CASE WHEN excluded.pos = '09' THEN pos ELSE excluded.pos END, " +
            k + " = substr(fl_team, 1, 2) || substr(status, 1, 1) || substr(excluded." + k + ", 4)";
        sqlite3_stmt* put = nullptr;
        good = good && sqlite3_prepare_v2(db, upsert.c_str(), -1, &put, nullptr) == SQLITE_OK;
        UpdateRecord u{};
        for (int32_t r = 1; good && r <= file.slotCount(); ++r) {
            good = db::RecordFile::readRecord(file, r, &u) == 0;
            const int n = r - 1;
            const bool onTeam = n < rostered;
            char team[12];
            std::snprintf(team, sizeof team, "%02d", n / o.size.rostered);
            sqlite3_bind_text(put, 1, u.Id, -1, SQLITE_STATIC);
            sqlite3_bind_text(put, 2, u.Name, -1, SQLITE_STATIC);
            sqlite3_bind_text(put, 3, u.Ml_league, -1, SQLITE_STATIC);
            sqlite3_bind_text(put, 4, u.Ml_team, -1, SQLITE_STATIC);
            sqlite3_bind_text(put, 5, u.Ml_pos, -1, SQLITE_STATIC);
            sqlite3_bind_text(put, 6, onTeam ? team : "-1", -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(put, 7, onTeam ? "1" : "0", -1, SQLITE_STATIC);
            sqlite3_bind_text(put, 8, u.Stats, -1, SQLITE_STATIC);
            good = good && sqlite3_step(put) == SQLITE_DONE;
            sqlite3_reset(put);
        }
        sqlite3_finalize(put);
        db::RecordFile::close(file);
        const std::string stamp = "UPDATE player SET " + k + " = fl_team || status || substr(" + k +
                                  ", 4) WHERE fl_team <> '-1'";
        good = good && exec(db, stamp.c_str());

        std::vector<Totals> totals(std::size_t(o.size.teams), Totals{});
        const std::string sum = "SELECT fl_team, pos, " + k + " FROM player WHERE fl_team <> '-1' AND status = '1'";
        sqlite3_stmt* read = nullptr;
        good = good && sqlite3_prepare_v2(db, sum.c_str(), -1, &read, nullptr) == SQLITE_OK;
        while (good && sqlite3_step(read) == SQLITE_ROW) {
            const int team = std::atoi(reinterpret_cast<const char*>(sqlite3_column_text(read, 0)));
            const char* pos = reinterpret_cast<const char*>(sqlite3_column_text(read, 1));
            const bool pitcher = std::strcmp(pos, "06") == 0 || std::strcmp(pos, "10") == 0;
            if (team >= 0 && team < o.size.teams)
                addLine(totals[std::size_t(team)], pitcher,
                        reinterpret_cast<const char*>(sqlite3_column_text(read, 2)));
        }
        sqlite3_finalize(read);
        for (Totals& t : totals) t[20] = t[0] > 0 ? t[1] * 1000 / t[0] : 0;

        sqlite3_stmt* store = nullptr;
        good = good && sqlite3_prepare_v2(db, "INSERT INTO stats VALUES(?1, ?2, ?3, ?4, ?5)", -1, &store,
                                          nullptr) == SQLITE_OK;
        std::vector<long> values(std::size_t(o.size.teams));
        std::vector<double> points;
        for (int c = 0; good && c < kCategories; ++c) {
            for (int t = 0; t < o.size.teams; ++t) values[std::size_t(t)] = totals[std::size_t(t)][std::size_t(c)];
            rankInto(values, points);
            for (int t = 0; good && t < o.size.teams; ++t) {
                sqlite3_bind_int(store, 1, w);
                sqlite3_bind_int(store, 2, t);
                sqlite3_bind_int(store, 3, c);
                sqlite3_bind_int64(store, 4, values[std::size_t(t)]);
                sqlite3_bind_double(store, 5, points[std::size_t(t)]);
                good = sqlite3_step(store) == SQLITE_DONE;
                sqlite3_reset(store);
            }
        }
        sqlite3_finalize(store);
        good = good && exec(db, "COMMIT");
        periods.push_back(seconds(Clock::now() - start));
    }
    f.cpuSeconds = cpuNow() - cpuStart;
    sqlite3_close(db);
    summarise(periods, f);
    return good;
}

// ------------------------------------------------------------ the runs

using Runner = bool (*)(const Options&, const fs::path&, Figures&);

// Run one side in a child process; its figures come back through a pipe.
bool inChild(Runner runner, const Options& o, Figures& f) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
        ::close(fds[0]);
        char pattern[] = "/tmp/quillor-season-XXXXXX";
        const char* made = mkdtemp(pattern);
        Figures mine;
        mine.good = made != nullptr && runner(o, made, mine);
        struct rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        mine.peakKilobytes = usage.ru_maxrss;
        if (made != nullptr) {
            std::error_code ec;
            fs::remove_all(made, ec);
        }
        const ssize_t written = write(fds[1], &mine, sizeof mine);
        _exit(written == ssize_t(sizeof mine) ? 0 : 1);
    }
    ::close(fds[1]);
    const ssize_t got = read(fds[0], &f, sizeof f);
    ::close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return got == ssize_t(sizeof f) && f.good;
}

void print(const char* name, const Figures& f) {
    std::printf("%-28s season %7.1f ms (cpu %7.1f ms)  period median %6.2f ms  worst %6.2f ms  peak %5.1f MB\n",
                name, f.seasonSeconds * 1000, f.cpuSeconds * 1000, f.medianPeriod * 1000,
                f.worstPeriod * 1000, double(f.peakKilobytes) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--sync") o.sync = true;
        else if (a == "--ours-only") o.oursOnly = true;
        else if (a == "--weeks" && i + 1 < argc) o.size.weeks = std::atoi(argv[++i]);
        else if (a == "--players" && i + 1 < argc) o.size.players = std::atoi(argv[++i]);
        else if (a == "--rounds" && i + 1 < argc) o.rounds = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr,
                         "usage: bench_season [--sync] [--weeks N] [--players N] [--rounds N] [--ours-only]\n");
            return 2;
        }
    }
    std::printf("season: %d players, %d teams of %d rostered players, %d weekly files; %s\n",
                o.size.players, o.size.teams, o.size.rostered, o.size.weeks,
                o.sync ? "synced to the disk" : "not synced");
    Figures ours, lite;
    if (o.oursOnly) {
        char pattern[] = "/tmp/quillor-season-XXXXXX";
        const char* made = mkdtemp(pattern);
        const bool good = made != nullptr && runOurs(o, made, ours);
        std::error_code ec;
        if (made != nullptr) fs::remove_all(made, ec);
        print("program", ours);
        return good ? 0 : 1;
    }
    // The two sides take turns, round by round, so that a machine whose
    // speed drifts slows both alike; the ratios are taken pair by pair.
    std::vector<Figures> oursRounds, liteRounds;
    for (int r = 0; r < o.rounds; ++r) {
        if (!inChild(runOurs, o, ours) || !inChild(runSqlite, o, lite)) {
            std::fprintf(stderr, "bench_season: a run failed\n");
            return 1;
        }
        oursRounds.push_back(ours);
        liteRounds.push_back(lite);
    }
    if (o.rounds > 1) {
        std::printf("round  program season  cpu      SQLite season  cpu      ratio (cpu)\n");
        for (int r = 0; r < o.rounds; ++r) {
            const Figures &a = oursRounds[std::size_t(r)], &b = liteRounds[std::size_t(r)];
            std::printf("%5d  %8.1f ms %8.1f ms  %8.1f ms %8.1f ms  %5.2f (%4.2f)\n", r + 1,
                        a.seasonSeconds * 1000, a.cpuSeconds * 1000, b.seasonSeconds * 1000, b.cpuSeconds * 1000,
                        a.seasonSeconds / b.seasonSeconds, a.cpuSeconds / b.cpuSeconds);
        }
        std::printf("medians of %d rounds:\n", o.rounds);
    }
    auto middle = [](std::vector<Figures> list) {
        Figures m;
        auto pick = [&](double Figures::*field) {
            std::vector<double> v;
            for (const Figures& f : list) v.push_back(f.*field);
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        m.seasonSeconds = pick(&Figures::seasonSeconds);
        m.cpuSeconds = pick(&Figures::cpuSeconds);
        m.medianPeriod = pick(&Figures::medianPeriod);
        m.worstPeriod = pick(&Figures::worstPeriod);
        long peak = 0;
        for (const Figures& f : list) peak = std::max(peak, f.peakKilobytes);
        m.peakKilobytes = peak;
        return m;
    };
    ours = middle(oursRounds);
    lite = middle(liteRounds);
    print("program (automatic update)", ours);
    print("SQLite, one txn a period", lite);
    auto ratio = [&](double Figures::*field) {
        std::vector<double> v;
        for (std::size_t r = 0; r < oursRounds.size(); ++r)
            v.push_back(oursRounds[r].*field / liteRounds[r].*field);
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("ratio program / SQLite (median of the pairs): season %.2f (cpu %.2f), period median %.2f; "
                "peak memory %.2f (largest of the rounds)\n",
                ratio(&Figures::seasonSeconds), ratio(&Figures::cpuSeconds), ratio(&Figures::medianPeriod),
                double(ours.peakKilobytes) / double(lite.peakKilobytes));
    return 0;
}
