// Units of work: begin, commit behind a rollback journal, rollback, and the
// recovery at start-up.
#include "db/unit_of_work.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "db/index_internal.h"
#include "db/table_internal.h"
#include "db/unit_files.h"
#include "db/unit_journal.h"
#include "platform/dosfs.h"

namespace db {
namespace {

struct UnitState {
    bool open = false;
    bool sync = true;
    int error = uniterr::None;
    std::string journalPath;
    std::string label;
};
UnitState& unit() {
    static UnitState s;
    return s;
}

int fail(int code) {
    unit().error = code;
    return -1;
}

// Everything the unit changed is forgotten; the engine's view of the files
// is the disk's again.
void dropChanges() {
    tbl::unitRollingBack();
    unitfiles::discard();
    ixi::reloadAll();
    tbl::unitRolledBack();
    unit().open = false;
}

struct OpenFile {
    int handle = -1;
    bool owned = false;   // opened for the commit (else the engine's own)
    unitfiles::FileChange change;
};

void closeAll(std::vector<OpenFile>& files, bool& ok) {
    for (OpenFile& f : files) {
        if (f.owned && f.handle >= 0 && platform::dosClose(f.handle) != 0) ok = false;
        f.handle = -1;
    }
}

// The disk's bytes the cuts take, read before anything is written; the
// rest of what the journal holds the images kept when the blocks first
// changed.
bool readCutBytes(std::vector<OpenFile>& files) {
    for (OpenFile& f : files) {
        unitfiles::FileChange& c = f.change;
        long count = c.originalLength - c.keptLength;
        if (count <= 0) continue;
        c.cutBytes.resize(std::size_t(count));
        if (platform::dosReadAt(f.handle, c.keptLength, c.cutBytes.data(), count) != count) return false;
    }
    return true;
}

journal::Plan journalPlan(const std::vector<OpenFile>& files) {
    journal::Plan plan{unit().label, {}};
    for (const OpenFile& f : files) {
        journal::FilePlan file{f.change.hostPath, f.change.originalLength, {}};
        for (const unitfiles::Extent& e : f.change.undo) file.ranges.push_back(journal::RangePlan{e.offset, e.length});
        plan.files.push_back(std::move(file));
    }
    return plan;
}

bool fetchOriginal(void* context, std::size_t file, std::size_t range, long within, long count, std::uint8_t* to) {
    const unitfiles::FileChange& c = (*static_cast<const std::vector<OpenFile>*>(context))[file].change;
    return unitfiles::copyOriginal(c, c.undo[range].offset + within, count, to);
}

// Without syncing the journal stays in memory (as SQLite's journal in
// memory): a failure is still undone, a crash is not.
bool writeJournal(const std::vector<OpenFile>& files) {
    if (!unit().sync) return true;
    const std::string& path = unit().journalPath;
    int handle = platform::dosCreate(path.c_str());
    if (handle < 0) return false;
    bool ok = journal::write(handle, journalPlan(files), fetchOriginal,
                             const_cast<std::vector<OpenFile>*>(&files));
    if (ok && platform::dosCommit(handle) != 0) ok = false;
    if (platform::dosClose(handle) != 0) ok = false;
    if (!ok) platform::dosDelete(path.c_str());
    return ok;
}

// What the journal holds, in memory: to put the files back after a failed
// write. False (and the file left out) where the bytes were not at hand.
bool journalInMemory(const std::vector<OpenFile>& files, journal::Journal& j) {
    bool whole = true;
    j.label = unit().label;
    for (const OpenFile& f : files) {
        journal::FileBefore before{f.change.hostPath, f.change.originalLength, {}};
        bool complete = true;
        for (const unitfiles::Extent& e : f.change.undo) {
            journal::Range r{e.offset, std::vector<std::uint8_t>(std::size_t(e.length))};
            if (!unitfiles::copyOriginal(f.change, e.offset, e.length, r.bytes.data())) complete = false;
            before.ranges.push_back(std::move(r));
        }
        if (complete) j.files.push_back(std::move(before));
        else whole = false;
    }
    return whole;
}

// Step 3: the unit's bytes into one file, through a buffer of kChunk bytes.
bool applyChange(const OpenFile& f) {
    constexpr long kChunk = 64 * 1024;
    const unitfiles::FileChange& c = f.change;
    if (c.originalLength >= 0 && c.keptLength < c.originalLength &&
        platform::dosSetLength(f.handle, c.keptLength) != 0)
        return false;
    // (Filled before it is written: not cleared first. Kept for the next
    // commit.)
    static std::uint8_t* bytes = nullptr;
    if (!bytes) bytes = new (std::nothrow) std::uint8_t[kChunk];
    if (!bytes) return false;
    for (const unitfiles::Extent& e : c.dirty)
        for (long at = 0; at < e.length; at += kChunk) {
            unitfiles::Extent piece{e.offset + at, std::min(kChunk, e.length - at)};
            unitfiles::copyOut(c, piece, bytes);
            if (platform::dosWriteAt(f.handle, piece.offset, bytes, piece.length) != piece.length) return false;
        }
    long now = platform::dosFileSize(f.handle);
    if (now < 0 || (now != c.finalLength && platform::dosSetLength(f.handle, c.finalLength) != 0))
        return false;
    return !unit().sync || platform::dosCommit(f.handle) == 0;
}

}  // namespace

void Unit::setJournalPath(const char* dosPath) { unit().journalPath = dosPath ? dosPath : ""; }
void Unit::setSyncing(bool sync) { unit().sync = sync; }
bool Unit::isOpen() { return unit().open; }
int Unit::error() { return unit().error; }

int Unit::begin(const char* label) {
    UnitState& u = unit();
    u.error = uniterr::None;
    if (u.open) return fail(uniterr::AlreadyOpen);
    if (u.journalPath.empty()) return fail(uniterr::NoJournal);
    // The disk must hold everything from before the unit: a rollback goes
    // back to it.
    if (!ixi::writeBackAll()) return fail(uniterr::Preparing);
    tbl::unitBegun();
    unitfiles::start();
    u.label = label ? label : "";
    u.open = true;
    return 1;
}

int Unit::rollback() {
    UnitState& u = unit();
    u.error = uniterr::None;
    if (!u.open) return fail(uniterr::NotOpen);
    dropChanges();
    return 1;
}

int Unit::commit() {
    UnitState& u = unit();
    u.error = uniterr::None;
    if (!u.open) return fail(uniterr::NotOpen);
    if (!ixi::writeBackAll()) {
        dropChanges();
        return fail(uniterr::Preparing);
    }
    std::vector<OpenFile> files;
    for (unitfiles::FileChange& c : unitfiles::changes()) {
        OpenFile f;
        f.change = std::move(c);
        f.handle = f.change.handle;
        if (f.handle < 0) {
            f.handle = platform::dosOpen(("C:" + f.change.hostPath).c_str(), platform::kOpenReadWrite);
            f.owned = true;
        }
        files.push_back(std::move(f));
        if (files.back().handle < 0) {
            bool ok = true;
            closeAll(files, ok);
            dropChanges();
            return fail(uniterr::Preparing);
        }
    }
    bool ok = true;
    if (files.empty()) {
        unitfiles::stop();
        tbl::unitCommitted();
        u.open = false;
        return 1;
    }
    if (!readCutBytes(files) || !writeJournal(files)) {
        closeAll(files, ok);
        dropChanges();
        return fail(uniterr::JournalFailed);
    }
    for (const OpenFile& f : files)
        if (ok && !applyChange(f)) ok = false;
    closeAll(files, ok);
    if (ok && u.sync && platform::dosDelete(u.journalPath.c_str()) != 0) ok = false;
    if (!ok) {
        // Back to the state before the unit; the journal goes only once
        // that is done.
        int code = uniterr::WritingFailed;
        journal::Journal j;
        bool whole = journalInMemory(files, j);
        bool restored = journal::restore(j, u.sync) && whole;
        if (!restored || (u.sync && platform::dosDelete(u.journalPath.c_str()) != 0))
            code = platform::dosIsFile(u.journalPath.c_str()) || !restored ? uniterr::RestorePending : code;
        dropChanges();
        return fail(code);
    }
    unitfiles::stop();
    tbl::unitCommitted();
    u.open = false;
    return 1;
}

int Unit::recover(const char* journalDosPath, std::string& label) {
    UnitState& u = unit();
    u.error = uniterr::None;
    label.clear();
    if (journalDosPath == nullptr || !platform::dosIsFile(journalDosPath)) return 0;
    int handle = platform::dosOpen(journalDosPath, platform::kOpenRead);
    long size = handle >= 0 ? platform::dosFileSize(handle) : -1;
    std::vector<std::uint8_t> bytes(std::size_t(size > 0 ? size : 0));
    bool read = size >= 0 && platform::dosReadAt(handle, 0, bytes.data(), size) == size;
    if (handle >= 0) platform::dosClose(handle);
    if (!read) return fail(uniterr::DamagedJournal);
    journal::Journal j;
    bool whole = journal::decode(bytes, j) == 1;
    label = j.label;
    // A journal cut short was being written when the run stopped: the files
    // were not touched yet.
    if (whole && !journal::restore(j, u.sync)) return fail(uniterr::DamagedJournal);
    if (platform::dosDelete(journalDosPath) != 0) return fail(uniterr::DamagedJournal);
    return 1;
}

}  // namespace db
