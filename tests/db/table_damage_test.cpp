// Damaged table files: truncated and bit-flipped data and index files give
// their errors or the rebuild path, never a crash or a hang.
#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <string>

#include "db/index_internal.h"
#include "db/table.h"
#include "platform/critical.h"
#include "tests/db/table_exercise.h"
#include "tests/db/table_test_support.h"

namespace dbtest {
namespace {

using db::Table;
namespace te = db::tableerr;

// Each test starts from one good table, built and closed in SetUp, whose two files are kept as
// bytes. The tests damage copies of those bytes, write them back under the same names and open the
// result, so data_ and index_ themselves must stay unchanged.
class TableDamage : public TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        const char* fields[] = {"Name", "Id", "Team", nullptr};
        Table* t = Table::create(dos("dmg").c_str(), 512, fields);
        ASSERT_NE(t, nullptr);
        const char* id[] = {"Id", nullptr};
        const char* team[] = {"Team", "Name:4", nullptr};
        ASSERT_EQ(Table::defineIndex(t, "Id,U", id), 1);
        ASSERT_EQ(Table::defineIndex(t, "Team", team), 1);
        for (int i = 0; i < 60; ++i) {
            // 7 and 60 share no factor, so i * 7 % 60 gives 60 different names out of order
            // (Player0, Player7, Player14, ...), while the Ids rise from 100 to 159. Team repeats:
            // "02" for 20 records and "01" for 40.
            std::string name = "Player" + std::to_string(i * 7 % 60), idText = std::to_string(100 + i);
            const char* v[] = {name.c_str(), idText.c_str(), i % 3 ? "01" : "02"};
            ASSERT_EQ(Table::addRecord(t, nullptr, v), 1);
        }
        // Some free blocks too.
        db::Index* physical = Table::index(t, "Physical Index");
        // Round i steps i records past the first, so the freed blocks are spread out. Counting
        // from 0 in walk order, the rounds take records 0, 2, 4 and so on up to 18, leaving 50
        // live ones.
        for (int i = 0; i < 10; ++i) {
            Table::first(t, physical);
            for (int k = 0; k < i; ++k) Table::next(t, physical);
            Table::deleteRecord(t, physical);
        }
        // The close has to succeed before the bytes are read, or the saved copies could lack
        // changes not yet written.
        ASSERT_EQ(Table::close(t), 1);
        data_ = bytes("dmg.db");
        index_ = bytes("dmg.idx");
    }
    Bytes data_, index_;
};

TEST_F(TableDamage, TruncatedDataFiles) {
    // 16, 17 and 18 straddle the end of the header: 16 loses the final zero of "Team", while 17 is
    // a whole header with no record data and must still open.
    for (std::size_t length : {std::size_t(0), std::size_t(1), std::size_t(3), std::size_t(4), std::size_t(10),
                               std::size_t(16), std::size_t(17), std::size_t(18), std::size_t(40),
                               data_.size() / 2, data_.size() - 1}) {
        SCOPED_TRACE(length);
        writeBytes("dmg.db", slice(data_, 0, length));
        // The index file is restored in each round too, because exerciseTable changes records and
        // rebuilds the index file of a table that opens.
        writeBytes("dmg.idx", index_);
        ExerciseResult r = exerciseTable(dos("dmg"));
        if (length < 17) {  // 4 + "Name\0Id\0Team\0"
            EXPECT_FALSE(r.opened);  // the header is cut: the table does not open
            EXPECT_EQ(r.openError, te::DataFile);
        } else {
            EXPECT_TRUE(r.opened);
        }
    }
}

TEST_F(TableDamage, HeaderWithAWrongNameCountIsRefused) {
    Bytes d = data_;
    d[2] = 4;  // four fields claimed, three names stored
    writeBytes("dmg.db", d);
    EXPECT_FALSE(exerciseTable(dos("dmg")).opened);
    // Start again from the good bytes so that the second case has only its own fault.
    d = data_;
    d[0] = 0xFF;  // a name block longer than the file
    writeBytes("dmg.db", d);
    ExerciseResult r = exerciseTable(dos("dmg"));
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(r.openError, te::DataFile);
}

TEST_F(TableDamage, FlippedBitsInEitherFile) {
    // The fixed seed repeats the same damage on each run, so the round number printed by a failure
    // is enough to find it again.
    std::mt19937 rng(7);
    for (int round = 0; round < 150; ++round) {
        Bytes d = data_, x = index_;
        bool inIndex = round % 2 == 1;
        Bytes& target = inIndex ? x : d;
        // One to four flips. Two may hit the same bit and cancel out, so a round can leave the
        // file as it was.
        for (int flips = 1 + int(rng() % 4); flips > 0; --flips)
            target[rng() % target.size()] ^= std::uint8_t(1u << (rng() % 8));
        writeBytes("dmg.db", d);
        writeBytes("dmg.idx", x);
        ExerciseResult r = exerciseTable(dos("dmg"));
        // Whatever happened, nothing stays open behind the closed table.
        EXPECT_EQ(Table::openTables(), nullptr) << round;
        EXPECT_EQ(db::ixi::lib().cursors, nullptr) << round;
        EXPECT_EQ(db::ixi::lib().files, nullptr) << round;
        if (!r.opened) {
            EXPECT_TRUE(r.openError == te::DataFile || r.openError == te::OpenOrDelete) << round;
        } else if (inIndex) {
            // Zero is allowed because a flip may cancel out or go unnoticed at open. A table that
            // opens with damaged data has no particular error demanded of it.
            EXPECT_TRUE(r.openError == 0 || r.openError == te::BadIndexFile || r.openError == te::IndexFile ||
                        r.openError == te::OutOfMemory)
                << round << " " << r.openError;
        }
    }
}

TEST_F(TableDamage, MissingOrEmptyIndexFileGivesTheRebuildPath) {
    // Nothing at all, a cut at 100 bytes, and a cut at 512, the size given to create.
    for (const Bytes& damaged : {Bytes{}, slice(index_, 0, 100), slice(index_, 0, 512)}) {
        writeBytes("dmg.db", data_);
        writeBytes("dmg.idx", damaged);
        Table* t = Table::open(dos("dmg").c_str());
        // Open gives both a usable table and an error here, so a caller must look at error() even
        // when the pointer is not null.
        ASSERT_NE(t, nullptr);
        EXPECT_NE(Table::error(), 0);
        ASSERT_EQ(Table::rebuildIndexFile(t, 512, 1), 1);
        const char* id[] = {"Id", nullptr};
        ASSERT_EQ(Table::defineIndex(t, "Id,U", id), 1);
        EXPECT_EQ(Table::check(t), "");
        Table::close(t);
    }
}

// A close or a create whose commit fails leaves nothing of the file in the
// engine: the same process opens, rebuilds and makes the table again.
TEST_F(TableDamage, AFailedCommitLeavesNothingStaleForTheNextOpen) {
    Table* t = Table::open(dos("dmg").c_str());
    ASSERT_NE(t, nullptr);
    const char* v[] = {"Added", "999", "03"};
    ASSERT_EQ(Table::addRecord(t, nullptr, v), 1);
    platform::injectFault(platform::FileCall::Commit, EIO, 100);
    EXPECT_EQ(Table::close(t), -1);
    // Faults are cleared before the reopen, since a commit made by the rebuild or the last close
    // could otherwise fail as well.
    platform::clearFaults();
    t = Table::open(dos("dmg").c_str());
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(Table::rebuildIndexFile(t, 512, 1), 1);
    const char* id[] = {"Id", nullptr};
    ASSERT_EQ(Table::defineIndex(t, "Id,U", id), 1);
    EXPECT_EQ(Table::check(t), "");
    EXPECT_EQ(Table::close(t), 1);

    const char* fields[] = {"Other", nullptr};
    // The fault is tied to other.idx. Create must report it as null, and the second create under
    // the same name shows that the failed one left nothing in the way.
    platform::injectFault(platform::FileCall::Commit, EIO, 100, 0, "other.idx");
    EXPECT_EQ(Table::create(dos("other").c_str(), 512, fields), nullptr);
    platform::clearFaults();
    Table* other = Table::create(dos("other").c_str(), 512, fields);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Table::close(other), 1);
}

TEST_F(TableDamage, AnotherTablesIndexFileIsInvalid) {
    // A catalogue that names fields this table lacks: error 12, and the
    // index file can be rebuilt.
    const char* fields[] = {"Other", nullptr};
    Table* other = Table::create(dos("other").c_str(), 512, fields);
    const char* key[] = {"Other", nullptr};
    ASSERT_EQ(Table::defineIndex(other, "Key", key), 1);
    ASSERT_EQ(Table::close(other), 1);
    writeBytes("dmg.db", data_);
    // The data file is intact; only the index file is foreign. Its key is on the field Other,
    // which is not among Name, Id and Team.
    writeBytes("dmg.idx", bytes("other.idx"));
    Table* t = Table::open(dos("dmg").c_str());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Table::error(), te::BadIndexFile);
    ASSERT_EQ(Table::rebuildIndexFile(t, 512, 1), 1);
    EXPECT_EQ(Table::check(t), "");
    Table::close(t);
}

}  // namespace
}  // namespace dbtest
