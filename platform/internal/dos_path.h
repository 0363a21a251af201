// DOS paths onto host paths. Internal to platform/.
//
// A DOS path is an optional drive letter and colon, then components
// separated by "\" or "/"; a leading separator makes it absolute on its
// drive, otherwise it continues the drive's current directory. "." and ".."
// are taken lexically (".." at a root stays at the root). Drive C: is the
// host root; another letter X: is the directory named by QUILLOR_DRIVE_X.
// Each existing component is matched exactly first, then without regard to
// ASCII case, the first such entry in byte order winning. A component that
// does not exist is taken in lower case (a name the program creates).
#pragma once
#include <string>
#include <vector>

namespace platform::detail {

// The host directory of a drive (0 = A:), "/" for C:, empty when unmapped.
std::string driveRoot(int drive);

struct ResolvedPath {
    int drive = 2;
    std::string host;                      // the host path
    std::vector<std::string> components;   // below the drive's root
    bool lastExists = false;   // the final entry exists (any type); true for a root
    bool parentExists = true;  // every component but the last exists as a directory
    int hostErrno = 0;         // a lookup failed for another reason than absence
};

// Resolve `dosPath`. Returns 0, or a DOS error: InvalidDrive for an
// unmapped or malformed drive, InvalidParameter for an empty or null
// path, NotReady when a mapped drive's directory is absent (the caller
// raises the critical error), PathNotFound is left to the caller
// (parentExists false).
int resolveDosPath(const char* dosPath, ResolvedPath& out);

// Resolve like resolveDosPath, but answer from the cache of paths resolved
// before when it can: a path whose every component existed is looked up on
// the disk once, until something of the program creates, renames or
// deletes a file or directory (forgetResolvedPaths). For the calls that
// touch the entry right afterwards (open, status), which find out when it
// went behind the program's back; `cached` says where the answer came from.
int resolveDosPathCached(const char* dosPath, ResolvedPath& out, bool& cached);
// Drop every cached resolution (after a create, rename or delete).
void forgetResolvedPaths();

// ASCII-only lower case (never the locale's).
std::string asciiLower(std::string text);

// The current directory components of a drive (loading C:'s from the host
// at first use).
std::vector<std::string>& currentDirectoryOf(int drive);

// The directory part of a host path ("/" for a file in the root).
std::string parentOf(const std::string& hostPath);
// Commit a host path's directory: 0, or the host errno. Most callers take
// it as best effort; dosReplace reports it, as its caller's save is not on
// the disk until the directory is.
int syncParentDirectory(const std::string& hostPath);

}  // namespace platform::detail
