// The command verbs: "quillor VERB ARGUMENTS..." runs one task on the home
// directory in the current directory without starting the screen. Each verb
// is one row of the table commandVerbs() returns; --help lists them.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <vector>

struct CommandVerb {
    const char* name;      // the first argument that selects it
    const char* usage;     // its arguments, for --help ("FILE...")
    const char* summary;   // one line for --help
    // Runs the verb; returns the process exit status.
    int (*run)(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);
};

std::span<const CommandVerb> commandVerbs();
