// Units of work: changes held in memory until commit, commit behind the
// journal, rollback, failures on the way (each leaves the files as they were
// and a retry succeeds), and the recovery at start-up.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>

#include "db/engine_file.h"
#include "db/record_file.h"
#include "db/table.h"
#include "db/unit_of_work.h"
#include "platform/critical.h"
#include "platform/dosfs.h"
#include "tests/db/table_test_support.h"

using namespace db;
using platform::FileCall;

namespace {

const char* const kFields[] = {"Id", "Name", "Team", nullptr};

class UnitTest : public dbtest::TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        Unit::setJournalPath(dos("unit.jnl").c_str());
        Unit::setSyncing(true);
        t = Table::create(dos("player").c_str(), 512, kFields);
        ASSERT_NE(t, nullptr);
        const char* id[] = {"Id", nullptr};
        const char* team[] = {"Team", "Name", nullptr};
        ASSERT_EQ(Table::defineIndex(t, "Id,U", id), 1);
        ASSERT_EQ(Table::defineIndex(t, "Team", team), 1);
        for (int i = 0; i < 300; ++i) add(i, "Player" + std::to_string(i), i % 7);
        ASSERT_EQ(RecordFile::create(dos("teams.db").c_str(), 16), 0);
        for (int i = 0; i < 5; ++i) storeTeam(i, "team " + std::to_string(i));
        flushTable();
    }
    void TearDown() override {
        platform::clearFaults();
        if (Unit::isOpen()) Unit::rollback();
        TableFixture::TearDown();
    }

    Index* byId() { return Table::index(t, "Id,U"); }
    void add(int id, const std::string& name, int team) {
        std::string i = std::to_string(100000 + id), tm = std::to_string(10 + team);
        const char* v[] = {i.c_str(), name.c_str(), tm.c_str()};
        ASSERT_EQ(Table::addRecord(t, nullptr, v), 1);
    }
    // The name of player `id`, or "" when there is none.
    std::string nameOf(int id) {
        std::string i = std::to_string(100000 + id);
        const char* key[] = {i.c_str(), nullptr};
        if (Table::seek(t, byId(), key) != 2) return "";
        char f[3][40];
        char* out[] = {f[0], f[1], f[2]};
        int sizes[] = {40, 40, 40};
        if (Table::readFields(t, byId(), out, sizes) != 1) return "<unreadable>";
        return f[1];
    }
    int rename(int id, const std::string& name) {
        std::string i = std::to_string(100000 + id);
        const char* key[] = {i.c_str(), nullptr};
        if (Table::seek(t, byId(), key) != 2) return -1;
        const char* v[] = {i.c_str(), name.c_str(), "99"};
        return Table::updateRecord(t, byId(), v);
    }
    int removePlayer(int id) {
        std::string i = std::to_string(100000 + id);
        const char* key[] = {i.c_str(), nullptr};
        if (Table::seek(t, byId(), key) != 2) return -1;
        return Table::deleteRecord(t, byId());
    }
    int storeTeam(int n, const std::string& text) {
        RecordFile f;
        if (RecordFile::open(dos("teams.db").c_str(), f) != 0) return -1;
        char payload[16] = {};
        std::strncpy(payload, text.c_str(), 15);
        int r = n < f.slotCount() ? RecordFile::writeRecord(f, n + 1, payload) : [&] {
            int32_t number = 0;
            return RecordFile::addRecord(f, number, payload);
        }();
        return RecordFile::close(f) == 0 ? r : -1;
    }
    std::string team(int n) {
        RecordFile f;
        if (RecordFile::open(dos("teams.db").c_str(), f) != 0) return "<none>";
        char payload[17] = {};
        int r = RecordFile::readRecord(f, n + 1, payload);
        RecordFile::close(f);
        return r == 0 ? payload : "<none>";
    }
    // The bytes every file of the home holds now.
    std::map<std::string, dbtest::Bytes> files() {
        return {{"player.db", bytes("player.db")}, {"player.idx", bytes("player.idx")},
                {"teams.db", bytes("teams.db")}};
    }
    void flushTable() {
        // Close and open again, so that the files on the disk are complete.
        ASSERT_EQ(Table::close(t), 1);
        t = Table::open(dos("player").c_str());
        ASSERT_NE(t, nullptr);
    }
    bool journalExists() { return platform::dosIsFile(dos("unit.jnl").c_str()); }

    // The changes of one unit: updates, a delete, adds that grow the files,
    // a team written and one deleted.
    void work() {
        for (int i = 0; i < 300; i += 3) ASSERT_EQ(rename(i, "Renamed player number " + std::to_string(i)), 1);
        ASSERT_EQ(removePlayer(1), 1);
        for (int i = 300; i < 340; ++i) add(i, "New" + std::to_string(i), 3);
        ASSERT_EQ(storeTeam(2, "changed"), 0);
        // The last team goes, which cuts the record file.
        RecordFile f;
        ASSERT_EQ(RecordFile::open(dos("teams.db").c_str(), f), 0);
        ASSERT_EQ(RecordFile::deleteRecord(f, 5), 0);
        ASSERT_EQ(RecordFile::close(f), 0);
    }
    void expectBefore() {
        EXPECT_EQ(nameOf(0), "Player0");
        EXPECT_EQ(nameOf(1), "Player1");
        EXPECT_EQ(nameOf(300), "");
        EXPECT_EQ(team(2), "team 2");
        EXPECT_EQ(team(4), "team 4");
        EXPECT_EQ(Table::check(t), "");
    }
    void expectAfter() {
        EXPECT_EQ(nameOf(0), "Renamed player number 0");
        EXPECT_EQ(nameOf(1), "");
        EXPECT_EQ(nameOf(339), "New339");
        EXPECT_EQ(team(2), "changed");
        EXPECT_EQ(team(4), "<none>");
        EXPECT_EQ(Table::check(t), "");
    }

    Table* t = nullptr;
};

TEST_F(UnitTest, ChangesReachTheDiskOnlyAtCommitAndTheJournalIsGoneAfter) {
    auto before = files();
    ASSERT_EQ(Unit::begin("Period 061393"), 1);
    work();
    expectAfter();
    EXPECT_EQ(files(), before);  // nothing written yet
    EXPECT_FALSE(journalExists());
    ASSERT_EQ(Unit::commit(), 1);
    EXPECT_FALSE(Unit::isOpen());
    EXPECT_FALSE(journalExists());
    EXPECT_NE(files(), before);
    expectAfter();
    flushTable();
    expectAfter();
}

TEST_F(UnitTest, RollbackLeavesFilesAndTablesAsBefore) {
    auto before = files();
    ASSERT_EQ(Unit::begin("Recompile"), 1);
    work();
    const char* name[] = {"Name", nullptr};
    ASSERT_EQ(Table::defineIndex(t, "Temp", name), 1);
    ASSERT_EQ(Table::dropIndex(t, "Team"), 1);
    ASSERT_EQ(Unit::rollback(), 1);
    EXPECT_EQ(files(), before);
    EXPECT_EQ(Table::index(t, "Temp"), nullptr);
    EXPECT_NE(Table::index(t, "Team"), nullptr);
    expectBefore();
    // The same unit again commits.
    ASSERT_EQ(Unit::begin("Recompile"), 1);
    work();
    ASSERT_EQ(Unit::commit(), 1);
    expectAfter();
}

// Each failure inside the commit: the unit is rolled back, the files hold
// what they held before it, and once the fault is gone the same unit
// commits.
TEST_F(UnitTest, FailuresInsideTheCommitRollTheUnitBack) {
    struct Case {
        const char* what;
        FileCall call;
        int hostErrno;
        int skip;
        const char* path;
        int error;
    } cases[] = {
        {"journal cannot be created", FileCall::Create, EACCES, 0, "unit.jnl", uniterr::JournalFailed},
        {"disk full writing the journal", FileCall::Write, ENOSPC, 0, "unit.jnl", uniterr::JournalFailed},
        {"journal sync fails", FileCall::Commit, EIO, 0, "unit.jnl", uniterr::JournalFailed},
        {"disk full writing the data file", FileCall::Write, ENOSPC, 0, "player.db", uniterr::WritingFailed},
        {"write error on the index file", FileCall::Write, EIO, 0, "player.idx", uniterr::WritingFailed},
        {"disk full writing the record file", FileCall::Write, ENOSPC, 0, "teams.db", uniterr::WritingFailed},
        {"a file cannot be cut", FileCall::SetLength, EIO, 0, "teams.db", uniterr::WritingFailed},
        {"data file sync fails", FileCall::Commit, EIO, 0, "player.db", uniterr::WritingFailed},
        {"journal cannot be removed", FileCall::Delete, EACCES, 0, "unit.jnl", uniterr::WritingFailed},
        {"a file cannot be opened", FileCall::Open, EIO, 0, "teams.db", uniterr::Preparing},
    };
    auto before = files();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Unit::begin("Period 070493"), 1);
        work();
        platform::injectFault(c.call, c.hostErrno, 1, c.skip, c.path);
        EXPECT_EQ(Unit::commit(), -1);
        EXPECT_EQ(Unit::error(), c.error);
        platform::clearFaults();
        EXPECT_FALSE(Unit::isOpen());
        EXPECT_FALSE(journalExists());
        EXPECT_EQ(files(), before);
        expectBefore();
    }
    ASSERT_EQ(Unit::begin("Period 070493"), 1);
    work();
    ASSERT_EQ(Unit::commit(), 1);
    expectAfter();
}

// The disk fails while the files are written and again while they are put
// back: the journal stays, and the next start puts everything back.
TEST_F(UnitTest, AJournalLeftBehindIsUndoneAtTheNextStart) {
    auto before = files();
    ASSERT_EQ(Unit::begin("Period 061393"), 1);
    work();
    // The first file is written, then every write fails.
    platform::injectFault(FileCall::Write, EIO, 1000, 2);
    EXPECT_EQ(Unit::commit(), -1);
    EXPECT_EQ(Unit::error(), uniterr::RestorePending);
    platform::clearFaults();
    ASSERT_TRUE(journalExists());
    EXPECT_NE(files(), before);  // half written
    ASSERT_EQ(Table::shutdownEngine(), 1);

    std::string label;
    EXPECT_EQ(Unit::recover(dos("unit.jnl").c_str(), label), 1);
    EXPECT_EQ(label, "Period 061393");
    EXPECT_FALSE(journalExists());
    EXPECT_EQ(files(), before);
    EXPECT_EQ(Unit::recover(dos("unit.jnl").c_str(), label), 0);
    t = Table::open(dos("player").c_str());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Table::error(), 0);
    expectBefore();
}

TEST_F(UnitTest, AJournalCutShortTouchedNothingAndOnlyItsLabelCounts) {
    auto before = files();
    ASSERT_EQ(Unit::begin("Period 061393"), 1);
    work();
    platform::injectFault(FileCall::Delete, EACCES, 1, 0, "unit.jnl");
    platform::injectFault(FileCall::Write, EIO, 1000, 0, "player.db");
    EXPECT_EQ(Unit::commit(), -1);
    platform::clearFaults();
    ASSERT_TRUE(journalExists());
    EXPECT_EQ(files(), before);
    // Cut the journal in the middle, as a crash while writing it would.
    dbtest::Bytes j = bytes("unit.jnl");
    ASSERT_GT(j.size(), 100u);
    j.resize(j.size() / 2);
    writeBytes("unit.jnl", j);
    std::string label;
    EXPECT_EQ(Unit::recover(dos("unit.jnl").c_str(), label), 1);
    EXPECT_EQ(label, "Period 061393");
    EXPECT_FALSE(journalExists());
    EXPECT_EQ(files(), before);
}

// Edits within blocks of a plain file: a span changed, changed back and
// changed again, writes far apart in one block and across blocks, the file
// cut inside a block, written across the cut and grown past its old end.
// Failing at each write of the commit (and, once, while putting the file
// back, which leaves the journal for the next start) the file is as before;
// the commit that succeeds leaves exactly what the edits say.
TEST_F(UnitTest, EditsWithinBlocksReachTheFileWholeOrNotAtAll) {
    // (Big enough that the journal of the cut takes more than one write.)
    dbtest::Bytes before(24 * 4096 + 700);
    for (std::size_t i = 0; i < before.size(); ++i) before[i] = std::uint8_t(i * 7 + 3);
    writeBytes("raw.bin", before);
    dbtest::Bytes model = before;
    auto edits = [&](int h, bool onModel) {
        auto put = [&](long at, const dbtest::Bytes& b) {
            ASSERT_EQ(engine_file::writeAt(h, at, b.data(), long(b.size())), long(b.size()));
            if (!onModel) return;
            if (model.size() < std::size_t(at) + b.size()) model.resize(std::size_t(at) + b.size(), 0);
            std::copy(b.begin(), b.end(), model.begin() + at);
        };
        auto cut = [&](long length) {
            ASSERT_EQ(engine_file::setLength(h, length), 0);
            if (onModel) model.resize(std::size_t(length), 0);
        };
        // (Block 1 first, then block 0: nothing is read ahead, so block 2
        // is never read.)
        put(2 * 4096 - 6, dbtest::Bytes(6, 'H'));   // block 1 to its end
        put(100, {'A', 'A', 'A', 'A'});
        put(100, slice(before, 100, 4));  // changed back
        put(102, {'B'});
        put(3000, {'C', 'C'});
        put(4000, dbtest::Bytes(600, 'D'));         // across blocks 0 and 1
        put(3 * 4096, {'I', 'I', 'I'});
        cut(4 * 4096 + 1000);
        put(4 * 4096 + 990, dbtest::Bytes(20, 'E'));  // across the cut
        put(5 * 4096, {'F', 'F'});
        put(26 * 4096, {'G', 'G'});                 // past the old end
    };
    // Round 0 fails putting the file back too; then the commit fails at
    // each write in turn until it gets through.
    for (int round = 0;; ++round) {
        SCOPED_TRACE(round);
        ASSERT_LT(round, 12);
        const bool pending = round == 0;
        const int skip = pending ? 1 : round - 1;
        ASSERT_EQ(Unit::begin("Edits"), 1);
        int h = engine_file::openReadWrite(dos("raw.bin").c_str());
        ASSERT_GE(h, 0);
        edits(h, round == 0);
        platform::injectFault(FileCall::Write, EIO, pending ? 1000 : 1, skip, "raw.bin");
        int committed = Unit::commit();
        platform::clearFaults();
        ASSERT_EQ(engine_file::close(h), 0);
        if (committed == 1) {
            EXPECT_GT(round, 2);
            EXPECT_EQ(bytes("raw.bin"), model);
            break;
        }
        if (pending) {
            EXPECT_EQ(Unit::error(), uniterr::RestorePending);
            std::string label;
            EXPECT_EQ(Unit::recover(dos("unit.jnl").c_str(), label), 1);
        }
        EXPECT_FALSE(journalExists());
        EXPECT_EQ(bytes("raw.bin"), before);
    }
}

TEST_F(UnitTest, BeginCommitAndRollbackRefuseTheWrongState) {
    EXPECT_EQ(Unit::commit(), -1);
    EXPECT_EQ(Unit::error(), uniterr::NotOpen);
    EXPECT_EQ(Unit::rollback(), -1);
    ASSERT_EQ(Unit::begin("one"), 1);
    EXPECT_EQ(Unit::begin("two"), -1);
    EXPECT_EQ(Unit::error(), uniterr::AlreadyOpen);
    EXPECT_EQ(Unit::commit(), 1);  // nothing changed: nothing to write
    EXPECT_FALSE(journalExists());
}

}  // namespace
