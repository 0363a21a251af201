// --init: a new home directory from the shipped files. This works on host
// paths: it runs before the program's DOS services are used.
#include "shell/home_init.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "store/environment.h"

namespace {

namespace fs = std::filesystem;

const char* const kShippedFiles[] = {"mlteams.db", "help.dat"};
// The league's own files: the professional teams (changed by pro-team
// maintenance), the league and the fantasy teams. The season's tables live
// in YEARLY and its statistics arrive in UPDATE, so either directory with
// anything in it counts as a league too.
const char* const kLeagueFiles[] = {"mlteams.db", "flleague.db", "flteams.db"};
const char* const kSeasonDirectories[] = {"yearly", "update"};

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : char(c); });
    return text;
}

template <std::size_t N>
bool isOneOf(const std::string& name, const char* const (&names)[N]) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The entry of `home` spelled `name` in any case ("" when there is none):
// the program matches file names without regard to case.
fs::path entryFor(const fs::path& home, std::string_view name) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(home, error))
        if (lowerCase(entry.path().filename().string()) == name) return entry.path();
    return {};
}

// The first piece of league data found in `home`, "" when there is none.
std::string leagueDataIn(const fs::path& home) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(home, error)) {
        std::string name = lowerCase(entry.path().filename().string());
        if (isOneOf(name, kLeagueFiles)) return name;
        if (isOneOf(name, kSeasonDirectories) &&
            entry.is_directory(error) && !fs::is_empty(entry.path(), error))
            return entry.path().filename().string() + "/";
    }
    return "";
}

int refuse(std::FILE* err, const std::string& text) {
    std::fprintf(err, "quillor: %s\n", text.c_str());
    return 1;
}

// The program runs in a home only when its DOS form fits the settings'
// path fields: a home it would refuse at start-up is not made.
bool usableAsHome(const fs::path& home) {
    std::error_code error;
    fs::path full = fs::weakly_canonical(fs::absolute(home, error), error);
    if (error) return false;
    std::string dos = "C:";
    for (char c : full.string()) {
        if (c == '\\') return false;
        dos += c == '/' ? '\\' : c;
    }
    return homeDirectoryFits(dos);
}

}  // namespace

int initHome(const std::string& home, const std::string& shipped, std::FILE* out, std::FILE* err) {
    if (shipped.empty())
        return refuse(err, "the shipped files (mlteams.db, help.dat) are not beside the program; "
                           "is it installed?");
    std::error_code error;
    const fs::path target(home);
    if (fs::exists(target, error) && !fs::is_directory(target, error))
        return refuse(err, home + " is there and is not a directory; nothing was changed.");
    if (fs::is_directory(target, error)) {
        std::string found = leagueDataIn(target);
        if (!found.empty())
            return refuse(err, home + " already holds a league's files (" + found +
                                   "); nothing was changed.");
    }
    if (!usableAsHome(target))
        return refuse(err, home + ": the path is too long for QUILLOR (its DOS form must fit 260 "
                                  "characters) or holds characters a DOS path cannot carry; "
                                  "nothing was changed.");
    fs::create_directories(target, error);
    if (error) return refuse(err, "cannot make " + home + ": " + error.message());
    for (const char* directory : kSeasonDirectories) {
        if (!entryFor(target, directory).empty()) continue;
        fs::create_directory(target / directory, error);
        if (error) return refuse(err, "cannot make " + (target / directory).string() + ": " + error.message());
    }
    for (const char* file : kShippedFiles) {
        fs::path to = entryFor(target, file);
        if (to.empty()) to = target / file;
        fs::copy_file(fs::path(shipped) / file, to, fs::copy_options::overwrite_existing, error);
        if (error) return refuse(err, "cannot copy " + std::string(file) + " into " + home + ": " + error.message());
    }
    fs::path shown = fs::absolute(target, error);
    if (error) shown = target;
    std::fprintf(out,
                 "Made a new QUILLOR home directory in %s.\n"
                 "Start the program there: cd %s && quillor\n",
                 shown.c_str(), shown.c_str());
    return 0;
}
