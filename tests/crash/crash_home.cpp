/*
 * Enters the home first and starts up only if that succeeded, because || skips the start after a
 * failure.
 */
#include "tests/crash/crash_home.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/dosfs.h"
#include "shell/start_up.h"

bool openHome(const std::string& home) {
    if (platform::enterHostDirectory(home) != 0 || startUpWithoutScreen() != 0) {
        std::fprintf(stderr, "cannot open the home %s\n", home.c_str());
        return false;
    }
    return true;
}
