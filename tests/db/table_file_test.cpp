// Table data files byte for byte: the header, records, free blocks, the
// free-space keys and their odd orders, merging, and the physical walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "db/table.h"
#include "tests/db/table_test_support.h"

namespace dbtest {
namespace {

using db::Table;
const char* const kFields[] = {"Id", "Name", "Salary", nullptr};

class TableFile : public TableFixture {
protected:
    Table* make() {
        Table* t = Table::create(dos("t").c_str(), 512, kFields);
        EXPECT_NE(t, nullptr) << Table::error();
        return t;
    }
    // Adds (id, name, salary) and returns its position.
    long add(Table* t, const std::string& id, const std::string& name, const std::string& salary = "") {
        const char* v[] = {id.c_str(), name.c_str(), salary.c_str()};
        db::Index* physical = Table::index(t, "Physical Index");
        EXPECT_EQ(Table::addRecord(t, physical, v), 1) << Table::error();
        return physical->position;
    }
    // Positions the physical index on the record at `position`.
    db::Index* at(Table* t, long position) {
        db::Index* physical = Table::index(t, "physical index");
        for (int r = Table::first(t, physical); r == 1; r = Table::next(t, physical))
            if (physical->position == position) return physical;
        ADD_FAILURE() << "no record at " << position;
        return physical;
    }
    void remove(Table* t, long position) { ASSERT_EQ(Table::deleteRecord(t, at(t, position)), 1); }
    static Bytes word(int w) { return {std::uint8_t(w), std::uint8_t(w >> 8)}; }
    static Bytes sizeKey(int s) { return {0xFF, std::uint8_t(s >> 8), std::uint8_t(s)}; }
    static Bytes positionKey(long p) {
        return {0xFE, std::uint8_t(p >> 24), std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)};
    }
    std::vector<std::pair<Bytes, int32_t>> freeKeys(Table*& t) {
        EXPECT_EQ(Table::close(t), 1);
        t = nullptr;
        return entries("t.idx", {0xFE, 0xFF});
    }
};

TEST_F(TableFile, HeaderRecordDeletionAndReuseBytes) {
    Table* t = make();
    EXPECT_EQ(dbtest::stateOf(t)->minimumLength, 5);
    EXPECT_EQ(bytes("t.db"), (Bytes{0x0F, 0x00, 0x03, 0x00, 'I', 'd', 0, 'N', 'a', 'm', 'e', 0, 'S',
                                    'a', 'l', 'a', 'r', 'y', 0}));
    EXPECT_EQ(add(t, "7", "Smith"), 19);
    EXPECT_EQ(slice(bytes("t.db"), 19, 99),
              (Bytes{0x09, 0x00, 0x37, 0x00, 0x53, 0x6D, 0x69, 0x74, 0x68, 0x00, 0x00}));

    remove(t, 19);
    EXPECT_EQ(slice(bytes("t.db"), 19, 2), (Bytes{0xF7, 0xFF}));
    auto keys = freeKeys(t);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], std::make_pair(positionKey(19), int32_t(9)));
    EXPECT_EQ(keys[0].first, (Bytes{0xFE, 0x00, 0x00, 0x00, 0x13}));
    EXPECT_EQ(keys[1], std::make_pair((Bytes{0xFF, 0x00, 0x09}), int32_t(19)));

    // 8 data bytes take the 9-byte block whole (9 - 8 is below 5).
    t = Table::open(dos("t").c_str());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(add(t, "7", "Smit"), 19);
    EXPECT_EQ(slice(bytes("t.db"), 19, 2), word(9));
    EXPECT_TRUE(freeKeys(t).empty());

    // 4 data bytes split it: the record at 19, a free block of 3 at 25.
    t = Table::open(dos("t").c_str());
    remove(t, 19);
    EXPECT_EQ(add(t, "7", ""), 19);
    Bytes file = bytes("t.db");
    EXPECT_EQ(slice(file, 19, 6), (Bytes{0x04, 0x00, '7', 0, 0, 0}));
    EXPECT_EQ(slice(file, 25, 2), word(-3));
    keys = freeKeys(t);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], std::make_pair(positionKey(25), int32_t(3)));
    EXPECT_EQ(keys[1], std::make_pair(sizeKey(3), int32_t(25)));
}

// Frees blocks of the given data sizes, kept apart by live records, and
// then adds a record of `need` bytes: where does it go?
struct CandidateCase {
    const char* what;
    int first, second, need;
    int expected;  // 0: the first block, 1: the second, 2: the end of the file
};

TEST_F(TableFile, RoomComesFromTheLastSizeKeyNotTheBiggestBlock) {
    const CandidateCase cases[] = {
        {"300 reads 0x2C01, 200 reads 0xC800: the 300-byte block", 300, 200, 150, 0},
        {"the same with the blocks the other way round", 200, 300, 150, 1},
        {"256 reads 0x0001, 100 reads 0x6400: the 100-byte block", 256, 100, 90, 1},
        {"200 bytes do not fit the 100-byte candidate: appended", 256, 100, 200, 2},
        {"small sizes sort by size", 20, 30, 10, 1},
    };
    for (const CandidateCase& c : cases) {
        SCOPED_TRACE(c.what);
        Table::removeFiles(dos("t").c_str());
        Table* t = make();
        // Data size = 2 ("1" and 0) + name + 1 + 1 (empty salary).
        long a = add(t, "1", std::string(std::size_t(c.first - 4), 'a'));
        add(t, "2", "keep");
        long b = add(t, "3", std::string(std::size_t(c.second - 4), 'b'));
        add(t, "4", "keep");
        remove(t, a);
        remove(t, b);
        long end = long(bytes("t.db").size());
        long got = add(t, "5", std::string(std::size_t(c.need - 4), 'c'));
        long expected = c.expected == 0 ? a : c.expected == 1 ? b : end;
        EXPECT_EQ(got, expected);
        EXPECT_EQ(Table::check(t), "");
        Table::close(t);
    }
}

struct MergeCase {
    const char* what;
    std::vector<int> order;  // records 0, 1, 2 (at 19, 30, 41) deleted in this order
    std::vector<std::pair<long, int>> blocks;  // the free blocks then listed
};

TEST_F(TableFile, GivenBackBlocksMergeWithTouchingNeighbours) {
    const MergeCase cases[] = {
        {"previous touches", {0, 1}, {{19, 20}}},
        {"next touches", {1, 0}, {{19, 20}}},
        {"both touch", {0, 2, 1}, {{19, 31}}},
        {"apart", {0, 2}, {{19, 9}, {41, 9}}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Table::removeFiles(dos("t").c_str());
        Table* t = make();
        long at[3] = {add(t, "1", "Smith"), add(t, "2", "Jones"), add(t, "3", "Brown")};
        ASSERT_EQ(at[1], 30);
        ASSERT_EQ(at[2], 41);
        add(t, "4", "Keeps");
        for (int r : c.order) remove(t, at[r]);
        EXPECT_EQ(Table::check(t), "");
        Bytes file = bytes("t.db");
        std::vector<std::pair<Bytes, int32_t>> expected;
        for (auto [p, s] : c.blocks) {
            EXPECT_EQ(slice(file, std::size_t(p), 2), word(-s)) << p;
            expected.emplace_back(positionKey(p), s);
        }
        for (auto [p, s] : c.blocks) expected.emplace_back(sizeKey(s), int32_t(p));
        EXPECT_EQ(freeKeys(t), expected);
    }
}

TEST_F(TableFile, PositionKeysFindNeighboursInTheirOwnOrder) {
    // Blocks at 19 and at 19 + 256 * k sort apart from their physical
    // neighbours: the position order is led by the low byte.
    Table* t = make();
    long a = add(t, "1", std::string(250, 'a'));   // 254 data bytes at 19
    long b = add(t, "2", "Smith");                  // at 275 = 0x113
    add(t, "3", "Keeps");
    ASSERT_EQ(b, 275);
    remove(t, a);
    remove(t, b);  // 19 + 254 + 2 = 275: touching, and FE ..13 / FE ..01 13 are neighbours
    EXPECT_EQ(slice(bytes("t.db"), 19, 2), word(-(254 + 9 + 2)));
    EXPECT_EQ(Table::check(t), "");
    Table::close(t);
}

TEST_F(TableFile, InPlaceUpdatesGiveBackTheTail) {
    Table* t = make();
    long p = add(t, "7", "Smithers");   // 12 data bytes
    add(t, "8", "Keeps");
    db::Index* physical = at(t, p);
    const char* shorter[] = {"7", "Smithe", ""};   // 10: 10 + 2 >= 12, the block stays 12
    ASSERT_EQ(Table::updateRecord(t, physical, shorter), 1);
    EXPECT_EQ(slice(bytes("t.db"), 19, 2), word(12));
    physical = at(t, p);
    const char* shortest[] = {"7", "S", ""};       // 5: the tail of 5 is given back at 26
    ASSERT_EQ(Table::updateRecord(t, physical, shortest), 1);
    Bytes file = bytes("t.db");
    EXPECT_EQ(slice(file, 19, 2), word(5));
    EXPECT_EQ(slice(file, 26, 2), word(-5));
    EXPECT_EQ(Table::check(t), "");
    Table::close(t);
}

// An update that keeps the block's length leaves the same bytes as the
// whole record written over the old one, wherever the changes fall.
TEST_F(TableFile, InPlaceUpdatesLeaveTheWholeRecordsBytes) {
    const std::string name = "Smithers-and-Company-Limited";
    struct Case {
        std::string id, name, salary;
    } cases[] = {
        {"7", name, "100"},                           // nothing changes
        {"9", name, "100"},                           // the first byte
        {"7", "Smithers-and-Compxny-Limited", "100"}, // one in the middle
        {"7", name, "109"},                           // the last before its 0
        {"8", "Smithers-and-Company-Limitex", "900"}, // several apart
        {"7", name.substr(1), "100"},                 // one shorter: the block keeps 35
    };
    for (const Case& c : cases) {
        Table* t = make();
        long p = add(t, "7", name, "100");
        add(t, "8", "Next");
        Bytes before = bytes("t.db");
        const char* v[] = {c.id.c_str(), c.name.c_str(), c.salary.c_str()};
        ASSERT_EQ(Table::updateRecord(t, at(t, p), v), 1);
        Bytes expected = before;
        Bytes data;
        for (const std::string* f : {&c.id, &c.name, &c.salary}) {
            data.insert(data.end(), f->begin(), f->end());
            data.push_back(0);
        }
        std::copy(data.begin(), data.end(), expected.begin() + p + 2);
        EXPECT_EQ(bytes("t.db"), expected) << c.name;
        EXPECT_EQ(Table::check(t), "");
        Table::close(t);
        ASSERT_EQ(Table::removeFiles(dos("t").c_str()), 1);
    }
}

TEST_F(TableFile, PhysicalWalkStopsAtAZeroLengthWord) {
    Table* t = make();
    add(t, "1", "One");
    long second = add(t, "2", "Two");
    add(t, "3", "Three");
    Table::close(t);
    Bytes file = bytes("t.db");
    file[std::size_t(second)] = 0;
    file[std::size_t(second) + 1] = 0;
    writeBytes("t.db", file);
    t = Table::open(dos("t").c_str());
    ASSERT_NE(t, nullptr);
    db::Index* physical = Table::index(t, "Physical Index");
    EXPECT_EQ(Table::first(t, physical), 1);
    EXPECT_EQ(physical->position, 19);
    EXPECT_EQ(Table::next(t, physical), -3);
    EXPECT_EQ(Table::next(t, physical), -3);
    Table::close(t);
}

}  // namespace
}  // namespace dbtest
