// The files of an open unit of work, held in memory.
//
// While a unit is open every byte the engine reads or writes through its
// file services (db/engine_file.h) lands here instead of on the disk: each
// file the unit touches gets an image of 4 KB blocks, read from the disk the
// first time they are needed, changed in memory, and marked dirty. Handles
// that name one file (two opens of flteams.db, say) share its image. The
// disk keeps the state before the unit until the unit commits
// (db/unit_of_work.h), which writes the dirty blocks out behind a journal;
// a rollback simply drops the images.
//
// Every call returns what the platform call it stands for would (bytes
// moved, 0, or -1 on failure); a failure to load a block from the disk is
// the platform's failure.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace db::unitfiles {

constexpr long kBlockSize = 4096;

bool active();
// Starts holding files (no images yet).
void start();
// Drops every image and stops holding files; files the unit created are
// deleted again.
void discard();
// Stops holding files once the images are on the disk (a commit).
void stop();

long readAt(int handle, long offset, void* buffer, long count);
long writeAt(int handle, long offset, const void* buffer, long count);
int setLength(int handle, long length);
long length(int handle);
// The handle is being closed: later handles of the file find its image by
// the file's identity.
void closing(int handle);
// The file of `handle` did not exist before the unit (it was just created).
void created(int handle);

struct Extent {
    long offset = 0;
    long length = 0;
};

// What the commit needs of one file the unit changed.
struct FileChange {
    std::string hostPath;
    long originalLength = 0;     // -1: the unit created the file
    long finalLength = 0;
    long keptLength = 0;         // the disk bytes below this stay valid; cut there first
    std::vector<Extent> dirty;   // blocks to write, within finalLength, in order
    std::vector<Extent> undo;    // disk bytes the commit overwrites or cuts (journal)
    int image = -1;              // for copyOut
};
std::vector<FileChange> changes();
// Copies the image bytes of an extent of a changed file.
void copyOut(const FileChange& change, const Extent& extent, std::uint8_t* to);
// Bytes held in all images (for the figures).
long heldBytes();

}  // namespace db::unitfiles
