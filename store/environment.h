// The environment record: the machine, the user's colour choices and the
// three working directories (ui/environment_settings.h), kept in envir.dat
// (one record of a record file) in the home directory.
//
// Start-up fills environment() with defaults (setEnvironmentDefaults), then
// loadEnvironment (shell/environment_screens.h) replaces it from envir.dat or
// asks the hardware questions; normal exit saves it when settingsChanged is
// set.
//
// envir.dat, record 1, record length 794 (integers little-endian):
//
//   offset size field
//   0      1    colourMonitor     1 colour, 0 not, 2 hardware questions pending
//   1      1    (padding, written 0)
//   2      2    notIbmCompatible  int16; 1 = screen output through the BIOS
//   4      2    snowWait          int16 0 or 1 (copied to the snow check)
//   6      1    whiteBackground   0 black, 1 white on mono, 2 white on colour
//   7      1    windowColours     2 coloured, 1 black on white, 0 white on black
//   8      1    shadowAttribute
//   9      1    shadowChar
//   10     261  homeDirectory     "C:\...\" NUL-terminated
//   271    261  yearlyDirectory   homeDirectory + "YEARLY\"
//   532    261  updateDirectory   ends in "\"
//   793    1    settingsChanged   always stored as 0
#pragma once
#include <cstdint>
#include <string>

#include "ui/environment_settings.h"

// The record's bytes, laid out as drawn above. encode always stores
// settingsChanged as 0; decode forces a NUL into the last byte of each
// directory field, so a damaged or foreign record cannot run a reader past
// its field.
void encodeEnvironment(const EnvironmentSettings& settings,
                       uint8_t (&record)[kEnvironmentRecordLength]);
void decodeEnvironment(const uint8_t (&record)[kEnvironmentRecordLength],
                       EnvironmentSettings& settings);

// Start-up defaults: notIbmCompatible 0, snowWait 0, whiteBackground 0,
// windowColours 2, shadowAttribute 15, shadowChar 177, settingsChanged 0,
// homeDirectory = the current drive and directory with a trailing "\",
// yearlyDirectory = home + "YEARLY\", updateDirectory = home + "UPDATE\".
// colourMonitor is left as it is (the E switch sets it before this).
// Returns 0, or -1 when home + "YEARLY\" or home + "UPDATE\" does not fit a
// 260-character field (the fields are then left empty and start-up must
// refuse to run).
int setEnvironmentDefaults();

// True when `home`, a DOS directory path ("C:\\..." with or without its
// trailing "\\"), can be the home directory: home + "YEARLY\\" fits a
// 260-character path field, and it holds no control character and no
// colon past the drive's.
bool homeDirectoryFits(std::string home);

// Read envir.dat in the current directory into environment(): 0 done, 3 the
// file is missing, 2 it cannot be opened or read or is not an envir.dat
// (wrong record length, no record). On success copies snowWait to the
// toolkit's snow check and clears settingsChanged.
int readEnvironmentFile();

// Clear settingsChanged and write envir.dat (record length 794, one record).
// The new file is written under a temporary name and committed before it
// replaces the old one, so a failed save leaves the old file. 0 or 2.
int saveEnvironment();

// When environment() (just read from envir.dat) names another home
// directory than `startedIn`, the directory the program runs in (a home
// copied or moved with its envir.dat): the record is made this directory's
// own, so that nothing works on the other home's files. homeDirectory
// becomes startedIn; a yearly or update directory that lay inside the old
// home moves to the same place inside this one, one outside it stays; and
// settingsChanged is set so the new paths are saved at exit. True when it
// did so, with the old home in `previous`. The same directory spelled in
// another case, or reached by another path, is the same home.
bool adoptStartingHome(const char* startedIn, std::string& previous);
