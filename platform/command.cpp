// The command interpreter: /bin/sh -c with the terminal in its ordinary
// modes. Command output appears on the terminal's normal screen (the
// program's screen is the alternate one); the program's screen comes back,
// repainted, when it next shows something or waits for a key.
#include "platform/command.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/internal/child_process.h"
#include "platform/internal/state.h"
#include "platform/internal/terminal_control.h"

namespace platform {

bool commandInterpreterAvailable() { return access("/bin/sh", X_OK) == 0; }

int runCommandLine(const char* line) {
    if (line == nullptr || !commandInterpreterAvailable()) return -1;
    detail::suspendTerminalConsole();
    detail::ChildOptions options;
    options.ignoreInterrupts = true;
    // The command starts in the program's current directory.
    options.directory = hostPath(dosCurrentDirectory(dosCurrentDrive()).c_str());
    int status = detail::runChild("/bin/sh", {"sh", "-c", line}, options);
    invalidateConsole();
    return status == 127 && !commandInterpreterAvailable() ? -1 : status;
}

bool readCommandLine(const char* prompt, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return false;
    buffer[0] = 0;
    auto* console = detail::state().console;
    if (console == nullptr) return false;
    // Ctrl-C and Ctrl-\ at the prompt clear the line; they do not end the
    // program.
    struct sigaction ignore {}, oldInt {}, oldQuit {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);
    std::string line;
    bool ok = console->readCookedLine(prompt, line);
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    invalidateConsole();
    if (!ok) return false;
    std::size_t n = std::min(line.size(), std::size_t(size - 1));
    std::memcpy(buffer, line.data(), n);
    buffer[n] = 0;
    return true;
}

int readCommandKey(const char* prompt) {
    auto* console = detail::state().console;
    if (console == nullptr) return -1;
    struct sigaction ignore {}, oldInt {}, oldQuit {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);
    int code = console->readCookedKey(prompt);
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    invalidateConsole();
    return code;
}

}  // namespace platform
