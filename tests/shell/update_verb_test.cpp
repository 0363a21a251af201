// The update verb: the automatic update's own operation without the
// screens, its dry run, its report of refused records and its exit
// statuses.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/critical.h"
#include "shell/import_verb.h"
#include "shell/update_verb.h"
#include "store/environment.h"
#include "tests/shell/verb_fixture.h"
#include "tests/support/league_data.h"
#include "ui/text.h"
#include "update/update_record.h"

namespace {

using test_support::runVerbFunction;
using test_support::VerbRun;

// These tests write record files into a temporary home's update directory, run the verb as a
// function and check its exit status, its two output texts and the files it leaves. A test starts
// from a valid record made here and spoils a field of it when it needs a refusal. Status 0 means
// the run went through, 1 that a record or a file was refused, and 2 that the run stopped. Several
// tests first run the verb with no update files, because that creates the season's tables which
// the later steps compare or damage.
UpdateRecord makeUpdate(const char* id, const char* name) {
    UpdateRecord u{};
    copyText(u.Name, name);
    padText(u.Name, ' ', 18, 1);
    copyText(u.Id, id);
    copyText(u.Ml_league, "0");
    copyText(u.Ml_team, "00");
    copyText(u.Ml_pos, "00");
    copyText(u.Elig_pos, "00000000000");
    copyText(u.Stats, "-101000050301020003010200");
    return u;
}

// The struct's memory is taken as the file's record as it stands, so its size and field order must
// match the record length the file is written with.
std::vector<uint8_t> bytes(const UpdateRecord& u) {
    const auto* p = reinterpret_cast<const uint8_t*>(&u);
    return {p, p + sizeof u};
}

class UpdateVerbTest : public ::testing::Test {
protected:
    // Each call is a complete run of the verb that opens and closes the home, so calls in a row
    // behave like separate commands. The home is appended last, after the test's own arguments.
    VerbRun update(std::vector<std::string> arguments = {}) {
        arguments.push_back("--home");
        arguments.push_back(home.home());
        return runVerbFunction(runUpdateVerb, arguments);
    }
    // The file name matters as much as the records, since the verb reads the date from it. Callers
    // wrap this in ASSERT_NO_FATAL_FAILURE because a fatal failure inside a helper only leaves the
    // helper, and the test would go on without its file.
    void writeUpdateFile(const std::string& name, const std::vector<UpdateRecord>& records) {
        std::vector<std::vector<uint8_t>> raw;
        for (const auto& r : records) raw.push_back(bytes(r));
        test_support::writeRecordFile(("update/" + name).c_str(), kUpdateRecordLength, raw);
    }
    // Every file of the yearly directory with its bytes.
    std::map<std::string, std::string> yearly() const {
        // Keyed by name, so comparing two of these maps shows new and missing files as well as
        // changed bytes.
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(home.path() / "yearly"))
            files[entry.path().filename().string()] = test_support::readHostFile(entry.path());
        return files;
    }
    test_support::VerbHome home;
};

TEST_F(UpdateVerbTest, ADryRunFindsEachKindOfBadRecordAndWritesNothing) {
    ASSERT_EQ(update().status, 0);  // the season's tables, empty
    const auto before = yearly();

    // `spoil` changes one field of an otherwise valid record, so `told` can have only that cause.
    struct Case {
        const char* id;
        void (*spoil)(UpdateRecord&);
        const char* told;
    };
    // Filling Name or Stats to its full size removes the closing zero, which is how a text that
    // does not end in its slot is made. The five-digit Id is wrong already, so its function does
    // nothing.
    const Case cases[] = {
        {"100002", [](UpdateRecord& u) { std::memset(u.Name, 'A', sizeof u.Name); },
         "Name does not end within its slot"},
        {"100003", [](UpdateRecord& u) { u.Name[2] = 0x17; }, "Name holds a control character"},
        {"12345", [](UpdateRecord&) {}, "Id is not 6 digits"},
        {"100005", [](UpdateRecord& u) { copyText(u.Ml_league, "2"); },
         "Ml_league is not 0 (National) or 1 (American)"},
        {"100006", [](UpdateRecord& u) { copyText(u.Ml_team, "7"); }, "Ml_team is not 2 digits"},
        {"100007", [](UpdateRecord& u) { copyText(u.Ml_pos, "11"); },
         "Ml_pos is not a position code 00 to 10"},
        {"100008", [](UpdateRecord& u) { std::memset(u.Stats, '1', sizeof u.Stats); },
         "Stats holds a count above 99 or does not end within its slot"},
        {"100009", [](UpdateRecord& u) { copyText(u.Stats, "-1001.50000000000000000000"); },
         "Stats is not 25 characters of period statistics"},
    };
    // The good record comes first, and records are counted from 1, so cases[0] is reported as
    // record 2 and the last of the eight as record 9.
    std::vector<UpdateRecord> records{makeUpdate("100001", "GOOD, ONE")};
    for (const Case& c : cases) {
        records.push_back(makeUpdate(c.id, "BAD, ONE"));
        c.spoil(records.back());
    }
    ASSERT_NO_FATAL_FAILURE(writeUpdateFile("u040493.upd", records));

    const VerbRun run = update({"--dry-run"});
    // The one good record does not make up for the eight refused ones: the status is 1 in a dry
    // run too.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.out.find("u040493.upd (04/04/93): period 1: 0 records to apply, 1 new player, "
                           "8 records refused"),
              std::string::npos) << run.out;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NE(run.out.find("  record " + std::to_string(i + 2) + ", Id " + cases[i].id + ": " +
                               cases[i].told + "\n"),
                  std::string::npos) << cases[i].told << "\n" << run.out;
    EXPECT_NE(run.out.find("dry run: nothing written"), std::string::npos);
    // The tables existed before the dry run, so equal maps mean that it neither changed them nor
    // added files.
    EXPECT_EQ(yearly(), before);
}

// A copied home's envir.dat still names the original: a dry run tells so
// and leaves the file as it was; a real run saves this home's paths.
TEST_F(UpdateVerbTest, ADryRunLeavesTheSettingsOfACopiedHomeAsTheyWere) {
    // These paths name a home other than the one the verb is given, as envir.dat does after a home
    // is copied.
    EnvironmentSettings other{};
    other.colourMonitor = 1;
    copyText(other.homeDirectory, "C:\\ORIGINAL\\");
    copyText(other.yearlyDirectory, "C:\\ORIGINAL\\YEARLY\\");
    copyText(other.updateDirectory, "C:\\ORIGINAL\\UPDATE\\");
    std::vector<uint8_t> record(kEnvironmentRecordLength);
    // The encoder takes a reference to an array of fixed length, so the vector must have exactly
    // that many bytes before its storage is cast.
    encodeEnvironment(other, *reinterpret_cast<uint8_t(*)[kEnvironmentRecordLength]>(record.data()));
    test_support::writeRecordFile("envir.dat", kEnvironmentRecordLength, {record});
    // Read back from disk so that the comparison covers the whole file, with whatever the record
    // file adds around the record.
    const std::string copied = home.read("envir.dat");
    home.write("week.csv", "Id,Name,League,Team,Position,AB/IP,H/HA,2B/ER,3B/W,HR/L,RBI/SV,R/RA,SB/SHO,BB/BBA,SO/K\n"
                           "100001,\"GOOD, ONE\",0,00,1B,4,1,0,0,0,0,0,0,0,0\n");

    // Both verbs run here, in the order written, before the loop checks anything. One comparison
    // of envir.dat therefore covers them together.
    const VerbRun dryRuns[] = {
        update({"--dry-run"}),
        runVerbFunction(runImportVerb, {"week.csv", "--date", "040493", "--dry-run", "--home", home.home()}),
    };
    for (const VerbRun& run : dryRuns) {
        EXPECT_NE(run.err.find("The settings name another home"), std::string::npos) << run.err;
        EXPECT_NE(run.out.find("dry run: nothing written"), std::string::npos) << run.out;
        EXPECT_EQ(home.read("envir.dat"), copied);
    }
    ASSERT_EQ(update().status, 0);
    // A real run with no update files is enough to replace the old paths.
    EXPECT_EQ(home.read("envir.dat").find("ORIGINAL"), std::string::npos);
}

// The later file is written first, so the order in the output must come from the dates. Id 100001
// is a new player in the file of 04/04 and an applied record in that of 04/11, where only 100002
// is new.
TEST_F(UpdateVerbTest, FilesAreAppliedAndCompiledInDateOrderWithTheirCounts) {
    ASSERT_NO_FATAL_FAILURE(writeUpdateFile("u041193.upd", {makeUpdate("100001", "GRACE, MARK"),
                                                            makeUpdate("100002", "MAY, DERRICK")}));
    ASSERT_NO_FATAL_FAILURE(writeUpdateFile("u040493.upd", {makeUpdate("100001", "GRACE, MARK")}));
    VerbRun run = update();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "u040493.upd (04/04/93): period 1: 0 records applied, 1 new player\n"
              "u041193.upd (04/11/93): period 2: 1 record applied, 1 new player\n")
        << run.out;
    // Both files have been applied, so running again must find nothing to do instead of counting
    // them twice.
    run = update();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "no new update file\n");

    // A file no record of which could be read is refused whole: status 1.
    home.write("update/u041893.upd", "not a record file");
    // An unreadable file is refused without stopping the run, which gives status 1 and not 2.
    run = update();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("u041893.upd (04/18/93): not applied: it cannot be opened as a "
                           "record file"),
              std::string::npos) << run.out;
}

// Files that are not applied are each named with the reason, as the
// screen's alert names them; a file without a usable record leaves its
// period free for the corrected file.
TEST_F(UpdateVerbTest, EveryFileNotAppliedIsNamedAndACorrectedFileIsAppliedNextTime) {
    // The letter in the Id makes the file's only record unusable, so the file is well named and
    // readable but has nothing to apply.
    UpdateRecord badId = makeUpdate("10000X", "GRACE, MARK");
    ASSERT_NO_FATAL_FAILURE(writeUpdateFile("u040493.upd", {badId}));
    struct Case {
        const char* name;
        const char* told;
    };
    // One name is too short for a full date and the other has more than one character before it.
    // The last text is only the beginning of its line.
    const Case cases[] = {
        {"u040493.upd", "u040493.upd (04/04/93): not applied: it holds no record that could be used\n"},
        {"u0404.upd", "u0404.upd: not applied: its name is not one character, a date MMDDYY and "
                      "\".upd\" (8.3)\n"},
        {"update-040493.upd", "update-040493.upd: not applied: its name is not one character"},
    };
    for (const Case& c : cases) {
        // The file with the bad Id is already there and must be kept. Writing a good record over
        // it would remove the case.
        if (!std::filesystem::exists(home.path() / "update" / c.name)) {
            ASSERT_NO_FATAL_FAILURE(writeUpdateFile(c.name, {makeUpdate("100001", "GRACE, MARK")}));
        }
    }
    VerbRun run = update();
    EXPECT_EQ(run.status, 1) << run.err;
    for (const Case& c : cases) EXPECT_NE(run.out.find(c.told), std::string::npos) << c.told << "\n" << run.out;

    // The corrected file has the same name and date and still becomes period 1, so the refused one
    // did not use up the period. The two misnamed files are still in the directory, so only this
    // file's line is looked for.
    ASSERT_NO_FATAL_FAILURE(writeUpdateFile("u040493.upd", {makeUpdate("100001", "GRACE, MARK")}));
    run = update();
    EXPECT_NE(run.out.find("u040493.upd (04/04/93): period 1: 0 records applied, 1 new player\n"),
              std::string::npos) << run.out;
}

TEST_F(UpdateVerbTest, ADiskErrorIsToldAndStopsTheRun) {
    // The tables are made before the fault is set, so the failure falls in the update itself and
    // not in the first opening of the home.
    ASSERT_EQ(update().status, 0);
    ASSERT_NO_FATAL_FAILURE(writeUpdateFile("u040493.upd", {makeUpdate("100001", "GRACE, MARK")}));
    // The fault repeats up to 1000 times on paths containing "player", so it is still active when
    // the tables are closed after the first error.
    platform::injectFault(platform::FileCall::Write, ENOSPC, 1000, 0, "player");
    const VerbRun run = update();
    // Cleared before the checks, as the fault is shared state and would reach later tests.
    platform::clearFaults();
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_NE(run.err.find("quillor: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("the run stopped"), std::string::npos) << run.err;
    // Closing the tables meets the same full disk: the error is told once.
    const std::string told = "quillor: Disk error on Drive 'C:' Write fault.";
    const std::size_t at = run.err.find(told);
    ASSERT_NE(at, std::string::npos) << run.err;
    // The search starts again just behind the first match, so a second copy of the message
    // anywhere after it fails the test.
    EXPECT_EQ(run.err.find(told, at + 1), std::string::npos) << run.err;
}

// A write that fails while the home is opened (the first start makes the
// season's tables) stops the verb with status 2, never 0; the next run goes on.
TEST_F(UpdateVerbTest, AWriteFaultWhileTheHomeOpensStopsTheRun) {
    // `skip` lets that many matching calls succeed before one fails, which moves the failure to a
    // later step of the opening. An empty `path` matches any file.
    struct Case {
        platform::FileCall call;
        int error;
        int skip;
        const char* path;
    };
    const Case cases[] = {
        {platform::FileCall::Write, ENOSPC, 0, "player"},
        {platform::FileCall::Write, EIO, 2, ".idx"},
        {platform::FileCall::Commit, EIO, 0, ""},
        {platform::FileCall::Commit, EIO, 8, ""},
        {platform::FileCall::Commit, EIO, 14, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " skip " + std::to_string(c.skip));
        // The tables are created only at a home's first start, so every case needs a new home to
        // reach those writes.
        test_support::VerbHome fresh;
        platform::injectFault(c.call, c.error, 1, c.skip, c.path);
        const VerbRun run = runVerbFunction(runUpdateVerb, {"--home", fresh.home()});
        platform::clearFaults();
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        EXPECT_NE(run.err.find("quillor: "), std::string::npos);
        // The same home is opened again without the fault. Tables left half made by the stopped
        // run must not keep this one from finishing with 0.
        const VerbRun next = runVerbFunction(runUpdateVerb, {"--home", fresh.home()});
        EXPECT_EQ(next.status, 0) << next.out << next.err;
    }
}

// A damaged data file is told by name with the way to repair it, and the
// verb stops without touching it.
TEST_F(UpdateVerbTest, ADamagedDataFileIsToldAndLeftAlone) {
    ASSERT_EQ(update().status, 0);
    const auto player = home.path() / "yearly" / "player.db";
    ASSERT_TRUE(std::filesystem::exists(player));
    // Three extra bytes leave the file longer than its whole records account for.
    const std::string damaged = test_support::readHostFile(player) + "xyz";
    test_support::writeHostFile(player, damaged);
    const VerbRun run = update();
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("The file 'player.db' is damaged"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("choose Repair"), std::string::npos) << run.err;
    // The comparison includes the three extra bytes, so even cutting them off would count as
    // touching the file.
    EXPECT_EQ(test_support::readHostFile(player), damaged);
}

TEST_F(UpdateVerbTest, AHomeInUseOrABadCommandLineStopsTheRun) {
    const std::string lock = (home.path() / "quillor.lck").string();
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(fd, 0);
    // The lock is held through the test's own descriptor, which must stay open during the verb's
    // run for the home to count as in use.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    VerbRun run = update();
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("QUILLOR is already running in this directory!"), std::string::npos)
        << run.err;
    ::close(fd);

    EXPECT_EQ(update({"--wet-run"}).status, 2);
    // A home directory that does not exist is treated like an unknown option: the verb stops with
    // 2.
    EXPECT_EQ(runVerbFunction(runUpdateVerb, {"--home", (home.path() / "none").string()}).status, 2);
    // With the lock given up, the same home works again, so the refused runs left nothing behind
    // that blocks it.
    EXPECT_EQ(update().status, 0);
}

}  // namespace
