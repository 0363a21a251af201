// Process entry of the program: the real terminal, then the whole run.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/console.h"
#include "shell/program.h"

int main(int argc, char** argv) {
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
