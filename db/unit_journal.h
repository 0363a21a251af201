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

// Builds a journal in place, so that the bytes before the unit are read
// straight into it: file() for each file, then range() for each of its
// ranges, then finish().
class Builder {
public:
    Builder(const std::string& label, std::size_t expectedBytes);
    void file(const std::string& hostPath, long length, long rangeCount);
    // Room for the `count` bytes of a range at `offset` in the file.
    std::uint8_t* range(long offset, long count);
    // The whole journal, its length (and, unless it stays in memory, its
    // check) filled in.
    std::vector<std::uint8_t>& finish(bool check = true);
    // Fills in the check of a journal finished without one.
    static void check(std::vector<std::uint8_t>& bytes);

private:
    std::vector<std::uint8_t> out_;
};
// 1 a whole journal; 0 a torn or foreign one (only the label, when it
// could be read).
int decode(const std::vector<std::uint8_t>& bytes, Journal& journal);

// Puts every file back as the journal says; all are tried. With `sync` each
// file is committed to the disk. True when every file was restored.
bool restore(const Journal& journal, bool sync);

}  // namespace db::journal
