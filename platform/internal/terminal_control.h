// The terminal console's controls for the command interpreter. Internal
// to platform/. Without a terminal console both do nothing.
#pragma once
#include <string>

namespace platform::detail {

// Give the terminal its ordinary (cooked) modes and its normal screen.
// False when no terminal console runs.
bool suspendTerminalConsole();
// Take it back; the next present() repaints everything.
void resumeTerminalConsole();

}  // namespace platform::detail

namespace platform::detail {

// startTerminalConsole on chosen descriptors (benchmarks use a pty).
bool startTerminalConsoleOn(int in, int out, std::string& error);

}  // namespace platform::detail
