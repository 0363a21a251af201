// Process entry of the program: the command line, the real terminal, then
// the whole run.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/console.h"
#include "shell/command_line.h"
#include "shell/program.h"

int main(int argc, char** argv) {
    CommandLine line = parseCommandLine(argc, argv);
    if (line.action != CommandAction::Run) return runCommandLineAction(line, stdout, stderr);

    std::string error;
    if (!platform::startTerminalConsole(error)) {
        std::fprintf(stderr, "quillor: cannot use this terminal: %s\n",
                     error.empty() ? "unknown reason" : error.c_str());
        return 1;
    }
    int status = runProgram(argc, argv, true);
    platform::stopConsole();
    std::exit(status);
}
