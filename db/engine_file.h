// The engine's few file services: the page cache and the index library reach
// the disk only through these, so the platform's file layer (and its fault
// injection) stands behind every byte they move.
//
// All return -1 on failure. Handles are plain small integers.
#pragma once
#include <string>

namespace db::engine_file {

int openReadWrite(const char* path);
int createNew(const char* path);     // create or truncate, read/write
long read(int handle, void* buffer, long count);
long write(int handle, const void* buffer, long count);
long seekTo(int handle, long offset);  // from the start; the new position
int commit(int handle);                // fsync; a failure is a failed commit
int close(int handle);
// The host file a path names (matched without regard to case), or "" when it
// cannot be resolved; two paths name one file when these are equal.
std::string identity(const char* path);

}  // namespace db::engine_file
