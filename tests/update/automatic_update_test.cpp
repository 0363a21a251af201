// The automatic update over a real player table, fantasy-team file and
// update files in a temporary home's update directory, driven through the
// headless console. The period compile is replaced by one that records the
// marks and stores one stats record, so that periods count as compiled.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/critical.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "store/league_files.h"
#include "store/periods.h"
#include "store/player_list.h"
#include "store/tables.h"
#include "tests/support/league_data.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_home.h"
#include "ui/critical_error.h"
#include "ui/standard_windows.h"
#include "ui/text.h"
#include "update/automatic_update.h"
#include "update/update_file.h"
#include "update/update_menu.h"
#include "update/update_record.h"

namespace {

namespace fs = std::filesystem;
namespace headless = platform::headless;
using namespace platform::key;

// Filled by recordingCompile, which is handed over as a plain function and so has no fixture
// object to write to. It outlives each test, which is why SetUp clears it. It stays empty in tests
// that put the regular compile back.
std::vector<PeriodMark> compiled;


// The placeholder is stored under the mark's own index and date. The update therefore sees that
// date as compiled and gives the next file the following index: with period 0 already stored, two
// files are recorded as 1 and 2.
int recordingCompile(const PeriodMark& mark) {
    compiled.push_back(mark);
    test_support::addPlaceholderStats(mark.index, mark.date);
    return 0;
}

using test_support::UpdateFields;

// Fields left out take the helper's defaults. The tests rely on the default statistics, which
// reach a player's period as the 22 characters 1000050301020003010200 after the team and status.
UpdateRecord makeUpdate(const UpdateFields& f) { return test_support::makeUpdateRecord(f); }

// The members are built before SetUp and destroyed after TearDown, so the temporary home is
// already current when the season opens and still exists when it closes. Relative paths such as
// "update/" and "yearly" depend on that.
class AutomaticUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temporary.entered());
        // An ASSERT inside a helper leaves only that helper, so the wrapper is needed to stop
        // SetUp when the season fails to open.
        ASSERT_NO_FATAL_FAILURE(test_support::openSeason());
        compiled.clear();
        setPeriodCompiler(recordingCompile);
    }
    void TearDown() override {
        // The compiler setting is global. Null restores the regular fantasy compile, as some tests
        // do themselves to run it for real.
        setPeriodCompiler(nullptr);
        test_support::closeSeason();
    }
    // Names are stored padded with blanks to 18 characters, the form in which the tests read them
    // back. The parameter is taken by value so that setting padName leaves the caller's fields
    // alone.
    static void storePlayer(test_support::PlayerFields fields) {
        fields.padName = true;
        test_support::storePlayer(fields);
    }
    static void writeUpdateFile(const std::string& name, const std::vector<UpdateRecord>& records) {
        const std::string path = "update/" + name;
        test_support::writeUpdateFile(path.c_str(), records);
    }
    // The player with this Id, or an empty record (Id "") when there is none.
    static PlayerRecord player(const char* id) { return test_support::findPlayer(id); }
    // Run the automatic update answering every box with Enter (Continue,
    // Ok, Thank you); the screens at each box are appended to `boxes`.
    void runAnswering(int boxCount) {
        // The keys must be queued before the update starts, because the call returns only when it
        // has finished. Each key is preceded by its own capture, so one round of the loop serves
        // exactly one box.
        for (int i = 0; i < boxCount; ++i) {
            test_support::captureScreenAtNextKey(&boxes, true);
            headless::key(Enter);
        }
        automaticUpdate();
        // A key left in the queue means that fewer boxes appeared than the test expected. The
        // collected screens are printed to show which ones did.
        EXPECT_EQ(headless::pending(), 0u) << boxes;
    }
    // Searches the screens of all boxes together, so it proves that a text appeared but not in
    // which box or in what order.
    bool shown(const char* text) const { return boxes.find(text) != std::string::npos; }

    std::string boxes;
    test_support::TemporaryHome temporary{"quillor-autoupd-"};
};

TEST_F(AutomaticUpdateTest, OneFileMergesPlayersFoundByIdOrNameAndAddsNewOnes) {
    // A period entry is two characters of team, one of status and 22 of statistics. Team "00" with
    // status "1" should therefore give an entry starting "001", while a player on no team with
    // status "0" gets "-10".
    storePlayer({.id = "100001", .name = "GRACE, MARK", .flTeam = "00", .status = "1"});
    storePlayer({.id = "100002", .name = "DUNSTON, SHAWON", .mlPos = "03"});
    storePlayer({.id = "100003", .name = "MADDUX, GREG", .mlPos = "06", .flTeam = "00",
                 .status = "2"});
    storePlayer({.id = "100004", .name = "SANDBERG, RYNE", .mlPos = "01", .flTeam = "00",
                 .status = "1", .period = "-109999999999999999999999"});
    // Eligibility is one digit per position, counted from 0. The update reports position 9, so the
    // tenth digit should turn to 1 and give 10000000010.
    storePlayer({.id = "100005", .name = "MAY, DERRICK", .eligPos = "10000000000"});
    storePlayer({.id = "100006", .name = "BELL, GEORGE", .status = "5",
                 .period = "-159999999999999999999999"});
    writeUpdateFile("u040493.upd",
                    {
                        makeUpdate({.id = "100001", .name = "GRACE, MARK", .mlTeam = "01"}),
                        // Found by team, position and name: takes the new Id.
                        makeUpdate({.id = "200002", .name = "dunston, shawon", .mlPos = "03"}),
                        makeUpdate({.id = "100003", .name = "MADDUX, GREG", .mlPos = "06",
                                    .stats = "-1007.2080101000000000207"}),
                        // Position 9: Ml_pos stays, Utility Man/DH is added.
                        makeUpdate({.id = "100005", .name = "MAY, DERRICK", .mlPos = "09"}),
                        makeUpdate({.id = "300000", .name = "NEW, PLAYER", .mlTeam = "02"}),
                    });
    // One box announces the update and one ends it; a run that skips records or refuses files
    // needs a third key.
    runAnswering(2);
    EXPECT_TRUE(shown("1 file needs updating.")) << boxes;
    EXPECT_TRUE(shown("This will take approx 3 minutes!"));
    EXPECT_TRUE(shown("All files updated!"));
    ASSERT_EQ(compiled.size(), 1u);
    EXPECT_EQ(compiled[0].index, 0);
    EXPECT_STREQ(compiled[0].date, "040493");

    const PlayerRecord grace = player("100001");
    EXPECT_STREQ(grace.Ml_team, "01");
    // "00" and "1" come from the stored player, and the remaining 22 characters are the update's
    // statistics. The "-10" that opens the update's own text is replaced.
    EXPECT_STREQ(grace.Period[0], "0011000050301020003010200");  // his team and status
    EXPECT_STREQ(grace.Period[1], kEmptyPeriodStats);
    // The old Id must be gone: the record found by name moves to the new Id and is not stored a
    // second time beside the old one.
    EXPECT_STREQ(player("100002").Id, "");
    const PlayerRecord dunston = player("200002");
    EXPECT_STREQ(dunston.Name, "dunston, shawon   ");  // the update's spelling
    EXPECT_STREQ(dunston.Period[0], "-101000050301020003010200");
    // The update brought "-10" followed by 07.2080101000000000207. Only those first three
    // characters change, to team "00" and status "2"; the decimal point is kept.
    EXPECT_STREQ(player("100003").Period[0], "00207.2080101000000000207");
    // On a team but not in the file: stamped, the statistics emptied.
    EXPECT_STREQ(player("100004").Period[0], "0010000000000000000000000");
    // The seeded text of nines is in this slot too, so its survival shows that only the period
    // being applied is emptied.
    EXPECT_STREQ(player("100004").Period[1], "-109999999999999999999999");
    // On no team and not in the file: only the statistics are emptied.
    EXPECT_STREQ(player("100006").Period[0], "-15" "0000000000000000000000");
    EXPECT_STREQ(player("100006").Period[1], "-159999999999999999999999");
    const PlayerRecord may = player("100005");
    EXPECT_STREQ(may.Ml_pos, "00");
    EXPECT_STREQ(may.Elig_pos, "10000000010");
    const PlayerRecord added = player("300000");
    EXPECT_STREQ(added.Name, "NEW, PLAYER       ");
    EXPECT_STREQ(added.Ml_team, "02");
    // The update record for this player did carry the default statistics, yet none of them are
    // taken over when he is added.
    EXPECT_STREQ(added.Period[0], kEmptyPeriodStats);  // new players keep empty statistics
}

// The file names are chosen so that neither the leading letter nor the date read as text gives the
// right order: 123192 sorts after 041193 as text but is the earlier day.
TEST_F(AutomaticUpdateTest, FilesApplyInDateOrderAndCompiledDatesAreSkipped) {
    storePlayer({.id = "100001", .name = "GRACE, MARK"});
    test_support::addPlaceholderStats(0, "040493");
    // The files differ only in the digit after "-100", so the text found in a period slot tells
    // which file put it there.
    const auto file = [](const char* stats) {
        return std::vector<UpdateRecord>{makeUpdate({.id = "100001", .name = "GRACE, MARK", .stats = stats})};
    };
    writeUpdateFile("a041193.upd", file("-100200000000000000000000"));
    writeUpdateFile("b123192.upd", file("-100100000000000000000000"));  // December 1992: first
    writeUpdateFile("u040493.upd", file("-100900000000000000000000"));  // compiled already
    writeUpdateFile("z041193.upd", file("-100300000000000000000000"));  // same date as a041193
    runAnswering(2);
    // The count is taken before anything is applied, so both files of 041193 are in it, although
    // only one of them is compiled. At three minutes a file, that gives the nine minutes below.
    EXPECT_TRUE(shown("3 files need updating.")) << boxes;
    EXPECT_TRUE(shown("This will take approx 9 minutes!"));
    ASSERT_EQ(compiled.size(), 2u);
    EXPECT_EQ(compiled[0].index, 1);
    EXPECT_STREQ(compiled[0].date, "123192");
    EXPECT_EQ(compiled[1].index, 2);
    EXPECT_STREQ(compiled[1].date, "041193");
    const PlayerRecord grace = player("100001");
    EXPECT_STREQ(grace.Period[0], kEmptyPeriodStats);
    EXPECT_STREQ(grace.Period[1], "-100100000000000000000000");
    // The digit 2 shows that a041193 supplied this period. Had z041193 been applied over it, or as
    // a further period, a 3 would stand here or in slot 3.
    EXPECT_STREQ(grace.Period[2], "-100200000000000000000000");
    EXPECT_STREQ(grace.Period[3], kEmptyPeriodStats);
}

TEST_F(AutomaticUpdateTest, TheFantasyCompileMakesEachAppliedFileTheNextPeriod) {
    // With the regular compile in place, the period numbers come from statistics it stored itself,
    // not from the placeholder records.
    setPeriodCompiler(nullptr);
    storePlayer({.id = "100001", .name = "GRACE, MARK", .flTeam = "00", .flPos = "00", .status = "1"});
    writeUpdateFile("a041193.upd", {makeUpdate({.id = "100001", .name = "GRACE, MARK",
                                                .stats = "-1002000000000000000000000"})});
    writeUpdateFile("b123192.upd", {makeUpdate({.id = "100001", .name = "GRACE, MARK"})});
    runAnswering(2);
    PeriodMark last;
    lastCompiledPeriod(last);
    EXPECT_EQ(last.index, 1) << boxes;
    EXPECT_STREQ(last.date, "041193");
    PeriodMark first;
    copyText(first.date, "123192");
    // The mark goes in with only its date set; the call fills in the index under which that date
    // was compiled.
    ASSERT_TRUE(isDateCompiled(first));
    EXPECT_EQ(first.index, 0);
    const PlayerRecord grace = player("100001");
    EXPECT_STREQ(grace.Period[0], "0011000050301020003010200");
    EXPECT_STREQ(grace.Period[1], "0010200000000000000000000");
}

// The disk is full when the first period is saved: nothing of it is kept,
// the user is told, and once there is room the next run applies both files.
TEST_F(AutomaticUpdateTest, APeriodThatCannotBeSavedIsUndoneAndAppliedByTheNextRun) {
    setPeriodCompiler(nullptr);
    storePlayer({.id = "100001", .name = "GRACE, MARK", .flTeam = "00", .flPos = "00", .status = "1"});
    writeUpdateFile("a041193.upd", {makeUpdate({.id = "100001", .name = "GRACE, MARK",
                                                .stats = "-1002000000000000000000000"})});
    writeUpdateFile("b123192.upd", {makeUpdate({.id = "100001", .name = "GRACE, MARK"})});
    // Reads the raw bytes from disk, so the comparison covers the whole file and not just the
    // fields a record lookup returns.
    const auto playerFile = [&] {
        std::ifstream in(temporary.path() / "yearly" / "player.db", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto before = playerFile();
    // If the file could not be read, both snapshots would be empty and would compare equal,
    // proving nothing.
    ASSERT_FALSE(before.empty());
    // Nothing is skipped here, so the very first write to player.db fails with "no space left".
    platform::injectFault(platform::FileCall::Write, ENOSPC, 1, 0, "player.db");
    runAnswering(2);
    platform::clearFaults();
    EXPECT_TRUE(shown("The period could not be saved")) << boxes;
    EXPECT_FALSE(shown("All files updated!")) << boxes;
    PeriodMark last;
    lastCompiledPeriod(last);
    // An index of -1 stands for no compiled period. The later file must not have been applied as
    // period 0 after the earlier one failed.
    EXPECT_EQ(last.index, -1);
    EXPECT_EQ(playerFile(), before);
    EXPECT_STREQ(player("100001").Period[0], kEmptyPeriodStats);
    EXPECT_FALSE(fs::exists(temporary.path() / "unit.jnl"));

    boxes.clear();
    runAnswering(2);
    lastCompiledPeriod(last);
    // Index 1 shows that both files went in on the second run, 123192 as period 0 and 041193 as
    // period 1.
    EXPECT_EQ(last.index, 1) << boxes;
    EXPECT_STREQ(player("100001").Period[1], "0010200000000000000000000");
}

TEST_F(AutomaticUpdateTest, BadRecordsAreSkippedAndEveryFileNotAppliedIsNamedWithItsReason) {
    storePlayer({.id = "100001", .name = "GRACE, MARK"});
    std::vector<UpdateRecord> records;
    // Each entry has one fault, named in the player's name. For the last one, compare the first
    // test: 07.2 is accepted there, while 10.3 is refused here.
    const UpdateFields bad[] = {
        {.id = "10000X", .name = "BAD, ID"},
        {.id = "100009", .name = "BAD, LEAGUE", .mlLeague = "2"},
        {.id = "100009", .name = "BAD, TEAM", .mlTeam = "7"},
        {.id = "100009", .name = "BAD, POSITION", .mlPos = "11"},
        {.id = "100009", .name = "\x17" "CONTROL"},
        {.id = "100009", .name = "BAD, SHORT STATS", .stats = "-10010000000000000000000"},
        {.id = "100009", .name = "BAD, LETTERS", .stats = "-1001000A0000000000000000"},
        {.id = "100009", .name = "BAD, THIRDS", .stats = "-1010.3000000000000000000"},
    };
    for (const auto& f : bad) records.push_back(makeUpdate(f));
    UpdateRecord unterminated = makeUpdate({.id = "100009", .name = "BAD, NAME"});
    // Overwrites the whole field, terminator included, so a check that simply looked for the end
    // of the string would run past it.
    std::memset(unterminated.Name, 'A', sizeof unterminated.Name);
    records.push_back(unterminated);
    UpdateRecord longStats = makeUpdate({.id = "100009", .name = "BAD, COUNT"});
    // The first three characters stay and the rest become digits, so the missing terminator is
    // what is wrong with this record.
    std::memset(longStats.Stats + 3, '1', sizeof longStats.Stats - 3);  // no room for the NUL
    records.push_back(longStats);
    // The good record comes last, so it is reached only if the ten bad ones before it are skipped
    // without giving up the file.
    records.push_back(makeUpdate({.id = "100001", .name = "GRACE, MARK"}));
    writeUpdateFile("u040493.upd", records);
    // The badly named files get this usable content, which leaves the name as the only reason to
    // refuse them.
    const std::vector<UpdateRecord> good = {makeUpdate({.id = "100001", .name = "GRACE, MARK"})};

    // Each file that is not applied, and the line that names it.
    struct Case {
        const char* name;
        const char* told;
    };
    const Case cases[] = {
        {"u041193.upd", "u041193.upd: holds no record"},
        {"u041893.upd", "u041893.upd: holds no 72-byte update records"},
        {"u042593.upd", "u042593.upd: holds no record that could be used"},
        {"u999999.upd", "u999999.upd: not named like U040493.UPD"},
        {"u05029.upd", "u05029.upd: not named like U040493.UPD"},  // no longer padded
        {"u050293x.upd", "u050293x.upd: not named like U040493.UPD"},
        {"week1_050293.upd", "week1_050293.upd: not named like U040493.UPD"},  // not 8.3
    };
    // The three files with special content are written first. The loop below creates only names
    // that do not exist yet and so leaves these alone.
    writeUpdateFile("u041193.upd", {});
    ASSERT_NO_FATAL_FAILURE(test_support::writeRecordFile("update/u041893.upd", 60, {std::vector<uint8_t>(60, '0')}));
    writeUpdateFile("u042593.upd", {makeUpdate(bad[0]), makeUpdate(bad[1])});
    for (const Case& c : cases)
        if (!fs::exists(temporary.path() / "update" / c.name)) writeUpdateFile(c.name, good);
    runAnswering(3);
    // Only names holding a real date are counted: 040493, 041193, 041893 and 042593. The other
    // four are refused by name.
    EXPECT_TRUE(shown("4 files need updating.")) << boxes;
    // Ten come from u040493.upd, eight from the table plus the two without a terminator, and two
    // from u042593.upd.
    EXPECT_TRUE(shown("12 bad update records skipped.")) << boxes;
    EXPECT_TRUE(shown("7 update files not applied:")) << boxes;
    for (const Case& c : cases) EXPECT_TRUE(shown(c.told)) << c.told << "\n" << boxes;
    EXPECT_TRUE(shown("All files updated!"));
    ASSERT_EQ(compiled.size(), 1u);
    EXPECT_STREQ(player("100001").Period[0], "-101000050301020003010200");
    EXPECT_STREQ(player("100009").Id, "");
}

// A file none of whose records could be used leaves its period as it was:
// not stamped, not compiled. Corrected under the same name, it is applied
// by the next run.
TEST_F(AutomaticUpdateTest, AFileWithoutAUsableRecordIsAppliedOnceCorrected) {
    setPeriodCompiler(nullptr);
    storePlayer({.id = "100001", .name = "GRACE, MARK", .flTeam = "00", .flPos = "00", .status = "1"});
    writeUpdateFile("u040493.upd", {makeUpdate({.id = "100001", .name = "GRACE, MARK"})});
    // One record fails on its Id and the other on position 11, so the file has the right size and
    // a valid name but yields nothing.
    writeUpdateFile("u041193.upd", {makeUpdate({.id = "10000X", .name = "GRACE, MARK"}),
                                    makeUpdate({.id = "100001", .name = "GRACE, MARK", .mlPos = "11"})});
    runAnswering(3);
    EXPECT_TRUE(shown("u041193.upd: holds no record that could be used")) << boxes;
    PeriodMark last;
    lastCompiledPeriod(last);
    EXPECT_EQ(last.index, 0);
    EXPECT_STREQ(player("100001").Period[1], kEmptyPeriodStats);  // not stamped

    writeUpdateFile("u041193.upd", {makeUpdate({.id = "100001", .name = "GRACE, MARK",
                                                .stats = "-1002000000000000000000000"})});
    boxes.clear();
    // Two boxes are enough now, since no record is skipped and no file refused. u040493.upd is
    // still in the directory but is passed over as compiled.
    runAnswering(2);
    lastCompiledPeriod(last);
    EXPECT_EQ(last.index, 1) << boxes;
    EXPECT_STREQ(last.date, "041193");
    EXPECT_STREQ(player("100001").Period[1], "0010200000000000000000000");
}

// Disk full during the update: whatever the answer, no "All files updated!"
// follows; Fail is told that the update stopped, Abort ends it without
// another box. Each case is a fresh season.
TEST_F(AutomaticUpdateTest, AFailedWriteIsNeverFollowedByASuccessMessage) {
    struct Case {
        const char* what;
        int skip;                  // player-file writes that still succeed
        std::vector<int> answer;   // to the critical-error box
        bool abort;
    };
    // Enter alone takes Abort; Up first moves the choice to Fail. Skipping two writes lets the
    // failure strike after part of the update is already in the player files.
    const Case cases[] = {
        {"the first write, Fail", 0, {Up, Enter}, false},
        {"a later write, Fail", 2, {Up, Enter}, false},
        {"the first write, Abort", 0, {Enter}, true},
        {"a later write, Abort", 2, {Enter}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tables must be closed before their directory is removed. With the statistics gone,
        // the same two file dates count as not compiled again.
        test_support::closeSeason();
        fs::remove_all("yearly");
        ASSERT_NO_FATAL_FAILURE(test_support::openSeason());
        installCriticalErrorHandler();
        compiled.clear();
        boxes.clear();
        storePlayer({.id = "100001", .name = "GRACE, MARK", .flTeam = "00", .flPos = "00", .status = "1"});
        storePlayer({.id = "100002", .name = "HILL, KEN"});
        // Two known players and a new one cause several writes to the player files, so there is
        // still one left to fail after two have succeeded.
        writeUpdateFile("u040493.upd", {makeUpdate({.id = "100001", .name = "GRACE, MARK"}),
                                        makeUpdate({.id = "100002", .name = "HILL, KEN"}),
                                        makeUpdate({.id = "100003", .name = "NEW, NED"})});
        writeUpdateFile("u041193.upd", {makeUpdate({.id = "100001", .name = "GRACE, MARK"})});
        // The shorter "player." takes in the index file as well as player.db, so a failure in
        // either can be the one injected.
        platform::injectFault(platform::FileCall::Write, ENOSPC, 1, c.skip, "player.");
        test_support::captureScreenAtNextKey(&boxes, true);
        headless::key(Enter);  // Continue
        // A single capture covers the whole answer, because Up and Enter are both given to the
        // same box.
        test_support::captureScreenAtNextKey(&boxes, true);
        for (int k : c.answer) headless::key(k);
        // After Fail there is one more box, telling that the update did not complete. After Abort
        // an extra key would stay in the queue and fail the pending check.
        if (!c.abort) {
            test_support::captureScreenAtNextKey(&boxes, true);
            headless::key(Enter);
        }
        automaticUpdate();
        platform::clearFaults();
        removeCriticalErrorHandler();
        EXPECT_EQ(headless::pending(), 0u) << boxes;
        EXPECT_TRUE(shown("Write fault.")) << boxes;
        EXPECT_FALSE(shown("All files updated!")) << boxes;
        // The write fails inside the period's unit (told as not saved) or
        // outside it (told as stopped).
        EXPECT_EQ(shown("update stopped before it was complete") ||
                      shown("The period could not be saved"),
                  !c.abort)
            << boxes;
        EXPECT_EQ(fatalCode(), c.abort ? kFatalAbort : kFatalNone);
        EXPECT_LE(compiled.size(), 1u) << "the second file is never built on a failed write";
        // The fatal code and the abandoned run outlive the call, so both are reset before the next
        // case; otherwise an Abort would carry over into it.
        setFatalCode(kFatalNone);
        forgetAbandonedRun();
    }
}

TEST_F(AutomaticUpdateTest, WithThirtyFivePeriodsCompiledNothingMoreIsApplied) {
    storePlayer({.id = "100001", .name = "GRACE, MARK"});
    char date[kDateTextSize] = "010193";
    // Fills periods 0 to 33 a week apart, from 010193 to 082093. One slot is left, and both update
    // files carry later dates, so neither is passed over as compiled.
    for (int k = 0; k < 34; ++k) {
        ASSERT_NO_FATAL_FAILURE(test_support::addPlaceholderStats(k, date));
        // The old date is turned into a number before the call writes the new text into the same
        // buffer.
        dayNumberText(dayNumber(date) + 7, date);
    }
    writeUpdateFile("u120193.upd", {makeUpdate({.id = "100001", .name = "GRACE, MARK"})});
    writeUpdateFile("u120893.upd", {makeUpdate({.id = "100001", .name = "GRACE, MARK",
                                                .stats = "-109999999999999999999999"})});
    runAnswering(3);
    EXPECT_TRUE(shown("All 35 periods are compiled!")) << boxes;
    ASSERT_EQ(compiled.size(), 1u);
    EXPECT_EQ(compiled[0].index, 34);
    const PlayerRecord grace = player("100001");
    EXPECT_STREQ(grace.Period[34], "-101000050301020003010200");
    // The nines occur only in the second file, so finding them in any slot would mean it had
    // overwritten a period.
    for (const auto& slot : grace.Period) EXPECT_STRNE(slot, "-109999999999999999999999");
}

TEST_F(AutomaticUpdateTest, WithoutUpdateFilesBothMessagesAreShown) {
    runAnswering(2);
    EXPECT_TRUE(shown("No update files found!")) << boxes;
    EXPECT_TRUE(shown("All files updated!"));
    EXPECT_TRUE(compiled.empty());
}

// ------------------------------------------------------------ update menu

TEST_F(AutomaticUpdateTest, TheUpdateMenuComesBackAfterEntriesNotYetBuiltAndLeavesOnX) {
    std::string menu;
    headless::keys("2");  // entries 7 and 8 ask first: remove_update_test
    headless::key(Esc);    // the manual update: no player chosen,
    headless::key(Enter);  // done updating
    // This screen is taken when the menu waits for the X, after the manual update has ended, so it
    // shows the menu that came back and not the first one.
    test_support::captureScreenAtNextKey(&menu);
    headless::key('X');
    EXPECT_EQ(updateMenu(), 0);
    EXPECT_EQ(headless::pending(), 0u);
    // The captured text has 80 columns and a line end per row, hence the step of 81. Row 5, for
    // example, starts at character 405.
    const auto row = [&menu](int r) { return menu.substr(std::size_t(r) * 81, 80); };
    EXPECT_NE(row(5).find(" Update Player DB Menu "), std::string::npos) << menu;
    const char* const items[] = {"1. Automatic Update       ", "2. Manual Update          ",
                                 "8. Reset Database         ", "X. Exit to main menu      "};
    // Entry n stands on screen row 6 + n: 1 on row 7, 8 on row 14, and X as the ninth on row 15.
    const int rows[] = {7, 8, 14, 15};  // interior rows 1 to 9 below the title row 5
    for (int i = 0; i < 4; ++i) EXPECT_NE(row(rows[i]).find(items[i]), std::string::npos) << i << menu;
    EXPECT_NE(row(17).find_first_not_of(' '), std::string::npos);  // the bottom frame row
    EXPECT_TRUE(compiled.empty());
}

}  // namespace
