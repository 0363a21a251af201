// One copy of the program per home directory, and the session marker that
// tells whether the previous run ended cleanly.
//
// The lock file "quillor.lck" in the home directory is held with an
// exclusive lock for the whole run and holds "running" while the program
// runs; a clean shutdown removes it. A later start that finds "running" in
// a file nobody locks knows the previous run was killed or lost its
// terminal before it closed its tables.
#pragma once

namespace platform {

enum class HomeLockResult {
    Taken,        // this copy holds the lock
    Busy,         // another copy holds it
    ReadOnly,     // the home cannot be written to (read-only, no permission)
    Unavailable,  // the lock file cannot be made or locked otherwise: run unlocked
};

// Take the lock in the host directory `directory` (empty: the current one).
HomeLockResult takeHomeLock(const char* directory = "");
// True when the lock was taken and the marker said the last run did not
// end cleanly.
bool previousRunUnclean();
// The run closed its tables: remove the lock file and give the lock up
// (nothing if not held).
void releaseHomeLock();
// A run whose files may be half written (an Abort, a write that failed):
// give the lock up but leave the marker, so the next start repairs as after
// a run that was killed.
void keepHomeLockMarked();
// A start that ended before its tables were open: the same, except that
// the marker of an unclean previous run stays for the next start to see.
void abandonHomeLock();

}  // namespace platform
