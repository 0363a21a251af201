// The console that shows video memory and delivers input: the real terminal
// (ncursesw) or the headless console used by tests.
#pragma once
#include <string>

namespace platform {

// Set up the terminal: screen, keyboard, mouse reports, signal handling
// (the terminal is restored on exit and on fatal signals; Ctrl-Z suspends
// and a resume repaints). False with a message in `error` when the terminal
// cannot be set up (not a terminal, unknown type).
bool startTerminalConsole(std::string& error);

// Restore the terminal (idempotent). Called at exit.
void stopConsole();

// True when a console (terminal or headless) is running.
bool consoleActive();

// The next present() redraws every cell (after the screen changed behind
// the program's back).
void invalidateConsole();

// Bytes written to the terminal since start (for benchmarks).
long long consoleBytesSent();

}  // namespace platform
