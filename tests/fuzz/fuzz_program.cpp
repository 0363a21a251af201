/*
 * Points the process and the DOS services at the same directory, then brings up console, toolkit,
 * settings and windows in that order. The per-input reset restarts only the console and fatal
 * code; settings and windows carry over.
 */
#include "tests/fuzz/fuzz_program.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/dosfs.h"
#include "platform/headless.h"
#include "store/environment.h"
#include "tests/fuzz/fuzz_scratch.h"
#include "ui/standard_windows.h"
#include "ui/window.h"

namespace fuzzing {

void startProgramScreen() {
    if (::chdir(scratchDirectory().c_str()) != 0) std::abort();
    // Drives count from 0 for A:, so 2 is the C: that dosScratchDirectory() puts before its path.
    platform::dosSetDrive(2);
    if (platform::dosChangeDirectory(dosScratchDirectory().c_str()) != 0) std::abort();
    platform::headless::start();
    uiResetForTests();
    uiInit();
    setFatalCode(kFatalNone);
    environment() = EnvironmentSettings{};
    environment().colourMonitor = 1;
    if (setEnvironmentDefaults() != 0) std::abort();
    if (createStandardWindows(false) != 0) std::abort();
}

void freshConsole() {
    platform::headless::start();
    setFatalCode(kFatalNone);
}

}  // namespace fuzzing
