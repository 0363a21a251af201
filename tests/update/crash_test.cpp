// Kill trials of the automatic update: a season of four teams with six
// rostered players each and six weekly update files is updated in a child
// process that is killed with SIGKILL at a random moment; a second child
// starts as the program does (the journal first, then the tables) and runs
// the update again. Its files must equal, byte for byte, those of a run
// that was never interrupted.
//
// QUILLOR_CRASH_TRIALS sets the number of trials (default 6; make
// crash-test TRIALS=N).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "store/league_files.h"
#include "store/player_list.h"
#include "store/season_tables.h"
#include "store/season_units.h"
#include "store/tables.h"
#include "tests/support/league_data.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_home.h"
#include "ui/text.h"
#include "update/automatic_update.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTeams = 4;
constexpr int kRostered = 6;
constexpr int kWeeks = 6;

const char* const kCompared[] = {"flteams.db",        "yearly/player.db", "yearly/player.idx",
                                 "yearly/stats.db",   "yearly/stats.idx", "yearly/plist.db"};

std::string playerId(int n) { return std::to_string(100001 + n); }
std::string playerName(int n) {
    std::string name = "PLAYER, NUMBER ";
    name += char('A' + n / 26);
    name += char('A' + n % 26);
    return name;
}

// The season on the disk of the current directory.
void makeSeason() {
    ASSERT_NO_FATAL_FAILURE(test_support::openSeason());
    for (int t = 1; t < kTeams; ++t) {
        FantasyTeam team;
        setNewTeam(team, int16_t(t), 260);
        copyText(team.name, ("Team " + std::to_string(t)).c_str());
        ASSERT_EQ(saveTeam(team), 0);
    }
    const int players = kTeams * kRostered + 8;  // eight free agents
    for (int n = 0; n < players; ++n) {
        const std::string id = playerId(n), name = playerName(n);
        char team[3] = "-1", position[3] = "-1";
        if (n < kTeams * kRostered) {
            std::snprintf(team, sizeof team, "%02d", n / kRostered);
            std::snprintf(position, sizeof position, "%02d", n % kRostered);
        }
        PlayerRecord p = test_support::makePlayerRecord(
            {.id = id.c_str(), .name = name.c_str(), .mlPos = position[0] == '-' ? "04" : position,
             .flTeam = team, .flPos = position, .status = n < kTeams * kRostered ? "1" : "0"});
        padText(p.Name, ' ', 18, 1);
        ASSERT_EQ(playerRecord(p, tables().player.id, RECORD_ADD), 0);
    }
    std::mt19937 rng(1993);
    for (int w = 0; w < kWeeks; ++w) {
        std::vector<UpdateRecord> records;
        for (int n = 0; n < players; ++n) {
            const std::string id = playerId(n), name = playerName(n);
            char stats[32];
            std::snprintf(stats, sizeof stats, "-10%02d%02d%02d%02d000000000000000", int(rng() % 30),
                          int(rng() % 12), int(rng() % 4), int(rng() % 6));
            records.push_back(test_support::makeUpdateRecord({.id = id.c_str(), .name = name.c_str(),
                                                              .mlPos = "04", .stats = stats}));
        }
        char file[32];
        std::snprintf(file, sizeof file, "update/w04%02d93.upd", 1 + 7 * w);
        ASSERT_NO_FATAL_FAILURE(test_support::writeUpdateFile(file, records));
    }
    test_support::closeSeason();
}

// In a child: enter `home`, undo a journal as the start-up does, open the
// tables, run the update and close. Ends the child with 0 when all went.
[[noreturn]] void updateIn(const fs::path& home) {
    int status = 1;
    if (test_support::TemporaryHome::enter(home)) {
        test_support::startStandardScreen({.environmentDefaults = true});
        std::string undone;
        if (recoverSeasonJournal(undone) >= 0 && openTables() == 0) {
            AutomaticUpdateRun run;
            applyNewUpdateFiles(UpdateMode::Apply, run);
            if (run.compileStatus == 0 && !run.aborted) status = 0;
        }
        closePlayerList();
        closeTables();
    }
    std::fflush(nullptr);
    _exit(status);
}

// Runs updateIn(home) in a child; with a delay, kills it with SIGKILL after
// that many microseconds. The child's exit status, or -1 when killed.
int runChild(const fs::path& home, long killAfter = -1) {
    pid_t child = fork();
    if (child == 0) updateIn(home);
    if (killAfter >= 0) {
        usleep(useconds_t(killAfter));
        kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CrashTrials, AnUpdateKilledAtAnyMomentEndsLikeOneThatWasNot) {
    test_support::TemporaryHome season{"quillor-crash-"};
    ASSERT_TRUE(season.entered());
    ASSERT_NO_FATAL_FAILURE(makeSeason());
    test_support::TemporaryDirectory work{"quillor-crash-runs-"};
    ASSERT_TRUE(work.made());
    const auto copyOf = [&](const std::string& name) {
        const fs::path to = work / name;
        fs::copy(season.path(), to, fs::copy_options::recursive);
        return to;
    };

    const fs::path reference = copyOf("reference");
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(runChild(reference), 0);
    const long duration = long(std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::steady_clock::now() - started)
                                   .count());

    const char* asked = std::getenv("QUILLOR_CRASH_TRIALS");
    const int trials = asked ? std::atoi(asked) : 6;
    const unsigned seed = std::random_device{}();
    std::mt19937 rng(seed);
    int killedMidway = 0;
    for (int trial = 0; trial < trials; ++trial) {
        const fs::path home = copyOf("trial" + std::to_string(trial));
        const long at = long(rng() % unsigned(duration + 1));
        SCOPED_TRACE("seed " + std::to_string(seed) + ", trial " + std::to_string(trial) + ", killed after " +
                     std::to_string(at) + " us of " + std::to_string(duration));
        if (runChild(home, at) != 0) ++killedMidway;
        ASSERT_EQ(runChild(home), 0);
        for (const char* name : kCompared)
            ASSERT_EQ(test_support::readHostFile(home / name), test_support::readHostFile(reference / name))
                << name;
        EXPECT_FALSE(fs::exists(home / kSeasonJournalName));
        fs::remove_all(home);
    }
    std::printf("%d trials, %d killed before they ended (seed %u)\n", trials, killedMidway, seed);
}

}  // namespace
