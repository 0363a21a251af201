// The environment settings in memory: the machine, the user's colour
// choices and the three working directories. The toolkit draws with them
// (shadow, menu highlight, snow wait); envir.dat keeps them between runs
// (store/environment.h).
//
// The one program-wide record is environment(); it lives for the whole run.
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

// Alt-V: switch snowWait (and the toolkit's snow check) between 0 and 1 and
// mark the settings changed.
void toggleSnowWait();

// Copy snowWait to the toolkit's snow check.
void applySnowWait();
