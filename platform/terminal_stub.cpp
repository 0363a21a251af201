// Placeholder for the terminal console until it lands.
#include "platform/console.h"

namespace platform {

bool startTerminalConsole(std::string& error) {
    error = "the terminal console is not available in this build";
    return false;
}

}  // namespace platform
