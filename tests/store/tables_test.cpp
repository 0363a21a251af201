// The season's tables, the standings blocks and the player list, with real
// files in a temporary yearly directory and alerts on the headless console.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/critical.h"
#include "platform/dosfs.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "shell/program.h"
#include "store/league_files.h"
#include "store/periods.h"
#include "store/player_list.h"
#include "store/season_tables.h"
#include "store/stats_block.h"
#include "store/tables.h"
#include "tests/support/league_data.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_home.h"
#include "ui/environment_settings.h"
#include "ui/standard_windows.h"
#include "ui/status_box.h"
#include "ui/text.h"
#include "ui/window.h"

namespace {

namespace fs = std::filesystem;
namespace headless = platform::headless;

// The host file of a table file, whatever case the engine gave it.
fs::path findFile(const fs::path& directory, const std::string& name) {
    // With an error code the iterator does not throw on a directory it cannot open. It starts at
    // its end, and the search falls through to the plain path below.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        std::string a = entry.path().filename().string(), b = name;
        // Both names are lowered, so PLAYER.DB answers to "player.db". The cast is needed because
        // tolower is undefined for negative char values.
        for (char& c : a) c = char(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : b) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (a == b) return entry.path();
    }
    // Without a match the caller still gets a path, one that does not exist. Checks such as
    // is_regular_file or a removal then report false.
    return directory / name;
}

using test_support::readHostFile;
using test_support::writeHostFile;

// A period slot whose status character (the third) is not one a
// transaction writes.
const char* const kSlot = "-170000000000000000000000";

// Only the five arguments vary between the tests' players; the remaining fields are the same for
// each. The tests on compiled periods compare the Period slots with kSlot, so changing that
// default changes what they expect.
PlayerRecord makePlayer(const char* id, const char* name, const char* flTeam, const char* flPos,
                        const char* status) {
    return test_support::makePlayerRecord({.id = id,
                                           .name = name,
                                           .mlTeam = "03",
                                           .mlPos = "06",
                                           .eligPos = "00000010000",
                                           .flTeam = flTeam,
                                           .flPos = flPos,
                                           .status = status,
                                           .salary = "000010",
                                           .period = kSlot});
}

TransRecord makeTrans(const char* date, const char* team, const char* id, const char* pos,
                      const char* type) {
    // The record starts zeroed, so the bytes after each copied text are defined before the record
    // is written.
    TransRecord t{};
    copyText(t.Date, date);
    copyText(t.Fl_team, team);
    copyText(t.Player_id, id);
    copyText(t.Fl_pos, pos);
    copyText(t.Cost, "00000");
    copyText(t.Paid, "00000");
    copyText(t.Type, type);
    copyText(t.Trade_team, "-1");
    return t;
}

// A temporary home with its yearly directory as the program's current
// directory, the toolkit started and the standard windows laid out.
class TablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temporary.entered());
        home = temporary.path();
        yearly = home / "yearly";
        fs::create_directory(yearly);
        // A fatal assertion inside the helper returns only from the helper. The wrapper makes
        // SetUp stop as well, so no test body runs without a screen.
        ASSERT_NO_FATAL_FAILURE(test_support::startStandardScreen(
            {.environmentDefaults = true}));
    }
    // Runs also after a test that stopped at a failed ASSERT, so tests do not close the tables on
    // their failure paths. The tables are closed while the screen is still there.
    void TearDown() override {
        closeAll();
        test_support::stopStandardScreen();
    }
    static void closeAll() {
        closePlayerList();
        closeTables();
    }
    // Queue: read the screen when the next key is awaited, then Enter.
    void answerAlert(std::string* screen) {
        // Must be queued before the call that raises the alert, because that call does not return
        // until a key is read. The string has to outlive the call, since it is filled only when
        // the key is awaited.
        test_support::captureScreenAtNextKey(screen, true);
        headless::key(platform::key::Enter);
    }
    // No alert asked for a key (an alert with an empty script reads Esc).
    static bool noAlertShown() { return !headless::exhausted(); }

    test_support::TemporaryHome temporary{"quillor-tables-"};
    fs::path home, yearly;
};

// ------------------------------------------------------------- opening

TEST_F(TablesTest, AFirstStartCreatesEveryTableWithItsIndexesAndNoAlert) {
    ASSERT_EQ(openTables(), 0);
    EXPECT_TRUE(noAlertShown());
    for (const char* name : {"farm.db", "farm.idx", "player.db", "player.idx", "stats.db",
                             "stats.idx", "trans.db", "trans.idx", "plist.db"})
        EXPECT_TRUE(fs::is_regular_file(findFile(yearly, name))) << name;

    // A reference to the one set of handles the program shares. After a second openTables the same
    // variable shows the current handles, which the end of this test relies on.
    Tables& t = tables();
    struct Handle {
        db::Table* table;
        db::Index* index;
        const char* name;
    };
    // Each handle is paired with the name its own table should give it. Several tables have
    // indexes of the same name, such as "Fl_team" or "Date", so the table is kept beside the
    // index. The ",U" belongs to the name as it is returned.
    const std::vector<Handle> handles = {
        {t.farm.table, t.farm.id, "Id,U"},          {t.farm.table, t.farm.mlTeam, "Ml_team"},
        {t.farm.table, t.farm.flTeam, "Fl_team"},   {t.player.table, t.player.id, "Id,U"},
        {t.player.table, t.player.mlTeam, "Ml_team"}, {t.player.table, t.player.flTeam, "Fl_team"},
        {t.player.table, t.player.name, "Name"},    {t.player.table, t.player.status, "Status"},
        {t.stats.table, t.stats.period, "Period"},  {t.stats.table, t.stats.cat, "Cat"},
        {t.stats.table, t.stats.flTeam, "Fl_team"}, {t.stats.table, t.stats.date, "Date"},
        {t.trans.table, t.trans.date, "Date"},      {t.trans.table, t.trans.type, "Type"},
        {t.trans.table, t.trans.flTeam, "Fl_team"}, {t.trans.table, t.trans.print, "Print"}};
    for (const Handle& h : handles) {
        ASSERT_NE(h.index, nullptr) << h.name;
        const char* name = db::Table::indexName(h.table, h.index);
        ASSERT_NE(name, nullptr) << h.name;
        EXPECT_STREQ(name, h.name);
    }
    // The player "Name" index is over Ml_team, Ml_pos, Name.
    std::string spec;
    ASSERT_EQ(db::Table::keyFieldCount(t.player.table, t.player.name), 3);
    // Key fields count from 0, so 2 is the third and last of them.
    db::Table::keyFieldSpec(t.player.table, t.player.name, 2, spec);
    EXPECT_EQ(spec, "Name");

    // A second call keeps the same handles.
    db::Table* player = t.player.table;
    EXPECT_EQ(openTables(), 0);
    EXPECT_EQ(t.player.table, player);
}

// One table's index file, with a way to store a record and a way to find it again through an index
// of that file. If findOne succeeds after the file was lost, the index was rebuilt from the data.
// The members are plain function pointers, so the lambdas may capture nothing. An ASSERT fits only
// in addOne, because it returns from a void function.
struct IndexCase {
    const char* file;
    const char* alertName;
    void (*addOne)();
    bool (*findOne)();
};

// The order matters: other tests take the player row as kIndexCases[1]. Each findOne looks for the
// very value its addOne stored, for example team 4 of the standings entry as the text "04".
const IndexCase kIndexCases[] = {
    {"farm.idx", "Farm",
     [] {
         FarmRecord f{};
         copyText(f.Id, "900001");
         copyText(f.Lname, "Smith");
         copyText(f.Fname, "Al");
         copyText(f.Ml_team, "03");
         copyText(f.Ml_pos, "02");
         copyText(f.Fl_team, "01");
         ASSERT_EQ(farmRecord(f, tables().farm.id, RECORD_ADD), 0);
     },
     [] { return seekMatching(tables().farm.table, tables().farm.flTeam, "01") == 0; }},
    {"player.idx", "Player",
     [] {
         test_support::storePlayer(makePlayer("100001", "Jones, Bob", "02", "04", "1"));
     },
     [] { return seekPlayers(tables().player.flTeam, "02") == 0; }},
    {"stats.idx", "Stats",
     [] {
         StandingsList list;
         list.entries[0] = {4, 1, 12.0, 3.0, 7};
         list.entries[1].team = kStandingsEnd;
         PeriodMark mark{0, "040493"};
         ASSERT_EQ(statsBlock(nullptr, STATS_STORE, mark, nullptr, list), 0);
     },
     [] { return seekMatching(tables().stats.table, tables().stats.flTeam, "04") == 0; }},
    {"trans.idx", "Trans",
     [] {
         TransRecord r = makeTrans("041193", "05", "100009", "03", "6");
         ASSERT_EQ(transRecord(r, tables().trans.date, RECORD_ADD), 0);
     },
     [] { return seekMatching(tables().trans.table, tables().trans.type, "6") == 0; }},
};

TEST_F(TablesTest, AMissingIndexFileIsReportedOnceAndRebuiltFromTheRecords) {
    for (const IndexCase& c : kIndexCases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(openTables(), 0);
        c.addOne();
        closeAll();
        // remove returns false when there was no such file, so this also proves that the index
        // file had been written under its expected name.
        ASSERT_TRUE(fs::remove(findFile(yearly, c.file)));

        std::string screen;
        answerAlert(&screen);
        ASSERT_EQ(openTables(), 0);
        // No key left over and no key asked for beyond the script together mean exactly one alert:
        // none would leave the Enter pending, and a second would run the script dry.
        EXPECT_EQ(headless::pending(), 0u);
        EXPECT_TRUE(noAlertShown()) << "a second alert";
        EXPECT_NE(screen.find(std::string("Your ") + c.alertName + " DB index file is corrupted!"),
                  std::string::npos);
        EXPECT_NE(screen.find("Re-writing it."), std::string::npos);
        // The seek goes through the new index file, so it succeeds only if the record stored
        // before the removal was indexed again.
        EXPECT_TRUE(c.findOne());
        closeAll();

        // The next start finds a sound index file and says nothing.
        ASSERT_EQ(openTables(), 0);
        EXPECT_TRUE(noAlertShown());
        EXPECT_TRUE(c.findOne());
        closeAll();
    }
}

// A first start that finds the disk full part way leaves tables the next
// start can go on with: an index file without all its definitions is
// rebuilt, never a start that fails for good.
TEST_F(TablesTest, AFirstStartCutShortByAFullDiskIsRepairedByTheNext) {
    // The number of writes let through before the disk is full. The steps widen so that the
    // failure falls at different stages of the creation; with 0 the first matching write already
    // fails.
    for (int skip : {0, 1, 2, 4, 8, 16}) {
        SCOPED_TRACE(skip);
        // Each round begins with an empty directory, so the opening below is a first start again.
        for (const fs::directory_entry& e : fs::directory_iterator(yearly)) fs::remove(e.path());
        // The name part "player." takes in both the data file and the index file, so the failure
        // can strike either of them.
        platform::injectFault(platform::FileCall::Write, ENOSPC, 1000, skip, "player.");
        // The result is left unchecked, because it depends on how far the creation got. What
        // matters is that the next start succeeds. An alert raised here finds no key in the script
        // and reads Esc.
        openTables();
        closeAll();
        platform::clearFaults();
        // The next start is a new process: nothing of the engine carries over.
        db::Table::shutdownEngine();
        // How many alerts appear depends on where the writes stopped, so there are three answers
        // ready. Some may stay unused, which is why pending() is not checked in this test.
        for (int i = 0; i < 3; ++i) headless::key(platform::key::Enter);
        ASSERT_EQ(openTables(), 0);
        EXPECT_NE(tables().player.status, nullptr);
        PlayerRecord p = makePlayer("100001", "Able, Al", "-1", "-1", "0");
        EXPECT_EQ(playerRecord(p, tables().player.id, RECORD_ADD), 0);
        // check returns a description of what is wrong with the table, and an empty text when it
        // finds nothing.
        EXPECT_EQ(db::Table::check(tables().player.table), "");
        closeAll();
    }
}

// A first creation killed at any moment is made afresh by the next start,
// with every table complete and empty; a table there before it began keeps
// its records.
TEST_F(TablesTest, ACreationKilledAtAnyMomentIsMadeAfreshAndKeepsWhatWasThere) {
    for (bool playerThere : {false, true}) {
        for (int trial = 0; trial < 12; ++trial) {
            SCOPED_TRACE(std::to_string(playerThere) + " " + std::to_string(trial));
            for (const fs::directory_entry& e : fs::directory_iterator(yearly)) fs::remove(e.path());
            // The second half starts from a player table with one record while the other three
            // tables are absent. The creation then has something to make and something it must not
            // touch.
            if (playerThere) {
                ASSERT_EQ(openTableFiles(), 0);
                PlayerRecord p = makePlayer("100001", "Able, Al", "-1", "-1", "0");
                ASSERT_EQ(playerRecord(p, tables().player.id, RECORD_ADD), 0);
                closeAll();
                for (const char* name : {"farm", "stats", "trans"}) {
                    fs::remove(findFile(yearly, std::string(name) + ".db"));
                    fs::remove(findFile(yearly, std::string(name) + ".idx"));
                }
            }
            // The engine is shut down before the fork, so the child starts as a new process would
            // and does not inherit open tables from this one.
            db::Table::shutdownEngine();
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // The child makes no test assertions. If it finishes the creation before the
                // signal comes, pause keeps it alive to be killed. _exit skips the exit handlers
                // and buffers copied from the parent.
                openTableFiles();
                pause();
                _exit(0);
            }
            // The delay grows with the square of the trial: 0, 150 and 600 microseconds at first,
            // 18150 at the last. That places more of the kills in the early part of the creation.
            usleep(useconds_t(trial * trial * 150));
            kill(child, SIGKILL);
            // Waits until the child is really gone, so that it cannot write to the files while the
            // parent opens them, and so that it does not stay as a zombie.
            waitpid(child, nullptr, 0);

            // This comes before the opening, because openTableFiles should not meet the remains of
            // the killed creation. After both calls the journal create.jnl must be gone.
            deleteTablesOfInterruptedCreation();
            ASSERT_EQ(openTableFiles(), 0);
            EXPECT_TRUE(noAlertShown());
            EXPECT_FALSE(fs::exists(home / "create.jnl"));
            Tables& t = tables();
            for (db::Table* table : {t.farm.table, t.player.table, t.stats.table, t.trans.table})
                EXPECT_EQ(db::Table::check(table), "");
            EXPECT_NE(t.trans.print, nullptr);
            // The stats table must be empty, so there is no first record on its period index.
            EXPECT_EQ(db::Table::first(t.stats.table, t.stats.period) == db::result::Ok, false);
            // Both sides are truth values: the record must be found when it was there before the
            // creation, and must be absent when it was not.
            EXPECT_EQ(seekMatching(t.player.table, t.player.id, "100001") == 0, playerThere);
            closeAll();
        }
    }
}

// An index file that lacks one of the table's indexes is rebuilt.
TEST_F(TablesTest, AnIndexFileWithoutAllItsIndexesIsRebuilt) {
    ASSERT_EQ(openTables(), 0);
    kIndexCases[1].addOne();
    // The index file itself stays whole and only one definition is gone. The opening can notice
    // this only by looking for each index it needs.
    ASSERT_EQ(db::Table::dropIndex(tables().player.table, "Status"), db::result::Ok);
    closeAll();
    std::string screen;
    answerAlert(&screen);
    ASSERT_EQ(openTables(), 0);
    EXPECT_NE(screen.find("Your Player DB index file is corrupted!"), std::string::npos);
    EXPECT_NE(tables().player.status, nullptr);
    EXPECT_TRUE(kIndexCases[1].findOne());
}

// An index file that is empty or shorter than the pages its header counts
// is found at the start and rebuilt, like a missing one.
TEST_F(TablesTest, AnEmptyOrCutIndexFileIsTreatedLikeAMissingOne) {
    ASSERT_EQ(openTables(), 0);
    kIndexCases[1].addOne();
    closeAll();
    const fs::path index = findFile(yearly, "player.idx");
    // The cuts below are made from these bytes and not from the file, which each round leaves
    // rebuilt.
    const std::string sound = readHostFile(index);
    // With at least 1024 bytes, the half and the length less 512 both leave part of the file, and
    // the subtraction cannot wrap below zero.
    ASSERT_GE(sound.size(), 1024u);
    // For a file of 2048 bytes these are 0, 1024, 1536 and 2047. The last shows that a single
    // missing byte is enough to be noticed.
    for (std::size_t length : {std::size_t(0), sound.size() / 2, sound.size() - 512, sound.size() - 1}) {
        SCOPED_TRACE(length);
        writeHostFile(index, sound.substr(0, length));
        std::string screen;
        answerAlert(&screen);
        ASSERT_EQ(openTables(), 0);
        EXPECT_NE(screen.find("Your Player DB index file is corrupted!"), std::string::npos);
        EXPECT_TRUE(kIndexCases[1].findOne());
        closeAll();
    }
}

// A way to spoil player.db in place. Both fixtures of this file run through the same list, so a
// new entry is tried on openTables and on the whole program. The farm table must exist when damage
// is called, since one entry copies it.
struct DamagedDataFile {
    const char* name;
    void (*damage)(const fs::path& file);
};

// Three bytes are too few even for the start of a table file. The letter has a plausible size but
// not the structure. The copied farm.db is a well-formed table, so only a comparison of its fields
// can tell that it is not the player table.
const DamagedDataFile kDamagedDataFiles[] = {
    {"truncated", [](const fs::path& f) { fs::resize_file(f, 3); }},
    {"not a table", [](const fs::path& f) { writeHostFile(f, "This is a letter, not a table.\r\n"); }},
    {"a table of other fields",
     [](const fs::path& f) { fs::copy_file(findFile(f.parent_path(), "farm.db"), f,
                                           fs::copy_options::overwrite_existing); }},
};

TEST_F(TablesTest, ADataFileThatExistsButCannotBeOpenedFailsAndIsLeftAlone) {
    for (const DamagedDataFile& c : kDamagedDataFiles) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(openTables(), 0);
        kIndexCases[1].addOne();
        closeAll();
        const fs::path file = findFile(yearly, "player.db");
        c.damage(file);
        const std::string before = readHostFile(file);

        // No key is queued, so an alert reads Esc; the opening must fail without changing a byte.
        EXPECT_EQ(openTables(), -1);
        // A failed opening leaves the handles null instead of pointing at a table that is not
        // open.
        EXPECT_EQ(tables().player.table, nullptr);
        EXPECT_EQ(tables().player.id, nullptr);
        EXPECT_EQ(readHostFile(file), before);
        closeAll();
        // Both files go, so that the next round's first opening creates a sound player table again
        // instead of meeting this damage.
        fs::remove(file);
        fs::remove(findFile(yearly, "player.idx"));
    }
}

// The blocks of a data file: where each length word stands.
std::vector<long> blockStarts(const std::string& bytes) {
    // Walks the length words from the first block to the end and gives the offset of each. The
    // bytes must hold at least the word at offset 0. An incomplete last block is still listed if
    // its length word is whole.
    std::vector<long> starts;
    // Reads a signed 16-bit word, low byte first. Going through uint8_t keeps a high byte from
    // spreading its sign: the bytes FE FF give FFFE, which is -2.
    const auto word = [&](long at) {
        return int(int16_t(uint16_t(uint8_t(bytes[std::size_t(at)]) |
                                    uint8_t(bytes[std::size_t(at) + 1]) << 8)));
    };
    // The first word of the file counts the header bytes after the first four. A value of 100 puts
    // the first block at offset 104.
    long at = 4 + word(0);
    // The walk ends where fewer than two bytes remain or where the length word is zero. A zero
    // word would otherwise be followed by more words read from padding.
    while (at + 2 <= long(bytes.size()) && word(at) != 0) {
        starts.push_back(at);
        // The length does not count its own two bytes, and a negative one is skipped by its size.
        // A word of -120 at offset 104 leads to the next block at 226.
        at += 2 + std::abs(word(at));
    }
    return starts;
}

// Damaged data files, each told by name before anything runs on it: Stop
// writes nothing and fails the opening; Repair keeps the damaged file as
// player.bad, keeps every whole record and rebuilds the indexes.
TEST_F(TablesTest, ADamagedDataFileIsToldAndRepairedOnlyWhenAsked) {
    ASSERT_EQ(openTables(), 0);
    for (const char* id : {"100001", "100002", "100003"}) {
        PlayerRecord p = makePlayer(id, "Able, Al", "-1", "-1", "0");
        ASSERT_EQ(playerRecord(p, tables().player.id, RECORD_ADD), 0);
    }
    closeAll();
    const fs::path file = findFile(yearly, "player.db");
    const std::string sound = readHostFile(file);
    const std::vector<long> starts = blockStarts(sound);
    // Three records added and none deleted make three blocks. The cases below build on this when
    // they cut at the third one.
    ASSERT_EQ(starts.size(), 3u);
    const std::size_t thirdStart = std::size_t(starts[2]);

    struct Case {
        const char* name;
        std::string bytes;
        const char* told;
        long kept;  // whole records a repair keeps
    };
    // The damaged copy differs from the sound file in one bit.
    std::string flipped = sound;
    // This is the high byte of the length word. For a length below 16384, setting the bit adds
    // 16384, so the third record seems to run far past the end of the file and only two records
    // remain whole.
    flipped[thirdStart + 1] = char(flipped[thirdStart + 1] ^ 0x40);  // the last length word
    // The first three cuts fall inside the third record, so two are kept; appended bytes cost no
    // record, so three are kept. One stray byte is too short for a length word, while a zero word
    // ends the walk with bytes left over. A cut exactly at a record's end leaves a file that looks
    // whole, and only the index, which still knows three records, gives it away.
    const Case cases[] = {
        {"cut in the last record", sound.substr(0, sound.size() - 5), "cut short", 2},
        {"one byte short", sound.substr(0, sound.size() - 1), "cut short", 2},
        {"cut half way", sound.substr(0, thirdStart + 3), "cut short", 2},
        {"a byte appended", sound + '\x07', "cut short", 3},
        {"zeros appended", sound + std::string(6, '\0'), "bytes past its last record", 3},
        {"cut at a record's end", sound.substr(0, thirdStart), "its index knows are missing", 2},
        {"a length word flipped", flipped, "cut short", 2},
    };
    const fs::path index = findFile(yearly, "player.idx");
    // The index that belongs to the undamaged file. It must be put back for each round, because a
    // repair replaces it and the case of missing records depends on it.
    const std::string soundIndex = readHostFile(index);
    for (const Case& c : cases) {
        for (bool repair : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (repair ? ", Repair" : ", Stop"));
            writeHostFile(file, c.bytes);
            writeHostFile(index, soundIndex);
            // A repair in an earlier round leaves this file behind, and the Stop round checks that
            // none is made.
            fs::remove(yearly / "player.bad");
            std::string screen;
            test_support::captureScreenAtNextKey(&screen, true);
            // Stop is the choice Enter takes at once; Down moves to Repair first.
            if (repair) headless::key(platform::key::Down);
            headless::key(platform::key::Enter);
            const int opened = openTables();
            EXPECT_NE(screen.find("The file 'player.db' is damaged:"), std::string::npos) << screen;
            EXPECT_NE(screen.find(c.told), std::string::npos) << screen;
            EXPECT_EQ(screen.find("index file is corrupted"), std::string::npos);
            // After Stop the opening fails and the damaged bytes are still in place, so the user
            // can decide again at the next start.
            if (!repair) {
                EXPECT_EQ(opened, -1);
                EXPECT_EQ(readHostFile(file), c.bytes);
                EXPECT_FALSE(fs::exists(yearly / "player.bad"));
                closeAll();
                continue;
            }
            ASSERT_EQ(opened, 0);
            // The kept copy is the damaged file byte for byte, including what the repair could not
            // use.
            EXPECT_EQ(readHostFile(yearly / "player.bad"), c.bytes);
            EXPECT_EQ(db::Table::check(tables().player.table), "");
            long records = 0;
            // The records are counted by walking the id index, so a record that was kept but not
            // indexed would be missing from the count.
            for (int r = db::Table::first(tables().player.table, tables().player.id);
                 r == db::result::Ok; r = db::Table::next(tables().player.table, tables().player.id))
                ++records;
            EXPECT_EQ(records, c.kept);
            closeAll();
            // The repaired table opens without a word the next time.
            ASSERT_EQ(openTables(), 0);
            EXPECT_TRUE(noAlertShown());
            closeAll();
        }
    }
}

TEST_F(TablesTest, ADataFileThatCannotBeReadFailsAndIsNeverReplaced) {
    // Errors that say nothing about the contents of the file. The data is sound but cannot be
    // reached, and the opening must not take that for a missing file and create an empty table
    // over it.
    const struct {
        const char* name;
        platform::FileCall call;
        int error;
    } cases[] = {
        {"refused open", platform::FileCall::Open, EACCES},
        {"failing read", platform::FileCall::Read, EIO},
        {"too many open files", platform::FileCall::Open, EMFILE},
    };
    ASSERT_EQ(openTables(), 0);
    kIndexCases[1].addOne();
    closeAll();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = findFile(yearly, "player.db");
        const std::string before = readHostFile(file);
        platform::injectFault(c.call, c.error, 1000, 0, "player.db");
        EXPECT_EQ(openTables(), -1);
        // The faults would otherwise last into the second opening, which has to succeed.
        platform::clearFaults();
        EXPECT_EQ(readHostFile(file), before);
        closeAll();
        // The same file opens once the error has passed, and the record is still found.
        ASSERT_EQ(openTables(), 0);
        EXPECT_TRUE(kIndexCases[1].findOne());
        closeAll();
    }
}

TEST_F(TablesTest, ALeftoverTemporaryPlayerIndexIsDropped) {
    ASSERT_EQ(openTables(), 0);
    // A list of key specifications, closed by a null pointer.
    const char* keys[] = {"Period01:0,2", nullptr};
    ASSERT_EQ(db::Table::defineIndex(tables().player.table, "Temp", keys), 1);
    closeAll();
    ASSERT_EQ(openTables(), 0);
    // The index was saved in the file when the tables were closed, so its absence now is the work
    // of the opening.
    EXPECT_EQ(db::Table::index(tables().player.table, "Temp"), nullptr);
}

// ---------------------------------------------------- record operations

TEST_F(TablesTest, RecordOperationsAddReadUpdateAndDelete) {
    ASSERT_EQ(openTables(), 0);
    PlayerTable& t = tables().player;
    // The three records share name and team and differ only in their id. The id therefore tells
    // which one is current, and the walk by team meets all three.
    for (const char* id : {"100001", "100002", "100003"}) {
        PlayerRecord p = makePlayer(id, "Able, Tom", "01", "02", "1");
        ASSERT_EQ(playerRecord(p, t.id, RECORD_ADD), 0);
    }

    PlayerRecord p{};
    // The seek chooses the record and RECORD_READ fetches the one the index stands on, so the two
    // belong together in this order.
    ASSERT_EQ(seekPlayers(t.id, "100002"), 0);
    ASSERT_EQ(playerRecord(p, t.id, RECORD_READ), 0);
    EXPECT_STREQ(p.Id, "100002");
    EXPECT_STREQ(p.Name, "Able, Tom");
    EXPECT_STREQ(p.Period[34], kSlot);

    // An update leaves the index so that next goes on after the record.
    copyText(p.Name, "Baker, Tom");
    ASSERT_EQ(playerRecord(p, t.id, RECORD_UPDATE), 0);
    ASSERT_EQ(db::Table::next(t.table, t.id), 1);
    ASSERT_EQ(playerRecord(p, t.id, RECORD_READ), 0);
    EXPECT_STREQ(p.Id, "100003");
    ASSERT_EQ(seekPlayers(t.id, "100002"), 0);
    ASSERT_EQ(playerRecord(p, t.id, RECORD_READ), 0);
    EXPECT_STREQ(p.Name, "Baker, Tom");

    // Some fields alone: the others keep what the buffer held.
    EXPECT_STREQ(kPlayerSchema.fields[kPlayerIdField], "Id");
    // Each constant is a position in the schema's field list, counted from 0. These checks tie the
    // numbers to the names, because playerFields is given numbers only; a field moved in the
    // schema would otherwise fill the wrong member.
    EXPECT_STREQ(kPlayerSchema.fields[kPlayerMlPosField], "Ml_pos");
    EXPECT_STREQ(kPlayerSchema.fields[kPlayerFlTeamField], "Fl_team");
    EXPECT_STREQ(kPlayerSchema.fields[kPlayerStatusField], "Status");
    EXPECT_STREQ(kPlayerSchema.fields[kPlayerFirstPeriodField + 34], "Period35");
    PlayerRecord part{};
    copyText(part.Name, "kept");
    // The list of positions ends with -1. Period35 is position 34 after the first period.
    const int some[] = {kPlayerIdField, kPlayerFlTeamField, kPlayerFirstPeriodField + 34, -1};
    ASSERT_EQ(playerFields(part, t.id, some), 0);
    EXPECT_STREQ(part.Id, "100002");
    EXPECT_STREQ(part.Fl_team, "01");
    EXPECT_STREQ(part.Period[34], kSlot);
    EXPECT_STREQ(part.Name, "kept");
    // Status is not in the list, so it stays empty although the stored record holds "1".
    EXPECT_STREQ(part.Status, "");

    // Walking a key with the helpers.
    int count = 0;
    // The seek already stands on the first match, so the loop counts before it moves.
    // nextMatchingPlayer stops being 0 once no further record has the key.
    if (seekPlayers(t.flTeam, "01") == 0) {
        do ++count;
        while (nextMatchingPlayer(t.flTeam, "01") == 0);
    }
    EXPECT_EQ(count, 3);
    EXPECT_EQ(seekPlayers(t.flTeam, "07"), -1);

    ASSERT_EQ(seekPlayers(t.id, "100001"), 0);
    // The deletion takes the record the index stands on, hence the seek before it.
    ASSERT_EQ(playerRecord(p, t.id, RECORD_DELETE), 0);
    EXPECT_EQ(seekPlayers(t.id, "100001"), -1);
    // An operation code without a meaning is refused.
    EXPECT_EQ(playerRecord(p, t.id, 7), -1);
}

TEST_F(TablesTest, AStoredNameOfNineteenCharactersCannotBeRead) {
    ASSERT_EQ(openTables(), 0);
    PlayerTable& t = tables().player;
    // Written past the record operation, which refuses a slot without NUL.
    PlayerRecord p = makePlayer("100005", "x", "01", "02", "1");
    std::vector<const char*> values;
    char* base = reinterpret_cast<char*>(&p);
    // The byte widths of the twelve members before the Period slots, in the order of the record.
    // They give the offsets 0, 19, 26 and so on up to 66, and must be changed together with
    // PlayerRecord.
    const int widths[] = {19, 7, 2, 3, 3, 12, 3, 3, 2, 7, 3, 2};
    int offset = 0;
    for (int w : widths) {
        values.push_back(base + offset);
        offset += w;
    }
    for (auto& slot : p.Period) values.push_back(slot);
    const char* longName = "Abcdefghij, Klmnopq";  // 19 characters
    // The name slot has 19 bytes, and this text needs 20 with its NUL.
    values[0] = longName;
    // The values go straight to the engine in field order, so the check for a NUL in each slot is
    // not made.
    ASSERT_EQ(db::Table::addRecord(t.table, nullptr, values.data()), 1);

    ASSERT_EQ(seekPlayers(t.id, "100005"), 0);
    PlayerRecord read{};
    EXPECT_EQ(playerRecord(read, t.id, RECORD_READ), -1);
    EXPECT_EQ(db::Table::error(), db::tableerr::ValueTooLong);
    const int idAlone[] = {kPlayerIdField, -1};  // fails as the whole read does
    EXPECT_EQ(playerFields(read, t.id, idAlone), -1);

    // The record operation refuses to write such a slot at all.
    std::memset(p.Name, 'A', sizeof p.Name);
    EXPECT_EQ(playerRecord(p, t.id, RECORD_ADD), -1);
    // One record with this team is found and no second one, so the refused add stored nothing.
    EXPECT_EQ(seekPlayers(t.flTeam, "01"), 0);
    EXPECT_EQ(nextMatchingPlayer(t.flTeam, "01"), -1);  // only the first record
}

TEST_F(TablesTest, RecordOperationsFailWhenTheTablesAreClosed) {
    // The tables are not opened in this test, so their index handles are null. The operations must
    // return -1 instead of using them.
    PlayerRecord p{};
    TransRecord r{};
    EXPECT_EQ(playerRecord(p, nullptr, RECORD_READ), -1);
    EXPECT_EQ(transRecord(r, nullptr, RECORD_ADD), -1);
    EXPECT_EQ(seekPlayers(nullptr, "01"), -1);
}

// -------------------------------------------------------- statsBlock

TEST_F(TablesTest, StandingsAreStoredLoadedAndDeletedByKey) {
    ASSERT_EQ(openTables(), 0);
    StatsTable& s = tables().stats;
    StandingsList list;
    // An entry holds team, position, value, points and category, in that order. The list has no
    // count; it ends at the entry whose team is kStandingsEnd.
    list.entries[0] = {0, 1, 12.0, 7.5, 3};
    list.entries[1] = {1, 2, 0.6672, 2.5, 3};
    list.entries[2] = {12, 3, 6.2848, 1.0, 3};
    list.entries[3].team = kStandingsEnd;
    PeriodMark mark{2, "041893"};
    ASSERT_EQ(statsBlock(s.date, STATS_STORE, mark, nullptr, list), 0);

    // The stored texts.
    const char* first[] = {"00", "02", "03", nullptr};
    // The index called "Date" is sought here by team, period and category, not by a date.
    ASSERT_EQ(db::Table::seek(s.table, s.date, first), 2);
    StatsRecord r{};
    ASSERT_EQ(statsRecord(r, s.date, RECORD_READ), 0);
    EXPECT_STREQ(r.Period, "02");
    EXPECT_STREQ(r.Fl_team, "00");
    EXPECT_STREQ(r.Pos, "01");
    // The value is stored as ten characters with three decimals and the points as ten with two:
    // 12.0 becomes "000012.000" and 7.5 becomes "0000007.50".
    EXPECT_STREQ(r.v, "000012.000");
    EXPECT_STREQ(r.Points, "0000007.50");
    EXPECT_STREQ(r.Cat, "03");
    EXPECT_STREQ(r.Date, "041893");

    StandingsList back;
    const char* period[] = {"02", nullptr};
    // The key names the period alone, so the load gathers the entries of its teams into one list.
    ASSERT_EQ(statsBlock(s.period, STATS_LOAD, mark, period, back), 0);
    ASSERT_EQ(back.entries[3].team, kStandingsEnd);
    // The order of the loaded entries is not fixed, so the teams are checked by their sum: 0 + 1 +
    // 12 = 13.
    EXPECT_EQ(back.entries[0].team + back.entries[1].team + back.entries[2].team, 13);
    for (int i = 0; i < 3; ++i) {
        if (back.entries[i].team == 1) {
            // The value stored was 0.6672, and the text keeps three decimals.
            EXPECT_DOUBLE_EQ(back.entries[i].value, 0.667);
            EXPECT_DOUBLE_EQ(back.entries[i].points, 2.5);
            EXPECT_EQ(back.entries[i].position, 2);
            EXPECT_EQ(back.entries[i].category, 3);
        }
    }

    ASSERT_EQ(statsBlock(s.period, STATS_DELETE, mark, period, back), 0);
    EXPECT_EQ(statsBlock(s.period, STATS_LOAD, mark, period, back), -1);
    // A load that finds nothing still writes the end mark, so a caller that walks the list sees it
    // empty and not with its old entries.
    EXPECT_EQ(back.entries[0].team, kStandingsEnd);
    EXPECT_EQ(statsBlock(s.period, STATS_DELETE, mark, period, back), -1);
    // Code 2 returns 0 even here, where loading and deleting report that nothing matches.
    EXPECT_EQ(statsBlock(s.period, 2, mark, period, back), 0);
}

TEST_F(TablesTest, EmptyListsAndKeysThatMatchNothing) {
    ASSERT_EQ(openTables(), 0);
    StatsTable& s = tables().stats;
    StandingsList list;
    // The end mark in the first entry makes the list empty. Storing it returns -1 and writes no
    // record, as the look at the first record below confirms.
    list.entries[0].team = kStandingsEnd;
    PeriodMark mark{0, "040493"};
    EXPECT_EQ(statsBlock(s.period, STATS_STORE, mark, nullptr, list), -1);
    EXPECT_EQ(db::Table::first(s.table, s.period), -3);

    // A leftover entry, so that the check after the load can see it replaced by the end mark.
    list.entries[0] = {5, 1, 1.0, 1.0, 0};
    const char* none[] = {"09", nullptr};
    EXPECT_EQ(statsBlock(s.period, STATS_LOAD, mark, none, list), -1);
    EXPECT_EQ(list.entries[0].team, kStandingsEnd);
}

TEST_F(TablesTest, LoadingMoreRecordsThanTheListHoldsStopsAtItsCapacity) {
    ASSERT_EQ(openTables(), 0);
    StatsTable& s = tables().stats;
    StandingsList list;
    // Teams 0 to 99 with places 1 to 100 fill the list completely. Entry 100 is left for the end
    // mark.
    for (int16_t i = 0; i < 100; ++i) list.entries[i] = {i, int16_t(i + 1), 1.0, 1.0, 0};
    list.entries[100].team = kStandingsEnd;
    PeriodMark mark{0, "040493"};
    ASSERT_EQ(statsBlock(s.period, STATS_STORE, mark, nullptr, list), 0);
    // One more record for the same period, in another category. The period now has 101 records,
    // one more than a list can hold.
    list.entries[0] = {0, 1, 1.0, 1.0, 1};
    list.entries[1].team = kStandingsEnd;
    ASSERT_EQ(statsBlock(s.period, STATS_STORE, mark, nullptr, list), 0);

    // The last of 100 places does not fit the two-digit slot: kept as 99.
    const char* last[] = {"99", "00", "00", nullptr};
    ASSERT_EQ(db::Table::seek(s.table, s.date, last), 2);
    StatsRecord r{};
    ASSERT_EQ(statsRecord(r, s.date, RECORD_READ), 0);
    EXPECT_STREQ(r.Pos, "99");

    StandingsList back;
    const char* period[] = {"00", nullptr};
    // The load reports -1 but keeps what it read: entry 99 is filled and entry 100 still carries
    // the end mark, so the list stays within its bounds.
    EXPECT_EQ(statsBlock(s.period, STATS_LOAD, mark, period, back), -1);
    EXPECT_EQ(back.entries[100].team, kStandingsEnd);
    EXPECT_NE(back.entries[99].team, kStandingsEnd);
}

// ----------------------------------------------------- compiled periods

TEST_F(TablesTest, TheLastCompiledPeriodAndDatesOfCompiledPeriods) {
    ASSERT_EQ(openTables(), 0);
    headless::setTime(1993, 4, 7, 12, 0, 0);  // a Wednesday
    PeriodMark mark;
    // With no period compiled the index is -1 and the date is derived from the clock: the same
    // month and day one year earlier, moved back to the Sunday.
    lastCompiledPeriod(mark);
    EXPECT_EQ(mark.index, -1);
    EXPECT_STREQ(mark.date, "040592");  // 7 April 1992 moved to its Sunday

    headless::setTime(2000, 3, 1, 12, 0, 0);
    lastCompiledPeriod(mark);
    EXPECT_STREQ(mark.date, "022899");  // year 00 becomes 99: Monday 1 March 1999 -> Sunday

    StandingsList list;
    // A team of -1 is not the end mark, so this entry is stored. It makes a period count as
    // compiled without giving any real team a standing.
    list.entries[0] = {-1, 1, 0.0, 0.0, 0};
    list.entries[1].team = kStandingsEnd;
    for (int16_t k = 0; k < 3; ++k) {
        PeriodMark m{k, {}};
        copyText(m.date, k == 0 ? "040493" : k == 1 ? "041193" : "041893");
        ASSERT_EQ(statsBlock(nullptr, STATS_STORE, m, nullptr, list), 0);
    }
    lastCompiledPeriod(mark);
    // Of the three stored periods the highest index is reported, together with its own date.
    EXPECT_EQ(mark.index, 2);
    EXPECT_STREQ(mark.date, "041893");

    // Only the date is given. When a compiled period has it, the index is filled in; otherwise the
    // index stays as it was.
    PeriodMark probe{-1, "041193"};
    EXPECT_TRUE(isDateCompiled(probe));
    EXPECT_EQ(probe.index, 1);
    PeriodMark other{-1, "041293"};
    EXPECT_FALSE(isDateCompiled(other));
    EXPECT_EQ(other.index, -1);
}

// -------------------------------------------------------- player list

TEST_F(TablesTest, AFreshSeasonMakesAnEmptyPlayerListWithoutAStatusBox) {
    ASSERT_EQ(openTables(), 0);
    EXPECT_TRUE(fs::is_regular_file(findFile(yearly, "plist.db")));
    EXPECT_FALSE(standardWindow(formWindow)->flags & WIN_SHOWN);
    EXPECT_EQ(findPlayerListGroup("00", 0), -1);
    char id[7];
    EXPECT_EQ(nextPlayerListEntry(id), -1);
    // At the end of a group the buffer is given this id as well as the -1 result, so a caller does
    // not see the last player again.
    EXPECT_STREQ(id, "0000-1");
}

TEST_F(TablesTest, EntriesAreGroupedByTeamAndBatterOrPitcher) {
    ASSERT_EQ(openTables(), 0);
    // The position decides the group: "06" and "10" go to the pitchers, "02" and "03" to the
    // batters.
    EXPECT_EQ(addPlayerListEntry("07", "06", "100001"), 0);
    EXPECT_EQ(addPlayerListEntry("07", "02", "100002"), 0);
    EXPECT_EQ(addPlayerListEntry("07", "10", "100003"), 0);
    EXPECT_EQ(addPlayerListEntry("07", "06", "100001"), 0);  // already listed: kept once
    EXPECT_EQ(addPlayerListEntry("-1", "06", "100004"), 0);  // not added
    EXPECT_EQ(addPlayerListEntry("07", "-1", "100004"), 0);
    // This call and the two before it return 0 although nothing is listed: without a team, a
    // position or a real id there is simply no entry to make.
    EXPECT_EQ(addPlayerListEntry("07", "06", "000000"), 0);
    EXPECT_EQ(addPlayerListEntry("08", "03", "100005"), 0);

    std::vector<std::string> pitchers;
    char id[7];
    // Finding the group sets the place from which nextPlayerListEntry reads on, so it comes first.
    // In the lookup the pitchers are 1 and the batters 0.
    ASSERT_EQ(findPlayerListGroup("07", 1), 0);
    while (nextPlayerListEntry(id) == 0) pitchers.push_back(id);
    EXPECT_EQ(pitchers, (std::vector<std::string>{"100001", "100003"}));
    EXPECT_STREQ(id, "0000-1");
    ASSERT_EQ(findPlayerListGroup("08", 0), 0);
    ASSERT_EQ(nextPlayerListEntry(id), 0);
    EXPECT_STREQ(id, "100005");
    EXPECT_EQ(nextPlayerListEntry(id), -1);  // ran off the end of the file
    EXPECT_EQ(findPlayerListGroup("09", 0), -1);
    // After a group that was not found there is no place to read from, and the reading ends at
    // once.
    EXPECT_EQ(nextPlayerListEntry(id), -1);
}

TEST_F(TablesTest, ThePlayerListIsRebuiltFromTheTransTable) {
    ASSERT_EQ(openTables(), 0);
    // Periods 0-4 compiled on consecutive Sundays.
    const char* dates[] = {"040493", "041193", "041893", "042593", "050293"};
    StandingsList placeholder;
    // The team of -1 marks each period as compiled without standings. The transactions below need
    // these dates to find their period.
    placeholder.entries[0] = {-1, 1, 0.0, 0.0, 0};
    placeholder.entries[1].team = kStandingsEnd;
    for (int16_t k = 0; k < 5; ++k) {
        PeriodMark m{k, {}};
        copyText(m.date, dates[k]);
        ASSERT_EQ(statsBlock(nullptr, STATS_STORE, m, nullptr, placeholder), 0);
    }
    // The differences matter for the recount: the second player has status "5", and the fourth has
    // no position.
    PlayerRecord players[] = {
        makePlayer("100001", "Pitcher, Al", "00", "06", "1"),
        makePlayer("100002", "Reserve, Bo", "00", "02", "5"),
        makePlayer("100003", "Closer, Cy", "01", "10", "1"),
        makePlayer("100004", "Nowhere, Di", "00", "-1", "1"),
    };
    for (const PlayerRecord& p : players) ASSERT_NO_FATAL_FAILURE(test_support::storePlayer(p));
    TransRecord trans[] = {
        makeTrans("041193", "00", "100001", "06", "1"),  // entry; stamps period 1
        makeTrans("041193", "01", "100003", "10", "6"),  // nothing
        makeTrans("050293", "01", "100003", "10", "3"),  // entry; period 4 left alone
        makeTrans("041893", "00", "100002", "02", "0"),  // no entry; kind only
        makeTrans("042593", "00", "100002", "02", "5"),  // no entry; team and kind
        makeTrans("041193", "00", "100004", "03", "8"),  // nothing
        makeTrans("041193", "00", "100004", "03", "9"),  // nothing
        makeTrans("030793", "00", "100002", "02", "2"),  // entry; no compiled period
    };
    for (TransRecord& r : trans) ASSERT_EQ(transRecord(r, tables().trans.date, RECORD_ADD), 0);
    for (int16_t n = 0; n < 2; ++n) {
        FantasyTeam team;
        setNewTeam(team, n, 260);
        // These counts are wrong on purpose. If resetPlayerList did not work them out afresh, 9
        // and 3 would still be there below.
        team.rosterCount = 9;
        for (int16_t& c : team.positionCounts) c = 3;
        ASSERT_EQ(saveTeam(team), 0);
    }

    ASSERT_EQ(resetPlayerList(), 0);
    EXPECT_FALSE(standardWindow(formWindow)->flags & WIN_SHOWN);

    // Gives an empty list both for a group that is missing and for one without entries, so the
    // checks do not depend on which of the two it is.
    auto group = [](const char* team, int pitchers) {
        std::vector<std::string> ids;
        char id[7];
        if (findPlayerListGroup(team, pitchers) == 0)
            while (nextPlayerListEntry(id) == 0) ids.push_back(id);
        return ids;
    };
    EXPECT_EQ(group("00", 1), std::vector<std::string>{"100001"});
    EXPECT_EQ(group("00", 0), std::vector<std::string>{"100002"});
    EXPECT_EQ(group("01", 1), std::vector<std::string>{"100003"});
    EXPECT_EQ(group("01", 0), std::vector<std::string>{});

    // Reads the stored record again, since the rebuild changes the table and not the players array
    // above. EXPECT is used because an ASSERT cannot stand in a function that returns a value.
    auto slot = [](const char* id, int k) {
        PlayerRecord p{};
        EXPECT_EQ(seekPlayers(tables().player.id, id), 0);
        EXPECT_EQ(playerRecord(p, tables().player.id, RECORD_READ), 0);
        return std::string(p.Period[k]);
    };
    const std::string empty = kSlot;
    // The first two characters of a slot hold the team and the third the kind of transaction; the
    // rest is kept. Team "00" with kind "1" turns "-17" into "001".
    EXPECT_EQ(slot("100001", 1), "001" + empty.substr(3));
    EXPECT_EQ(slot("100001", 0), empty);
    EXPECT_EQ(slot("100003", 1), empty);  // kind 6
    EXPECT_EQ(slot("100003", 4), empty);  // fifth period
    // Kind "0" writes the third character alone, so the team stays "-1" and "-17" becomes "-10".
    // In the next slot kind "5" writes both and gives "005".
    EXPECT_EQ(slot("100002", 2), "-10" + empty.substr(3));
    EXPECT_EQ(slot("100002", 3), "005" + empty.substr(3));
    EXPECT_EQ(slot("100004", 1), empty);

    FantasyTeam team;
    team.number = 0;
    ASSERT_EQ(loadTeam(team), 0);
    EXPECT_EQ(team.rosterCount, 1);  // the reserved player and the one without a position are not counted
    // Position "06" counts at index 6. The other places must have gone from 3 to 0, which shows
    // that the counts were cleared before the players were added up.
    for (int p = 0; p < kFantasyPositionCount; ++p)
        EXPECT_EQ(team.positionCounts[p], p == 6 ? 1 : 0) << p;
    team.number = 1;
    ASSERT_EQ(loadTeam(team), 0);
    EXPECT_EQ(team.rosterCount, 1);
    EXPECT_EQ(team.positionCounts[10], 1);
    EXPECT_EQ(team.positionCounts[6], 0);

    // Found at the next start: nothing is rebuilt.
    closeAll();
    team.number = 0;
    ASSERT_EQ(loadTeam(team), 0);
    // A value no recount would give, since the roster has one counted player. If it is still 5
    // after the opening, the list was not rebuilt.
    team.rosterCount = 5;
    ASSERT_EQ(saveTeam(team), 0);
    ASSERT_EQ(openTables(), 0);
    ASSERT_EQ(loadTeam(team), 0);
    EXPECT_EQ(team.rosterCount, 5);
}

TEST_F(TablesTest, TheStatusBoxShowsItsTextCentredInTheFormWindow) {
    showStatusBox("Making New DB...");
    platform::present();
    // The form window starts at row 9 and is 5 rows high, so rows 9 to 13 are covered and 11 is
    // the middle one.
    EXPECT_NE(headless::rowText(11).find("Making New DB..."), std::string::npos);
    EXPECT_EQ(standardWindow(formWindow)->top, 9);
    EXPECT_EQ(standardWindow(formWindow)->height, 5);
    showStatusBox("Resetting 'FLTEAMS.DB'");
    platform::present();
    // The first text is gone, so the second call redraws the line and does not write over part of
    // it.
    EXPECT_EQ(headless::rowText(11).find("Making"), std::string::npos);
    EXPECT_NE(headless::rowText(11).find("Resetting 'FLTEAMS.DB'"), std::string::npos);
    hideStatusBox();
    EXPECT_FALSE(standardWindow(formWindow)->flags & WIN_SHOWN);
}

}  // namespace

// ------------------------------------------------------------ start-up

namespace {

const char* const kCrashAlert = "The last session did not end properly.";

// The whole program in a temporary home, as the user starts it.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temporary.entered());
        home = temporary.path();
        yearly = home / "yearly";
        fs::create_directory(yearly);
        fs::create_directory(home / "update");
        ASSERT_NO_FATAL_FAILURE(test_support::writeRecordFile("mlteams.db", kProTeamRecordLength, {}));
        headless::start();
        uiResetForTests();
    }
    void TearDown() override {
        closePlayerList();
        closeTables();
        headless::stop();
    }
    // Runs the program once with the keys queued so far and returns its exit status. What it
    // prints is kept in output, which each run replaces. The keys must be queued before the call,
    // as it returns only when the program has ended.
    int run() {
        char name[] = "quillor";
        char* argv[] = {name, nullptr};
        testing::internal::CaptureStdout();
        const int status = runProgram(1, argv);
        output = testing::internal::GetCapturedStdout();
        return status;
    }
    // A first run that creates envir.dat and the tables and ends cleanly.
    void firstRun() {
        headless::key(platform::key::Esc);  // the hardware questions
        headless::key('x');
        ASSERT_EQ(run(), 0);
        // The script was used up exactly: no key is left and none was asked for in vain. The tests
        // that follow can therefore queue their keys from a known state.
        ASSERT_TRUE(headless::pending() == 0 && !headless::exhausted());
    }
    void captureScreen(std::string* screen) { test_support::captureScreenAtNextKey(screen, true); }

    test_support::TemporaryHome temporary{"quillor-startup-"};
    fs::path home, yearly;
    std::string output;
};

TEST_F(StartUpTest, AFirstStartCreatesTheTablesWithoutAnyAlert) {
    firstRun();
    for (const char* name : {"farm.db", "player.db", "stats.db", "trans.db", "plist.db"})
        EXPECT_TRUE(fs::is_regular_file(findFile(yearly, name))) << name;
}

TEST_F(StartUpTest, ADamagedDataFileEndsTheStartWithStatus255AndIsLeftAlone) {
    for (const DamagedDataFile& c : kDamagedDataFiles) {
        SCOPED_TRACE(c.name);
        headless::start();
        uiResetForTests();
        // Without the player files the next run creates a sound table, so each kind of damage
        // starts from the same state.
        for (const char* name : {"player.db", "player.idx"}) fs::remove(findFile(yearly, name));
        // The hardware questions come only when there is no envir.dat, so after the first round
        // the extra Esc would reach the menu instead.
        if (!fs::exists(home / "envir.dat")) headless::key(platform::key::Esc);
        headless::key('x');
        ASSERT_EQ(run(), 0);

        const fs::path file = findFile(yearly, "player.db");
        c.damage(file);
        const std::string before = readHostFile(file);
        std::string screen;
        // Two alerts are expected, first about the file and then about the failed opening. Both
        // captures go to the same string, which is searched for the texts of both.
        captureScreen(&screen);
        headless::key(platform::key::Enter);
        captureScreen(&screen);
        headless::key(platform::key::Enter);
        EXPECT_EQ(run(), 255);
        EXPECT_NE(screen.find("The file 'player.db' is damaged:"), std::string::npos);
        EXPECT_NE(screen.find("restore it from a backup copy"), std::string::npos);
        EXPECT_NE(screen.find("Problems opening Databases!"), std::string::npos);
        EXPECT_NE(output.find("Error in Database encountered."), std::string::npos);
        EXPECT_EQ(output.find("files are closed"), std::string::npos);
        // The start failed but ended in order, so no marker remains and the next start does not
        // take this for a crash.
        EXPECT_FALSE(fs::exists(home / "quillor.lck"));
        EXPECT_EQ(readHostFile(file), before);
        EXPECT_EQ(tables().player.table, nullptr);
    }
}

// A run in which a write failed, answered Abort or Fail, does not end
// cleanly: the marker stays and the next start repairs before the menu.
TEST_F(StartUpTest, ARunWithAFailedWriteLeavesTheRepairToTheNextStart) {
    struct Case {
        const char* what;
        std::vector<int> answer;
    };
    // Abort is the choice Enter takes at once, and Up moves from it to Fail. Both answers must
    // have the same effect on the marker.
    const Case cases[] = {{"Abort", {platform::key::Enter}},
                          {"Fail", {platform::key::Up, platform::key::Enter}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes the program ask the hardware questions again, so that there are settings to save
        // at its end.
        fs::remove(home / "envir.dat");
        headless::start();
        uiResetForTests();
        // The settings of the hardware questions are saved at the end, and
        // that save finds the disk full.
        platform::injectFault(platform::FileCall::Write, ENOSPC, 1, 0, "envir.new");
        std::string screen;
        headless::key(platform::key::Esc);
        headless::key('x');
        // Queued after the menu key, because the failing write happens while the program is ending
        // and its alert asks for the next key.
        captureScreen(&screen);
        for (int k : c.answer) headless::key(k);
        // The exit status does not tell of the failed write; only the marker file does.
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(headless::pending(), 0u);
        EXPECT_NE(screen.find("Write fault."), std::string::npos);
        EXPECT_EQ(readHostFile(home / "quillor.lck"), "running\n");

        // The fault was set for a single write, so this second run can save its settings and end
        // cleanly.
        headless::start();
        uiResetForTests();
        screen.clear();
        // If the save failed there is no envir.dat, and the questions come before the alert.
        if (!fs::exists(home / "envir.dat")) headless::key(platform::key::Esc);
        captureScreen(&screen);
        headless::key(platform::key::Enter);
        headless::key('x');
        EXPECT_EQ(run(), 0);
        EXPECT_NE(screen.find(kCrashAlert), std::string::npos);
        // The repaired run ended without trouble and took the marker away.
        EXPECT_FALSE(fs::exists(home / "quillor.lck"));
    }
}

TEST_F(StartUpTest, AStartAfterAnUncleanRunRebuildsEveryIndexFileAndThePlayerList) {
    firstRun();
    const fs::path index = findFile(yearly, "player.idx");
    // The index as it is before any player was added. It is sound in itself and only out of date
    // once records are added to the data file.
    const std::string staleIndex = readHostFile(index);

    // Records added behind the index's back: the index file now misses
    // them but opens without complaint, as after a kill.
    ASSERT_EQ(openTables(), 0);
    PlayerRecord p = makePlayer("100007", "Lost, Len", "03", "06", "1");
    ASSERT_EQ(playerRecord(p, tables().player.id, RECORD_ADD), 0);
    TransRecord r = makeTrans("040493", "03", "100007", "06", "1");
    ASSERT_EQ(transRecord(r, tables().trans.date, RECORD_ADD), 0);
    // Everything is closed before the old index is written back, so closing cannot overwrite it
    // with the newer one.
    closePlayerList();
    closeTables();
    writeHostFile(index, staleIndex);

    // Opens and closes the tables around the search, so that the program finds them closed at its
    // next run.
    auto playerFound = [] {
        EXPECT_EQ(openTables(), 0);
        const bool found = seekPlayers(tables().player.id, "100007") == 0;
        closePlayerList();
        closeTables();
        return found;
    };
    // The transaction was stored without an entry in the player list, so this turns true only when
    // the list is rebuilt. The position "06" puts the player among the pitchers of team "03".
    auto listed = [] {
        EXPECT_EQ(openTables(), 0);
        char id[7] = {};
        const bool found = findPlayerListGroup("03", 1) == 0 && nextPlayerListEntry(id) == 0;
        closePlayerList();
        closeTables();
        return found && std::string(id) == "100007";
    };

    // A clean previous run: the stale index is trusted.
    headless::key('x');
    ASSERT_EQ(run(), 0);
    // The record is in the data file, but neither the index nor the list knows it. A start after a
    // clean run does not look for such a difference.
    EXPECT_FALSE(playerFound());
    EXPECT_FALSE(listed());

    // The previous run did not end: one alert, then everything is rebuilt.
    writeHostFile(home / "quillor.lck", "running\n");
    std::string screen;
    // The first capture takes the alert and the second the menu that follows it. Enter answers the
    // one and 'x' leaves the other.
    captureScreen(&screen);
    headless::key(platform::key::Enter);
    captureScreen(&screen);
    headless::key('x');
    ASSERT_EQ(run(), 0);
    // With no key left and none missing, the crash alert was the only one: the indexes were
    // rebuilt without an alert for each file.
    EXPECT_EQ(headless::pending(), 0u);
    EXPECT_FALSE(headless::exhausted());
    EXPECT_NE(screen.find(kCrashAlert), std::string::npos);
    EXPECT_EQ(screen.find("index file is corrupted"), std::string::npos);
    EXPECT_NE(screen.find(" Main Menu "), std::string::npos);
    EXPECT_TRUE(playerFound());
    EXPECT_TRUE(listed());

    // That run ended cleanly: the next start says nothing.
    screen.clear();
    // A single key is queued. If an alert came first it would take the 'x', and the menu would not
    // be on the captured screen.
    captureScreen(&screen);
    headless::key('x');
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(screen.find(kCrashAlert), std::string::npos);
    EXPECT_NE(screen.find(" Main Menu "), std::string::npos);
}

}  // namespace
