// The engine's file services: the page cache, the index library, the table
// data files and the record files reach the disk only through these, so the
// platform's file layer (and its fault injection) stands behind every byte
// they move, and an open unit of work (db/unit_of_work.h) can hold those
// bytes in memory until it commits (db/unit_files.h).
//
// All return -1 on failure. Handles are plain small integers.
#pragma once
#include <string>

namespace db::engine_file {

// Whether a unit of work holds the changes in memory now.
bool holdingChanges();

int openReadWrite(const char* path);
// Creates or truncates, read/write. Inside a unit an existing file is not
// cut on the disk but in the unit's image of it.
int createNew(const char* path);
// Positional transfers; the bytes moved (a short read at the end of the
// file is not an error).
long readAt(int handle, long offset, void* buffer, long count);
long writeAt(int handle, long offset, const void* buffer, long count);
int setLength(int handle, long length);
long length(int handle);
// fsync; a failure is a failed commit. Inside a unit nothing is on the disk
// yet: the unit syncs at its commit.
int commit(int handle);
int close(int handle);
// The host file a path names (matched without regard to case), or "" when it
// cannot be resolved; two paths name one file when these are equal.
std::string identity(const char* path);

}  // namespace db::engine_file
