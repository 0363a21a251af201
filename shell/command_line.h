// The command line: the start-up switch of the DOS program, the options a
// Linux user expects (--help, --version, --init DIR) and the command verbs
// (shell/command_verbs.h), which run one task without the screen.
//
// The switch is the second character of the first argument, whatever its
// first character ("/c", "-C", "xe"): C or c gives the standard windows the
// wipe effect, E or e forces the hardware configuration screen, anything
// else is ignored and so are further plain arguments. An argument that
// begins with "--" is always a long option, so it never reads as a switch.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct CommandVerb;

enum class CommandAction {
    Run,      // start the program on the terminal (with the switch)
    Help,     // --help: usage on standard output, status 0
    Version,  // --version: the version on standard output, status 0
    Init,     // --init DIR: make DIR a new home directory
    Verb,     // a command verb with its own arguments
    Error,    // a bad option: `error` on standard error, status 2
};

struct CommandLine {
    CommandAction action = CommandAction::Run;
    bool wipe = false;            // switch C
    bool forceHardware = false;   // switch E
    std::string initDirectory;    // for Init
    const CommandVerb* verb = nullptr;   // for Verb
    std::vector<std::string> verbArguments;  // the arguments after the verb
    std::string error;            // for Error: what was wrong, one line
};

// Exit statuses of the command line itself.
constexpr int kExitUsage = 2;  // a bad option or a missing argument

CommandLine parseCommandLine(int argc, char** argv);

// Carry out every action but Run, writing to `out` and `err`; returns the
// process exit status.
int runCommandLineAction(const CommandLine& line, std::FILE* out, std::FILE* err);
