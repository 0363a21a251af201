// Writing the import's update file: a failure at any call on its files, or
// a kill at any moment, leaves either no update file (and the import runs
// again) or the whole file with its players' Ids saved, and never a file
// the automatic update would take or name.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>

#include "platform/critical.h"
#include "shell/import_verb.h"
#include "shell/verb_session.h"
#include "tests/shell/verb_fixture.h"
#include "ui/text.h"
#include "update/automatic_update.h"
#include "update/csv_import.h"

namespace {

using platform::FileCall;
using test_support::runVerbFunction;
using test_support::VerbRun;

const char* const kDaily =
    "GAME_ID,GAME_DT,TEAM_ID,PLAYER_ID,B_AB,B_H,B_2B,B_3B,B_HR,B_RBI,B_R,B_SB,B_BB,B_SO,"
    "P_OUT,P_H,P_ER,P_W,P_L,P_SV,P_R,P_SHO,P_BB,P_SO\n"
    "X,19930404,CAL,salmt001,4,2,1,0,1,2,1,0,0,1,0,0,0,0,0,0,0,0,0,0\n"
    "X,19930405,CAL,langm001,1,0,0,0,0,0,0,0,0,1,20,5,2,1,0,0,2,0,1,6\n";
const char* const kRoster = "salmt001,Salmon,Tim,R,R,CAL,OF\nlangm001,Langston,Mark,L,L,CAL,P\n";

class ImportWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        home.write("daily.csv", kDaily);
        home.write("CAL.ROS", kRoster);
        // A clean import gives the bytes every other outcome is held to.
        ASSERT_EQ(import().status, 0);
        whole = home.read("update/u040493.upd");
        ids = home.read("retroids.csv");
        ASSERT_NE(ids.find("langm001,100000\nsalmt001,100001\n"), std::string::npos) << ids;
        forget();
    }
    VerbRun import() {
        return runVerbFunction(runImportVerb, {"daily.csv", "--roster", "CAL.ROS", "--date",
                                               "040493", "--home", home.home()});
    }
    void forget() {
        for (const char* name :
             {"update/u040493.upd", "update/u040493.new", "retroids.csv", "retroids.new"})
            std::filesystem::remove(home / name);
    }
    // No update file, or the whole one with its Ids kept; nothing else the
    // update would look at.
    void expectWholeOrNone() {
        if (home.exists("update/u040493.upd")) {
            EXPECT_EQ(home.read("update/u040493.upd"), whole);
            EXPECT_EQ(home.read("retroids.csv"), ids);
        }
        for (const auto& entry : std::filesystem::directory_iterator(home / "update")) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "u040493.upd" || name == "u040493.new") << name;
        }
    }
    // The home opened as a verb opens it, and the import read and checked.
    void openAndBuild(VerbSession& session, ImportRequest& request, ImportResult& result) {
        ASSERT_TRUE(session.open(home.home(), stderr));
        copyText(request.date, "040493");
        request.files.push_back((home / "daily.csv").string());
        request.rosters.push_back((home / "CAL.ROS").string());
        buildImport(request, result);
        ASSERT_EQ(result.newIds, 2);
    }
    // After whatever happened, writing once more leaves the whole file.
    void expectRetryCompletes(const ImportRequest& request, const ImportResult& result,
                              bool hadFile) {
        EXPECT_EQ(writeImport(request, result), hadFile ? -1 : 0);
        EXPECT_EQ(home.read("update/u040493.upd"), whole);
        EXPECT_EQ(home.read("retroids.csv"), ids);
        EXPECT_FALSE(home.exists("update/u040493.new"));
    }
    test_support::VerbHome home;
    std::string whole, ids;
};

TEST_F(ImportWriteTest, AFailureAtAnyCallLeavesTheWholeFileWithItsIdsOrNoFile) {
    VerbSession session;
    ImportRequest request;
    ImportResult result;
    ASSERT_NO_FATAL_FAILURE(openAndBuild(session, request, result));
    int failures = 0;
    for (int skip = 0;; ++skip) {
        SCOPED_TRACE("a fault after " + std::to_string(skip) + " calls");
        ASSERT_LT(skip, 200) << "the fault is never passed";
        platform::injectFault(FileCall::Any, EIO, 1, skip);
        const int written = writeImport(request, result);
        const bool passed = platform::faultsPending();
        platform::clearFaults();
        const bool hadFile = home.exists("update/u040493.upd");
        EXPECT_EQ(written == 0, hadFile);
        if (written != 0) ++failures;
        expectWholeOrNone();
        expectRetryCompletes(request, result, hadFile);
        forget();
        if (passed) break;
    }
    // Every call of the writing: the temporary files' create, writes,
    // commits and closes, both renames, both directory commits.
    EXPECT_GE(failures, 12);

    // The verb says so, and the next run writes the file.
    session.close();
    platform::injectFault(FileCall::Rename, EIO, 1, 0, "u040493");
    VerbRun run = import();
    platform::clearFaults();
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("u040493.upd cannot be written"), std::string::npos) << run.err;
    EXPECT_FALSE(home.exists("update/u040493.upd"));
    EXPECT_FALSE(home.exists("update/u040493.new"));
    run = import();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(home.read("update/u040493.upd"), whole);
}

TEST_F(ImportWriteTest, AKillAtAnyMomentLeavesTheWholeFileWithItsIdsOrNoFile) {
    VerbSession session;
    ImportRequest request;
    ImportResult result;
    ASSERT_NO_FATAL_FAILURE(openAndBuild(session, request, result));

    // How long the writing takes here; kills fall over that span and a
    // little past it.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(writeImport(request, result), 0);
    const long span = long(std::chrono::duration_cast<std::chrono::microseconds>(
                               std::chrono::steady_clock::now() - start).count());
    ASSERT_EQ(home.read("update/u040493.upd"), whole);
    forget();

    std::mt19937 random(14);
    std::uniform_int_distribution<long> delay(0, span + span / 4 + 20);
    int killedWithout = 0, killedWith = 0;
    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            const char go = 1;
            if (write(ready[1], &go, 1) != 1) _exit(3);
            _exit(writeImport(request, result) == 0 ? 0 : 1);
        }
        close(ready[1]);
        char go = 0;
        EXPECT_EQ(read(ready[0], &go, 1), 1);
        close(ready[0]);
        usleep(useconds_t(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const bool hadFile = home.exists("update/u040493.upd");
        if (WIFSIGNALED(status)) {
            ++(hadFile ? killedWith : killedWithout);
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0 && hadFile);
        }
        expectWholeOrNone();

        // The update takes the file only when it is there whole, and names
        // nothing else.
        AutomaticUpdateRun check;
        applyNewUpdateFiles(UpdateMode::Check, check);
        ASSERT_EQ(check.files.size(), hadFile ? 1u : 0u);
        if (hadFile) {
            EXPECT_EQ(check.files[0].result, UpdateFileOutcome::Result::Applied);
        }

        expectRetryCompletes(request, result, hadFile);
        forget();
    }
    // Not a condition of the test (the timing is the machine's), but what
    // it should see: kills before and after the file took its name.
    std::printf("killed %d times before the update file was there, %d after\n", killedWithout,
                killedWith);
}

}  // namespace
