// The command interpreter: each line runs with /bin/sh -c in the terminal's
// ordinary mode, then the program takes the screen back (full repaint).
#pragma once

namespace platform {

// True when /bin/sh exists and can be run.
bool commandInterpreterAvailable();

// Run one command line as typed. INT and QUIT are ignored by the program
// while the child runs; the child gets default signal handling. Returns the
// child's exit status, or -1 when it could not be started.
int runCommandLine(const char* line);

// Read one line in the terminal's ordinary (cooked) mode, echoing, after
// writing `prompt`. At most size - 1 characters are kept (the rest of an
// over-long line is discarded). False at end of input.
bool readCommandLine(const char* prompt, char* buffer, int size);

// Write `prompt` and wait for one key on the terminal's ordinary screen,
// so that a command's output stays in view. Returns 27 for Esc, another
// code for any other key, -1 at end of input.
int readCommandKey(const char* prompt);

}  // namespace platform
