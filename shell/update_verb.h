// quillor update [--home DIR] [--dry-run]
//
// The automatic update without the screens: the new update files in date
// order, each merged and compiled by the update's own operation
// (update/automatic_update.h applyNewUpdateFiles). Prints per file the
// records applied, the new players added and every refused record with its
// reason (record number, Id, field, what is wrong). --dry-run checks
// everything and writes nothing. Exit 0 when every file was applied, 1 when
// a file or a record was refused, 2 when an error stopped the run.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

int runUpdateVerb(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);
