// File images of an open unit of work.
//
// An image knows the file's length on the disk when the unit first touched
// it, its length now, and the lowest length it was cut to ("kept": disk
// bytes at or above it no longer belong to the file, so a block read there
// reads as zeros, as a cut and re-grown file does).
#include "db/unit_files.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "platform/dosfs.h"

namespace db::unitfiles {
namespace {

// An unreasonable unit (far beyond a season's files) fails instead of
// taking all memory.
constexpr long kMaxHeldBytes = 256L * 1024 * 1024;
// Blocks brought in by one read of the disk.
constexpr long kReadAhead = 16;

// Blocks freed at the end of a unit are kept for the next one (up to
// kPooledBlocks): a unit per period or pass would otherwise hand its memory
// back to the system and have it faulted in afresh each time.
constexpr std::size_t kPooledBlocks = 2048;

std::vector<std::uint8_t*>& pool() {
    // Never destroyed: images may still give blocks back at exit.
    static auto* blocks = [] {
        auto* v = new std::vector<std::uint8_t*>;
        v->reserve(kPooledBlocks);
        return v;
    }();
    return *blocks;
}

struct GiveBack {
    void operator()(std::uint8_t* bytes) const {
        if (pool().size() < kPooledBlocks) pool().push_back(bytes);
        else delete[] bytes;
    }
};
using BlockBytes = std::unique_ptr<std::uint8_t[], GiveBack>;

BlockBytes takeBlock() {
    if (pool().empty()) return BlockBytes(new (std::nothrow) std::uint8_t[kBlockSize]);
    BlockBytes bytes(pool().back());
    pool().pop_back();
    return bytes;
}

struct Block {
    BlockBytes bytes;   // null until loaded
    bool dirty = false;
};

struct Image {
    platform::FileIdentity identity;
    std::string hostPath;
    long diskLength = 0;
    long kept = 0;
    long length = 0;
    bool created = false;
    bool changed = false;
    long lastLoaded = -2;   // the block loaded last: read-ahead follows a walk
    std::vector<Block> blocks;
};

struct State {
    bool active = false;
    std::vector<std::unique_ptr<Image>> images;
    std::vector<int> imageOf;   // by handle: index into images + 1, 0 unknown
    long held = 0;
};
State& state() {
    static State s;
    return s;
}

Image* imageFor(int handle) {
    State& s = state();
    if (handle < 0) return nullptr;
    if (std::size_t(handle) < s.imageOf.size() && s.imageOf[std::size_t(handle)] > 0)
        return s.images[std::size_t(s.imageOf[std::size_t(handle)] - 1)].get();
    platform::FileIdentity identity;
    if (!platform::dosHandleIdentity(handle, identity)) return nullptr;
    int found = -1;
    for (std::size_t i = 0; i < s.images.size(); ++i)
        if (s.images[i]->identity == identity) found = int(i);
    if (found < 0) {
        long size = platform::dosFileSize(handle);
        if (size < 0) return nullptr;
        auto image = std::unique_ptr<Image>(new (std::nothrow) Image);
        if (!image) return nullptr;
        image->identity = identity;
        image->hostPath = platform::dosHandleHostPath(handle);
        image->diskLength = image->kept = image->length = size;
        s.images.push_back(std::move(image));
        found = int(s.images.size()) - 1;
    }
    if (std::size_t(handle) >= s.imageOf.size()) s.imageOf.resize(std::size_t(handle) + 16, 0);
    s.imageOf[std::size_t(handle)] = found + 1;
    return s.images[std::size_t(found)].get();
}

// Block n of the image, loaded through `handle` when needed; null on a
// failed read or when memory runs out.
bool held(const Image& image, long n) {
    return std::size_t(n) < image.blocks.size() && image.blocks[std::size_t(n)].bytes;
}

// Block n of the image, loaded through `handle` when needed (when it follows
// the block loaded last, with the blocks after it that are not held yet, up
// to kReadAhead, in one read); null on a failed read or when memory runs
// out.
Block* blockAt(Image& image, int handle, long n) {
    if (held(image, n)) return &image.blocks[std::size_t(n)];
    State& s = state();
    long start = n * kBlockSize;
    long valid = std::min(image.diskLength, image.kept);
    long count = 1;
    const long ahead = image.lastLoaded + 1 == n ? kReadAhead : 1;
    while (count < ahead && start + count * kBlockSize < valid && !held(image, n + count)) ++count;
    image.lastLoaded = n + count - 1;
    if (s.held + count * kBlockSize > kMaxHeldBytes) return nullptr;
    static std::vector<std::uint8_t> buffer;
    buffer.resize(std::size_t(count * kBlockSize));
    long got = 0;
    if (start < valid) {
        got = platform::dosReadAt(handle, start, buffer.data(), std::min(count * kBlockSize, valid - start));
        if (got < 0) return nullptr;
    }
    if (image.blocks.size() < std::size_t(n + count)) image.blocks.resize(std::size_t(n + count));
    for (long k = 0; k < count; ++k) {
        Block& b = image.blocks[std::size_t(n + k)];
        b.bytes = takeBlock();
        if (!b.bytes) return nullptr;
        long have = std::clamp(got - k * kBlockSize, 0L, kBlockSize);
        if (have > 0) std::memcpy(b.bytes.get(), buffer.data() + k * kBlockSize, std::size_t(have));
        std::memset(b.bytes.get() + have, 0, std::size_t(kBlockSize - have));
        s.held += kBlockSize;
    }
    return &image.blocks[std::size_t(n)];
}

// Walks the bytes [offset, offset + count) block by block: step(block,
// offset in the block, bytes, bytes done before) returns false to stop.
template <typename Step>
bool eachBlock(long offset, long count, Step step) {
    for (long at = offset, done = 0; done < count;) {
        long n = at / kBlockSize, within = at % kBlockSize;
        long take = std::min(kBlockSize - within, count - done);
        if (!step(n, within, take, done)) return false;
        done += take;
        at += take;
    }
    return true;
}

}  // namespace

bool active() { return state().active; }

void start() {
    stop();
    state().active = true;
}

void stop() {
    State& s = state();
    s.images.clear();
    s.imageOf.clear();
    s.held = 0;
    s.active = false;
}

void discard() {
    State& s = state();
    for (const auto& image : s.images)
        if (image->created) platform::dosDelete(("C:" + image->hostPath).c_str());
    stop();
}

long readAt(int handle, long offset, void* buffer, long count) {
    Image* image = imageFor(handle);
    if (image == nullptr || offset < 0 || count < 0) return -1;
    long end = std::min(image->length, offset + count);
    if (end <= offset) return 0;
    auto* out = static_cast<std::uint8_t*>(buffer);
    bool ok = eachBlock(offset, end - offset, [&](long n, long within, long take, long done) {
        Block* b = blockAt(*image, handle, n);
        if (b) std::memcpy(out + done, b->bytes.get() + within, std::size_t(take));
        return b != nullptr;
    });
    return ok ? end - offset : -1;
}

long writeAt(int handle, long offset, const void* buffer, long count) {
    Image* image = imageFor(handle);
    if (image == nullptr || offset < 0 || count < 0) return -1;
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    bool ok = eachBlock(offset, count, [&](long n, long within, long take, long done) {
        Block* b = blockAt(*image, handle, n);
        if (b == nullptr) return false;
        std::memcpy(b->bytes.get() + within, in + done, std::size_t(take));
        b->dirty = true;
        return true;
    });
    if (!ok) return -1;
    if (count > 0) image->changed = true;
    image->length = std::max(image->length, offset + count);
    return count;
}

int setLength(int handle, long length) {
    Image* image = imageFor(handle);
    if (image == nullptr || length < 0) return -1;
    if (length < image->length) {
        // The cut part reads as zeros from now on, in memory and on disk.
        image->kept = std::min(image->kept, length);
        long first = (length + kBlockSize - 1) / kBlockSize;
        for (std::size_t n = std::size_t(first); n < image->blocks.size(); ++n) {
            if (image->blocks[n].bytes) state().held -= kBlockSize;
            image->blocks[n] = Block{};
        }
        if (image->blocks.size() > std::size_t(first)) image->blocks.resize(std::size_t(first));
        if (length % kBlockSize != 0 && std::size_t(length / kBlockSize) < image->blocks.size()) {
            Block& b = image->blocks[std::size_t(length / kBlockSize)];
            if (b.bytes) {
                long from = length % kBlockSize;
                std::memset(b.bytes.get() + from, 0, std::size_t(kBlockSize - from));
                b.dirty = true;
            }
        }
    }
    if (length != image->length) image->changed = true;
    image->length = length;
    return 0;
}

long length(int handle) {
    Image* image = imageFor(handle);
    return image ? image->length : -1;
}

void closing(int handle) {
    State& s = state();
    if (handle >= 0 && std::size_t(handle) < s.imageOf.size()) s.imageOf[std::size_t(handle)] = 0;
}

void created(int handle) {
    Image* image = imageFor(handle);
    if (image) {
        image->created = true;
        image->changed = true;
    }
}

std::vector<FileChange> changes() {
    std::vector<FileChange> list;
    State& s = state();
    for (std::size_t i = 0; i < s.images.size(); ++i) {
        const Image& image = *s.images[i];
        if (!image.changed) continue;
        FileChange c;
        c.hostPath = image.hostPath;
        c.originalLength = image.created ? -1 : image.diskLength;
        c.finalLength = image.length;
        c.keptLength = std::min(image.kept, image.diskLength);
        c.image = int(i);
        auto add = [](std::vector<Extent>& to, long from, long until) {
            if (until <= from) return;
            if (!to.empty() && to.back().offset + to.back().length == from) to.back().length += until - from;
            else to.push_back(Extent{from, until - from});
        };
        long cut = std::min(c.keptLength, c.finalLength);
        for (std::size_t n = 0; n < image.blocks.size(); ++n) {
            if (!image.blocks[n].dirty) continue;
            long from = long(n) * kBlockSize;
            long until = std::min(from + kBlockSize, image.length);
            add(c.dirty, from, until);
            // The disk bytes this block overwrites (those below the cut; the
            // rest are part of the cut itself).
            add(c.undo, from, std::min(until, cut));
        }
        // Everything from the cut to the old end of the file is lost by the
        // cut, so it is kept for the undo too.
        if (!image.created && cut < image.diskLength) {
            std::vector<Extent> merged;
            for (const Extent& e : c.undo)
                if (e.offset < cut) add(merged, e.offset, std::min(e.offset + e.length, cut));
            add(merged, cut, image.diskLength);
            c.undo = merged;
        }
        if (image.created) c.undo.clear();
        list.push_back(std::move(c));
    }
    return list;
}

void copyOut(const FileChange& change, const Extent& extent, std::uint8_t* to) {
    const Image& image = *state().images[std::size_t(change.image)];
    eachBlock(extent.offset, extent.length, [&](long n, long within, long take, long done) {
        const Block* b = std::size_t(n) < image.blocks.size() ? &image.blocks[std::size_t(n)] : nullptr;
        if (b && b->bytes) std::memcpy(to + done, b->bytes.get() + within, std::size_t(take));
        else std::memset(to + done, 0, std::size_t(take));
        return true;
    });
}

long heldBytes() { return state().held; }

}  // namespace db::unitfiles
