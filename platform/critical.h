// Critical errors, the DOS interrupt 24h, and fault injection for tests.
//
// A file service that fails the way DOS reported through interrupt 24h calls
// the installed handler inside the call, after the failure and before the
// call returns its ordinary failure result:
//   read-only file system                        -> code 0  (write-protected)
//   missing device or medium, unreachable mount  -> code 2  (not ready)
//   full disk, failed or short write             -> code 10 (write fault)
//   failed read                                  -> code 11 (read fault)
//   print command missing, killed or failing     -> character device error
// Other failures are ordinary errors. The handler runs once per failing call
// and is not entered again while it runs (a nested failure is an ordinary
// error).
#pragma once
#include <functional>
#include <string>

namespace platform {

struct CriticalError {
    bool diskError = true;        // false for a character device (printer)
    int drive = 2;                // 0 = A:, 2 = C: ...
    int code = 0;                 // DOS critical-error code 0-12
    bool writing = false;         // the failing call would change the disk
};

using CriticalErrorHandler = std::function<void(const CriticalError&)>;

// Install (or with nullptr remove) the handler.
void setCriticalErrorHandler(CriticalErrorHandler handler);

// How many calls that would have changed a disk failed with a disk critical
// error in this process so far, whatever the handler answered (and also
// with no handler installed). Work compares the count before and after
// itself to know that some write of it failed, so that it never reports
// success.
long failedWrites();

// Calls that tests can make fail.
enum class FileCall {
    Open, Create, Read, Write, Seek, SetLength, Close, Commit, Rename, Delete,
    MakeDirectory, ChangeDirectory, Find, Status, Print, RemoveDirectory, Any
};

// Make a chosen call fail with a host errno (EIO, EROFS, ENOSPC, ...): the
// next `count` calls of that kind after `skip` successful ones, and only on
// paths containing `pathPart` (case-insensitive) when it is not empty.
// The failure goes through the same mapping as a real one.
void injectFault(FileCall call, int hostErrno, int count = 1, int skip = 0,
                 const std::string& pathPart = "");
void clearFaults();
// Whether an injected fault has not yet been met: a test that moves a fault
// through every call of some work knows it has passed the last one.
bool faultsPending();

}  // namespace platform
