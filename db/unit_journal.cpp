// The journal of a unit of work. All integers little-endian.
//
//   offset  width  field
//        0      8  magic "QFBJRNL1"
//        8      4  total length T of the journal in bytes
//       12      4  check: FNV-1a (32-bit) of bytes 16 .. T-1
//       16      2  label length n
//       18      n  label text (what the unit was: "Period 061393", ...)
//   18 + n      4  file count
//   then for each file:
//               2  path length m
//               m  host path of the file
//               4  its length before the unit (signed; -1: it did not exist)
//               4  range count
//   and for each range:
//               4  offset in the file
//               4  byte count k
//               k  the bytes there before the unit
//
//   "QFBJRNL1" | T | check | 0D 00 "Period 061393" | 01 00 00 00
//   | 1A 00 "/home/me/league/flteams.db" | 48 0B 00 00 | 01 00 00 00
//   | 00 00 00 00 | 00 10 00 00 | 4096 bytes ...
//
// A journal is written whole and synced before any file is changed, so one
// whose length or check does not hold was cut short while being written:
// the files were never touched, and only its label is of use.
#include "db/unit_journal.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "db/little_endian.h"
#include "platform/dosfs.h"

namespace db::journal {
namespace {

constexpr char kMagic[8] = {'Q', 'F', 'B', 'J', 'R', 'N', 'L', '1'};
constexpr std::size_t kHead = 16;

constexpr std::uint32_t kFnvStart = 2166136261u;
std::uint32_t fnv1a(std::uint32_t h, const void* bytes, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

struct Reader {
    const std::vector<std::uint8_t>& in;
    std::size_t at = 0;
    std::size_t end = 0;
    bool ok = true;
    bool need(std::size_t n) {
        if (!ok || end - at < n) ok = false;
        return ok;
    }
    unsigned u16() {
        if (!need(2)) return 0;
        unsigned v = le::load16(in.data() + at);
        at += 2;
        return v;
    }
    long i32() {
        if (!need(4)) return 0;
        long v = le::loadInt32(in.data() + at);
        at += 4;
        return v;
    }
    std::string text(std::size_t n) {
        if (!need(n)) return {};
        std::string s(reinterpret_cast<const char*>(in.data() + at), n);
        at += n;
        return s;
    }
};

// The host path as a DOS path of drive C:, which is the host root.
std::string dosPathOf(const std::string& hostPath) { return "C:" + hostPath; }

bool restoreFile(const FileBefore& file, bool sync) {
    std::string path = dosPathOf(file.hostPath);
    if (file.length < 0) {
        if (!platform::dosIsFile(path.c_str())) return true;
        return platform::dosDelete(path.c_str()) == 0;
    }
    int handle = platform::dosIsFile(path.c_str()) ? platform::dosOpen(path.c_str(), platform::kOpenReadWrite)
                                                    : platform::dosCreate(path.c_str());
    if (handle < 0) return false;
    bool ok = true;
    for (const Range& r : file.ranges)
        if (platform::dosWriteAt(handle, r.offset, r.bytes.data(), long(r.bytes.size())) != long(r.bytes.size()))
            ok = false;
    if (ok && platform::dosSetLength(handle, file.length) != 0) ok = false;
    if (ok && sync && platform::dosCommit(handle) != 0) ok = false;
    if (platform::dosClose(handle) != 0) ok = false;
    return ok;
}

}  // namespace

namespace {

// The bytes of a journal after its head (magic, length, check), handed to
// put(bytes, count) in order; range bytes are fetched a piece at a time.
template <typename Put>
bool walk(const Plan& plan, FetchBytes fetch, void* context, Put&& put) {
    std::uint8_t field[4];
    auto u16 = [&](std::size_t v) {
        le::store16(field, std::uint16_t(v));
        put(field, 2);
    };
    auto i32 = [&](long v) {
        le::storeInt32(field, std::int32_t(v));
        put(field, 4);
    };
    std::size_t n = std::min<std::size_t>(plan.label.size(), 0xFFFF);
    u16(n);
    put(plan.label.data(), n);
    i32(long(plan.files.size()));
    std::uint8_t piece[4096];
    for (std::size_t f = 0; f < plan.files.size(); ++f) {
        const FilePlan& file = plan.files[f];
        n = std::min<std::size_t>(file.hostPath.size(), 0xFFFF);
        u16(n);
        put(file.hostPath.data(), n);
        i32(file.length);
        i32(long(file.ranges.size()));
        for (std::size_t r = 0; r < file.ranges.size(); ++r) {
            const RangePlan& range = file.ranges[r];
            i32(range.offset);
            i32(range.count);
            for (long within = 0; within < range.count;) {
                long step = std::min<long>(long(sizeof piece), range.count - within);
                if (!fetch(context, f, r, within, step, piece)) return false;
                put(piece, std::size_t(step));
                within += step;
            }
        }
    }
    return true;
}

std::size_t lengthOf(const Plan& plan) {
    std::size_t total = kHead + 2 + std::min<std::size_t>(plan.label.size(), 0xFFFF) + 4;
    for (const FilePlan& f : plan.files) {
        total += 2 + std::min<std::size_t>(f.hostPath.size(), 0xFFFF) + 8;
        for (const RangePlan& r : f.ranges) total += 8 + std::size_t(r.count);
    }
    return total;
}

void head(std::uint8_t* to, std::size_t total, std::uint32_t check) {
    std::memcpy(to, kMagic, sizeof kMagic);
    le::storeInt32(to + 8, std::int32_t(total));
    le::store32(to + 12, check);
}

// Sequential writes through a buffer of kChunk bytes.
class ChunkWriter {
public:
    static constexpr std::size_t kChunk = 64 * 1024;
    explicit ChunkWriter(int handle) : handle_(handle), buffer_(new (std::nothrow) std::uint8_t[kChunk]) {
        ok_ = buffer_ != nullptr;
    }
    void put(const void* bytes, std::size_t count) {
        const auto* from = static_cast<const std::uint8_t*>(bytes);
        while (ok_ && count > 0) {
            std::size_t take = std::min(count, kChunk - used_);
            std::memcpy(buffer_.get() + used_, from, take);
            used_ += take;
            from += take;
            count -= take;
            if (used_ == kChunk) flush();
        }
    }
    bool flush() {
        if (ok_ && used_ > 0) ok_ = platform::dosWrite(handle_, buffer_.get(), long(used_)) == long(used_);
        used_ = 0;
        return ok_;
    }

private:
    int handle_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t used_ = 0;
    bool ok_ = true;
};

}  // namespace

bool write(int handle, const Plan& plan, FetchBytes fetch, void* context) {
    std::uint32_t check = kFnvStart;
    if (!walk(plan, fetch, context, [&](const void* p, std::size_t n) { check = fnv1a(check, p, n); }))
        return false;
    ChunkWriter out(handle);
    std::uint8_t first[kHead];
    head(first, lengthOf(plan), check);
    out.put(first, kHead);
    return walk(plan, fetch, context, [&](const void* p, std::size_t n) { out.put(p, n); }) && out.flush();
}

std::vector<std::uint8_t> encode(const Journal& journal) {
    Plan plan{journal.label, {}};
    for (const FileBefore& f : journal.files) {
        FilePlan file{f.hostPath, f.length, {}};
        for (const Range& r : f.ranges) file.ranges.push_back(RangePlan{r.offset, long(r.bytes.size())});
        plan.files.push_back(std::move(file));
    }
    auto fetch = [](void* context, std::size_t f, std::size_t r, long within, long count, std::uint8_t* to) {
        const auto& bytes = static_cast<const Journal*>(context)->files[f].ranges[r].bytes;
        std::memcpy(to, bytes.data() + within, std::size_t(count));
        return true;
    };
    std::vector<std::uint8_t> out(kHead);
    out.reserve(lengthOf(plan));
    walk(plan, fetch, const_cast<Journal*>(&journal),
         [&](const void* p, std::size_t n) { out.insert(out.end(), static_cast<const std::uint8_t*>(p), static_cast<const std::uint8_t*>(p) + n); });
    head(out.data(), out.size(), fnv1a(kFnvStart, out.data() + kHead, out.size() - kHead));
    return out;
}

int decode(const std::vector<std::uint8_t>& bytes, Journal& journal) {
    journal = Journal{};
    if (bytes.size() < kHead + 2 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return 0;
    Reader r{bytes, kHead, bytes.size()};
    unsigned n = r.u16();
    journal.label = r.text(n);
    if (!r.ok) journal.label.clear();
    long total = le::loadInt32(bytes.data() + 8);
    if (total < long(kHead) || std::size_t(total) != bytes.size() ||
        le::load32(bytes.data() + 12) != fnv1a(kFnvStart, bytes.data() + kHead, bytes.size() - kHead))
        return 0;
    long files = r.i32();
    for (long i = 0; r.ok && i < files; ++i) {
        FileBefore f;
        f.hostPath = r.text(r.u16());
        f.length = r.i32();
        long ranges = r.i32();
        for (long k = 0; r.ok && k < ranges; ++k) {
            Range range;
            range.offset = r.i32();
            long count = r.i32();
            if (count < 0 || range.offset < 0 || !r.need(std::size_t(count))) break;
            range.bytes.assign(bytes.begin() + long(r.at), bytes.begin() + long(r.at) + count);
            r.at += std::size_t(count);
            f.ranges.push_back(std::move(range));
        }
        journal.files.push_back(std::move(f));
    }
    return r.ok && r.at == r.end ? 1 : 0;
}

bool restore(const Journal& journal, bool sync) {
    bool ok = true;
    for (const FileBefore& f : journal.files)
        if (!restoreFile(f, sync)) ok = false;
    return ok;
}

}  // namespace db::journal
