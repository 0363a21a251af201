// Main-menu entry 7: a command line without leaving the program. Each line
// typed runs through the command interpreter (as typed) until the user types
// EXIT, X or EX (in any case), presses Esc at "Hit any key...", or the input
// ends.
#pragma once

// The caller's mouse range (mouse coordinates) is restored afterwards, the
// current drive and directory are those from before, and the desktop is
// painted again.
void dosShell(int left, int top, int right, int bottom);

// The longest command line the shell runs; a longer one is refused whole.
constexpr int kCommandLineLength = 80;
