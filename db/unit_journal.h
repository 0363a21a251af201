// The rollback journal of a unit of work: what the files held before the
// unit, written and synced before the unit's changes reach them, and removed
// once they have. A journal found later means the unit did not finish: its
// contents put every file back as it was before the unit. Format in
// unit_journal.cpp.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace db::journal {

struct Range {
    long offset = 0;
    std::vector<std::uint8_t> bytes;   // the file's bytes there before the unit
};

struct FileBefore {
    std::string hostPath;
    long length = 0;                   // -1: the file did not exist
    std::vector<Range> ranges;
};

struct Journal {
    std::string label;
    std::vector<FileBefore> files;
};

std::vector<std::uint8_t> encode(const Journal& journal);

// A journal described without its range bytes, which are fetched piece by
// piece while it is written, so that it is never built whole in memory.
struct RangePlan {
    long offset = 0;
    long count = 0;
};
struct FilePlan {
    std::string hostPath;
    long length = 0;                   // -1: the file did not exist
    std::vector<RangePlan> ranges;
};
struct Plan {
    std::string label;
    std::vector<FilePlan> files;
};
// Fills `to` with bytes [within, within + count) of range `range` of file
// `file`; false when they cannot be had.
using FetchBytes = bool (*)(void* context, std::size_t file, std::size_t range, long within, long count,
                            std::uint8_t* to);
// Writes the journal of `plan` into the empty file `handle` (its length and
// check filled in) through a buffer of bounded size; false when a write or
// a fetch fails.
bool write(int handle, const Plan& plan, FetchBytes fetch, void* context);

// 1 a whole journal; 0 a torn or foreign one (only the label, when it
// could be read).
int decode(const std::vector<std::uint8_t>& bytes, Journal& journal);

// Puts every file back as the journal says; all are tried. With `sync` each
// file is committed to the disk. True when every file was restored.
bool restore(const Journal& journal, bool sync);

}  // namespace db::journal
