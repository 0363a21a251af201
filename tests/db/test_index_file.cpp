// Index files: the bytes of new files, opening, searching, walking, and the
// fixed cases of inserting and removing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <cerrno>

#include "db/index_check.h"
#include "db/index_file.h"
#include "index_test_util.h"
#include "platform/critical.h"

using namespace db;
using dbtest::ScratchDir;

namespace {

// path is built from dir, so dir must be declared before it. Members go in reverse order, so
// library is torn down while dir still exists.
struct IndexTest : ::testing::Test {
    ScratchDir dir;
    dbtest::Library library;
    std::string path = dir.path("test.idx");

    // Keys are passed with their length and without a terminator. Repeated keys are allowed unless
    // a test passes false for dup.
    static int insert(IndexCursor* c, const std::string& key, int32_t ref, bool dup = true) {
        return IndexCursor::insert(c, key.data(), int(key.size()), ref, dup);
    }
    static int remove(IndexCursor* c, const std::string& key, int32_t ref) {
        return IndexCursor::remove(c, key.data(), int(key.size()), ref);
    }
    static std::string key(IndexCursor* c) {
        char buffer[600];
        int n = 0;
        if (IndexCursor::currentKeyLength(c, &n) != 1) return "<none>";
        IndexCursor::currentKey(c, buffer, sizeof buffer);
        return std::string(buffer, size_t(n));
    }
    static void expectSound(IndexCursor* c) {
        IndexCheck check = checkIndexFile(c);
        EXPECT_TRUE(check.sound) << check.problem;
    }
};

// A size of 0 means the default of 512, and anything below 38 is raised to 38. The new file is the
// header page alone, so its length equals the stored size.
TEST_F(IndexTest, NewFileBytesAndPageSizeClamping) {
    struct Case {
        int asked, stored;
    } cases[] = {{512, 512}, {0, 512}, {20, 38}, {37, 38}, {38, 38}, {64, 64}, {500, 500}};
    for (const Case& k : cases) {
        IndexCursor* c = IndexFile::create(path.c_str(), nullptr, k.asked);
        ASSERT_NE(c, nullptr) << k.asked;
        std::vector<uint8_t> b = dbtest::readBytes(path);
        ASSERT_EQ(b.size(), size_t(k.stored)) << k.asked;
        EXPECT_EQ(dbtest::le16(b, 0), k.stored);
        for (int i = 2; i < 24; ++i) EXPECT_EQ(b[size_t(i)], 0);
        EXPECT_EQ(dbtest::le16(b, 24), k.stored);  // XOR of the words: only P is non-zero
        for (size_t i = 26; i < b.size(); ++i) EXPECT_EQ(b[i], 0);
        // Closed before the next round creates the same path again, since creating over an open
        // file is refused.
        EXPECT_EQ(IndexCursor::close(c), 1);
    }
    std::vector<uint8_t> b = (IndexFile::create(path.c_str(), nullptr, 512), dbtest::readBytes(path));
    // 512 is 0x0200, stored low byte first. The check word at 24 repeats it because the other
    // header words are 0.
    EXPECT_EQ(b[0], 0x00);
    EXPECT_EQ(b[1], 0x02);
    EXPECT_EQ(b[24], 0x00);
    EXPECT_EQ(b[25], 0x02);
}

// The refusal shows as nullptr, and lastError() then tells which operation failed, at which place
// and why. Tests pin the location too, so that a refusal by a different check doesn't pass.
TEST_F(IndexTest, PageSizeAboveTheBuffersFailsWithReason13) {
    EXPECT_EQ(IndexFile::create(path.c_str(), nullptr, 1024), nullptr);
    EXPECT_EQ(IndexFile::lastError().operation, idx::OpCreate);
    EXPECT_EQ(IndexFile::lastError().location, 9);
    EXPECT_EQ(IndexFile::lastError().reason, idx::PageTooLarge);
}

TEST_F(IndexTest, AlteredCheckWordFailsToOpen) {
    // The file is closed first because a second open of an open file shares its state and would
    // not read the altered bytes.
    IndexCursor::close(IndexFile::create(path.c_str(), nullptr, 64));
    std::vector<uint8_t> b = dbtest::readBytes(path);
    // One flipped bit is enough: the word no longer equals the XOR of the twelve words before it.
    b[24] ^= 1;
    dbtest::writeBytes(path, b);
    EXPECT_EQ(IndexFile::open(path.c_str()), nullptr);
    EXPECT_EQ(IndexFile::lastError().location, 7);
    EXPECT_EQ(IndexFile::lastError().reason, idx::BadCheckWord);
}

// The results tell the two ends apart: -2 is before the first entry, where a new cursor starts,
// and -3 is past the last. In an empty file, next and find run off the far end, while previous and
// last stop at the near one. Removing is a real failure, -1 with a reason.
TEST_F(IndexTest, EmptyFileWalksEndAtOnce) {
    IndexCursor* c = IndexFile::create(path.c_str(), nullptr, 64);
    int32_t ref = 0;
    EXPECT_EQ(c->state(), -2);
    EXPECT_EQ(IndexCursor::next(c, &ref), -3);
    IndexCursor* d = IndexFile::open(path.c_str());
    EXPECT_EQ(IndexCursor::previous(d, &ref), -2);
    EXPECT_EQ(IndexCursor::last(d, &ref), -2);
    EXPECT_EQ(IndexCursor::find(d, "a", 1, &ref), -3);
    EXPECT_EQ(IndexCursor::remove(d, "a", 1, 0), -1);
    EXPECT_EQ(IndexFile::lastError().reason, idx::TreeEmpty);
    EXPECT_EQ(IndexFile::lastError().location, 25);
    IndexCursor::close(d);
    IndexCursor::close(c);
}

// A search answers 2 for an exact hit, 3 when it stops on the next larger entry and -3 when
// nothing follows. Entries are ordered by key and then by reference, so find gives the lowest
// reference of a repeated key.
TEST_F(IndexTest, FindComparesWithoutCaseAndBreaksTiesByReference) {
    IndexCursor* c = IndexFile::create(path.c_str(), nullptr, 512);
    insert(c, "ABC", 5);
    insert(c, "ABC", 9);
    insert(c, "ABD", 1);
    int32_t ref = 0;
    EXPECT_EQ(IndexCursor::find(c, "abc", 3, &ref), 2);
    EXPECT_EQ(ref, 5);
    // For findExact the reference is input as well as output, so it has to be set before the call.
    ref = 9;
    EXPECT_EQ(IndexCursor::findExact(c, "ABC", 3, &ref), 2);
    EXPECT_EQ(ref, 9);
    // (ABC, 7) lies between (ABC, 5) and (ABC, 9), so the cursor stops on 9 and ref is overwritten
    // with it.
    ref = 7;
    EXPECT_EQ(IndexCursor::findExact(c, "ABC", 3, &ref), 3);
    EXPECT_EQ(ref, 9);
    EXPECT_EQ(IndexCursor::find(c, "ABE", 3, &ref), -3);
    EXPECT_EQ(c->state(), -3);
    // "AB" is a prefix of "ABC" and sorts before it, so the search stops on the first ABC.
    EXPECT_EQ(IndexCursor::find(c, "AB", 2, &ref), 3);
    EXPECT_EQ(ref, 5);
    IndexCursor::close(c);
}

// A key that doesn't fit is cut without a terminator and the call still answers 1. A caller who
// needs to notice the cut has to ask currentKeyLength first.
TEST_F(IndexTest, CurrentKeyTerminatesOnlyWhenThereIsRoom) {
    IndexCursor* c = IndexFile::create(path.c_str(), nullptr, 512);
    insert(c, "XYZ", 1);
    int32_t ref;
    IndexCursor::next(c, &ref);
    char buffer[10];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(IndexCursor::currentKey(c, buffer, 10), 1);
    EXPECT_EQ(std::string(buffer, 4), std::string("XYZ\0", 4));
    EXPECT_EQ(buffer[4], '#');
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(IndexCursor::currentKey(c, buffer, 2), 1);
    // The third byte is still '#', so nothing was written past the 2 bytes allowed.
    EXPECT_EQ(std::string(buffer, 3), "XY#");
    IndexCursor::close(c);
}

TEST_F(IndexTest, FirstInsertMakesPageOneTheRootLeaf) {
    IndexCursor* c = IndexFile::create(path.c_str(), nullptr, 64);
    EXPECT_EQ(insert(c, "key", 42), 1);
    // Changes stay in the buffers until a flush, so the file must be flushed before its bytes are
    // read.
    IndexCursor::flush(c);
    std::vector<uint8_t> b = dbtest::readBytes(path);
    // Two pages of 64: the header and the new leaf, which is page 1 and starts at byte 64.
    ASSERT_EQ(b.size(), 128u);
    EXPECT_EQ(dbtest::le32(b, 2), 1u);   // root
    EXPECT_EQ(dbtest::le32(b, 6), 1u);   // last page
    EXPECT_EQ(dbtest::le32(b, 10), 1u);  // first leaf
    EXPECT_EQ(dbtest::le32(b, 14), 1u);  // last leaf
    EXPECT_EQ(dbtest::le16(b, 22), 1);   // height
    // The check word is the XOR of the twelve 16-bit words before it, here rebuilt from the stored
    // header.
    uint16_t x = 0;
    for (int i = 0; i < 24; i += 2) x ^= dbtest::le16(b, size_t(i));
    EXPECT_EQ(dbtest::le16(b, 24), x);
    // The leaf: marker, links, count 1, key area start 61; slot; key at the end.
    EXPECT_EQ(dbtest::le32(b, 64), 0xFFFFFFFFu);
    EXPECT_EQ(dbtest::le32(b, 68), 0u);
    EXPECT_EQ(dbtest::le32(b, 72), 0u);
    EXPECT_EQ(dbtest::le16(b, 76), 1);
    // Keys fill the page from its end: 64 - 3 = 61. Slots grow from offset 16 towards them, 8
    // bytes each for key offset, key length and reference.
    EXPECT_EQ(dbtest::le16(b, 78), 61);
    EXPECT_EQ(dbtest::le16(b, 80), 61);
    EXPECT_EQ(dbtest::le16(b, 82), 3);
    EXPECT_EQ(dbtest::le32(b, 84), 42u);
    // Page offset 61 is file byte 64 + 61 = 125.
    EXPECT_EQ(std::string(b.begin() + 125, b.end()), "key");
    IndexCursor::close(c);
}

TEST_F(IndexTest, DuplicatePairsAndKeysAreRefusedAndSharedKeysStoredOnce) {
    IndexCursor* c = IndexFile::create(path.c_str(), nullptr, 512);
    EXPECT_EQ(insert(c, "SMITH", 1), 1);
    // The same key with the same reference is refused even though repeated keys are allowed, since
    // the pair is what identifies an entry.
    EXPECT_EQ(insert(c, "SMITH", 1), -1);
    EXPECT_EQ(IndexFile::lastError().reason, idx::DuplicateInPage);
    // With repeats forbidden the reference no longer matters, and the case of the letters doesn't
    // either.
    EXPECT_EQ(insert(c, "smith", 2, false), -1);
    EXPECT_EQ(IndexFile::lastError().reason, idx::DuplicateInPage);
    EXPECT_EQ(IndexFile::lastError().location, 21);
    EXPECT_EQ(insert(c, "smith", 2, true), 1);
    IndexCursor::flush(c);
    std::vector<uint8_t> b = dbtest::readBytes(path);
    EXPECT_EQ(dbtest::le16(b, 512 + 12), 2);
    EXPECT_EQ(dbtest::le16(b, 512 + 14), 512 - 5);  // one copy of the bytes
    // Both slots, at page offsets 16 and 24, point at the same key bytes. Code that removes one of
    // them must leave the bytes to the other.
    EXPECT_EQ(dbtest::le16(b, 512 + 16), dbtest::le16(b, 512 + 24));
    int32_t ref;
    // find lands on reference 1, so the following next reaches the second entry.
    IndexCursor::find(c, "SMITH", 5, &ref);
    IndexCursor::next(c, &ref);
    EXPECT_EQ(ref, 2);
    EXPECT_EQ(key(c), "SMITH");  // the first spelling stored
    expectSound(c);
    IndexCursor::close(c);
}

// An entry takes 8 slot bytes and 3 key bytes, and a 64-byte page has 48 bytes after its 16-byte
// head, so a leaf holds at most 4 entries and the 60 keys need at least 15 leaves.
TEST_F(IndexTest, UniqueKeysAreRefusedAcrossLeafBoundaries) {
    IndexCursor* c = IndexFile::create(path.c_str(), nullptr, 64);
    char k[4] = {};
    for (int i = 0; i < 60; ++i) {
        std::snprintf(k, sizeof k, "%03d", i * 2);
        ASSERT_EQ(IndexCursor::insert(c, k, 3, 100, false), 1);
    }
    expectSound(c);
    // Whatever leaf a key starts, a smaller reference for it is a duplicate.
    for (int i = 0; i < 60; ++i) {
        // (k, 1) sorts before the stored (k, 100), so its place may be at the end of the leaf
        // before the one holding k. The test for a duplicate must therefore look across the
        // boundary. (k, 200) tries the other side.
        std::snprintf(k, sizeof k, "%03d", i * 2);
        EXPECT_EQ(IndexCursor::insert(c, k, 3, 1, false), -1) << k;
        EXPECT_EQ(IndexCursor::insert(c, k, 3, 200, false), -1) << k;
    }
    expectSound(c);
    IndexCursor::close(c);
}

// Two leaves merge as soon as their entries fit below the underflow bound
// of (3 x 512 - 48) / 4 = 372 bytes, and not one removal earlier. With
// 8-byte keys an entry takes 16 bytes: 16 + 16 x 22 = 368 fits, 23 do not.
TEST_F(IndexTest, TwoLeavesMergeExactlyWhenTheyFitBelowTheUnderflowBound) {
    IndexCursor* c = IndexFile::create(path.c_str(), nullptr, 512);
    char k[16];
    auto keyOf = [&](int i) {
        std::snprintf(k, sizeof k, "k%07d", i);
        return std::string(k, 8);
    };
    // A leaf has 512 - 16 = 496 bytes for entries, which is 31 of 16 bytes, so 40 entries need two
    // leaves under a root.
    for (int i = 0; i < 40; ++i) ASSERT_EQ(insert(c, keyOf(i), i), 1);
    // A reference to the live header, so the height read in the loop is the one after each
    // removal.
    const IndexHeader& h = c->file()->header;
    ASSERT_EQ(h.height, 2);
    // Removing entry i leaves i entries. At 23 they need 16 + 23 x 16 = 384 bytes, above 372, and
    // the height stays 2; at 22 they need 368, and the two leaves become one.
    for (int i = 39; i >= 22; --i) {
        ASSERT_EQ(remove(c, keyOf(i), i), 1) << i;
        EXPECT_EQ(h.height, i > 22 ? 2 : 1) << i << " entries left";
        expectSound(c);
    }
    IndexCursor::close(c);
}

// A file whose internal root links a single leaf: every other invariant
// holds, but the root is under its minimum of two children.
TEST_F(IndexTest, CheckerSeesAnInternalRootWithASingleChild) {
    const int P = 512;
    // Three pages built by hand: the header, a leaf as page 1 and the root as page 2.
    std::vector<uint8_t> b(size_t(P) * 3, 0);
    // Writes low byte first whatever the machine's own order, as the file format has it.
    auto put16 = [&](size_t at, unsigned v) {
        b[at] = uint8_t(v);
        b[at + 1] = uint8_t(v >> 8);
    };
    auto put32 = [&](size_t at, uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    put16(0, P);   // page size
    put32(2, 2);   // root: the internal page
    put32(6, 2);   // last page
    put32(10, 1);  // first leaf
    put32(14, 1);  // last leaf
    put16(22, 2);  // height
    // Computed after all the header words are in place; a field changed later would make the open
    // fail before the checker is reached.
    unsigned word = 0;
    for (size_t i = 0; i < 24; i += 2) word ^= dbtest::le16(b, i);
    put16(24, word);  // check word
    const size_t leaf = P, root = 2 * P;
    put32(leaf, 0xFFFFFFFFu);
    put16(leaf + 12, 1);      // one entry
    put16(leaf + 14, P - 3);  // key area start
    put16(leaf + 16, P - 3);  // its key offset
    put16(leaf + 18, 3);      // and length
    put32(leaf + 20, 7);      // its reference
    std::memcpy(b.data() + leaf + P - 3, "abc", 3);
    // The first four bytes tell the page kinds apart: a leaf has the marker 0xFFFFFFFF there, an
    // internal page the number of its leftmost child.
    put32(root, 1);           // leftmost child, no entries
    // With no keys stored, the key area starts at the very end of the page.
    put16(root + 14, P);
    dbtest::writeBytes(path, b);
    IndexCursor* c = IndexFile::open(path.c_str());
    ASSERT_NE(c, nullptr);
    int32_t ref = 0;
    // Searching still works through the lone child, so a lookup does not reveal the damage and the
    // checker has to.
    EXPECT_EQ(IndexCursor::find(c, "abc", 3, &ref), 2);
    EXPECT_EQ(ref, 7);
    IndexCheck check = checkIndexFile(c);
    EXPECT_FALSE(check.sound);
    EXPECT_EQ(check.problem, "internal root with a single child (page 2)");
    IndexCursor::close(c);
}

TEST_F(IndexTest, AscendingFillThenEmptyingFreesEveryPageAndReusesTheLastFreed) {
    IndexCursor* c = IndexFile::create(path.c_str(), nullptr, 512);
    char k[4];
    for (int i = 0; i < 900; ++i) {
        std::snprintf(k, sizeof k, "%03d", i);
        ASSERT_EQ(IndexCursor::insert(c, k, 3, i, true), 1);
    }
    expectSound(c);
    // The inserts have not moved c from its place before the first entry, so the first next yields
    // reference 0 and the walk sees all 900 in order.
    int32_t ref;
    int seen = 0;
    while (IndexCursor::next(c, &ref) == 1) EXPECT_EQ(ref, seen++);
    EXPECT_EQ(seen, 900);
    IndexCursor::flush(c);
    size_t length = dbtest::readBytes(path).size();
    // Copied by value before the removals, because the header goes on changing.
    uint32_t last = c->file()->header.lastPage;
    for (int i = 0; i < 900; ++i) {
        std::snprintf(k, sizeof k, "%03d", i);
        ASSERT_EQ(IndexCursor::remove(c, k, 3, i), 1) << i;
    }
    const IndexHeader& h = c->file()->header;
    EXPECT_EQ(h.root, 0u);
    EXPECT_EQ(h.height, 0);
    EXPECT_EQ(h.firstLeaf, 0u);
    IndexCheck check = checkIndexFile(c);
    EXPECT_TRUE(check.sound) << check.problem;
    // Pages are numbered from 1 after the header, so a free count equal to the last page number
    // means that each of them was given back.
    EXPECT_EQ(check.freePages, long(last));
    IndexCursor::flush(c);
    // Freed pages stay in the file for reuse, and the file does not shrink.
    EXPECT_EQ(dbtest::readBytes(path).size(), length);
    // Taken before the insert, which removes this page from the free list and makes it the new
    // root.
    uint32_t head = h.freeList;
    insert(c, "new", 1);
    EXPECT_EQ(h.root, head);
    IndexCursor::close(c);
}

// Both cursors share one open file, so a removal through c has to correct the position of other.
// Entry i has the key "k" followed by 100 + i, so k120 has reference 20, and once it is gone other
// stands on 21 without being moved.
TEST_F(IndexTest, CursorOnARemovedEntryMovesToTheFollowingOne) {
    IndexCursor* c = IndexFile::create(path.c_str(), nullptr, 64);
    IndexCursor* other = IndexFile::open(path.c_str());
    for (int i = 0; i < 40; ++i) insert(c, "k" + std::to_string(100 + i), i);
    int32_t ref;
    IndexCursor::find(other, "k120", 4, &ref);
    remove(c, "k120", 20);
    EXPECT_EQ(IndexCursor::currentRef(other, &ref), 1);
    EXPECT_EQ(ref, 21);
    IndexCursor::last(other, &ref);
    EXPECT_EQ(ref, 39);
    remove(c, "k139", 39);
    // Nothing follows the last entry, so the cursor ends past the end and has no current
    // reference.
    EXPECT_EQ(other->state(), -3);
    EXPECT_EQ(IndexCursor::currentRef(other, &ref), -3);
    IndexCursor::close(other);
    IndexCursor::close(c);
}

// The arguments are the old key, length and reference, the new ones, and whether repeated keys are
// allowed. The three refusals cover a new pair that exists, a new key that exists when repeats are
// forbidden, and an old pair that is missing. Each must be found before anything is removed, or a
// failed replace would lose the old entry.
TEST_F(IndexTest, ReplaceChecksBeforeChanging) {
    IndexCursor* c = IndexFile::create(path.c_str(), nullptr, 64);
    insert(c, "AAA", 1);
    insert(c, "BBB", 2);
    insert(c, "CCC", 3);
    EXPECT_EQ(IndexCursor::replace(c, "AAA", 3, 1, "BBB", 3, 2, true), -1);
    EXPECT_EQ(IndexFile::lastError().reason, idx::AlreadyPresent);
    EXPECT_EQ(IndexCursor::replace(c, "AAA", 3, 1, "bbb", 3, 7, false), -1);
    EXPECT_EQ(IndexFile::lastError().reason, idx::DuplicateInPage);
    EXPECT_EQ(IndexCursor::replace(c, "ZZZ", 3, 1, "DDD", 3, 7, true), -1);
    EXPECT_EQ(IndexFile::lastError().reason, idx::NotPresent);
    EXPECT_EQ(IndexFile::lastError().location, 20);
    int32_t ref = 1;
    // Shows that AAA survived the refusals, and places the cursor on it for the next step.
    EXPECT_EQ(IndexCursor::findExact(c, "AAA", 3, &ref), 2);
    // The cursor on the old entry ends on the entry that followed it.
    EXPECT_EQ(IndexCursor::replace(c, "AAA", 3, 1, "DDD", 3, 4, false), 1);
    EXPECT_EQ(key(c), "BBB");
    // An unchanged pair only moves the cursor on.
    EXPECT_EQ(IndexCursor::replace(c, "BBB", 3, 2, "BBB", 3, 2, false), 1);
    EXPECT_EQ(key(c), "CCC");
    expectSound(c);
    IndexCursor::close(c);
}

// On the smallest page, 38 bytes, a key may have 10 bytes and not 11. The refusal sets reason 0,
// so a caller must go by the -1 and not by the reason.
TEST_F(IndexTest, KeysTooLongForTheBuffersOrThePageAreRefused) {
    IndexCursor* c = IndexFile::create(path.c_str(), nullptr, 38);
    std::string k(11, 'x');
    EXPECT_EQ(insert(c, k, 1), -1);
    EXPECT_EQ(IndexFile::lastError().reason, 0);
    EXPECT_EQ(insert(c, std::string(10, 'x'), 1), 1);
    IndexCursor::close(c);
}

TEST_F(IndexTest, CreateOverAFileOpenElsewhereIsRefused) {
    IndexCursor* c = IndexFile::create(path.c_str(), nullptr, 64);
    insert(c, "keep", 1);
    EXPECT_EQ(IndexFile::create(path.c_str(), nullptr, 64), nullptr);
    EXPECT_EQ(IndexFile::lastError().location, 1);
    int32_t ref;
    // The entry is still found through the first cursor, so the refused create neither emptied nor
    // detached the open file.
    EXPECT_EQ(IndexCursor::find(c, "keep", 4, &ref), 2);
    IndexCursor::close(c);
}

TEST_F(IndexTest, PathsSpelledInAnotherCaseShareOneOpenFile) {
    IndexCursor* c = IndexFile::create(path.c_str(), nullptr, 64);
    IndexCursor* d = IndexFile::open(dir.path("TEST.IDX").c_str());
    ASSERT_NE(d, nullptr);
    // One shared file object is the point: with two, each cursor would work on its own view of the
    // pages. The insert below is seen through d without a flush.
    EXPECT_EQ(d->file(), c->file());
    insert(c, "seen", 7);
    int32_t ref;
    EXPECT_EQ(IndexCursor::find(d, "seen", 4, &ref), 2);
    EXPECT_EQ(ref, 7);
    IndexCursor::close(d);
    IndexCursor::close(c);
}

// c keeps the file open, so the refusal comes from the closed cursor itself and not from a missing
// file.
TEST_F(IndexTest, ClosedCursorIsRefused) {
    IndexCursor* c = IndexFile::create(path.c_str(), nullptr, 64);
    IndexCursor* d = IndexFile::open(path.c_str());
    IndexCursor::close(d);
    int32_t ref;
    EXPECT_EQ(IndexCursor::next(d, &ref), -1);
    EXPECT_EQ(IndexFile::lastError().reason, idx::NotCursor);
    EXPECT_EQ(IndexFile::lastError().location, 10);
    IndexCursor::close(c);
}

TEST_F(IndexTest, FailedCommitOrWriteFailsTheFlushAndTheCloseKeepsTheCursor) {
    IndexCursor* c = IndexFile::create(path.c_str(), nullptr, 64);
    insert(c, "abc", 1);
    // The commit is made to fail, and the flush must report that and not count the data as stored.
    platform::injectFault(platform::FileCall::Commit, EIO);
    EXPECT_EQ(IndexCursor::flush(c), -1);
    EXPECT_EQ(IndexFile::lastError().location, 49);
    EXPECT_EQ(IndexFile::lastError().reason, idx::FlushFailed);
    // Work goes on after the failed flush: the second entry is added before the close is made to
    // fail too.
    insert(c, "abd", 2);
    platform::injectFault(platform::FileCall::Write, ENOSPC, 5);
    EXPECT_EQ(IndexCursor::close(c), -1);
    // Faults still pending would hit the second close as well, so they are cleared first.
    platform::clearFaults();
    int32_t ref;
    EXPECT_EQ(IndexCursor::find(c, "abc", 3, &ref), 2);  // still open, nothing lost
    EXPECT_EQ(IndexCursor::close(c), 1);
    // Opened afresh after the successful close, so both entries must have reached the file,
    // including the one whose first flush failed.
    IndexCursor* d = IndexFile::open(path.c_str());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(IndexCursor::find(d, "abc", 3, &ref), 2);
    EXPECT_EQ(IndexCursor::find(d, "abd", 3, &ref), 2);
    IndexCursor::close(d);
}

// A cursor that only read (a check of the file) writes and commits nothing
// when it closes, whether or not another cursor has the file open.
TEST_F(IndexTest, ClosingAfterOnlyReadingWritesNothing) {
    IndexCursor* c = IndexFile::create(path.c_str(), nullptr, 64);
    insert(c, "abc", 1);
    ASSERT_EQ(IndexCursor::close(c), 1);
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared" : "alone");
        // Opened before the faults are set, so that the second round has a cursor of its own on
        // the file throughout.
        IndexCursor* other = shared ? IndexFile::open(path.c_str()) : nullptr;
        platform::injectFault(platform::FileCall::Write, EIO);
        platform::injectFault(platform::FileCall::Commit, EIO);
        IndexCursor* d = IndexFile::open(path.c_str());
        ASSERT_NE(d, nullptr);
        int32_t ref;
        while (IndexCursor::next(d, &ref) == 1) {
        }
        EXPECT_EQ(IndexCursor::close(d), 1);
        if (other) {
            EXPECT_EQ(IndexCursor::close(other), 1);
        }
        // Faults still pending prove that no write and no commit was tried. The test comes after
        // both closes, so it covers the last one, which releases the file.
        EXPECT_TRUE(platform::faultsPending());
        // Otherwise the faults would carry over into the next round or the next test.
        platform::clearFaults();
    }
}

// Uses no fixture, because it needs a library that has not been started: the first check expects a
// buffer size of 0.
TEST(IndexLibrary, InitialiseClampsAndRefusesTwice) {
    EXPECT_EQ(IndexFile::bufferSize(), 0);
    // Both arguments are below their minimum and are raised, 2 buffers to 4 and 10 bytes to 512,
    // and the call still succeeds.
    EXPECT_EQ(IndexFile::initialise(2, 10), 1);
    EXPECT_EQ(IndexFile::bufferCount(), 4);
    EXPECT_EQ(IndexFile::bufferSize(), 512);
    EXPECT_EQ(IndexFile::initialise(5, 512), -1);
    EXPECT_EQ(IndexFile::lastError().reason, idx::AlreadyInitialised);
    EXPECT_EQ(IndexFile::addBuffers(3), 3);
    // Three added buffers make 7. Of the 10 asked for, 3 are removed, because the count doesn't go
    // below 4; the result is the number really removed.
    EXPECT_EQ(IndexFile::removeBuffers(10), 3);
    EXPECT_EQ(IndexFile::bufferCount(), 4);
    EXPECT_EQ(IndexFile::terminate(), 1);
    // Stopping twice is an error, and lastError() can still be read after the library has stopped.
    EXPECT_EQ(IndexFile::terminate(), -1);
    EXPECT_EQ(IndexFile::lastError().location, 3);
}

}  // namespace
