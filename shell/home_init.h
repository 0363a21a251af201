// Making a new home directory for a league: the shipped mlteams.db and
// help.dat, and the YEARLY and UPDATE directories, which start-up only
// checks for. A directory that already holds a league's data is left as
// it is.
#pragma once

#include <cstdio>
#include <string>

// Make `home` (a host path; made when missing) a new home directory from the
// files in `shipped` (a host directory holding mlteams.db and help.dat; ""
// when none was found). Tells the outcome on `out` or `err`; returns 0 when
// the home is ready, 1 when nothing was done (data already there, a file in
// the way, no shipped files) or the copy failed.
int initHome(const std::string& home, const std::string& shipped, std::FILE* out, std::FILE* err);
