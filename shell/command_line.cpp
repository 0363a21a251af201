// Parsing the command line, and the actions that end without the screen.
#include "shell/command_line.h"

#include <cstring>
#include <string_view>

#include "platform/installed_files.h"
#include "shell/command_verbs.h"
#include "shell/home_init.h"

namespace {

const char* const kProgramName = "quillor";
const char* const kVersionText =
    "quillor (QUILLOR Fantasy Baseball) 2.17\n"
    "A fantasy baseball league manager for the terminal.\n";
const char* const kUsageText =
    "Usage: quillor [/C | /E]\n"
    "       quillor --init DIR\n"
    "Keep one fantasy baseball season: players and their weekly statistics,\n"
    "fantasy and professional teams, transactions, rotisserie standings and\n"
    "reports. Run it in the league's home directory, which holds mlteams.db,\n"
    "help.dat and the YEARLY and UPDATE directories (--init makes one).\n"
    "\n"
    "  /C, -c       open and close the windows with the wipe effect\n"
    "  /E, -e       ask the hardware questions again, ignoring envir.dat\n"
    "  --init DIR   make DIR a new home directory from the installed files;\n"
    "               a home that already holds a league is left alone\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n";
const char* const kTryHelp = "Try 'quillor --help' for more information.\n";

CommandLine failure(std::string message) {
    CommandLine line;
    line.action = CommandAction::Error;
    line.error = std::move(message);
    return line;
}

// The match is exact and case-sensitive. The pointer refers to a row of the static table, not to a
// copy, so CommandLine::verb can keep it.
const CommandVerb* findVerb(std::string_view name) {
    for (const CommandVerb& verb : commandVerbs())
        if (name == verb.name) return &verb;
    return nullptr;
}

// The DOS switch: the second character of the argument.
void readSwitch(const char* argument, CommandLine& line) {
    // An empty argument has no second character, and argument[1] would lie past its NUL. A single
    // character such as "C" is fine: argument[1] is then the NUL, which falls to the default case.
    if (argument[0] == 0) return;
    switch (argument[1]) {
    case 'C':
    case 'c':
        line.wipe = true;
        break;
    case 'E':
    case 'e':
        line.forceHardware = true;
        break;
    default:
        break;
    }
}

void writeUsage(std::FILE* out) {
    std::fputs(kUsageText, out);
    std::span<const CommandVerb> verbs = commandVerbs();
    if (verbs.empty()) return;
    std::fputs("\nCommands (run in the home directory, without the screen):\n", out);
    for (const CommandVerb& verb : verbs) {
        std::string head = std::string(kProgramName) + " " + verb.name + " " + verb.usage;
        // The six blanks indent the summary below its command; a summary of two lines carries the
        // same six blanks after its own line break.
        std::fprintf(out, "  %s\n      %s\n", head.c_str(), verb.summary);
    }
}

}  // namespace

CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine line;
    if (argc < 2 || argv[1] == nullptr) return line;
    // Verbs are looked up before options and only in the first place, so "/C update" starts the
    // program and doesn't run the verb.
    if (const CommandVerb* verb = findVerb(argv[1])) {
        line.action = CommandAction::Verb;
        line.verb = verb;
        // Handed on unread, so an option such as --dry-run reaches the verb and isn't refused here
        // as unrecognized.
        for (int i = 2; i < argc; ++i) line.verbArguments.emplace_back(argv[i]);
        return line;
    }
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--") break;
        if (!argument.starts_with("--")) {
            if (i == 1) readSwitch(argv[i], line);
            continue;
        }
        // For "--init=league" find gives 6 and the name is "--init". Without '=' find gives npos
        // and substr takes the whole argument, so the sizes are equal and inlineValue is false.
        std::string_view name = argument.substr(0, argument.find('='));
        const bool inlineValue = name.size() < argument.size();
        if (name == "--help" || name == "--version") {
            if (inlineValue)
                return failure("option '" + std::string(name) + "' doesn't allow an argument");
            // The first of these two options ends the parsing: it replaces an Init set earlier,
            // and later arguments, bad ones included, aren't looked at.
            line.action = name == "--help" ? CommandAction::Help : CommandAction::Version;
            return line;
        }
        if (name == "--init") {
            if (inlineValue) {
                // Skips the name and the '=': for "--init=league", substr(7) is "league".
                line.initDirectory = argument.substr(name.size() + 1);
            } else if (i + 1 < argc) {
                line.initDirectory = argv[++i];
            } else {
                return failure("option '--init' requires an argument");
            }
            if (line.initDirectory.empty()) return failure("option '--init' needs a directory");
            // Parsing goes on: a second --init replaces the directory, and a bad option further on
            // still turns the result into an Error.
            line.action = CommandAction::Init;
            continue;
        }
        return failure("unrecognized option '" + std::string(argument) + "'");
    }
    return line;
}

int runCommandLineAction(const CommandLine& line, std::FILE* out, std::FILE* err) {
    switch (line.action) {
    case CommandAction::Help:
        writeUsage(out);
        return 0;
    case CommandAction::Version:
        std::fputs(kVersionText, out);
        return 0;
    case CommandAction::Init:
        return initHome(line.initDirectory, platform::shippedFilesDirectory(), out, err);
    case CommandAction::Verb:
        // verb is non-null here, as parseCommandLine sets it together with this action.
        return line.verb->run(line.verbArguments, out, err);
    case CommandAction::Error:
        std::fprintf(err, "%s: %s\n%s", kProgramName, line.error.c_str(), kTryHelp);
        return kExitUsage;
    case CommandAction::Run:
        break;
    }
    return 0;
}
