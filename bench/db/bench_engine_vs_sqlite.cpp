// The table engine against SQLite on the application's player table: 47
// text fields and its five indexes, 2,000 players.
//
// Phases (each run starts from empty files):
//   add      2,000 players added
//   update   one update pass: every player found by Id, read, one period
//            field changed, written back (35 passes; the median pass)
//   walk     every fantasy team's players through the Fl_team index
//   churn    10 % of the players deleted and added again
// Each engine runs twice: the table engine with every change going to its
// file at once, and with one unit of work per phase or pass (the changes
// held in memory, written behind its journal at the end); SQLite in
// autocommit mode (each change its own transaction) and with one
// transaction per phase or pass. The walk reads only and runs outside any
// unit or transaction. No run syncs to disk (SQLite: synchronous=OFF,
// journal in memory; the units: syncing off, their journal still written)
// unless --sync is given, which syncs the units (and SQLite: synchronous=
// FULL, journal on disk). Each run is its own child process, so its peak
// memory is its own.
//
//   bench_engine_vs_sqlite [--runs N] [--rounds N] [--buffers N] [--sync] [--sweep] [--engine-only]
// --rounds N: the four children take turns N times (1), so that a machine
// whose speed drifts slows all alike; the times are the medians over the
// rounds, and each ratio the median of the rounds' pairs.
// --sweep runs the engine alone with several page-cache buffer counts;
// --engine-only runs the engine alone in this process (for profiling; with
// --units, with units).
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "db/table.h"
#include "db/unit_of_work.h"

namespace {

// Builds one fixed set of players in memory and takes the table engine and SQLite through the same
// four timed phases with it. runEngine and runSqlite append milliseconds to a Times, inChild
// reduces those to medians and sends them back through a pipe as a Result, and main gathers a
// Result per round and prints times and ratios. Both sides address fields by position, 0 to 11
// from kFixed and 12 to 46 for the periods, so kFields, kPasses and the name list have to change
// together.
constexpr int kPlayers = 2000;
constexpr int kPasses = 35;
constexpr int kFantasyTeams = 12;
constexpr int kFields = 47;
// The order is fixed by the literal positions used further down: makePlayers fills f[0] to f[11]
// in this order, and f[1] serves as the Id key in both engines' loops.
const char* const kFixed[] = {"Name", "Id", "Ml_league", "Ml_team", "Ml_pos", "Elig_pos",
                              "Fl_team", "Fl_pos", "Status", "Salary", "Fa_year", "Lt_contract"};

// Holds text only, so both engines can be given pointers straight into these strings.
struct Player {
    std::string f[kFields];
};

std::vector<std::string> fieldNames() {
    std::vector<std::string> names(std::begin(kFixed), std::end(kFixed));
    // Twelve fixed names and Period01 to Period35 make 47, which must equal kFields, because the
    // loops that use the names run to kFields.
    for (int p = 1; p <= 35; ++p) {
        char b[16];
        std::snprintf(b, sizeof b, "Period%02d", p);
        names.push_back(b);
    }
    return names;
}

std::vector<Player> makePlayers() {
    // The constant seed gives every process the same players, which is what makes the children's
    // times comparable. Adding or moving a draw changes all values drawn after it.
    std::mt19937 rng(1993);
    // Draws below mod and pads with zeros to n places: digits(2, 28) yields "00" to "27". The
    // padding matters for team codes, since the walks look them up as "%02d".
    auto digits = [&](int n, int mod) {
        char b[16];
        std::snprintf(b, sizeof b, "%0*d", n, int(rng() % unsigned(mod)));
        return std::string(b);
    };
    std::vector<Player> players(kPlayers);
    for (int i = 0; i < kPlayers; ++i) {
        Player& p = players[std::size_t(i)];
        std::string name;
        for (int k = 0; k < 18; ++k) name += char((k ? 'a' : 'A') + rng() % 26);
        char id[8];
        // Steps of 7 keep the Ids distinct, as the unique Id index demands, and six digits long:
        // the last player gets 100000 + 1999 * 7 = 113993.
        std::snprintf(id, sizeof id, "%06d", 100000 + i * 7);
        // Only decides whether the player is on a fantasy team: 12 of the 16 values say yes, so
        // about three quarters are. The team code itself is a fresh draw below.
        int fl = int(rng() % (kFantasyTeams + 4));
        p.f[0] = name;
        p.f[1] = id;
        p.f[2] = digits(1, 2);
        p.f[3] = digits(2, 28);
        p.f[4] = digits(2, 11);
        p.f[5] = "10010000000";
        p.f[6] = fl < kFantasyTeams ? digits(2, kFantasyTeams) : "-1";
        p.f[7] = fl < kFantasyTeams ? digits(2, 11) : "-1";
        p.f[8] = fl < kFantasyTeams ? "A" : "F";
        p.f[9] = digits(6, 1000000);
        p.f[10] = "94";
        p.f[11] = "N";
        for (int k = 12; k < kFields; ++k) p.f[k] = "-100000000000000000000000";
    }
    return players;
}

std::string stats(int pass, int player) {
    char b[32];
    // Gives 2 + 1 + 4 + 18 = 25 characters. Pass 3, player 12 becomes "03A0012" followed by 23769
    // padded to 18 digits. The text differs from pass to pass, so each update really changes the
    // field.
    std::snprintf(b, sizeof b, "%02dA%04d%018d", pass % 100, player % 10000, pass * 7919 + player);
    return std::string(b, 25);
}

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Milliseconds, one entry per run, except that update gets one per pass: three runs leave 3 values
// in add and 105 in update.
struct Times {
    std::vector<double> add, update, walk, churn;
};

// Works on a copy, so the caller's order survives the sort. An even count takes the upper of the
// two middle values, {1, 2, 3, 4} giving 3, and an empty list gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// ---- the table engine -------------------------------------------------------

// Units around each changing phase and each update pass when `units`.
void runEngine(const std::string& dir, int runs, Times& times, bool units = false, bool sync = false) {
    std::vector<Player> players = makePlayers();
    std::vector<std::string> names = fieldNames();
    std::vector<const char*> fieldList;
    // The list holds pointers into names, so names must stay alive and unchanged as long as
    // fieldList is used. The null pointer ends the list.
    for (const std::string& n : names) fieldList.push_back(n.c_str());
    fieldList.push_back(nullptr);
    std::string dos = "C:";
    // The engine is given DOS paths: /tmp/x becomes C:\tmp\x. The journal and the table both go
    // into this directory, so removing it at the end clears them too.
    for (char c : dir) dos += c == '/' ? '\\' : c;
    db::Unit::setJournalPath((dos + "\\unit.jnl").c_str());
    db::Unit::setSyncing(sync);
    // Does nothing without units, so the phases below are written once for both modes. A unit that
    // cannot begin ends the process, since the times would then describe a different mode.
    auto begin = [&](const char* label) {
        if (units && db::Unit::begin(label) != 1) std::exit(30);
    };
    auto commit = [&] {
        if (units && db::Unit::commit() != 1) std::exit(31);
    };
    dos += "\\player";
    for (int run = 0; run < runs; ++run) {
        // Clears what the previous run left, so that each add phase starts on an empty table.
        db::Table::removeFiles(dos.c_str());
        db::Table* t = db::Table::create(dos.c_str(), 512, fieldList.data());
        if (t == nullptr) {
            std::fprintf(stderr, "create failed: %d\n", db::Table::error());
            std::exit(1);
        }
        const char* id[] = {"Id", nullptr};
        const char* mlTeam[] = {"Ml_team", nullptr};
        const char* flTeam[] = {"Fl_team", nullptr};
        const char* name[] = {"Ml_team", "Ml_pos", "Name", nullptr};
        const char* status[] = {"Status", "Ml_pos", nullptr};
        // The five indexes are defined on the empty table before the clock starts. They mirror the
        // CREATE INDEX statements in runSqlite, so a change to one side needs the same change on
        // the other.
        db::Table::defineIndex(t, "Id,U", id);
        db::Table::defineIndex(t, "Ml_team", mlTeam);
        db::Table::defineIndex(t, "Fl_team", flTeam);
        db::Table::defineIndex(t, "Name", name);
        db::Table::defineIndex(t, "Status", status);
        db::Index* byId = db::Table::index(t, "Id,U");
        db::Index* byTeam = db::Table::index(t, "Fl_team");

        // Returns pointers into the player's own strings, valid only while that Player lives and
        // is unchanged. Unlike the key lists, this one has no null pointer at its end; it holds
        // exactly kFields entries.
        auto values = [](const Player& p) {
            std::vector<const char*> v;
            for (const std::string& s : p.f) v.push_back(s.c_str());
            return v;
        };
        // The clock starts before begin and is read after commit, so the cost of writing out the
        // unit counts towards the phase.
        auto t0 = Clock::now();
        begin("add");
        for (const Player& p : players) {
            auto v = values(p);
            if (db::Table::addRecord(t, nullptr, v.data()) != 1) std::exit(2);
        }
        commit();
        times.add.push_back(since(t0));

        // out points into these rows, so readFields leaves its text here and the update loop can
        // edit a single field in place. Each row has 32 bytes, enough for the 25-character period
        // text and its terminator.
        char buffers[kFields][32];
        char* out[kFields];
        int sizes[kFields];
        for (int k = 0; k < kFields; ++k) {
            out[k] = buffers[k];
            sizes[k] = 32;
        }
        for (int pass = 0; pass < kPasses; ++pass) {
            t0 = Clock::now();
            begin("update");
            for (int i = 0; i < kPlayers; ++i) {
                const char* key[] = {players[std::size_t(i)].f[1].c_str(), nullptr};
                // Seek reports a match with 2, where the other calls here report success with 1.
                // The read and the update that follow go through the same index, so they act on
                // the record this seek found.
                if (db::Table::seek(t, byId, key) != 2) std::exit(3);
                if (db::Table::readFields(t, byId, out, sizes) != 1) std::exit(4);
                std::string s = stats(pass, i);
                // Copies 26 bytes to take the terminator along with the 25 characters. Pass 0
                // writes field 12 and pass 34 writes field 46, the last one.
                std::memcpy(buffers[12 + pass], s.c_str(), 26);
                const char* v[kFields];
                // All 47 fields are handed back although one has changed; the others go back as
                // they were just read.
                for (int k = 0; k < kFields; ++k) v[k] = buffers[k];
                if (db::Table::updateRecord(t, byId, v) != 1) std::exit(5);
            }
            commit();
            times.update.push_back(since(t0));
        }

        t0 = Clock::now();
        long seen = 0;
        for (int team = 0; team < kFantasyTeams; ++team) {
            char code[4];
            std::snprintf(code, sizeof code, "%02d", team);
            const char* key[] = {code, nullptr};
            // A team without players is passed over, not treated as a failure.
            if (db::Table::seek(t, byTeam, key) != 2) continue;
            // The seek already stands on the team's first player, so the body runs before the
            // first step. The loop ends when next finds no further entry or when the entry reached
            // belongs to another team.
            do {
                if (db::Table::readFields(t, byTeam, out, sizes) != 1) std::exit(6);
                ++seen;
            } while (db::Table::next(t, byTeam) == 1 && db::Table::matches(t, byTeam, key) == 1);
        }
        times.walk.push_back(since(t0));
        // A walk that met no player would give a meaningless time, so it counts as a failure.
        if (seen == 0) std::exit(7);

        t0 = Clock::now();
        begin("churn");
        // Every tenth player makes 200 deletions. They all come before the first addition, because
        // the same Ids are added again.
        for (int i = 0; i < kPlayers; i += 10) {
            const char* key[] = {players[std::size_t(i)].f[1].c_str(), nullptr};
            if (db::Table::seek(t, byId, key) != 2 || db::Table::deleteRecord(t, byId) != 1) std::exit(8);
        }
        for (int i = 0; i < kPlayers; i += 10) {
            // The players return with the values makePlayers gave them, without the period texts
            // written by the update passes.
            auto v = values(players[std::size_t(i)]);
            if (db::Table::addRecord(t, nullptr, v.data()) != 1) std::exit(9);
        }
        commit();
        times.churn.push_back(since(t0));
        db::Table::close(t);
    }
    // Comes once, after the last run has closed its table, and outside all timed spans.
    db::Table::shutdownEngine();
}

// ---- SQLite -----------------------------------------------------------------

void exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", error);
        std::exit(10);
    }
}

void runSqlite(const std::string& dir, int runs, bool transactions, bool sync, Times& times) {
    std::vector<Player> players = makePlayers();
    std::vector<std::string> names = fieldNames();
    std::string path = dir + "/player.sqlite";
    for (int run = 0; run < runs; ++run) {
        // Removes the previous run's database so that the CREATE statements below meet an empty
        // file.
        unlink(path.c_str());
        sqlite3* db = nullptr;
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::exit(11);
        exec(db, sync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF");
        exec(db, sync ? "PRAGMA journal_mode=DELETE" : "PRAGMA journal_mode=MEMORY");
        std::string create = "CREATE TABLE player(";
        // Columns follow fieldNames, so column k is field k. The INSERT names no columns and
        // relies on this order.
        for (int k = 0; k < kFields; ++k) create += (k ? ", " : "") + names[std::size_t(k)] + " TEXT";
        create += ")";
        exec(db, create.c_str());
        // SQLite uses an index for a comparison only when the collations agree. The NOCASE here
        // and in the WHERE clauses below must therefore stay together, or the lookups would turn
        // into table scans.
        exec(db, "CREATE UNIQUE INDEX id ON player(Id COLLATE NOCASE)");
        exec(db, "CREATE INDEX ml_team ON player(Ml_team COLLATE NOCASE)");
        exec(db, "CREATE INDEX fl_team ON player(Fl_team COLLATE NOCASE)");
        exec(db, "CREATE INDEX name ON player(Ml_team COLLATE NOCASE, Ml_pos COLLATE NOCASE, Name COLLATE NOCASE)");
        exec(db, "CREATE INDEX status ON player(Status COLLATE NOCASE, Ml_pos COLLATE NOCASE)");
        std::string insertSql = "INSERT INTO player VALUES(";
        for (int k = 0; k < kFields; ++k) insertSql += k ? ",?" : "?";
        insertSql += ")";
        // Statements are prepared once per run and outside the timed phases, so parsing SQL is not
        // part of the times.
        sqlite3_stmt *insert, *find, *update[kPasses], *byTeam, *remove;
        sqlite3_prepare_v2(db, insertSql.c_str(), -1, &insert, nullptr);
        sqlite3_prepare_v2(db, "SELECT rowid, * FROM player WHERE Id = ? COLLATE NOCASE", -1, &find, nullptr);
        // A column name cannot be a bound parameter, so each pass needs its own statement: pass 0
        // sets Period01, pass 34 sets Period35.
        for (int p = 0; p < kPasses; ++p) {
            std::string sql = "UPDATE player SET " + names[std::size_t(12 + p)] + " = ? WHERE rowid = ?";
            sqlite3_prepare_v2(db, sql.c_str(), -1, &update[p], nullptr);
        }
        sqlite3_prepare_v2(db, "SELECT * FROM player WHERE Fl_team = ? COLLATE NOCASE", -1, &byTeam, nullptr);
        sqlite3_prepare_v2(db, "DELETE FROM player WHERE Id = ? COLLATE NOCASE", -1, &remove, nullptr);
        auto begin = [&] { if (transactions) exec(db, "BEGIN"); };
        auto commit = [&] { if (transactions) exec(db, "COMMIT"); };
        auto add = [&](const Player& p) {
            // Parameters count from 1 while fields count from 0. SQLITE_STATIC makes SQLite keep
            // the pointer without copying, which holds because players outlives the statement.
            for (int k = 0; k < kFields; ++k) sqlite3_bind_text(insert, k + 1, p.f[k].c_str(), -1, SQLITE_STATIC);
            if (sqlite3_step(insert) != SQLITE_DONE) std::exit(12);
            sqlite3_reset(insert);
        };

        auto t0 = Clock::now();
        begin();
        for (const Player& p : players) add(p);
        commit();
        times.add.push_back(since(t0));

        std::string fields[kFields];
        for (int pass = 0; pass < kPasses; ++pass) {
            t0 = Clock::now();
            begin();
            for (int i = 0; i < kPlayers; ++i) {
                sqlite3_bind_text(find, 1, players[std::size_t(i)].f[1].c_str(), -1, SQLITE_STATIC);
                if (sqlite3_step(find) != SQLITE_ROW) std::exit(13);
                sqlite3_int64 rowid = sqlite3_column_int64(find, 0);
                // Reads every field, as the table engine's loop does. Column 0 is the rowid, so
                // field k is column k + 1. The text belongs to the statement and ends with its
                // next step or reset, hence the copies.
                for (int k = 0; k < kFields; ++k)
                    fields[k] = reinterpret_cast<const char*>(sqlite3_column_text(find, k + 1));
                sqlite3_reset(find);
                // Stored in fields first because the binding below keeps only a pointer: a
                // temporary string would be gone before the step runs.
                fields[12 + pass] = stats(pass, i);
                sqlite3_bind_text(update[pass], 1, fields[12 + pass].c_str(), -1, SQLITE_STATIC);
                sqlite3_bind_int64(update[pass], 2, rowid);
                if (sqlite3_step(update[pass]) != SQLITE_DONE) std::exit(14);
                sqlite3_reset(update[pass]);
            }
            commit();
            times.update.push_back(since(t0));
        }

        t0 = Clock::now();
        long seen = 0;
        for (int team = 0; team < kFantasyTeams; ++team) {
            char code[4];
            std::snprintf(code, sizeof code, "%02d", team);
            // SQLITE_TRANSIENT has SQLite copy the code, so the binding does not depend on this
            // short-lived buffer.
            sqlite3_bind_text(byTeam, 1, code, -1, SQLITE_TRANSIENT);
            while (sqlite3_step(byTeam) == SQLITE_ROW) {
                // This query selects no rowid, so column k is field k here, without the shift used
                // in the update loop.
                for (int k = 0; k < kFields; ++k)
                    fields[k] = reinterpret_cast<const char*>(sqlite3_column_text(byTeam, k));
                ++seen;
            }
            sqlite3_reset(byTeam);
        }
        times.walk.push_back(since(t0));
        if (seen == 0) std::exit(15);

        t0 = Clock::now();
        begin();
        // Same 200 players and same order as in the table engine's churn: all deletions first, so
        // the unique Id index accepts the additions.
        for (int i = 0; i < kPlayers; i += 10) {
            sqlite3_bind_text(remove, 1, players[std::size_t(i)].f[1].c_str(), -1, SQLITE_STATIC);
            if (sqlite3_step(remove) != SQLITE_DONE) std::exit(16);
            sqlite3_reset(remove);
        }
        for (int i = 0; i < kPlayers; i += 10) add(players[std::size_t(i)]);
        commit();
        times.churn.push_back(since(t0));

        // sqlite3_close refuses to close a connection that still has statements, so every one of
        // them, including the 35 updates, is finalized first.
        sqlite3_finalize(insert);
        sqlite3_finalize(find);
        for (sqlite3_stmt* s : update) sqlite3_finalize(s);
        sqlite3_finalize(byTeam);
        sqlite3_finalize(remove);
        sqlite3_close(db);
    }
}

// ---- one engine per child process ---------------------------------------------

struct Result {
    double add, update, walk, churn;
    long peakKb;
};

// Forks, lets the child call run with an empty Times, and waits for its Result. The parent blocks
// in read until the child has written or ended, so two children never compete for the machine.
template <typename Run>
Result inChild(Run run) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0) std::exit(20);
    pid_t child = fork();
    if (child == 0) {
        close(pipeFd[0]);
        Times times;
        run(times);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        Result r{median(times.add), median(times.update), median(times.walk), median(times.churn),
                 usage.ru_maxrss};
        if (write(pipeFd[1], &r, sizeof r) != sizeof r) _exit(21);
        // _exit skips the exit handlers and the flushing of output buffers inherited from the
        // parent, which would otherwise print pending text twice.
        _exit(0);
    }
    // The parent must drop its own write end: only then does read return at once with nothing when
    // the child dies early, instead of waiting forever.
    close(pipeFd[1]);
    Result r{};
    if (read(pipeFd[0], &r, sizeof r) != sizeof r) {
        std::fprintf(stderr, "benchmark child failed\n");
        std::exit(22);
    }
    close(pipeFd[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    int rounds = 1;
    int buffers = 0;
    bool sweep = false, engineOnly = false, units = false, sync = false;
    // An option that needs a value is ignored when it comes last, and so is an unknown word.
    // --units matters only with --engine-only, since the full comparison runs both modes anyway.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--buffers") && i + 1 < argc) buffers = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--sweep")) sweep = true;
        else if (!std::strcmp(argv[i], "--engine-only")) engineOnly = true;
        else if (!std::strcmp(argv[i], "--units")) units = true;
        else if (!std::strcmp(argv[i], "--sync")) sync = true;
    }
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/bench_engine_XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    std::string dir = pattern;

    if (engineOnly) {
        Times t;
        if (buffers > 0) db::Table::setCacheBufferCount(buffers);
        runEngine(dir, runs, t, units, sync);
        std::printf("engine: add %.2f update %.2f walk %.2f churn %.2f ms\n", median(t.add), median(t.update),
                    median(t.walk), median(t.churn));
        std::system(("rm -rf '" + dir + "'").c_str());
        return 0;
    }
    if (sweep) {
        std::printf("%8s %10s %10s %10s %10s %10s\n", "buffers", "add ms", "update ms", "walk ms", "churn ms",
                    "peak KB");
        for (int count : {5, 16, 64, 256, 512, 1024, 2048}) {
            // The buffer count is set inside the child, so it ends with that process and each peak
            // belongs to one count alone.
            Result r = inChild([&](Times& t) {
                db::Table::setCacheBufferCount(count);
                runEngine(dir, runs, t);
            });
            std::printf("%8d %10.2f %10.2f %10.2f %10.2f %10ld\n", count, r.add, r.update, r.walk, r.churn, r.peakKb);
        }
        std::system(("rm -rf '" + dir + "'").c_str());
        return 0;
    }

    // Entry r of each list comes from round r. The pairwise ratios depend on that, so every round
    // must append to all four.
    std::vector<Result> engine, withUnits, autocommit, batched;
    for (int round = 0; round < rounds; ++round) {
        engine.push_back(inChild([&](Times& t) {
            if (buffers > 0) db::Table::setCacheBufferCount(buffers);
            runEngine(dir, runs, t);
        }));
        withUnits.push_back(inChild([&](Times& t) {
            if (buffers > 0) db::Table::setCacheBufferCount(buffers);
            runEngine(dir, runs, t, true, sync);
        }));
        autocommit.push_back(inChild([&](Times& t) { runSqlite(dir, runs, false, sync, t); }));
        batched.push_back(inChild([&](Times& t) { runSqlite(dir, runs, true, sync, t); }));
    }
    std::system(("rm -rf '" + dir + "'").c_str());

    std::printf("player table, %d players, 5 indexes, %d runs", kPlayers, runs);
    if (rounds > 1) std::printf(" in each of %d rounds", rounds);
    // Without --buffers the number comes from the engine itself. This process has not changed it,
    // as the counts are set in the children.
    std::printf("; page cache %d buffers (median ms)\n", buffers > 0 ? buffers : db::Table::cacheBufferCount());
    std::printf("%s\n", sync ? "synced to disk (units synced; sqlite synchronous=FULL)"
                            : "not synced (units unsynced; sqlite synchronous=OFF, journal in memory)");
    std::printf("%-8s %9s %12s %12s %8s %12s %8s\n", "phase", "engine", "sqlite auto", "engine units",
                "ratio", "sqlite txn", "ratio");
    using Field = double Result::*;
    auto over = [&](const std::vector<Result>& list, Field f) {
        std::vector<double> v;
        for (const Result& r : list) v.push_back(r.*f);
        return median(v);
    };
    // Divides within each round before taking the median. With a = 10, 20, 12 and b = 20, 40, 30
    // the ratios are 0.5, 0.5 and 0.4, giving 0.5, where dividing the medians would give 12 / 30 =
    // 0.4. Below 1 means a was faster.
    auto pairs = [&](const std::vector<Result>& a, const std::vector<Result>& b, Field f) {
        std::vector<double> v;
        for (std::size_t r = 0; r < a.size(); ++r) v.push_back(a[r].*f / b[r].*f);
        return median(v);
    };
    // The member pointer picks the phase, so one function prints all four rows. The arguments must
    // keep the order of the heading printed above.
    auto line = [&](const char* phase, Field f) {
        std::printf("%-8s %9.2f %12.2f %12.2f %8.2f %12.2f %8.2f\n", phase, over(engine, f), over(autocommit, f),
                    over(withUnits, f), pairs(engine, autocommit, f), over(batched, f), pairs(withUnits, batched, f));
    };
    line("add", &Result::add);
    line("update", &Result::update);
    line("walk", &Result::walk);
    line("churn", &Result::churn);
    std::printf("ratios: engine / sqlite auto, engine units / sqlite txn\n");
    // Takes the largest peak of the rounds, not the median as for times.
    auto peak = [](const std::vector<Result>& list) {
        long most = 0;
        for (const Result& r : list) most = std::max(most, r.peakKb);
        return most;
    };
    std::printf("peak memory KB: engine %ld, engine units %ld, sqlite autocommit %ld, sqlite transactions %ld\n",
                peak(engine), peak(withUnits), peak(autocommit), peak(batched));
    return 0;
}
