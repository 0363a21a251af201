// quillor import CSV... --date MMDDYY [--roster FILE]... [--home DIR] [--dry-run]
//
// Turns a week of player lines into the period's update file in the update
// directory (update/csv_import.h tells the two layouts). Prints what the
// file holds and every refused row as "FILE:ROW: reason". --dry-run checks
// everything and writes nothing. Exit 0 when every row was used, 1 when a
// row was refused (the other players are still written), 2 when nothing
// could be written (a file unreadable, the update file there already, a
// bad command line, a home that cannot be opened).
#pragma once
#include <cstdio>
#include <string>
#include <vector>

int runImportVerb(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);
