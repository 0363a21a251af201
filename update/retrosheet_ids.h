// The player numbers the import gave to Retrosheet players, kept in the
// home directory so that a player keeps his six-digit Id all season.
//
// "retroids.csv" is a text file of comma-separated lines: an optional
// comment ("#" first), the header "retrosheet,id", then one line per
// player: his Retrosheet id (8 characters, "ripkc001") and his Id (6
// digits), in Retrosheet id order. Blank lines are ignored.
#pragma once
#include <map>
#include <string>

extern const char* const kRetrosheetIdsFileName;  // "retroids.csv"

using RetrosheetIds = std::map<std::string, std::string>;  // Retrosheet id -> Id

// Read the file from the home directory. 0 (also when it is not there: no
// Id yet); -1 when it cannot be read or a line is not "id,NNNNNN", with
// the line number in *badLine.
int loadRetrosheetIds(RetrosheetIds& ids, int* badLine = nullptr);

// Write the file anew under a temporary name ("retroids.new"), commit it and
// put it in place of the old one in one step (a replacing rename and a
// commit of the directory). 0 or -1 (the old file stays as it was, or the
// new one is there whole).
int saveRetrosheetIds(const RetrosheetIds& ids);
