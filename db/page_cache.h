// The page cache: one pool of equal-sized page buffers shared by every page
// file, with pinning and delayed write-back.
//
// A page file's page size P sits in its first two bytes (little-endian);
// page n occupies bytes n*P .. (n+1)*P-1. Callers pin a page with getPage or
// newPage, work on the returned bytes in place, and release it exactly once
// with releaseChanged or releaseUnchanged (each pin needs its own release).
// A pinned buffer is never reused. Changed pages reach the file at once
// (write-now release) or when their buffer is reused, at flush, at close or
// when the cache is destroyed.
//
// Buffers belong to the PageFile object, never to a descriptor number, so a
// page of a closed file can never be written into a later file that happens
// to get the same descriptor.
//
// Every operation sets the cache error (PageCache::lastError, codes below)
// and returns null or -1 on failure; nothing is retried. Caches and page
// files are checked against the engine's lists before use, so a stale
// pointer gives error 1 or 8 instead of a crash.
#pragma once
#include <cstdint>

namespace db {

namespace cacheerr {
constexpr int None = 0;
constexpr int UnknownCache = 1;      // not a cache made by PageCache::create
constexpr int OutOfMemory = 2;
constexpr int AllPinned = 3;         // no buffer can be reused
constexpr int IoFailed = 4;          // a seek, read, write or commit failed
constexpr int PinnedAtClose = 6;     // a page of the file was still pinned
constexpr int PageTooLarge = 7;      // the file's page size exceeds the buffers
constexpr int UnknownPageFile = 8;   // not an open page file (or not its page)
}  // namespace cacheerr

struct PageFile;

// One buffer: these fields followed by the cache's buffer size of data bytes.
struct PageBuffer {
    PageBuffer* towardMru = nullptr;
    PageBuffer* towardLru = nullptr;
    int pins = 0;
    PageFile* owner = nullptr;   // null when empty
    int64_t page = -1;           // -1 when empty
    int pageSize = 0;            // the owner's P, used for write-back
    bool dirty = false;
    bool verified = false;       // set by the user of the page, cleared on load
    PageBuffer* sameBucket = nullptr;  // next buffer in its lookup bucket
    uint8_t* data = nullptr;     // points just behind this struct
};

struct PageCache {
    // Allocates the cache and all its buffers, all or nothing (error 2).
    // bufferSize must be 1..65535 and count at least 1.
    static PageCache* create(int bufferSize, int bufferCount);
    // Writes back every dirty buffer (all are tried; error 4 and -1 when one
    // fails), then frees the buffers and the cache, even after a failure.
    static int destroy(PageCache* cache);
    // Up to n more empty buffers at the LRU end; returns how many were added
    // (error 2 when fewer than n).
    static int addBuffers(PageCache* cache, int n);
    // Frees up to n buffers, each taken as a victim (dirty ones written back
    // first); returns how many were removed (error 3 when it ran out).
    static int removeBuffers(PageCache* cache, int n);
    // The cache error of the last operation.
    static int lastError();

    int bufferSize() const { return bufferSize_; }
    int bufferCount() const { return bufferCount_; }

    // Engine-internal.
    PageCache* nextCache = nullptr;
    PageBuffer* lru = nullptr;
    PageBuffer* mru = nullptr;
    int bufferSize_ = 0;
    int bufferCount_ = 0;
    // Buffers holding a page, hashed by (file, page); the chain is only for
    // the LRU order.
    PageBuffer** buckets = nullptr;
    unsigned bucketMask = 0;
};

struct PageFile {
    // Opens an existing file for reading and writing and reads its page size
    // from bytes 0-1. Error 4 when it cannot be opened or read, 7 when the
    // page size exceeds the cache's buffer size (nothing stays open), 1 for
    // an unknown cache, 2 out of memory. A page size of 0 is error 4.
    static PageFile* open(const char* path, PageCache* cache);
    // Flushes, empties the file's buffers and closes the file. A failed
    // flush does not stop the close (result -1, error 4). A buffer still
    // pinned is detached from the file but stays pinned until the cache is
    // destroyed (error 6, result -1); the page file is gone either way.
    static int close(PageFile* file);
    // Empties the file's buffers without writing them (their changes are
    // given up) and closes the file; pinned buffers are detached as by close.
    static int discard(PageFile* file);
    // Writes back the file's dirty pages (all are tried; failures stay dirty)
    // and commits the file to disk. A failed commit is error 4. A file that
    // nothing was written to since its last commit is left alone: no commit.
    static int flush(PageFile* file);
    // The same without the commit: the dirty pages are handed to the file
    // services (the disk, or an open unit of work).
    static int writeBack(PageFile* file);
    // Empties every unpinned buffer of the file, dirty or not: what they
    // held is no longer the file's (a unit of work was rolled back).
    static void forgetPages(PageFile* file);
    // Pins page n, reading it when it is not cached. Null on failure: error 3
    // (every buffer pinned), 4 (seek, short read), 8 (unknown file).
    static uint8_t* getPage(PageFile* file, int64_t page);
    // Pins a zero-filled buffer for page n without reading the file. A buffer
    // already holding that page is reused (zeroed); when that buffer is
    // pinned the call fails with error 3.
    static uint8_t* newPage(PageFile* file, int64_t page);
    // Unpins a page whose bytes were changed. With writeNow the page is
    // written at once (error 4, result -1 on failure, the page stays dirty);
    // otherwise it becomes dirty. `data` must be a pointer that getPage or
    // newPage returned; error 8 when it is no longer a pinned page of this
    // file.
    static int releaseChanged(PageFile* file, uint8_t* data, bool writeNow);
    // Unpins a page that was only read; its dirty flag is kept.
    static int releaseUnchanged(PageFile* file, uint8_t* data);

    // A mark the user of a page may set after checking its bytes; it is
    // cleared whenever the buffer is loaded or handed out by newPage. data
    // must be a page returned by getPage/newPage and still pinned.
    static bool isVerified(const uint8_t* data);
    static void setVerified(uint8_t* data, bool verified = true);

    int pageSize() const { return pageSize_; }
    PageCache* cache() const { return cache_; }

    // Engine-internal.
    PageFile* nextFile = nullptr;
    int handle = -1;
    PageCache* cache_ = nullptr;
    int pageSize_ = 0;
    bool uncommitted = false;  // written since the last commit
};

}  // namespace db
