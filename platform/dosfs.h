// DOS file services on the host file system.
//
// Paths are DOS texts exactly as the program builds them: an optional drive
// letter and colon, "\" or "/" as separators, any case. Drive C: is the host
// root "/"; other letters exist only when the environment maps them
// (QUILLOR_DRIVE_A=/media/floppy and so on); an unmapped drive is not a
// legal drive. Each existing component is matched exactly first, then
// without regard to (ASCII) case, the first match in byte order winning; a
// component the program creates gets its name in lower case. A path without
// a drive uses the current drive, a relative path that drive's current
// directory (one per drive, as DOS keeps them).
//
// Every call returns -1 (or false) on failure and leaves a DOS error code in
// dosLastError(). Failures that DOS reported through the critical-error
// interrupt (a write-protected disk, a drive not ready, write and read
// faults) first reach the handler of platform/critical.h, inside the call.
// Files are opened close-on-exec. EINTR is retried inside the layer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// DOS error codes left by a failing call.
namespace doserr {
constexpr int None = 0;
constexpr int InvalidFunction = 1;
constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;
constexpr int TooManyOpenFiles = 4;
constexpr int AccessDenied = 5;
constexpr int InvalidHandle = 6;
constexpr int OutOfMemory = 8;
constexpr int InvalidDrive = 15;
constexpr int NotSameDevice = 17;
constexpr int NoMoreFiles = 18;
constexpr int WriteProtected = 19;
constexpr int NotReady = 21;
constexpr int WriteFault = 29;
constexpr int ReadFault = 30;
constexpr int GeneralFailure = 31;
constexpr int DiskFull = 39;
constexpr int FileExists = 80;
constexpr int InvalidParameter = 87;
}  // namespace doserr

int dosLastError();

// Open modes (the low bits of DOS service 3Dh).
constexpr int kOpenRead = 0;
constexpr int kOpenWrite = 1;
constexpr int kOpenReadWrite = 2;

// Seek origins (DOS service 42h).
constexpr int kSeekSet = 0;
constexpr int kSeekCurrent = 1;
constexpr int kSeekEnd = 2;

// Service 3Ch: create or truncate a file, opened for reading and writing.
// Created with mode 0666 less the umask. Returns a handle >= 0 or -1.
int dosCreate(const char* path);
// Service 5Bh: create a new file; fails (FileExists) if it exists in any case.
int dosCreateNew(const char* path);
// Service 3Dh. Only regular files (or links to them) open; a directory, FIFO,
// device or socket is "file not found".
int dosOpen(const char* path, int mode);
int dosClose(int handle);
// Bytes transferred (a short read at end of file is not an error), or -1.
// A short write is a write fault.
long dosRead(int handle, void* buffer, long count);
long dosWrite(int handle, const void* buffer, long count);
// New position from the start of the file, or -1.
long dosSeek(int handle, long offset, int origin);
// Read or write at a file offset, as a seek and a read or write would, in
// one call and without moving the file position (for the engine's many
// small record reads). Failures map exactly as dosRead and dosWrite do.
long dosReadAt(int handle, long offset, void* buffer, long count);
long dosWriteAt(int handle, long offset, const void* buffer, long count);
// Change the length of the file to `length` (extending with zeros).
int dosSetLength(int handle, long length);
// Commit buffers to the disk (fdatasync), with the directory entry of the
// file when it is new there.
int dosCommit(int handle);
// Size of an open file, or -1.
long dosFileSize(int handle);
// The host path an open handle was opened by (absolute), "" for an unknown
// handle. For the engine's journal, which must name the files it restores.
std::string dosHandleHostPath(int handle);

int dosDelete(const char* path);
// Refuses to replace an existing target (FileExists), as DOS did. Delete
// and rename also commit the directory they change.
int dosRename(const char* from, const char* to);
// The rename DOS lacked: puts the file `from` in place of `to` in one step,
// replacing an existing `to` (matched in any case, keeping its spelling),
// then commits the directory. At every moment one of the two files is
// there under the name `to` (or, before the rename, `to` is as it was), so a
// save written under a temporary name and committed cannot lose the old
// file. A target that is a directory is AccessDenied; another drive
// NotSameDevice. A failed directory commit fails the call (a write fault)
// although the rename itself happened.
int dosReplace(const char* from, const char* to);
// Commit the directory that holds `path` (an entry made or renamed there),
// reporting a failure as a write fault: the commits inside dosRename and
// dosDelete are only attempted, for callers whose work is done once the
// name has changed. 0 or -1.
int dosCommitDirectory(const char* path);

enum class EntryKind { Missing, File, Directory, Other };
struct EntryStatus {
    EntryKind kind = EntryKind::Missing;
    long size = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
// Status of a path; kind Missing (and -1) when it does not exist. FIFOs,
// devices and sockets are Other, which callers treat as missing.
int dosStatus(const char* path, EntryStatus& status);
bool dosIsFile(const char* path);       // a regular file or a link to one
bool dosIsDirectory(const char* path);

int dosMakeDirectory(const char* path);
int dosRemoveDirectory(const char* path);
int dosChangeDirectory(const char* path);
// Make a host directory (absolute or relative to the process's directory)
// the process's and drive C:'s current directory, and C: the current
// drive, as a program started there would find them. 0, or -1.
int enterHostDirectory(const std::string& hostPath);

// Drives are numbered 0 = A:, 1 = B:, 2 = C: ...
int dosCurrentDrive();
int dosSetDrive(int drive);           // -1 (InvalidDrive) when not mapped
bool dosDriveExists(int drive);
// The current directory of a drive as DOS reports it, "C:\HOME\ME" (no
// trailing backslash except for a root, "C:\"); components spelled as on disk.
std::string dosCurrentDirectory(int drive);

// Directory search (services 4Eh / 4Fh). Matches DOS wildcards (* and ?,
// 8.3 style) without regard to case and returns regular files only (and
// directories when kFindDirectories is given), in name order (case-folded),
// skipping dot-files and names that are not valid 8.3 names.
constexpr int kFindDirectories = 0x10;
struct FindData {
    std::string name;  // as spelled on disk
    long size = 0;
    bool directory = false;
    // Internal state of the search.
    std::string pattern;
    int attributes = 0;
    std::string directoryPath;
    std::size_t next = 0;
    std::string lastKey;  // sort key of the entry returned last
    int drive = 2;
};
int dosFindFirst(const char* pattern, int attributes, FindData& data);
int dosFindNext(FindData& data);
// Every name the search above would return for `pattern`, in its order,
// from one reading of the directory; with a suffix and `unlisted`, also
// what dosUnlistedNames below gives for the directory, from the same
// reading. For a caller that wants all names at once. 0 (an empty list
// when nothing matches), or -1 with the error of dosFindFirst
// (PathNotFound for a missing directory).
int dosFindNames(const char* pattern, int attributes, std::vector<std::string>& names,
                 const char* unlistedSuffix = nullptr, std::vector<std::string>* unlisted = nullptr);
// The regular files of a directory that the search above passes over
// because DOS could not show them (names that are not valid 8.3 names,
// dot-files), whose names end in `suffix` without regard to case; in the
// search's name order. Empty when there are none or the directory cannot
// be read. So that the program can name files it will never use.
std::vector<std::string> dosUnlistedNames(const char* directory, const char* suffix);

// The identity of a file: two DOS paths (in any case or spelling) name the
// same file when their identities are equal. False (and FileNotFound or
// PathNotFound) when the path names no existing entry.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};
bool dosFileIdentity(const char* path, FileIdentity& identity);
// The same for an open handle.
bool dosHandleIdentity(int handle, FileIdentity& identity);

// The host path a DOS path resolves to (existing components matched without
// regard to case, new ones in lower case); empty when the drive is not
// legal. For the few callers that hand a path to a host program.
std::string hostPath(const char* dosPath);

// Text-mode files (the C library's "rt"/"wt" on DOS): writing turns LF into
// CR LF; reading drops the CR before LF and stops at Ctrl-Z (0x1A).
// Positions (tell/seek) are file byte offsets.
class TextFile {
public:
    TextFile() = default;
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // mode "r", "w" or "a".
    bool open(const char* path, const char* mode);
    // False when the last of the written text or the close itself failed.
    bool close();
    bool isOpen() const { return handle_ >= 0; }
    // Read one line into buffer (at most size - 1 bytes, NUL-terminated),
    // keeping its LF as fgets does. False at end of file or error.
    bool readLine(char* buffer, int size);
    // Read one character, -1 at end of file.
    int readChar();
    bool write(const char* text);
    long tell();
    bool seek(long offset);
    bool atEnd() const { return eof_; }

private:
    bool fill();
    bool flushOut();
    int handle_ = -1;
    bool writing_ = false;
    bool eof_ = false;
    char buffer_[4096];
    int length_ = 0;
    int position_ = 0;
    long bufferStart_ = 0;  // file offset of buffer_[0]
};

}  // namespace platform
