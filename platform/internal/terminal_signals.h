// Signals while the terminal console runs. Internal to platform/.
//
// WINCH and CONT set flags the console polls. HUP, TERM and INT ask the
// program to end (the quit flag of platform/keyboard.h), so that it unwinds
// and closes its files. TSTP (Ctrl-Z) gives the terminal back, stops, and
// on resume sets the terminal up again and asks for a repaint. QUIT, SEGV,
// ABRT, BUS and FPE give the terminal back and then take their default
// action.
#pragma once
#include <termios.h>

#include <string>

namespace platform::detail {

struct TerminalModes {
    int fd = -1;              // the terminal the modes belong to
    termios saved{};          // the user's modes
    termios raw{};            // the program's modes
    std::string setupBytes;   // sent after entering raw modes (alternate screen, mouse)
    std::string restoreBytes; // sent before leaving them
};

// Install the handlers for this terminal (copies `modes`).
void installTerminalSignals(const TerminalModes& modes);
// Put back the handlers that were there before.
void removeTerminalSignals();

// Give the terminal back / take it again (async-signal-safe, also used
// around shell commands).
void restoreTerminalModes();
void applyTerminalModes();

// True once after a resize / a resume.
bool takeTerminalResized();
bool takeTerminalResumed();

}  // namespace platform::detail
