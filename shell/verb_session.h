// What every command verb shares: its options, and a run on a home
// directory without the screen.
//
// A verb starts as the program does (shell/program.h startUpWithoutScreen):
// it takes the home directory's lock, reads envir.dat, checks mlteams.db
// and the yearly and update directories and opens the tables, so it works
// inside the same units of work as the screens. Every message the shared
// operations show in an alert is written to standard error as one line of
// text; their questions are answered with the first button.
#pragma once
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Exit statuses of the verbs.
constexpr int kVerbDone = 0;      // everything was done
constexpr int kVerbRefused = 1;   // some input was refused (told on standard error)
constexpr int kVerbStopped = 2;   // an error stopped the run, or a bad command line

// One option of a verb: "--home" with a value, "--dry-run" without.
struct VerbOption {
    const char* name;
    bool takesValue;
    bool repeats;  // may be given more than once
};

struct VerbArguments {
    std::vector<std::string> operands;                         // not options
    std::map<std::string, std::vector<std::string>> options;  // by name, values in order
    bool has(const std::string& name) const { return options.count(name) != 0; }
    // The value of an option given once, or `fallback`.
    std::string value(const std::string& name, const std::string& fallback = "") const;
};

// Split the arguments after the verb by the verb's options. False with a
// one-line `error` for an unknown option, a missing value or an option
// given twice that may not be.
bool parseVerbArguments(const std::vector<std::string>& arguments, const VerbOption* options,
                        std::size_t optionCount, VerbArguments& parsed, std::string& error);

// A host path given on the command line, made absolute against the
// current directory (files are named from where the command was given,
// before a verb enters the home directory).
std::string hostAbsolute(const std::string& path);

// The home directory opened for one verb; closed (tables, lock) when the
// object goes.
class VerbSession {
public:
    VerbSession() = default;
    ~VerbSession();
    VerbSession(const VerbSession&) = delete;
    VerbSession& operator=(const VerbSession&) = delete;

    // Enter `home` (a host directory; empty: the current one) and start on
    // it. False when it cannot be used, also when a write failed on the way
    // (the verb then does nothing); the reason is on `err`.
    bool open(const std::string& home, std::FILE* err);
    void close();
    // Close, and give the verb's exit status: `status`, or kVerbStopped
    // (told on `err`) when any write of the run failed or a critical error
    // was answered Abort, so that no failed write ends as success.
    int finish(int status);
    // A dry run writes nothing: not even the settings of a home taken over
    // from another (told again by the next run).
    void keepSettingsFile();

private:
    bool writesFailed() const;

    bool open_ = false;
    long failedWritesBefore_ = 0;
    std::FILE* err_ = stderr;
};
