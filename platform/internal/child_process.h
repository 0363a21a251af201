// Running a host program and waiting for it. Internal to platform/.
#pragma once
#include <string>
#include <vector>

namespace platform::detail {

struct ChildOptions {
    bool quietStdio = false;   // stdin, stdout and stderr on /dev/null
    std::string directory;     // working directory of the child ("" = ours)
    bool ignoreInterrupts = false;  // INT and QUIT ignored here while it runs
};

// fork and exec `program` with `arguments` (argv[0] included), never
// through a shell; the child gets default signal handling and an empty
// signal mask. Returns the exit status, 128 + the signal that ended it, or
// -1 when it could not be started (127 when exec failed in the child).
int runChild(const std::string& program, const std::vector<std::string>& arguments,
             const ChildOptions& options);

// The executable a command name stands for: a name with a "/" as it is,
// others searched on PATH. Empty when there is none.
std::string findExecutable(const std::string& name);

}  // namespace platform::detail
