// What the screen writer may send to the terminal, from its terminfo entry.
// Internal to platform/.
#pragma once
#include <string>

#include "platform/internal/attribute_style.h"

namespace platform::detail {

struct TerminalCaps {
    std::string cursorAddress;    // cup (row, column)
    std::string exitAttributes;   // sgr0
    std::string bold, blink, reverse, underline;
    std::string foreground, background;  // setaf, setab (one colour number)
    std::string hideCursor, showCursor;  // civis, cnorm
    std::string clearScreen;
    std::string bellSequence;
    std::string enterScreen, exitScreen;  // smcup, rmcup (alternate screen)
    ColourDepth depth = ColourDepth::Eight;
    bool cursorStyles = false;     // DECSCUSR: underline and block cursors
    bool lastCellScrolls = false;  // writing the bottom-right cell scrolls (am, no xenl)
    bool mouse = false;            // xterm mouse reports (SGR with motion)
};

// The capabilities of xterm-256color, spelled out (tests, benchmarks).
TerminalCaps xtermCaps();

// Load the terminfo entry of `terminalName` for the terminal on fd: 0 on
// success, 1 when the type is unknown, 2 when there is no terminfo database.
int loadTerminfo(const char* terminalName, int fd);
// Free the loaded entry.
void unloadTerminfo();
// A numeric capability of the loaded entry, -1 when absent.
int terminfoNumber(const char* name);
// A parameterised control string with its parameters filled in and the
// terminal's padding applied (tputs).
std::string expandCapability(const std::string& capability, int a);
std::string expandCapability(const std::string& capability, int a, int b);

// Read the capabilities of the terminal loaded by loadTerminfo, the plain
// strings with their padding applied (tputs), the parameterised ones (cup,
// setaf, setab) as stored. Empty cursorAddress when the terminal cannot
// place the cursor.
TerminalCaps capsFromTerminfo(const char* terminalName);

}  // namespace platform::detail
