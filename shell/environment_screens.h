// The screens that change the environment settings, the colours the
// settings give the standard windows, and the start-up step that loads them.
#pragma once
#include <cstddef>

#include "store/environment.h"

// Start-up step: unless colourMonitor is already 2, read envir.dat and apply
// its colours; when it cannot be read (missing, truncated, of another record
// length) or colourMonitor is 2, run the hardware screen and derive the
// colours from the display. Always returns 0.
int loadEnvironment();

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
