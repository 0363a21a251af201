// The table interface: indexes, navigation, partial keys, record changes,
// the recovery contract, paths and the table errors.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "db/table.h"
#include "db/table_path.h"
#include "db/unit_of_work.h"
#include "platform/critical.h"
#include "platform/dosfs.h"
#include "tests/db/table_test_support.h"

namespace dbtest {
namespace {

using db::Index;
using db::Table;
using db::Unit;
namespace te = db::tableerr;

// Names without a type letter hold text. The null ends the list, and the order fixes the positions
// of the values in add and field.
const char* const kFields[] = {"Name", "Id", "Ml_team", "Ml_pos", nullptr};

// Short forms of the Table calls for a table of four text fields. Tables stay open between the
// calls of a test, and the position of an index changes with the helpers that move along it.
class TableApi : public TableFixture {
protected:
    // make returns a value, so it cannot use ASSERT; a failed create is reported and the caller
    // gets null.
    Table* make(const char* name = "player") {
        Table* t = Table::create(dos(name).c_str(), 512, kFields);
        EXPECT_NE(t, nullptr) << Table::error();
        return t;
    }
    static void add(Table* t, const char* name, const char* id, const char* team, const char* pos) {
        const char* v[] = {name, id, team, pos};
        // No index is given here; a test that needs the new record's position passes one and reads
        // it from there.
        ASSERT_EQ(Table::addRecord(t, nullptr, v), 1) << Table::error();
    }
    static int define(Table* t, const char* name, std::initializer_list<const char*> fields) {
        std::vector<const char*> f(fields);
        // defineIndex takes a field list ended by null, so the end is added here for the caller.
        f.push_back(nullptr);
        return Table::defineIndex(t, name, f.data());
    }
    static std::string field(Table* t, Index* i, int n) {
        // The read gets no size limits, so the test values have to stay under 64 bytes.
        char b[4][64];
        char* buffers[] = {b[0], b[1], b[2], b[3]};
        // A read off the records does not return 1; "?" then fails the comparison instead of
        // showing unset buffers.
        if (Table::readFields(t, i, buffers, nullptr) != 1) return "?";
        return b[n];
    }
    // The names along an index, in order.
    static std::string walk(Table* t, Index* i) {
        std::string out;
        // Leaves the index after its last record, so a test has to place it again before it uses
        // the position.
        for (int r = Table::first(t, i); r == 1; r = Table::next(t, i)) out += field(t, i, 0) + " ";
        return out;
    }
};

TEST_F(TableApi, IndexesKeepRecordsInKeyOrder) {
    Table* t = make();
    add(t, "Smith", "000003", "05", "02");
    add(t, "jones", "000001", "05", "01");
    add(t, "Brown", "000002", "01", "02");
    ASSERT_EQ(define(t, "Id,U", {"Id"}), 1);
    ASSERT_EQ(define(t, "Name", {"Ml_team", "Ml_pos", "Name"}), 1);
    // Two characters from offset 2, counted from 0, so the order rests on the middle of the name
    // and not on its start.
    ASSERT_EQ(define(t, "Short", {"Name:2,2"}), 1);
    EXPECT_EQ(walk(t, Table::index(t, "id,u")), "jones Brown Smith ");
    // Team 01 puts Brown first, and within team 05 position 01 puts jones before Smith, though
    // Smith was added first. The index name is found in another letter case.
    EXPECT_EQ(walk(t, Table::index(t, "NAME")), "Brown jones Smith ");
    EXPECT_EQ(walk(t, Table::index(t, "Short")), "Smith jones Brown ");  // "it" "ne" "ow"
    EXPECT_EQ(walk(t, Table::index(t, "Physical Index")), "Smith jones Brown ");
    Index* id = Table::index(t, "Id,U");
    EXPECT_EQ(Table::last(t, id), 1);
    EXPECT_EQ(field(t, id, 0), "Smith");
    EXPECT_EQ(Table::previous(t, id), 1);
    EXPECT_EQ(field(t, id, 0), "Brown");
    EXPECT_EQ(Table::error(), 0);
    EXPECT_EQ(Table::check(t), "");
}

TEST_F(TableApi, NavigationStopsAtTheEndsOfItsOwnIndex) {
    Table* t = make();
    add(t, "A", "1", "01", "01");
    add(t, "B", "2", "02", "02");
    ASSERT_EQ(define(t, "One", {"Name"}), 1);
    ASSERT_EQ(define(t, "Two", {"Id"}), 1);
    ASSERT_EQ(define(t, "Empty", {"Ml_pos"}), 1);
    Index* one = Table::index(t, "One");
    ASSERT_EQ(Table::last(t, one), 1);
    // -3 is the place after the last record and -2 the place before the first. The index keeps
    // that place, so a second next gives -3 again and previous comes back onto a record.
    EXPECT_EQ(Table::next(t, one), -3);  // index Two's keys follow in the file
    EXPECT_EQ(Table::next(t, one), -3);
    EXPECT_EQ(Table::previous(t, one), 1);  // from -3 back onto the last record
    EXPECT_EQ(field(t, one, 0), "B");
    Index* two = Table::index(t, "Two");
    ASSERT_EQ(Table::first(t, two), 1);
    EXPECT_EQ(Table::previous(t, two), -2);  // index One's keys come before
    EXPECT_EQ(Table::next(t, two), 1);       // -2 acts as first
    EXPECT_EQ(field(t, two, 0), "A");

    // A new index is before its first record; an index without keys has no last.
    const char* none[] = {"Ml_team", nullptr};
    ASSERT_EQ(Table::defineIndex(t, "New", none), 1);
    // Two deletes with no move between them take out both records, which leaves the index without
    // keys.
    Table::deleteRecord(t, Table::index(t, "New"));
    Table::deleteRecord(t, Table::index(t, "New"));
    Index* fresh = Table::index(t, "New");
    // Without keys the two searches run off the far ends: last finds nothing before and ends at
    // -2, first finds nothing after and ends at -3.
    EXPECT_EQ(Table::last(t, fresh), -2);
    EXPECT_EQ(Table::first(t, fresh), -3);
    char b[64];
    char* buffers[] = {b, b, b, b};
    // A read reports the place, -3, as its result, while delete and matches fail with -1 and
    // NotOnRecord.
    EXPECT_EQ(Table::readFields(t, fresh, buffers, nullptr), -3);
    EXPECT_EQ(Table::deleteRecord(t, fresh), -1);
    EXPECT_EQ(Table::error(), te::NotOnRecord);
    EXPECT_EQ(Table::matches(t, fresh, none), -1);
    EXPECT_EQ(Table::error(), te::NotOnRecord);
}

TEST_F(TableApi, NewIndexStartsBeforeItsFirstRecord) {
    Table* t = make();
    add(t, "A", "1", "01", "01");
    Table::close(t);
    t = Table::open(dos("player").c_str());
    // The 1 allows the existing index file to be replaced; with 0 the call would fail with
    // IndexFileExists.
    ASSERT_EQ(Table::rebuildIndexFile(t, 512, 1), 1);
    ASSERT_EQ(define(t, "One", {"Name"}), 1);
    Table::close(t);
    t = Table::open(dos("player").c_str());
    Index* one = Table::index(t, "One");
    // Nothing has placed the index since the open, so previous finds it before the first record.
    EXPECT_EQ(Table::previous(t, one), -2);
    EXPECT_EQ(Table::next(t, one), 1);
}

TEST_F(TableApi, SeekWithPartialKeysAndMatches) {
    Table* t = make();
    add(t, "Cole", "1", "05", "02");
    add(t, "Adams", "2", "07", "01");
    add(t, "Baker", "3", "05", "01");
    add(t, "Avery", "4", "05", "09");
    add(t, "Zane", "5", "06", "01");
    ASSERT_EQ(define(t, "Name", {"Ml_team", "Ml_pos", "Name"}), 1);
    Index* name = Table::index(t, "Name");
    const char* team5[] = {"05", nullptr};
    // 2 means that an entry equals the given leading fields. The keys run 05/01 Baker, 05/02 Cole,
    // 05/09 Avery, 06/01 Zane, 07/01 Adams, so the seek stops at Baker.
    ASSERT_EQ(Table::seek(t, name, team5), 2);
    std::string seen;
    // matches is asked before each read, since next does not stop at the end of team 05 but goes
    // on to Zane.
    for (int r = 1; r == 1 && Table::matches(t, name, team5) == 1; r = Table::next(t, name))
        seen += field(t, name, 0) + " ";
    EXPECT_EQ(seen, "Baker Cole Avery ");
    EXPECT_EQ(Table::matches(t, name, team5), 0);  // on Zane now
    EXPECT_EQ(field(t, name, 0), "Zane");

    // This list gives the three fields of the key in full and needs no null. The text is found in
    // another letter case.
    const char* exact[] = {"05", "01", "BAKER"};
    EXPECT_EQ(Table::seek(t, name, exact), 2);
    EXPECT_EQ(field(t, name, 0), "Baker");
    const char* missing[] = {"05", "03", nullptr};
    EXPECT_EQ(Table::seek(t, name, missing), 3);
    EXPECT_EQ(field(t, name, 0), "Avery");  // the next greater entry
    const char* after[] = {"08", nullptr};
    // 3 covers two cases: a greater entry was found, or none is left, as here. The result alone
    // does not tell whether a record can be read.
    EXPECT_EQ(Table::seek(t, name, after), 3);
    EXPECT_EQ(Table::next(t, name), -3);
    const char* prefix[] = {"0", nullptr};  // a partial text is not a match
    EXPECT_EQ(Table::seek(t, name, prefix), 3);
}

TEST_F(TableApi, UniqueIndexesRefuseDuplicates) {
    Table* t = make();
    add(t, "A", "1", "01", "01");
    add(t, "B", "1", "01", "01");
    add(t, "C", "2", "01", "01");
    // The -1 does not mean that the index is missing. It exists with the keys of A and C, and
    // indexError names the insert that was refused.
    EXPECT_EQ(define(t, "Id,U", {"Id"}), -1);  // defined, the second "1" skipped
    EXPECT_EQ(Table::error(), te::IndexFile);
    EXPECT_EQ(Table::indexError().operation, db::idx::OpInsert);
    EXPECT_EQ(Table::indexError().reason, db::idx::DuplicateInPage);
    Index* id = Table::index(t, "Id,U");
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(walk(t, id), "A C ");
    ASSERT_EQ(define(t, "Team", {"Ml_team"}), 1);

    const char* dup[] = {"D", "2", "09", "09"};
    // The data file ends where a new block would start, so this is the position D gets before it
    // is undone.
    long before = long(bytes("player.db").size());
    EXPECT_EQ(Table::addRecord(t, nullptr, dup), -1);
    EXPECT_EQ(Table::error(), te::IndexFile);
    EXPECT_EQ(Table::indexError().operation, db::idx::OpInsert);  // not the undoing removes
    EXPECT_EQ(Table::indexError().reason, db::idx::DuplicateInPage);
    EXPECT_EQ(walk(t, Table::index(t, "Team")), "A B C ");  // no key for D
    // Its block went back to the free lists: the next record takes it.
    const char* next[] = {"E", "3", "09", "09"};
    ASSERT_EQ(Table::addRecord(t, Table::index(t, "Physical Index"), next), 1);
    // E lands on that same position, which shows that the block of D was freed and reused;
    // otherwise E would lie further on.
    EXPECT_EQ(Table::index(t, "Physical Index")->position, before);
    // A change that would duplicate a unique key is refused and undone.
    ASSERT_EQ(Table::first(t, id), 1);
    const char* clash[] = {"A", "2", "01", "01"};
    EXPECT_EQ(Table::updateRecord(t, id, clash), -1);
    EXPECT_EQ(Table::error(), te::IndexFile);
    EXPECT_EQ(walk(t, id), "A C E ");
    std::string problems = Table::check(t);
    // Record B (skipped by the unique index) is the only record it lacks.
    EXPECT_NE(problems.find("lacks record"), std::string::npos);
    // find and rfind agree only if the text occurs once.
    EXPECT_EQ(problems.find("lacks record"), problems.rfind("lacks record")) << problems;
}

TEST_F(TableApi, UpdatesStayInPlaceOrMoveAndIndexesMoveOn) {
    Table* t = make();
    add(t, "Smith", "1", "01", "01");
    add(t, "Jones", "2", "01", "01");
    ASSERT_EQ(define(t, "Id,U", {"Id"}), 1);
    ASSERT_EQ(define(t, "Team", {"Ml_team"}), 1);
    Index* id = Table::index(t, "Id,U");
    Index* physical = Table::index(t, "Physical Index");
    const char* one[] = {"1", nullptr};
    ASSERT_EQ(Table::seek(t, id, one), 2);
    long at = 0;
    Table::first(t, physical);
    at = physical->position;

    // Smith's record takes 6 + 2 + 3 + 3 = 14 bytes with the zero bytes. Smit needs 13 and fits
    // the block, Smithers needs 17 and has to move.
    const char* shorter[] = {"Smit", "1", "01", "01"};
    ASSERT_EQ(Table::updateRecord(t, id, shorter), 1);
    // The index moved on to the entry after the changed one.
    EXPECT_EQ(field(t, id, 0), "Jones");
    // The update moved the index on to Jones, so it is placed again before the next change.
    ASSERT_EQ(Table::seek(t, id, one), 2);
    Table::first(t, physical);
    EXPECT_EQ(physical->position, at);  // still in place

    long end = long(bytes("player.db").size());
    const char* longer[] = {"Smithers", "1", "02", "01"};
    ASSERT_EQ(Table::updateRecord(t, id, longer), 1);
    ASSERT_EQ(Table::seek(t, id, one), 2);
    EXPECT_EQ(field(t, id, 0), "Smithers");
    EXPECT_EQ(walk(t, physical), "Jones Smithers ");
    // Its team went from 01 to 02, so the Team index must have taken out the old key and put the
    // new one last.
    Table::last(t, Table::index(t, "Team"));
    EXPECT_EQ(field(t, Table::index(t, "Team"), 0), "Smithers");
    EXPECT_EQ(Table::check(t), "");
    int length = 0;
    ASSERT_EQ(Table::seek(t, id, one), 2);
    ASSERT_EQ(Table::recordLength(t, id, length), 1);
    EXPECT_EQ(length, 9 + 2 + 3 + 3);  // appended: the block is the data
    (void)end;
}

// A change right after a read works from the record as read, unless the
// record's block changed in between: each case changes it without a read
// and leaves the Id index on the same block again.
TEST_F(TableApi, AChangeAfterAReadSeesWhatChangedTheRecordSince) {
    // Set for the third case, the one that begins a unit and rolls it back.
    Unit::setJournalPath(dos("unit.jnl").c_str());
    const char* a[] = {"A", nullptr};
    struct Case {
        const char* what;
        const char* id;  // of the record the Id index is on at the end
        // Gets the table, its Id index and its Team index, with record A just read through Id.
        std::function<void(Table*, Index*, Index*)> between;
    } cases[] = {
        {"changed through another index", "A",
         [&](Table* t, Index*, Index* team) {
             const char* key[] = {"01", "Abel", nullptr};
             ASSERT_EQ(Table::seek(t, team, key), 2);
             const char* v[] = {"Abby", "A", "02", "02"};
             ASSERT_EQ(Table::updateRecord(t, team, v), 1);
         }},
        {"deleted and another added in its block", "B",
         [&](Table* t, Index* id, Index*) {
             // Abel's and Bert's records both take 13 bytes, so the new record fits the block that
             // the delete has freed.
             ASSERT_EQ(Table::deleteRecord(t, id), 1);
             add(t, "Bert", "B", "03", "03");
         }},
        {"changed in a unit rolled back", "A",
         [&](Table* t, Index* id, Index*) {
             // (the record read, "Abel", is on the disk again after the
             // rollback: read the changed one inside the unit first)
             ASSERT_EQ(Unit::begin("Change"), 1);
             // Abby is as long as Abel, so the change stays in place and the position is the same
             // after the rollback.
             const char* v[] = {"Abby", "A", "02", "02"};
             ASSERT_EQ(Table::updateRecord(t, id, v), 1);
             ASSERT_EQ(Table::seek(t, id, a), 2);
             EXPECT_EQ(field(t, id, 0), "Abby");
             ASSERT_EQ(Unit::rollback(), 1);
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lambda keeps a failed ASSERT to its own case: it returns from the lambda, and the
        // loop goes on.
        [&] {
            // Tables of earlier cases are still open, so each case needs a new name.
            Table* t = make(("table" + std::to_string(n++)).c_str());
            ASSERT_NE(t, nullptr);
            add(t, "Abel", "A", "01", "01");
            add(t, "Carl", "C", "01", "01");
            ASSERT_EQ(define(t, "Id,U", {"Id"}), 1);
            ASSERT_EQ(define(t, "Team", {"Ml_team", "Name"}), 1);
            Index* id = Table::index(t, "Id,U");
            Index* team = Table::index(t, "Team");
            ASSERT_EQ(Table::seek(t, id, a), 2);
            EXPECT_EQ(field(t, id, 0), "Abel");
            // The block the record was read from; the step that follows changes what it holds.
            const long read = stateOf(t)->lastRead.position;
            c.between(t, id, team);
            const char* key[] = {c.id, nullptr};
            ASSERT_EQ(Table::seek(t, id, key), 2);
            long now = 0;
            ASSERT_EQ(db::tbl::currentPosition(id, now), 1);
            // The case proves nothing unless the index is back on the block that was read, so that
            // is asserted first.
            ASSERT_EQ(now, read);
            const char* v[] = {"Dave", c.id, "04", "04"};
            // No read comes before this update. With outdated field values it would look for the
            // wrong old keys, and their leftovers would show in check and in the walk of Team.
            ASSERT_EQ(Table::updateRecord(t, id, v), 1) << Table::error();
            EXPECT_EQ(Table::check(t), "");
            EXPECT_EQ(walk(t, team), "Carl Dave ");
        }();
    }
}

TEST_F(TableApi, ReadFieldsAndReadRecordBoundTheirBuffers) {
    Table* t = make();
    add(t, "Smith", "1", "01", "02");
    Index* physical = Table::index(t, "Physical Index");
    ASSERT_EQ(Table::first(t, physical), 1);
    char name[8], id[8], team[8], pos[8];
    char* buffers[] = {name, id, team, pos};
    // The sizes count the closing zero byte: Smith needs 6, so 5 is refused and 6, 2, 3, 3 are
    // just enough.
    int tight[] = {5, 8, 8, 8};
    EXPECT_EQ(Table::readFields(t, physical, buffers, tight), -1);
    EXPECT_EQ(Table::error(), te::ValueTooLong);
    int enough[] = {6, 2, 3, 3};
    ASSERT_EQ(Table::readFields(t, physical, buffers, enough), 1);
    EXPECT_STREQ(name, "Smith");
    EXPECT_STREQ(pos, "02");

    char record[64];
    const char* fields[4];
    // The field pointers lead into the record buffer, so they are good for as long as that buffer
    // keeps its contents.
    ASSERT_EQ(Table::readRecord(t, physical, fields, record, sizeof record), 1);
    EXPECT_STREQ(fields[0], "Smith");
    EXPECT_STREQ(fields[3], "02");
    // One of the 9 bytes is kept for a closing zero, so 8 are read. A cut record still returns 1;
    // a caller has to test the pointers for null.
    char cut[9];  // "Smith\0" "1\0" then cut
    ASSERT_EQ(Table::readRecord(t, physical, fields, cut, sizeof cut), 1);
    EXPECT_STREQ(fields[0], "Smith");
    EXPECT_STREQ(fields[1], "1");
    EXPECT_EQ(fields[2], nullptr);  // starts beyond the 8 bytes read
    EXPECT_EQ(fields[3], nullptr);
    char cutInName[4];  // "Smi" and the 0 byte put after the cut
    ASSERT_EQ(Table::readRecord(t, physical, fields, cutInName, sizeof cutInName), 1);
    EXPECT_STREQ(fields[0], "Smi");
    EXPECT_EQ(fields[1], nullptr);
}

TEST_F(TableApi, MissingIndexFileOpensWithErrorAndIsRebuilt) {
    Table* t = make();
    for (int i = 0; i < 50; ++i) {
        std::string n = "N" + std::to_string(i), id = std::to_string(1000 + i);
        add(t, n.c_str(), id.c_str(), i % 2 ? "01" : "02", "03");
    }
    ASSERT_EQ(define(t, "Id,U", {"Id"}), 1);
    ASSERT_EQ(define(t, "Team", {"Ml_team", "Name"}), 1);
    ASSERT_EQ(Table::close(t), 1);
    ASSERT_EQ(unlink(host("player.idx").c_str()), 0);

    t = Table::open(dos("player").c_str());
    ASSERT_NE(t, nullptr);
    // The data can still be reached: open returns the table with an error set, and the physical
    // index is found without the index file.
    EXPECT_EQ(Table::error(), te::BadIndexFile);
    EXPECT_EQ(Table::index(t, "Id,U"), nullptr);
    EXPECT_EQ(Table::error(), te::BadIndexFile);
    EXPECT_NE(Table::index(t, "Physical Index"), nullptr);
    // The new file has no indexes. They have to be defined again, which fills them from the 50
    // records.
    EXPECT_EQ(Table::rebuildIndexFile(t, 512, 0), 1);  // no file to overwrite
    ASSERT_EQ(define(t, "Id,U", {"Id"}), 1);
    ASSERT_EQ(define(t, "Team", {"Ml_team", "Name"}), 1);
    EXPECT_EQ(Table::error(), 0);
    EXPECT_EQ(Table::check(t), "");
    EXPECT_EQ(Table::rebuildIndexFile(t, 512, 0), -1);
    EXPECT_EQ(Table::error(), te::IndexFileExists);
    ASSERT_EQ(Table::close(t), 1);
    t = Table::open(dos("player").c_str());
    EXPECT_EQ(Table::error(), 0);
    EXPECT_NE(Table::index(t, "Id,U"), nullptr);  // the refused rebuild left the file alone
}

TEST_F(TableApi, DamagedIndexFileOpensWithErrorAndIsRebuilt) {
    Table* t = make();
    add(t, "A", "1", "01", "01");
    ASSERT_EQ(define(t, "Id,U", {"Id"}), 1);
    Table::close(t);
    Bytes idx = bytes("player.idx");
    // One changed bit is enough for open to report an error; the table still comes back, so that
    // its index file can be rebuilt.
    idx[25] ^= 0x40;  // the header's check word
    writeBytes("player.idx", idx);
    t = Table::open(dos("player").c_str());
    ASSERT_NE(t, nullptr);
    EXPECT_NE(Table::error(), 0);
    ASSERT_EQ(Table::rebuildIndexFile(t, 512, 1), 1);
    ASSERT_EQ(define(t, "Id,U", {"Id"}), 1);
    EXPECT_EQ(Table::check(t), "");
}

TEST_F(TableApi, DropIndexRemovesItsKeysAndCatalogueEntry) {
    Table* t = make();
    // The names come to 690 characters, more than a page of 512 bytes, so the drop is not tried on
    // a handful of keys.
    for (int i = 0; i < 200; ++i) add(t, ("N" + std::to_string(i)).c_str(), std::to_string(i).c_str(), "01", "01");
    ASSERT_EQ(define(t, "Temp", {"Name"}), 1);
    ASSERT_EQ(define(t, "Id", {"Id"}), 1);
    EXPECT_EQ(Table::dropIndex(t, "temp"), 1);
    EXPECT_EQ(Table::index(t, "Temp"), nullptr);
    EXPECT_EQ(Table::error(), te::NoSuchIndex);
    EXPECT_EQ(Table::dropIndex(t, "Physical Index"), -1);
    EXPECT_EQ(Table::error(), te::PhysicalIndex);
    EXPECT_EQ(Table::check(t), "");
    ASSERT_EQ(define(t, "Again", {"Name"}), 1);  // takes the free number 1
    EXPECT_EQ(Table::index(t, "Again")->number, 1);
    Table::close(t);
    // Opening again reads the catalogue from the file, so this shows that the drop and the new
    // index were stored.
    t = Table::open(dos("player").c_str());
    EXPECT_EQ(Table::error(), 0);
    EXPECT_EQ(Table::index(t, "Temp"), nullptr);
    EXPECT_NE(Table::index(t, "Again"), nullptr);
    EXPECT_EQ(Table::check(t), "");
}

TEST_F(TableApi, ErrorsOfEachOperation) {
    Table* t = make();
    add(t, "A", "1", "01", "01");
    ASSERT_EQ(define(t, "Id", {"Id"}), 1);
    Table* other = make("other");
    // Belongs to other, so it is good only until the case below that closes that table.
    Index* foreign = Table::index(other, "Physical Index");
    Index* physical = Table::index(t, "Physical Index");
    Table* stale = reinterpret_cast<Table*>(&foreign);  // never dereferenced
    static const char* key[] = {"1", nullptr};
    static std::string huge(600, 'x');
    static const char* tooLong[] = {huge.c_str(), nullptr};
    static const char* salary[] = {"Salary", nullptr};
    static const char* zero[] = {"Name:0", nullptr};
    std::string spec;
    int f, o, l;
    // Turns a returned pointer into 1 or -1, so that open, create and index fit the int results of
    // the cases.
    auto null = [](void* p) { return p ? 1 : -1; };

    struct Case {
        const char* what;
        std::function<int()> call;
        int result, error;
    } cases[] = {
        {"first on a stale table", [&] { return Table::first(stale, physical); }, -1, te::NotOpen},
        {"first with another table's index", [&] { return Table::first(t, foreign); }, -1, te::ForeignIndex},
        {"create an open table", [&] { return null(Table::create(dos("PLAYER").c_str(), 512, kFields)); }, -1,
         te::AlreadyOpen},
        {"open an open table by another spelling", [&] { return null(Table::open(dos("./player.xyz").c_str())); },
         -1, te::AlreadyOpen},
        {"remove an open table", [&] { return Table::removeFiles(dos("player").c_str()); }, -1, te::AlreadyOpen},
        {"previous on the physical index", [&] { return Table::previous(t, physical); }, -1, te::PhysicalIndex},
        {"last on the physical index", [&] { return Table::last(t, physical); }, -1, te::PhysicalIndex},
        {"seek on the physical index", [&] { return Table::seek(t, physical, key); }, -1, te::PhysicalIndex},
        {"drop the physical index", [&] { return Table::dropIndex(t, "physical index"); }, -1, te::PhysicalIndex},
        {"define an existing index", [&] { return Table::defineIndex(t, "ID", key); }, -1, te::IndexExists},
        {"define over a missing field", [&] { return Table::defineIndex(t, "X", salary); }, -1, te::NoSuchField},
        {"define with length 0 (no field \"Name:0\")", [&] { return Table::defineIndex(t, "X", zero); }, -1,
         te::NoSuchField},
        {"no index of that name", [&] { return null(Table::index(t, "Nope")); }, -1, te::NoSuchIndex},
        {"search key too long", [&] { return Table::seek(t, Table::index(t, "Id"), tooLong); }, -1, te::KeyTooLong},
        {"key field out of range", [&] { return Table::keyField(t, physical, 4, f, o, l); }, -1, te::KeyFieldRange},
        {"key field spec out of range", [&] { return Table::keyFieldSpec(t, physical, -1, spec); }, -1,
         te::KeyFieldRange},
        {"page size above the buffers", [&] { return null(Table::create(dos("big").c_str(), 1024, kFields)); }, -1,
         te::PageTooLarge},
        {"the failed create left no data file", [&] { return access(host("big.db").c_str(), F_OK); }, -1,
         te::PageTooLarge},
        {"a 9-character name", [&] { return null(Table::open(dos("ninechars").c_str())); }, -1, te::BadPath},
        {"open a missing table", [&] { return null(Table::open(dos("missing").c_str())); }, -1, te::OpenOrDelete},
        {"remove missing files", [&] { return Table::removeFiles(dos("missing").c_str()); }, -1, te::OpenOrDelete},
        {"close", [&] { return Table::close(other); }, 1, 0},
        {"close twice", [&] { return Table::close(other); }, -1, te::NotOpen},
        {"a later success resets the error", [&] { return Table::first(t, physical); }, 1, 0},
    };
    // The order counts, since the cases share t and other. The test for the data file expects the
    // error of the create before it, because access does not touch the table error, and the second
    // close needs the first.
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), c.result) << c.what;
        EXPECT_EQ(Table::error(), c.error) << c.what;
    }
}

TEST_F(TableApi, CheckPathTellsMissingFromUnopenable) {
    EXPECT_EQ(Table::checkPath(dos("player").c_str()), db::kDataFileMissing);
    Table* t = make();
    Table::close(t);
    EXPECT_EQ(Table::checkPath(dos("PLAYER").c_str()), db::kDataFileExists);
    ASSERT_EQ(mkdir(host("dir.db").c_str(), 0755), 0);
    EXPECT_EQ(Table::checkPath(dos("dir").c_str()), db::kDataFileDirectory);
    EXPECT_EQ(Table::open(dos("dir").c_str()), nullptr);
    EXPECT_EQ(Table::error(), te::OpenOrDelete);
    EXPECT_EQ(Table::checkPath(dos("toolongname").c_str()), db::kDataFileBadPath);

    // A data file that exists but cannot be opened: open fails, checkPath
    // still says it exists, so nobody creates over it.
    Bytes before = bytes("player.db");
    platform::injectFault(platform::FileCall::Open, EACCES, 1, 0, "player.db");
    Table* refused = Table::open(dos("player").c_str());
    // Cleared before checkPath, so that its answer is about the file itself.
    platform::clearFaults();
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(Table::error(), te::OpenOrDelete);
    EXPECT_EQ(Table::checkPath(dos("player").c_str()), db::kDataFileExists);
    EXPECT_EQ(bytes("player.db"), before);
}

TEST_F(TableApi, PathsNormaliseToOneSpelling) {
    struct Case {
        const char* path;
        const char* expected;  // null: error 16
    } cases[] = {
        {"C:\\Q\\YEARLY\\player", "C:\\Q\\YEARLY\\PLAYER.DB"},
        {"c:/q/yearly/player.xyz", "C:\\Q\\YEARLY\\PLAYER.DB"},
        {"C:\\Q\\.\\A\\..\\YEARLY\\\\player", "C:\\Q\\YEARLY\\PLAYER.DB"},
        {"C:\\player.", "C:\\PLAYER.DB"},
        {"C:\\Q\\player.toolong", nullptr},
        {"C:\\Q\\ninechars", nullptr},
        {"C:\\Q\\", nullptr},
        {"C:\\..\\player", nullptr},
        {"C:\\Q\\pl*yer", nullptr},
        {"1:\\player", nullptr},
        {"", nullptr},
    };
    // The accepted paths become one spelling, so that a table can be recognised under another name
    // for it. Refused are a base name over 8 characters, an extension over 3, an empty name, a
    // step above the root, a wildcard and a drive that is not a letter.
    for (const Case& c : cases) {
        std::string out;
        bool ok = db::normaliseTablePath(c.path, ".DB", out);
        EXPECT_EQ(ok, c.expected != nullptr) << c.path;
        if (c.expected) {
            EXPECT_EQ(out, c.expected) << c.path;
        }
    }
    // Relative paths resolve against the current directory of the drive.
    std::string cwd = platform::dosCurrentDirectory(platform::dosCurrentDrive());
    std::string out;
    ASSERT_TRUE(db::normaliseTablePath("player", ".IDX", out));
    std::string upper = cwd;
    // toupper needs a value that an unsigned char can hold; a plain char may be negative.
    for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    // A root directory already ends in a backslash, so one is added only where it is missing.
    EXPECT_EQ(out, upper + (upper.back() == '\\' ? "" : "\\") + "PLAYER.IDX");
    // A 260-character directory is fine; one character more is not.
    std::string dir = "C:\\" + std::string(256, 'd') + "\\";  // 260 with the drive and both "\"
    EXPECT_TRUE(db::normaliseTablePath((dir + "player").c_str(), ".IDX", out));
    EXPECT_EQ(out.size(), 260u + 10u);
    dir = "C:\\" + std::string(258, 'd') + "\\";
    EXPECT_FALSE(db::normaliseTablePath((dir + "player").c_str(), ".IDX", out));
}

TEST_F(TableApi, TypedFieldsOrderByTheirValues) {
    const char* fields[] = {"N,I", "U,U", "L,L", "D,D", "Blob,B:2", "Text,C", nullptr};
    Table* t = Table::create(dos("typed").c_str(), 0, fields);
    ASSERT_NE(t, nullptr);
    const char* ni[] = {"N,i", nullptr};
    const char* nd[] = {"d,D", nullptr};
    const char* nt[] = {"Text,C", "Blob,B:2", nullptr};
    ASSERT_EQ(Table::defineIndex(t, "ByI", ni), 1);
    ASSERT_EQ(Table::defineIndex(t, "ByD", nd), 1);
    ASSERT_EQ(Table::defineIndex(t, "ByText", nt), 1);
    struct Row {
        std::int16_t n;
        std::uint16_t u;
        std::int32_t l;
        double d;
        char blob[2];
        const char* text;
    } rows[] = {{5, 1, -7, 2.5, {1, 2}, "b"}, {-3, 2, 9, -1.0, {0, 1}, "B"}, {300, 3, 0, 1e9, {1, 1}, "a"}};
    for (Row& r : rows) {
        // Numbers are passed by the address of their bytes, so nothing is converted to text.
        const char* v[] = {reinterpret_cast<const char*>(&r.n), reinterpret_cast<const char*>(&r.u),
                           reinterpret_cast<const char*>(&r.l), reinterpret_cast<const char*>(&r.d),
                           r.blob, r.text};
        ASSERT_EQ(Table::addRecord(t, nullptr, v), 1);
    }
    auto order = [&](const char* name) {
        std::string out;
        Index* i = Table::index(t, name);
        for (int r = Table::first(t, i); r == 1; r = Table::next(t, i)) {
            const char* f[6];
            char buffer[64];
            Table::readRecord(t, i, f, buffer, sizeof buffer);
            out += f[5];
        }
        return out;
    };
    // -3, 5, 300 and -1.0, 2.5, 1e9 both give B, b, a. Compared as little-endian bytes, 5 (05 00)
    // would come first and -3 (FD FF) last.
    EXPECT_EQ(order("ByI"), "Bba");
    EXPECT_EQ(order("ByD"), "Bba");
    EXPECT_EQ(order("ByText"), "Bab");  // with case: "B" < "a" < "b"
    std::int16_t minus3 = -3;
    const char* key[] = {reinterpret_cast<const char*>(&minus3), nullptr};
    EXPECT_EQ(Table::seek(t, Table::index(t, "ByI"), key), 2);
    EXPECT_EQ(dbtest::stateOf(t)->minimumLength, 2 + 2 + 2 + 4 + 8 + 2 + 1);
    EXPECT_EQ(Table::check(t), "");
}

TEST_F(TableApi, IntrospectionDescribesTheIndexes) {
    Table* t = make();
    // A single number after the colon is a length; two are an offset and a length.
    const char* specs[] = {"ml_team", "Name:2,5", "Id:4", nullptr};
    ASSERT_EQ(Table::defineIndex(t, "Mixed,U", specs), 1);
    const char* const* names = Table::fieldNames(t);
    EXPECT_STREQ(names[0], "Name");
    EXPECT_EQ(names[4], nullptr);
    const char* const* indexes = Table::indexNames(t);
    EXPECT_STREQ(indexes[0], "Mixed,U");
    EXPECT_STREQ(indexes[1], "Physical Index");
    EXPECT_EQ(indexes[2], nullptr);
    Index* mixed = Table::index(t, "Mixed,U");
    EXPECT_EQ(Table::keyFieldCount(t, mixed), 3);
    int f = 0, o = 0, l = 0;
    ASSERT_EQ(Table::keyField(t, mixed, 1, f, o, l), 1);
    EXPECT_EQ(f, 0);
    EXPECT_EQ(o, 2);
    EXPECT_EQ(l, 5);
    std::string spec;
    Table::keyFieldSpec(t, mixed, 0, spec);
    // The spec gives the field's name as the table spells it, not ml_team as the index was
    // defined.
    EXPECT_EQ(spec, "Ml_team");
    Table::keyFieldSpec(t, mixed, 1, spec);
    EXPECT_EQ(spec, "Name:2,5");
    Table::keyFieldSpec(t, mixed, 2, spec);
    EXPECT_EQ(spec, "Id:4");
    // The physical index counts the table's four fields as its key fields.
    EXPECT_EQ(Table::keyFieldCount(t, Table::index(t, "Physical Index")), 4);
}

TEST_F(TableApi, TwoOpenTablesEachOrderByTheirOwnIndexes) {
    // Index number 1 is a signed number in one table and a text in the
    // other; interleaved changes must each use their own table's order.
    const char* numbers[] = {"N,I", "Text", nullptr};
    const char* texts[] = {"Text", "N,I", nullptr};
    Table* a = Table::create(dos("a").c_str(), 512, numbers);
    Table* b = Table::create(dos("b").c_str(), 512, texts);
    const char* byN[] = {"N,I", nullptr};
    const char* byText[] = {"Text", nullptr};
    ASSERT_EQ(Table::defineIndex(a, "K", byN), 1);
    ASSERT_EQ(Table::defineIndex(b, "K", byText), 1);
    for (int i = 0; i < 300; ++i) {
        // 601 is prime and i stays below it, so the 300 numbers differ. They lie from -300 to 300:
        // i = 0 gives -300, i = 1 gives 106 - 300 = -194.
        std::int16_t n = std::int16_t((i * 7919) % 601 - 300);
        std::string text = std::to_string(n);
        const char* va[] = {reinterpret_cast<const char*>(&n), text.c_str()};
        const char* vb[] = {text.c_str(), reinterpret_cast<const char*>(&n)};
        ASSERT_EQ(Table::addRecord(a, nullptr, va), 1);
        ASSERT_EQ(Table::addRecord(b, nullptr, vb), 1);
    }
    EXPECT_EQ(Table::check(a), "");
    EXPECT_EQ(Table::check(b), "");
    Index* ka = Table::index(a, "K");
    Index* kb = Table::index(b, "K");
    std::int16_t previous = -32768;
    std::string previousText;
    int count = 0;
    // Both walks advance in turn, so an order kept for the table used last would show up as a
    // wrong sequence.
    for (int r = Table::first(a, ka), q = Table::first(b, kb); r == 1 && q == 1;
         r = Table::next(a, ka), q = Table::next(b, kb), ++count) {
        const char* f[2];
        char buffer[64];
        Table::readRecord(a, ka, f, buffer, sizeof buffer);
        std::int16_t n;
        // The field may start at an address not aligned for a 16-bit number, so its bytes are
        // copied.
        std::memcpy(&n, f[0], 2);
        EXPECT_LE(previous, n);
        previous = n;
        Table::readRecord(b, kb, f, buffer, sizeof buffer);
        EXPECT_LE(previousText, std::string(f[0]));
        previousText = f[0];
    }
    // The loop ends when either walk ends, so the count shows that both went through their 300
    // records.
    EXPECT_EQ(count, 300);
}

TEST_F(TableApi, TheExitRoutineClosesOpenTables) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // A failed check in the child would not reach the parent's test results, so the child checks
    // nothing and the parent judges by the files.
    if (child == 0) {
        Table* t = Table::create(dos("player").c_str(), 512, kFields);
        const char* id[] = {"Id", nullptr};
        Table::defineIndex(t, "Id,U", id);
        for (int i = 0; i < 300; ++i) {
            std::string n = std::to_string(i);
            const char* v[] = {n.c_str(), n.c_str(), "01", "01"};
            Table::addRecord(t, nullptr, v);
        }
        // std::exit runs the registered exit functions; _exit would skip them.
        std::exit(0);  // no close: the exit routine must do it
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    Table* t = Table::open(dos("player").c_str());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Table::error(), 0);
    EXPECT_EQ(Table::check(t), "");
    const char* key[] = {"299", nullptr};
    // 299 was added last, so finding it shows that the latest changes reached the files too.
    EXPECT_EQ(Table::seek(t, Table::index(t, "Id,U"), key), 2);
}

}  // namespace
}  // namespace dbtest
