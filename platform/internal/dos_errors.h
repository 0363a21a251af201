// How host failures become DOS errors and critical errors. Internal.
#pragma once
#include <string>

#include "platform/critical.h"
#include "platform/internal/dos_path.h"

namespace platform::detail {

struct FailureMapping {
    int criticalCode = -1;  // -1: an ordinary error, no critical error
    int dosError = 0;       // what dosLastError() reports
};

// The mapping of one host errno for one call (`writing`: the call would
// change the disk).
FailureMapping mapHostFailure(FileCall call, int hostErrno, bool writing);

// Record a failed call: the DOS error, and the critical-error handler for
// the failures DOS reported through interrupt 24h. Returns -1.
int failCall(FileCall call, int hostErrno, int drive, bool writing);
// Record an ordinary DOS error without a host errno. Returns -1.
int failWith(int dosError);
// Record success.
void succeed();

// Resolve `path` for `call` (`writing` as for failCall). False with the
// failure recorded: a drive that is not ready raises its critical error, a
// host lookup failure is mapped like the call's own, a missing parent
// directory is PathNotFound. A missing last component is left to the caller.
bool resolveFor(FileCall call, const char* path, bool writing, ResolvedPath& r);

// The fault injected for this call and path, or 0.
int faultFor(FileCall call, const std::string& hostPath);

}  // namespace platform::detail
