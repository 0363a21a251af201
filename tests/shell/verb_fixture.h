// A home directory for the command verbs (the shipped mlteams.db, the
// yearly and update directories) and a verb run whose standard output and
// error are kept as texts.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/temp_home.h"

namespace test_support {

struct VerbRun {
    int status = -1;
    std::string out;
    std::string err;
};

using VerbFunction = int (*)(const std::vector<std::string>&, std::FILE*, std::FILE*);
VerbRun runVerbFunction(VerbFunction verb, const std::vector<std::string>& arguments);

// The bytes of the update record `number` (from 1) of a record file, or
// "" when it has none.
std::string updateRecordBytes(const std::string& hostPath, int number);

class VerbHome : public TemporaryHome {
public:
    VerbHome();
    std::string home() const { return path().string(); }
};

}  // namespace test_support
