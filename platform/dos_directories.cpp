// DOS directory services: status, delete, rename, make, remove and change
// directory, drives and their current directories.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <ctime>

#include "platform/dosfs.h"
#include "platform/internal/dos_errors.h"
#include "platform/internal/dos_path.h"
#include "platform/internal/state.h"

namespace platform {

using detail::failCall;
using detail::failWith;
using detail::faultFor;
using detail::resolveFor;
using detail::state;
using detail::succeed;

namespace {

// The caller fills st with stat, which follows symbolic links, so a link is classed by what it
// points to.
EntryKind kindOf(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return EntryKind::File;
    if (S_ISDIR(st.st_mode)) return EntryKind::Directory;
    return EntryKind::Other;
}

}  // namespace

// Fills status from the host entry, in local time. The result is reset first, so on failure the
// caller sees the default values and not those of an earlier call.
int dosStatus(const char* path, EntryStatus& status) {
    status = EntryStatus{};
    detail::ResolvedPath r;
    struct stat st {};
    // A second look, afresh, when the entry went behind the program's back
    // since its path was resolved.
    for (int attempt = 0;; ++attempt) {
        // resolveFor may answer from its cache for Status calls, which is why an entry can be
        // reported as existing and still be missing when stat looks for it.
        if (!resolveFor(FileCall::Status, path, false, r)) return -1;
        if (!r.lastExists) return failWith(doserr::FileNotFound);
        // Tested after the path is resolved, because the fault is matched on the host path and
        // reported with the drive.
        if (int fault = faultFor(FileCall::Status, r.host))
            return failCall(FileCall::Status, fault, r.drive, false);
        if (stat(r.host.c_str(), &st) == 0) break;
        if (errno != ENOENT) return failCall(FileCall::Status, errno, r.drive, false);
        if (attempt == 1) return failWith(doserr::FileNotFound);  // a dangling link
        // Empties the cache so that the second round looks at the disk again.
        detail::forgetResolvedPaths();
    }
    status.kind = kindOf(st);
    status.size = long(st.st_size);
    std::tm tm{};
    time_t t = st.st_mtime;
    localtime_r(&t, &tm);
    status.year = tm.tm_year + 1900;
    status.month = tm.tm_mon + 1;
    status.day = tm.tm_mday;
    status.hour = tm.tm_hour;
    status.minute = tm.tm_min;
    status.second = tm.tm_sec;
    succeed();
    return 0;
}

// Device and inode together identify a file whatever path led to it, so two names of one file
// compare equal. Unlike dosStatus, a failing stat is retried once whatever its errno and then ends
// as FileNotFound, without a critical error.
bool dosFileIdentity(const char* path, FileIdentity& identity) {
    identity = FileIdentity{};
    detail::ResolvedPath r;
    struct stat st {};
    for (int attempt = 0;; ++attempt) {
        if (!resolveFor(FileCall::Status, path, false, r)) return false;
        if (r.lastExists && stat(r.host.c_str(), &st) == 0) break;
        if (attempt == 1 || !r.lastExists) {
            failWith(doserr::FileNotFound);
            return false;
        }
        detail::forgetResolvedPaths();
    }
    identity.device = uint64_t(st.st_dev);
    identity.inode = uint64_t(st.st_ino);
    succeed();
    return true;
}

// Goes through dosStatus, so a status that fails answers false, sets the last error and may call
// the critical-error handler.
bool dosIsFile(const char* path) {
    EntryStatus s;
    return dosStatus(path, s) == 0 && s.kind == EntryKind::File;
}

bool dosIsDirectory(const char* path) {
    EntryStatus s;
    return dosStatus(path, s) == 0 && s.kind == EntryKind::Directory;
}

int dosDelete(const char* path) {
    detail::ResolvedPath r;
    if (!resolveFor(FileCall::Delete, path, true, r)) return -1;
    // No components means the root of a drive, which cannot be deleted.
    if (!r.lastExists || r.components.empty()) return failWith(doserr::FileNotFound);
    struct stat st {};
    // lstat looks at the entry itself: a symbolic link to a directory passes, and unlink then
    // removes the link and not its target.
    if (lstat(r.host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return failWith(doserr::AccessDenied);
    if (int fault = faultFor(FileCall::Delete, r.host))
        return failCall(FileCall::Delete, fault, r.drive, true);
    if (::unlink(r.host.c_str()) != 0) return failCall(FileCall::Delete, errno, r.drive, true);
    detail::syncParentDirectory(r.host);
    succeed();
    return 0;
}

// Both paths are resolved and checked before anything changes. The source is resolved first, so
// its error is the one reported when both are bad.
int dosRename(const char* from, const char* to) {
    detail::ResolvedPath a, b;
    if (!resolveFor(FileCall::Rename, from, true, a)) return -1;
    if (!a.lastExists || a.components.empty()) return failWith(doserr::FileNotFound);
    if (!resolveFor(FileCall::Rename, to, true, b)) return -1;
    if (a.drive != b.drive) return failWith(doserr::NotSameDevice);
    // An existing target in any case is refused, as DOS did.
    if (b.lastExists || b.components.empty()) return failWith(doserr::FileExists);
    if (int fault = faultFor(FileCall::Rename, a.host))
        return failCall(FileCall::Rename, fault, a.drive, true);
    // The target was checked above, but another process could create it in between.
    // RENAME_NOREPLACE makes the kernel refuse in that case, and EEXIST is then reported as
    // FileExists.
    if (::renameat2(AT_FDCWD, a.host.c_str(), AT_FDCWD, b.host.c_str(), RENAME_NOREPLACE) != 0) {
        int e = errno;
        if (e != EINVAL && e != ENOSYS) return failCall(FileCall::Rename, e, a.drive, true);
        // No RENAME_NOREPLACE on this file system: a hard link refuses an
        // existing target; directories cannot be linked and are renamed
        // after the check above.
        struct stat st {};
        // Uses lstat so that a symbolic link to a directory takes the link branch below and is not
        // treated as a directory.
        if (lstat(a.host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            if (::rename(a.host.c_str(), b.host.c_str()) != 0)
                return failCall(FileCall::Rename, errno, a.drive, true);
        } else {
            // The new name is made before the old one is removed, so the file is never without a
            // name.
            if (::link(a.host.c_str(), b.host.c_str()) != 0)
                return failCall(FileCall::Rename, errno, a.drive, true);
            if (::unlink(a.host.c_str()) != 0) return failCall(FileCall::Rename, errno, a.drive, true);
        }
    }
    // The directory that gains the name is synced before the one that loses it, and a rename
    // within one directory syncs it once.
    detail::syncParentDirectory(b.host);
    if (detail::parentOf(a.host) != detail::parentOf(b.host)) detail::syncParentDirectory(a.host);
    succeed();
    return 0;
}

// Puts one file in the place of another, existing or not. Where dosRename refuses an existing
// target, rename here replaces it in one step, so the target name leads to either the old file or
// the new one.
int dosReplace(const char* from, const char* to) {
    detail::ResolvedPath a, b;
    if (!resolveFor(FileCall::Rename, from, true, a)) return -1;
    if (!a.lastExists || a.components.empty()) return failWith(doserr::FileNotFound);
    if (!resolveFor(FileCall::Rename, to, true, b)) return -1;
    if (a.drive != b.drive) return failWith(doserr::NotSameDevice);
    struct stat st {};
    // stat follows links, so a target that is a link to a directory is refused too. A target that
    // does not exist is fine and skips the stat.
    if (b.components.empty() || (b.lastExists && stat(b.host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
        return failWith(doserr::AccessDenied);
    if (lstat(a.host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return failWith(doserr::AccessDenied);
    if (int fault = faultFor(FileCall::Rename, a.host))
        return failCall(FileCall::Rename, fault, a.drive, true);
    if (::rename(a.host.c_str(), b.host.c_str()) != 0)
        return failCall(FileCall::Rename, errno, a.drive, true);
    const std::string directory = detail::parentOf(b.host);
    // A Commit fault is matched on the directory's path, not the file's, and takes the place of
    // the sync of the target directory.
    int synced = faultFor(FileCall::Commit, directory);
    if (synced == 0) synced = detail::syncParentDirectory(b.host);
    if (detail::parentOf(a.host) != directory) detail::syncParentDirectory(a.host);
    // The rename has already taken effect here: -1 with a Commit failure means the new name may
    // not be on disk yet, not that the old target is still in place.
    if (synced != 0) return failCall(FileCall::Commit, synced, b.drive, true);
    succeed();
    return 0;
}

// Syncs the directory that holds the path, not the path itself, and does not ask for the last
// component to exist. A drive's root is refused, as it has no entry in a parent.
int dosCommitDirectory(const char* path) {
    detail::ResolvedPath r;
    if (!resolveFor(FileCall::Commit, path, true, r)) return -1;
    if (r.components.empty()) return failWith(doserr::AccessDenied);
    int synced = faultFor(FileCall::Commit, detail::parentOf(r.host));
    if (synced == 0) synced = detail::syncParentDirectory(r.host);
    if (synced != 0) return failCall(FileCall::Commit, synced, r.drive, true);
    // The directory no longer waits for a sync, so a later dosCommit of a file created there need
    // not repeat it.
    state().dos.directoriesToSync.erase(detail::parentOf(r.host));
    succeed();
    return 0;
}

int dosMakeDirectory(const char* path) {
    detail::ResolvedPath r;
    if (!resolveFor(FileCall::MakeDirectory, path, true, r)) return -1;
    // An existing entry of any kind gives AccessDenied, not FileExists.
    if (r.lastExists) return failWith(doserr::AccessDenied);
    if (int fault = faultFor(FileCall::MakeDirectory, r.host))
        return failCall(FileCall::MakeDirectory, fault, r.drive, true);
    if (::mkdir(r.host.c_str(), 0777) != 0) return failCall(FileCall::MakeDirectory, errno, r.drive, true);
    succeed();
    return 0;
}

int dosRemoveDirectory(const char* path) {
    detail::ResolvedPath r;
    if (!resolveFor(FileCall::RemoveDirectory, path, true, r)) return -1;
    if (!r.lastExists || r.components.empty()) return failWith(doserr::PathNotFound);
    if (int fault = faultFor(FileCall::RemoveDirectory, r.host))
        return failCall(FileCall::RemoveDirectory, fault, r.drive, true);
    // rmdir removes only empty directories; ENOTEMPTY falls to the default of the errno mapping
    // and becomes AccessDenied.
    if (::rmdir(r.host.c_str()) != 0) {
        // Caught before failCall, which would turn ENOENT into FileNotFound, an error about files.
        if (errno == ENOTDIR || errno == ENOENT) return failWith(doserr::PathNotFound);
        return failCall(FileCall::RemoveDirectory, errno, r.drive, true);
    }
    succeed();
    return 0;
}

// Changes only the remembered directory of the drive named by the path. The process's own
// directory and the current drive stay as they are.
int dosChangeDirectory(const char* path) {
    detail::ResolvedPath r;
    if (!resolveFor(FileCall::ChangeDirectory, path, false, r)) return -1;
    if (!r.lastExists) return failWith(doserr::PathNotFound);
    if (int fault = faultFor(FileCall::ChangeDirectory, r.host))
        return failCall(FileCall::ChangeDirectory, fault, r.drive, false);
    struct stat st {};
    if (stat(r.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return failWith(doserr::PathNotFound);
    // Stored as components, so the root is an empty list; dosCurrentDirectory builds the text from
    // it.
    detail::currentDirectoryOf(r.drive) = r.components;
    succeed();
    return 0;
}

int dosCurrentDrive() { return state().dos.currentDrive; }

int dosSetDrive(int drive) {
    if (!dosDriveExists(drive)) return failWith(doserr::InvalidDrive);
    state().dos.currentDrive = drive;
    succeed();
    return 0;
}

// A drive exists when it has a host root assigned.
bool dosDriveExists(int drive) { return !detail::driveRoot(drive).empty(); }

// The root gives "C:\" and the components A and B give "C:\A\B", without a backslash at the end.
// An unknown drive gives an empty string.
std::string dosCurrentDirectory(int drive) {
    if (!dosDriveExists(drive)) return {};
    std::string text(1, char('A' + drive));
    text += ":\\";
    const auto& parts = detail::currentDirectoryOf(drive);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += '\\';
        text += parts[i];
    }
    return text;
}

// Bypasses resolveFor and the error reporting done there. A drive that is not ready yields its
// root, and a bad drive or parameter an empty string; after other errors the host path is returned
// as far as the resolver set it.
std::string hostPath(const char* dosPath) {
    detail::ResolvedPath r;
    int e = detail::resolveDosPath(dosPath, r);
    if (e == doserr::InvalidDrive || e == doserr::InvalidParameter) return {};
    if (e == doserr::NotReady) return detail::driveRoot(r.drive);
    return r.host;
}

// Moves both the process and the DOS side to a host directory. chdir comes first, so that
// current_path returns the directory really entered: /srv/data becomes C:\srv\data.
int enterHostDirectory(const std::string& hostPath) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(hostPath, error);
    if (error || ::chdir(absolute.c_str()) != 0) return -1;
    // Drive C: is the host's root, so the DOS path is the host path with
    // backslashes.
    std::string dos = "C:" + std::filesystem::current_path(error).string();
    if (error) return -1;
    for (char& c : dos)
        if (c == '/') c = '\\';
    // dosChangeDirectory sets the directory of C: but does not select the drive, so both calls are
    // needed.
    if (dosSetDrive(2) != 0) return -1;
    return dosChangeDirectory(dos.c_str()) == 0 ? 0 : -1;
}

}  // namespace platform
