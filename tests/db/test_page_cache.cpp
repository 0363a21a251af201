// The page cache: pinning, victims, write-back timing, page-size checks.
#include <gtest/gtest.h>

#include <cstring>

#include "db/page_cache.h"
#include "index_test_util.h"

using namespace db;
using dbtest::ScratchDir;

namespace {

// A page file of `pages` pages of P bytes, page n filled with byte n.
std::string makePageFile(const ScratchDir& dir, int P, int pages) {
    std::vector<uint8_t> bytes(size_t(P) * size_t(pages));
    for (int n = 0; n < pages; ++n) std::memset(bytes.data() + n * P, n, size_t(P));
    // Page 0 starts with its page size, low byte first: 64 is stored as 40 00 hex, 1024 as 00 04.
    // PageFile::open is given only a path and a cache, so the size has to come from the file.
    bytes[0] = uint8_t(P);
    bytes[1] = uint8_t(P >> 8);
    std::string path = dir.path("pages.bin");
    dbtest::writeBytes(path, bytes);
    return path;
}

// Gives each test its own cache of five 64-byte buffers, so pins and dirty pages cannot carry over
// to the next test. The destructor body runs before the members are destroyed, so the cache goes
// while the scratch directory object still exists.
struct CacheTest : ::testing::Test {
    ScratchDir dir;
    PageCache* cache = PageCache::create(64, 5);
    ~CacheTest() override { PageCache::destroy(cache); }
};

TEST_F(CacheTest, AllBuffersPinnedRefusesAnotherPageUntilOneIsReleased) {
    PageFile* f = PageFile::open(makePageFile(dir, 64, 8).c_str(), cache);
    ASSERT_NE(f, nullptr);
    uint8_t* held[5];
    for (int n = 0; n < 5; ++n) {
        // Page 0 is passed over because its first bytes hold the page size; pages 1 to 5 take all
        // five buffers and stay pinned.
        held[n] = PageFile::getPage(f, n + 1);
        ASSERT_NE(held[n], nullptr);
        EXPECT_EQ(held[n][10], n + 1);
    }
    EXPECT_EQ(PageFile::getPage(f, 6), nullptr);
    EXPECT_EQ(PageCache::lastError(), cacheerr::AllPinned);
    EXPECT_EQ(PageFile::releaseUnchanged(f, held[2]), 1);
    uint8_t* sixth = PageFile::getPage(f, 6);
    ASSERT_NE(sixth, nullptr);
    EXPECT_EQ(sixth[0], 6);
    // held[2] is left out because its only pin was given back above.
    for (int n : {0, 1, 3, 4}) PageFile::releaseUnchanged(f, held[n]);
    PageFile::releaseUnchanged(f, sixth);
    EXPECT_EQ(PageFile::close(f), 1);
}

TEST_F(CacheTest, WriteNowReachesTheFileAtOnceOtherChangesAtFlush) {
    std::string path = makePageFile(dir, 64, 4);
    PageFile* f = PageFile::open(path.c_str(), cache);
    uint8_t* a = PageFile::getPage(f, 1);
    a[5] = 0xAA;
    PageFile::releaseChanged(f, a, true);
    uint8_t* b = PageFile::getPage(f, 2);
    b[5] = 0xBB;
    PageFile::releaseChanged(f, b, false);
    // Read through the path while the PageFile is still open, so only bytes already written out
    // are seen. Page 1 starts at byte 64 and page 2 at 128, where the fill value 2 must still
    // stand.
    std::vector<uint8_t> bytes = dbtest::readBytes(path);
    EXPECT_EQ(bytes[64 + 5], 0xAA);
    EXPECT_EQ(bytes[128 + 5], 2);
    EXPECT_EQ(PageFile::flush(f), 1);
    EXPECT_EQ(dbtest::readBytes(path)[128 + 5], 0xBB);
    PageFile::close(f);
}

TEST_F(CacheTest, DirtyPageReachesTheFileWhenItsBufferIsReused) {
    std::string path = makePageFile(dir, 64, 10);
    PageFile* f = PageFile::open(path.c_str(), cache);
    uint8_t* a = PageFile::getPage(f, 1);
    a[7] = 0x77;
    PageFile::releaseChanged(f, a, false);
    // With page 1 these make six pages for five buffers, so a buffer must be reused, and the test
    // expects it to be that of page 1, unused for longest. Releasing each page at once leaves an
    // unpinned buffer for the next get.
    for (int n = 2; n <= 6; ++n) PageFile::releaseUnchanged(f, PageFile::getPage(f, n));
    EXPECT_EQ(dbtest::readBytes(path)[64 + 7], 0x77);
    PageFile::close(f);
}

TEST_F(CacheTest, PageSizeLargerThanTheBuffersIsRefused) {
    // The page size in the file, 1024, does not fit a 64-byte buffer. Open returns null, so there
    // is nothing to close.
    PageFile* f = PageFile::open(makePageFile(dir, 1024, 1).c_str(), cache);
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(PageCache::lastError(), cacheerr::PageTooLarge);
}

TEST_F(CacheTest, SamePageTwiceIsOneBufferWithTwoPins) {
    PageFile* f = PageFile::open(makePageFile(dir, 64, 3).c_str(), cache);
    uint8_t* a = PageFile::getPage(f, 1);
    uint8_t* b = PageFile::getPage(f, 1);
    EXPECT_EQ(a, b);
    EXPECT_EQ(PageFile::releaseUnchanged(f, a), 1);
    EXPECT_EQ(PageFile::releaseUnchanged(f, b), 1);
    EXPECT_EQ(PageFile::releaseUnchanged(f, b), -1);  // a third release is refused
    EXPECT_EQ(PageCache::lastError(), cacheerr::UnknownPageFile);
    PageFile::close(f);
}

TEST_F(CacheTest, NewPageIsZeroAndReplacesACachedDirtyCopy) {
    std::string path = makePageFile(dir, 64, 3);
    PageFile* f = PageFile::open(path.c_str(), cache);
    uint8_t* a = PageFile::getPage(f, 2);
    std::memset(a, 0x55, 64);
    PageFile::releaseChanged(f, a, false);
    uint8_t* fresh = PageFile::newPage(f, 2);
    ASSERT_NE(fresh, nullptr);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(fresh[i], 0);
    fresh[1] = 9;
    PageFile::releaseChanged(f, fresh, false);
    EXPECT_EQ(PageFile::flush(f), 1);
    // Page 2 held the fill value 2 on disk and 0x55 in the cache; the zeros around the 9 show that
    // neither came through.
    std::vector<uint8_t> bytes = dbtest::readBytes(path);
    EXPECT_EQ(bytes[128], 0);
    EXPECT_EQ(bytes[129], 9);
    EXPECT_EQ(bytes[130], 0);
    // A pinned copy cannot be replaced.
    uint8_t* pinned = PageFile::getPage(f, 1);
    EXPECT_EQ(PageFile::newPage(f, 1), nullptr);
    EXPECT_EQ(PageCache::lastError(), cacheerr::AllPinned);
    PageFile::releaseUnchanged(f, pinned);
    PageFile::close(f);
}

TEST_F(CacheTest, ClosingWithAPinnedPageDetachesItFromTheFile) {
    std::string path = makePageFile(dir, 64, 3);
    PageFile* f = PageFile::open(path.c_str(), cache);
    uint8_t* a = PageFile::getPage(f, 1);
    a[3] = 0x33;
    // Close reports the pinned page but ends the file all the same, which is why f is refused in
    // the release below.
    EXPECT_EQ(PageFile::close(f), -1);
    EXPECT_EQ(PageCache::lastError(), cacheerr::PinnedAtClose);
    // The next file may get the same descriptor; the old page never reaches it.
    PageFile* g = PageFile::open(path.c_str(), cache);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(PageFile::releaseChanged(f, a, true), -1);
    EXPECT_EQ(PageFile::flush(g), 1);
    EXPECT_EQ(dbtest::readBytes(path)[64 + 3], 1);
    PageFile::close(g);
}

TEST_F(CacheTest, StalePointersAreRefused) {
    // A non-null address that did not come from PageCache::create.
    PageCache* bogus = reinterpret_cast<PageCache*>(&dir);
    EXPECT_EQ(PageCache::addBuffers(bogus, 1), -1);
    EXPECT_EQ(PageCache::lastError(), cacheerr::UnknownCache);
    PageFile* f = PageFile::open(makePageFile(dir, 64, 2).c_str(), cache);
    PageFile::close(f);
    EXPECT_EQ(PageFile::getPage(f, 1), nullptr);
    EXPECT_EQ(PageCache::lastError(), cacheerr::UnknownPageFile);
}

TEST_F(CacheTest, ShortReadPastTheEndFails) {
    PageFile* f = PageFile::open(makePageFile(dir, 64, 2).c_str(), cache);
    // The two pages are numbered 0 and 1, so page 2 would start at byte 128, exactly the end of
    // the file.
    EXPECT_EQ(PageFile::getPage(f, 2), nullptr);
    EXPECT_EQ(PageCache::lastError(), cacheerr::IoFailed);
    PageFile::close(f);
}

}  // namespace
