// The environment settings: the machine, the user's colour choices and the
// three working directories, kept in envir.dat (one record of a record file)
// in the home directory, and the screens that change them.
//
// The one program-wide record is environment(); it lives for the whole run.
// Start-up fills it with defaults (setEnvironmentDefaults), then
// loadEnvironment replaces it from envir.dat or asks the hardware questions;
// normal exit saves it when settingsChanged is set.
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
#include <cstddef>
#include <cstdint>

// Sizes of the record and of each directory field (260 characters + NUL).
constexpr int kEnvironmentRecordLength = 794;
constexpr std::size_t kPathFieldSize = 261;

struct EnvironmentSettings {
    uint8_t colourMonitor = 0;
    int16_t notIbmCompatible = 0;
    int16_t snowWait = 0;
    uint8_t whiteBackground = 0;
    uint8_t windowColours = 2;
    uint8_t shadowAttribute = 15;
    uint8_t shadowChar = 177;
    char homeDirectory[kPathFieldSize] = {};
    char yearlyDirectory[kPathFieldSize] = {};
    char updateDirectory[kPathFieldSize] = {};
    uint8_t settingsChanged = 0;
};

// The program-wide settings.
EnvironmentSettings& environment();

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

// Start-up step: unless colourMonitor is already 2, read envir.dat and apply
// its colours; when it cannot be read (missing, truncated, of another record
// length) or colourMonitor is 2, run the hardware screen and derive the
// colours from the display. Always returns 0.
int loadEnvironment();

// Read envir.dat in the current directory into environment(): 0 done, 3 the
// file is missing, 2 it cannot be opened or read or is not an envir.dat
// (wrong record length, no record). On success copies snowWait to the
// toolkit's snow check and clears settingsChanged.
int readEnvironmentFile();

// Clear settingsChanged and write envir.dat (record length 794, one record).
// The new file is written under a temporary name and committed before it
// replaces the old one, so a failed save leaves the old file. 0 or 2.
int saveEnvironment();

// Fill the standard windows' attribute table and the shadow fields from the
// colour settings and copy notIbmCompatible to the toolkit's BIOS output.
void applyColours();

// The environment dialog behind F9 and Alt-E: the hardware questions, the
// update-file path and the colour screen. Returns REPAINT_DESKTOP when the
// alert or desktop attributes changed, else 0.
int changeEnvironment();

// The three configuration screens, drawn in the free alert window (none of
// them does anything when both alert windows are up).
void hardwareScreen();
void colourScreen();
void updatePathScreen();

// Validate and normalise a directory text in place ("/" -> "\", ASCII upper
// case, trailing "\"), making the directory when it is missing. `capacity`
// is the size of the buffer. 0 good, 1 refused (the user has seen why).
int checkDirectory(char* path, std::size_t capacity = kPathFieldSize);

// Alt-V: switch snowWait (and the toolkit's snow check) between 0 and 1 and
// mark the settings changed.
void toggleSnowWait();
