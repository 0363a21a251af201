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

#include <cstring>

#include "db/little_endian.h"
#include "platform/dosfs.h"

namespace db::journal {
namespace {

constexpr char kMagic[8] = {'Q', 'F', 'B', 'J', 'R', 'N', 'L', '1'};
constexpr std::size_t kHead = 16;

std::uint32_t fnv1a(const std::uint8_t* p, std::size_t n) {
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

struct Writer {
    std::vector<std::uint8_t> out;
    void u16(unsigned v) {
        std::uint8_t b[2];
        le::store16(b, std::uint16_t(v));
        out.insert(out.end(), b, b + 2);
    }
    void i32(long v) {
        std::uint8_t b[4];
        le::storeInt32(b, std::int32_t(v));
        out.insert(out.end(), b, b + 4);
    }
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
};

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

Builder::Builder(const std::string& label, std::size_t expectedBytes) {
    out_.reserve(expectedBytes + 64 + label.size());
    Writer w{std::move(out_)};
    w.bytes(kMagic, sizeof kMagic);
    w.i32(0);
    w.i32(0);
    std::size_t n = label.size() < 0xFFFF ? label.size() : 0xFFFF;
    w.u16(unsigned(n));
    w.bytes(label.data(), n);
    w.i32(0);  // file count, counted by file()
    out_ = std::move(w.out);
}

void Builder::file(const std::string& hostPath, long length, long rangeCount) {
    std::size_t countAt = kHead + 2 + le::load16(out_.data() + kHead);
    le::storeInt32(out_.data() + countAt, le::loadInt32(out_.data() + countAt) + 1);
    Writer w{std::move(out_)};
    std::size_t n = hostPath.size() < 0xFFFF ? hostPath.size() : 0xFFFF;
    w.u16(unsigned(n));
    w.bytes(hostPath.data(), n);
    w.i32(length);
    w.i32(rangeCount);
    out_ = std::move(w.out);
}

std::uint8_t* Builder::range(long offset, long count) {
    Writer w{std::move(out_)};
    w.i32(offset);
    w.i32(count);
    out_ = std::move(w.out);
    std::size_t at = out_.size();
    out_.resize(at + std::size_t(count));
    return out_.data() + at;
}

std::vector<std::uint8_t>& Builder::finish(bool check) {
    le::storeInt32(out_.data() + 8, std::int32_t(out_.size()));
    if (check) le::store32(out_.data() + 12, fnv1a(out_.data() + kHead, out_.size() - kHead));
    return out_;
}

void Builder::check(std::vector<std::uint8_t>& bytes) {
    if (bytes.size() >= kHead) le::store32(bytes.data() + 12, fnv1a(bytes.data() + kHead, bytes.size() - kHead));
}

std::vector<std::uint8_t> encode(const Journal& journal) {
    std::size_t total = 0;
    for (const FileBefore& f : journal.files)
        for (const Range& r : f.ranges) total += r.bytes.size() + 8;
    Builder b(journal.label, total);
    for (const FileBefore& f : journal.files) {
        b.file(f.hostPath, f.length, long(f.ranges.size()));
        for (const Range& r : f.ranges)
            if (!r.bytes.empty()) std::memcpy(b.range(r.offset, long(r.bytes.size())), r.bytes.data(), r.bytes.size());
            else b.range(r.offset, 0);
    }
    return b.finish();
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
        le::load32(bytes.data() + 12) != fnv1a(bytes.data() + kHead, bytes.size() - kHead))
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
