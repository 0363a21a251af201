// A command verb run with its standard output and error kept as texts.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace test_support {

struct VerbRun {
    int status = -1;
    std::string out;
    std::string err;
};

using VerbFunction = int (*)(const std::vector<std::string>&, std::FILE*, std::FILE*);
VerbRun runVerbFunction(VerbFunction verb, const std::vector<std::string>& arguments);

}  // namespace test_support
