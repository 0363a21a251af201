// Where the files the program ships (mlteams.db, help.dat) are found on the
// host: in share/quillor beside the bin folder of an installed program, or
// in the data folder of the build tree the program was built in. Both are
// found from the program's own location, so an installed tree can be moved.
#pragma once

#include <string>

namespace platform {

// The host directory (with a trailing "/") that holds both shipped files;
// "" when neither place holds them.
std::string shippedFilesDirectory();

}  // namespace platform
