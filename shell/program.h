// The process entry: the whole run, from the command line to shutdown
// (start-up and shutdown themselves: shell/start_up.h).
//
// runProgram is the whole run on whatever console is active (the real
// terminal, or the headless console in tests): it returns the exit status
// instead of ending the process, and main() exits with it.
#pragma once

// The process entry. The second character of the first argument selects a
// start-up switch: C or c gives the standard windows the wipe effect, E or e
// forces the hardware configuration screen; anything else is ignored.
// Returns the exit status: 0 after a normal run (also after a critical
// error answered Abort, or after HUP/TERM, which unwind like it), 255 after
// a failed start-up. With `ownsTerminal` the terminal is restored before
// the farewell text is written to standard output.
int runProgram(int argc, char** argv, bool ownsTerminal = false);
