// Start-up and shutdown: with the screen for the interactive run, and
// without it for the command verbs.
#pragma once

// A new run on this console: whether shutDown restores the terminal, and
// no databases opened yet.
void beginRun(bool ownsTerminal);

// Start the toolkit, install the critical-error handler, lay out the
// standard windows (with the wipe effect when `wipe`), set the environment
// defaults and load envir.dat, paint the desktop, check mlteams.db and the
// yearly and update directories and open the databases. 0 when the program
// may go on; -1 with fatalCode telling why (the user has seen an alert,
// except when the windows could not be made).
int startUp(bool wipe = false);

// Start-up for the command verbs, which run without a screen: the same
// home-directory lock, settings (envir.dat read when it is there; never the
// hardware questions), checks of mlteams.db and the yearly and update
// directories, and tables as startUp, with the standard windows kept in
// memory only. Alerts go wherever setAlertSink (ui/alert.h) sends them; a
// critical error is answered Abort. 0, or -1 with fatalCode telling why.
int startUpWithoutScreen();
// Close the databases, free the windows and give up the lock.
void shutDownWithoutScreen();

// Show the exit box, close the databases, free the windows, give the mouse
// its standard pointer, restore the video mode and cursor, write the fatal
// text (when status is non-zero) and the farewell text to standard output.
// Returns the exit status (status modulo 256: -1 becomes 255); the process
// entry ends with it.
int shutDown(int status);

// fatalCode values beyond the shared ones that only start-up sets.
constexpr int kFatalAlreadyRunning = 7;  // another copy runs in this home directory
constexpr int kFatalBadHome = 8;         // the home path cannot be carried as a DOS path
constexpr int kFatalReadOnlyHome = 9;    // the home directory cannot be written to
