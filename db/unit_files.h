// The files of an open unit of work, held in memory.
//
// While a unit is open every byte the engine reads or writes through its
// file services (db/engine_file.h) lands here instead of on the disk: each
// file the unit touches gets an image of 4 KB blocks, read from the disk the
// first time they are needed and changed in memory; each block knows the
// span of its bytes that really changed, and keeps the disk's bytes from
// before its first change, which the commit's journal needs. Handles that
// name one file (two opens of flteams.db, say) share its image. The disk
// keeps the state before the unit until the unit commits
// (db/unit_of_work.h), which writes the changed bytes out behind a journal;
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
    std::vector<Extent> dirty;   // bytes to write, within finalLength, in order
    std::vector<Extent> undo;    // disk bytes the commit overwrites or cuts (journal), in order
    int image = -1;              // for copyOut and copyOriginal
    int handle = -1;             // a handle of the engine's still open on the file, or -1
    // The disk's bytes from keptLength to originalLength (those the cut
    // takes), read by the commit before it writes anything.
    std::vector<std::uint8_t> cutBytes;
};
std::vector<FileChange> changes();
// Copies the image bytes of an extent of a changed file.
void copyOut(const FileChange& change, const Extent& extent, std::uint8_t* to);
// Copies the bytes the disk held before the unit in part of an undo extent:
// those of changed blocks as kept in memory, those the cut takes from
// cutBytes. False when they are not at hand.
bool copyOriginal(const FileChange& change, long offset, long count, std::uint8_t* to);
// Bytes held in all images (for the figures).
long heldBytes();

}  // namespace db::unitfiles
