// The page cache.
//
// A page file on disk:
//
//   offset      width  field
//        0          2  page size P, little-endian (part of page 0)
//   n x P           P  page n, for n = 0, 1, 2 ...
//
// The cache gives the bytes of a page no meaning beyond that; the index
// library draws the pages themselves (db/index_format.h).
//
// In memory each buffer is one allocation: the PageBuffer fields, then the
// cache's buffer size of data. The buffers of a cache form one chain from the
// most to the least recently used; victims are taken from the LRU end.
#include "db/page_cache.h"

#include <cstring>
#include <new>

#include "db/engine_file.h"
#include "db/little_endian.h"

namespace db {

namespace {

// One instance serves the whole process: it holds the lists that pointers are checked against and
// the single error code. The functions below use it without locking, so calls must not overlap.
struct CacheState {
    PageCache* caches = nullptr;
    PageFile* files = nullptr;
    // The file last found sound, so that the many calls on one file skip the
    // walk of the lists; forgotten whenever a file or a cache goes away.
    const PageFile* lastKnown = nullptr;
    int error = cacheerr::None;
};
CacheState state;

int fail(int code) {
    state.error = code;
    return -1;
}

// Compares addresses only and does not dereference the argument, so a null or stale pointer can be
// passed in.
bool knownCache(const PageCache* cache) {
    for (PageCache* c = state.caches; c; c = c->nextCache)
        if (c == cache) return true;
    return false;
}

// Checks the file and its cache; sets the error when either is unknown.
bool knownFile(const PageFile* file) {
    // The null test matters because lastKnown is itself null after a reset, and a null file would
    // otherwise match it.
    if (file != nullptr && file == state.lastKnown) return true;
    PageFile* f = state.files;
    while (f && f != file) f = f->nextFile;
    if (!f) {
        state.error = cacheerr::UnknownPageFile;
        return false;
    }
    // file->cache_ may be read only now that the file was found in the list. This check fails when
    // the cache was destroyed while the file stayed open.
    if (!knownCache(file->cache_)) {
        state.error = cacheerr::UnknownCache;
        return false;
    }
    state.lastKnown = file;
    return true;
}

// Rounds the header size up to a multiple of 16 so that the data starts on such a boundary within
// the block: 64 stays 64, 72 becomes 80. bufferOf subtracts the same constant, so the two must
// agree.
constexpr size_t kHeadBytes = (sizeof(PageBuffer) + 15) & ~size_t(15);

PageBuffer* allocateBuffer(int size) {
    void* block = ::operator new(kHeadBytes + size_t(size), std::nothrow);
    if (!block) return nullptr;
    PageBuffer* b = new (block) PageBuffer;
    b->data = static_cast<uint8_t*>(block) + kHeadBytes;
    std::memset(b->data, 0, size_t(size));
    return b;
}

// The header sits at the start of the block, so its address is also the one to give back to
// operator delete. The caller must already have taken the buffer out of the chain, and out of its
// bucket unless the table goes away too.
void freeBuffer(PageBuffer* b) {
    b->~PageBuffer();
    ::operator delete(static_cast<void*>(b));
}

// The multiplications carry differences in the low bits upward, which is why the upper half of the
// product is used. The mask works as a modulo only because the bucket count is a power of two:
// mask 7 gives buckets 0 to 7. A new mask moves entries, so it requires a full rehash.
unsigned bucketOf(const PageCache* c, const PageFile* file, int64_t page) {
    uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(file)) * 0x9E3779B97F4A7C15ull ^
                 uint64_t(page) * 0xC2B2AE3D27D4EB4Full;
    return unsigned(h >> 32) & c->bucketMask;
}

// Must run while owner and page still hold their old values, since they select the bucket. An
// empty buffer is in no bucket and is skipped.
void unhash(PageCache* c, PageBuffer* b) {
    if (!b->owner) return;
    PageBuffer** link = &c->buckets[bucketOf(c, b->owner, b->page)];
    while (*link && *link != b) link = &(*link)->sameBucket;
    if (*link) *link = b->sameBucket;
    b->sameBucket = nullptr;
}

// Owner and page must be set first. Duplicates are not looked for, so callers make sure with
// findCached that the page is not hashed yet.
void hash(PageCache* c, PageBuffer* b) {
    PageBuffer** head = &c->buckets[bucketOf(c, b->owner, b->page)];
    b->sameBucket = *head;
    *head = b;
}

// Sizes the buckets to the buffer count (a power of two, at least 8).
bool rehash(PageCache* c) {
    // Keeps at least two buckets per buffer: 3 buffers need 6 and get 8, 5 need 10 and get 16.
    unsigned want = 8;
    while (want < unsigned(c->bufferCount_) * 2u) want *= 2;
    if (c->buckets && want == c->bucketMask + 1) return true;
    PageBuffer** fresh = new (std::nothrow) PageBuffer*[want]();
    // Without memory for a new table the old one stays in use; it is still correct, only its
    // bucket lists get longer. False is therefore returned only when there is no table at all, as
    // during create.
    if (!fresh) return c->buckets != nullptr;
    delete[] c->buckets;
    c->buckets = fresh;
    c->bucketMask = want - 1;
    // The sameBucket links belong to the old table, so they are rebuilt by walking the LRU chain,
    // which holds the empty buffers as well.
    for (PageBuffer* b = c->mru; b; b = b->towardLru) {
        b->sameBucket = nullptr;
        if (b->owner) hash(c, b);
    }
    return true;
}

// A missing neighbour means the buffer was at that end of the chain, so the cache's own end
// pointer moves instead. The bucket list is not touched.
void unlink(PageCache* c, PageBuffer* b) {
    if (b->towardMru) b->towardMru->towardLru = b->towardLru;
    else c->mru = b->towardLru;
    if (b->towardLru) b->towardLru->towardMru = b->towardMru;
    else c->lru = b->towardMru;
    b->towardMru = b->towardLru = nullptr;
}

// Buffers added here have held no page yet, so at this end they are used up before a cached page
// is given up.
void pushLru(PageCache* c, PageBuffer* b) {
    b->towardLru = nullptr;
    b->towardMru = c->lru;
    if (c->lru) c->lru->towardLru = b;
    else c->mru = b;
    c->lru = b;
}

void toMru(PageCache* c, PageBuffer* b) {
    if (c->mru == b) return;
    unlink(c, b);
    b->towardMru = nullptr;
    b->towardLru = c->mru;
    if (c->mru) c->mru->towardMru = b;
    else c->lru = b;
    c->mru = b;
}

// One page in or out, in one positional transfer.
bool transfer(PageFile* file, int64_t page, int pageSize, uint8_t* data, bool writing) {
    // Page 3 with a page size of 4096 starts at byte 12288. Start offsets outside 0 to 2^47 - 1
    // are refused before any I/O.
    int64_t offset = page * int64_t(pageSize);
    if (offset < 0 || offset > int64_t(0x7FFFFFFFFFFF)) return false;
    // Even a failed write may have changed the file.
    if (writing) file->uncommitted = true;
    long done = writing ? engine_file::writeAt(file->handle, long(offset), data, pageSize)
                        : engine_file::readAt(file->handle, long(offset), data, pageSize);
    // A partial transfer counts as a failure, so reading a page that the file's end cuts short
    // fails.
    return done == pageSize;
}

// The buffer must have an owner. The dirty flag is cleared only after a complete write, so a
// failed page can be tried again later.
bool writeBack(PageBuffer* b) {
    if (!transfer(b->owner, b->page, b->pageSize, b->data, true)) return false;
    b->dirty = false;
    return true;
}

// Unhashing comes first because it needs the old owner and page. Unwritten changes are dropped
// here, while the pin count and the place in the LRU chain stay as they are, so callers can empty
// buffers while walking the chain.
void empty(PageCache* c, PageBuffer* b) {
    unhash(c, b);
    b->owner = nullptr;
    b->page = -1;
    b->dirty = false;
    b->verified = false;
}

// The least recently used unpinned buffer, written back and emptied; a
// buffer whose write-back fails stays dirty and the search goes on.
PageBuffer* takeVictim(PageCache* c) {
    bool writeFailed = false;
    for (PageBuffer* b = c->lru; b; b = b->towardMru) {
        if (b->pins > 0) continue;
        if (b->dirty && b->owner && !writeBack(b)) {
            writeFailed = true;
            continue;
        }
        // The victim stays linked in the LRU chain; the caller either moves it to the front, or
        // unlinks and frees it.
        empty(c, b);
        return b;
    }
    // A write failure is reported in preference to pins: with one buffer pinned and one that
    // cannot be written, the error is IoFailed. If a later buffer could be used, the failed write
    // sets no error.
    state.error = writeFailed ? cacheerr::IoFailed : cacheerr::AllPinned;
    return nullptr;
}

PageBuffer* findCached(PageCache* c, const PageFile* file, int64_t page) {
    for (PageBuffer* b = c->buckets[bucketOf(c, file, page)]; b; b = b->sameBucket)
        if (b->owner == file && b->page == page) return b;
    return nullptr;
}

PageBuffer* bufferOf(const uint8_t* data) {
    return reinterpret_cast<PageBuffer*>(const_cast<uint8_t*>(data) - kHeadBytes);
}

// The pinned buffer of `file` whose data is `data`, or null (error 8).
PageBuffer* pinnedBuffer(PageFile* file, const uint8_t* data) {
    PageBuffer* b = data ? bufferOf(data) : nullptr;
    // The pin test rejects a second release of a page pinned once, and the owner test rejects a
    // page of another file or one detached at close. The header is read before either test, so the
    // data must lie in a buffer that still exists.
    if (b && b->data == data && b->owner == file && b->pins > 0) return b;
    state.error = cacheerr::UnknownPageFile;
    return nullptr;
}

}  // namespace

int PageCache::lastError() { return state.error; }

PageCache* PageCache::create(int bufferSize, int bufferCount) {
    state.error = cacheerr::None;
    // 65535 is the largest page size that the two-byte field in page 0 can express. Arguments out
    // of range are reported with the same code as a failed allocation.
    if (bufferSize < 1 || bufferSize > 65535 || bufferCount < 1) {
        state.error = cacheerr::OutOfMemory;
        return nullptr;
    }
    PageCache* c = new (std::nothrow) PageCache;
    if (!c) {
        state.error = cacheerr::OutOfMemory;
        return nullptr;
    }
    c->bufferSize_ = bufferSize;
    for (int i = 0; i < bufferCount; ++i) {
        PageBuffer* b = allocateBuffer(bufferSize);
        if (!b) {
            while (c->lru) {
                PageBuffer* x = c->lru;
                unlink(c, x);
                freeBuffer(x);
            }
            delete c;
            state.error = cacheerr::OutOfMemory;
            return nullptr;
        }
        pushLru(c, b);
        ++c->bufferCount_;
    }
    if (!rehash(c)) {
        while (c->lru) {
            PageBuffer* x = c->lru;
            unlink(c, x);
            freeBuffer(x);
        }
        delete c;
        state.error = cacheerr::OutOfMemory;
        return nullptr;
    }
    // The cache joins the list only once it is complete, so the failure paths above have nothing
    // to take out of the list.
    c->nextCache = state.caches;
    state.caches = c;
    return c;
}

int PageCache::destroy(PageCache* cache) {
    state.error = cacheerr::None;
    if (!knownCache(cache)) return fail(cacheerr::UnknownCache);
    int result = 1;
    while (cache->mru) {
        PageBuffer* b = cache->mru;
        // Pins are not considered: pinned buffers are written if dirty and freed as well, so
        // pointers to their pages end here. The owner's handle is needed for the write, which is
        // why files should be closed after their last use but before this call.
        if (b->dirty && b->owner && !writeBack(b)) result = fail(cacheerr::IoFailed);
        unlink(cache, b);
        freeBuffer(b);
    }
    PageCache** link = &state.caches;
    while (*link != cache) link = &(*link)->nextCache;
    *link = cache->nextCache;
    // Without this reset a file of the destroyed cache would pass the shortcut in knownFile, and
    // its dead cache would be used.
    state.lastKnown = nullptr;
    delete[] cache->buckets;
    delete cache;
    return result;
}

int PageCache::addBuffers(PageCache* cache, int n) {
    state.error = cacheerr::None;
    if (!knownCache(cache)) return fail(cacheerr::UnknownCache);
    int added = 0;
    for (; added < n; ++added) {
        PageBuffer* b = allocateBuffer(cache->bufferSize_);
        if (!b) {
            state.error = cacheerr::OutOfMemory;
            break;
        }
        pushLru(cache, b);
        ++cache->bufferCount_;
    }
    // The result can be ignored because a failed rehash leaves the old, working table in place.
    rehash(cache);
    return added;
}

int PageCache::removeBuffers(PageCache* cache, int n) {
    state.error = cacheerr::None;
    if (!knownCache(cache)) return fail(cacheerr::UnknownCache);
    int removed = 0;
    for (; removed < n; ++removed) {
        // takeVictim has already unhashed the buffer, so unlinking it is enough before freeing.
        // With 4 buffers, one of them pinned, a request for 4 removes 3 and leaves the error
        // AllPinned.
        PageBuffer* b = takeVictim(cache);
        if (!b) break;
        unlink(cache, b);
        freeBuffer(b);
        --cache->bufferCount_;
    }
    rehash(cache);
    return removed;
}

PageFile* PageFile::open(const char* path, PageCache* cache) {
    state.error = cacheerr::None;
    if (!knownCache(cache)) {
        state.error = cacheerr::UnknownCache;
        return nullptr;
    }
    PageFile* f = new (std::nothrow) PageFile;
    if (!f) {
        state.error = cacheerr::OutOfMemory;
        return nullptr;
    }
    f->cache_ = cache;
    f->handle = engine_file::openReadWrite(path);
    uint8_t size[2];
    int code = cacheerr::None;
    if (f->handle < 0) code = cacheerr::IoFailed;
    else if (engine_file::readAt(f->handle, 0, size, 2) != 2)
        code = cacheerr::IoFailed;
    else {
        f->pageSize_ = le::load16(size);
        // Page 0 has to contain the two size bytes themselves, so a page cannot be smaller than 2.
        // The bytes 00 10 (hex) give 4096.
        if (f->pageSize_ < 2) code = cacheerr::IoFailed;
        else if (f->pageSize_ > cache->bufferSize_) code = cacheerr::PageTooLarge;
    }
    if (code != cacheerr::None) {
        if (f->handle >= 0) engine_file::close(f->handle);
        delete f;
        state.error = code;
        return nullptr;
    }
    f->nextFile = state.files;
    state.files = f;
    return f;
}

int PageFile::writeBack(PageFile* file) {
    state.error = cacheerr::None;
    if (!knownFile(file)) return -1;
    int result = 1;
    // Pinned buffers are written too, with the bytes they hold at this moment. The db:: prefix
    // selects the one-buffer function, since the plain name would mean this member.
    for (PageBuffer* b = file->cache_->mru; b; b = b->towardLru)
        if (b->owner == file && b->dirty && !db::writeBack(b)) result = fail(cacheerr::IoFailed);
    return result;
}

int PageFile::flush(PageFile* file) {
    int result = writeBack(file);
    // An unknown file must not be dereferenced, so this returns at once. After a failed page write
    // the function goes on, so that the pages that did get out are still committed.
    if (result < 0 && state.error == cacheerr::UnknownPageFile) return -1;
    if (!file->uncommitted) return result;
    // The flag is cleared only when both the page writes and the commit succeeded; otherwise the
    // next flush commits again.
    if (engine_file::commit(file->handle) != 0) result = fail(cacheerr::IoFailed);
    else if (result > 0) file->uncommitted = false;
    return result;
}

void PageFile::forgetPages(PageFile* file) {
    if (!knownFile(file)) return;
    // Pinned buffers keep their contents and their dirty flag, because a holder is still working
    // on the bytes.
    for (PageBuffer* b = file->cache_->mru; b; b = b->towardLru)
        if (b->owner == file && b->pins == 0) empty(file->cache_, b);
}

namespace {

// Empties the file's buffers and closes it; `code` is the error so far.
int release(PageFile* file, int code) {
    // Nothing is written here, so close must flush first, whereas discard relies on the changes
    // being lost. The last problem found is the one reported: a pinned page replaces an earlier
    // flush error, and a failed close of the handle replaces both.
    for (PageBuffer* b = file->cache_->mru; b; b = b->towardLru) {
        if (b->owner != file) continue;
        // A still-pinned buffer keeps its pin so that nobody reuses it under
        // its holder, but it no longer belongs to any file.
        if (b->pins > 0) code = cacheerr::PinnedAtClose;
        empty(file->cache_, b);
    }
    if (engine_file::close(file->handle) != 0) code = cacheerr::IoFailed;
    PageFile** link = &state.files;
    while (*link != file) link = &(*link)->nextFile;
    *link = file->nextFile;
    state.lastKnown = nullptr;
    delete file;
    state.error = code;
    return code == cacheerr::None ? 1 : -1;
}

}  // namespace

int PageFile::close(PageFile* file) {
    if (!knownFile(file)) return -1;
    int result = flush(file);
    return release(file, result < 0 ? state.error : cacheerr::None);
}

int PageFile::discard(PageFile* file) {
    if (!knownFile(file)) return -1;
    return release(file, cacheerr::None);
}

uint8_t* PageFile::getPage(PageFile* file, int64_t page) {
    state.error = cacheerr::None;
    if (!knownFile(file)) return nullptr;
    if (page < 0) {
        state.error = cacheerr::IoFailed;
        return nullptr;
    }
    PageCache* c = file->cache_;
    PageBuffer* b = findCached(c, file, page);
    if (!b) {
        b = takeVictim(c);
        if (!b) return nullptr;
        // The buffer gets its owner and its bucket only after a successful read, so a failed one
        // leaves it empty and free for the next request. Only the file's page size is read; in a
        // larger buffer the bytes behind it keep their old contents.
        if (!transfer(file, page, file->pageSize_, b->data, false)) {
            state.error = cacheerr::IoFailed;
            return nullptr;
        }
        b->owner = file;
        b->page = page;
        hash(c, b);
        b->pageSize = file->pageSize_;
        b->dirty = false;
        b->verified = false;
    }
    // Pins are counted: two getPage calls for one page return the same pointer and need two
    // releases.
    ++b->pins;
    toMru(c, b);
    return b->data;
}

uint8_t* PageFile::newPage(PageFile* file, int64_t page) {
    state.error = cacheerr::None;
    if (!knownFile(file)) return nullptr;
    if (page < 0) {
        state.error = cacheerr::IoFailed;
        return nullptr;
    }
    PageCache* c = file->cache_;
    // A second buffer for the same page would later write stale bytes over
    // the new ones, so an existing copy is the one reused.
    PageBuffer* b = findCached(c, file, page);
    if (b && b->pins > 0) {
        state.error = cacheerr::AllPinned;
        return nullptr;
    }
    if (!b) {
        b = takeVictim(c);
        if (!b) return nullptr;
        b->owner = file;
        b->page = page;
        hash(c, b);
    }
    b->pageSize = file->pageSize_;
    // Earlier unwritten changes to this page are given up, and the zeroed page reaches the file
    // only if it is released with releaseChanged.
    b->dirty = false;
    b->verified = false;
    std::memset(b->data, 0, size_t(c->bufferSize_));
    // The count is set rather than raised because both paths arrive here with an unpinned buffer.
    b->pins = 1;
    toMru(c, b);
    return b->data;
}

int PageFile::releaseChanged(PageFile* file, uint8_t* data, bool writeNow) {
    state.error = cacheerr::None;
    if (!knownFile(file)) return -1;
    PageBuffer* b = pinnedBuffer(file, data);
    if (!b) return -1;
    --b->pins;
    int result = 1;
    // Marked before the write so that a failure leaves the page dirty for a later attempt. The pin
    // is given up even when the write fails, so the caller must not release again.
    b->dirty = true;
    if (writeNow && !db::writeBack(b)) result = fail(cacheerr::IoFailed);
    toMru(file->cache_, b);
    return result;
}

int PageFile::releaseUnchanged(PageFile* file, uint8_t* data) {
    state.error = cacheerr::None;
    if (!knownFile(file)) return -1;
    PageBuffer* b = pinnedBuffer(file, data);
    if (!b) return -1;
    --b->pins;
    // Releasing counts as a use, so a page held for a long time becomes the most recent one rather
    // than the next victim.
    toMru(file->cache_, b);
    return 1;
}

// Both functions go straight to the header in front of the data, without the checks that the
// releases make and without setting the cache error.
bool PageFile::isVerified(const uint8_t* data) { return bufferOf(data)->verified; }
void PageFile::setVerified(uint8_t* data, bool verified) { bufferOf(data)->verified = verified; }

}  // namespace db
