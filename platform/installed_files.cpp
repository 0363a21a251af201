// The shipped files, found from the program's own path (/proc/self/exe).
#include "platform/installed_files.h"

#include <filesystem>
#include <system_error>

namespace platform {

namespace {

namespace fs = std::filesystem;

// Finds the data directory by trying places relative to the running program and taking the first
// that holds both required files; an empty result means none did or the program's path could not
// be read.
bool holdsShippedFiles(const fs::path& directory) {
    std::error_code error;
    return fs::is_regular_file(directory / "mlteams.db", error) &&
           fs::is_regular_file(directory / "help.dat", error);
}

}  // namespace

std::string shippedFilesDirectory() {
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return "";
    fs::path folder = program.parent_path();
    for (const fs::path& candidate : {folder / ".." / "share" / "quillor", folder / "data"}) {
        if (!holdsShippedFiles(candidate)) continue;
        fs::path found = fs::weakly_canonical(candidate, error);
        // The candidate has already passed the check, so its unresolved spelling still serves.
        if (error) found = candidate;
        return found.string() + "/";
    }
    return "";
}

}  // namespace platform
