// A home directory for the command verbs: the shipped mlteams.db, the
// yearly and update directories.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/temp_home.h"
#include "tests/support/verb_run.h"

namespace test_support {

// The bytes of the update record `number` (from 1) of a record file, or
// "" when it has none.
std::string updateRecordBytes(const std::string& hostPath, int number);

class VerbHome : public TemporaryHome {
public:
    VerbHome();
    std::string home() const { return path().string(); }
};

}  // namespace test_support
