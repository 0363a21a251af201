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

}  // namespace platform
