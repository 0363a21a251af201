// Table path normalisation.
//
// A table is named by a path without extension ("C:\HOME\YEARLY\player").
// Before use the path becomes a full, upper-case DOS path: "/" turns into
// "\", a missing drive is the current drive, a relative directory is
// resolved against that drive's current directory ("." and ".." consumed),
// and the extension, if any, is replaced by the one asked for (".DB" or
// ".IDX"). Two tables are the same table when their normalised data-file
// paths are equal.
//
// The base name keeps the 8.3 rule (1 to 8 characters, an extension of at
// most 3); the directory part (drive, colon and every "\") may be as long
// as a 260-character directory setting, plus its trailing "\".
#pragma once
#include <string>

namespace db {

constexpr int kMaxTableDirectory = 261;  // "C:\...\" with its last "\"

// Normalises `path` and gives it `extension` (".DB", ".IDX"). Returns false
// (and leaves `out` empty) when the path cannot be normalised: empty, an
// unknown drive, ".." above the root, a bad or too long name or directory.
bool normaliseTablePath(const char* path, const char* extension, std::string& out);

}  // namespace db
