// fatalCode: the one program-wide code that ends the menus after a fatal
// condition. It lives with the standard windows' state
// (ui/standard_windows.cpp); the data layers read it to stop a long walk
// when a critical error was answered Abort.
#pragma once
#include <cstdint>

// 0 when all is well. Start-up and the critical-error handler set it; every
// menu loop stops when it is kFatalAbort and the main menu stops when it is
// anything but 0.
constexpr int16_t kFatalNone = 0;
constexpr int16_t kFatalOutOfMemory = 1;   // a standard window could not be made
constexpr int16_t kFatalMissingFile = 3;   // a required file or directory is missing
constexpr int16_t kFatalAbort = 4;         // critical error answered Abort; leave everything
constexpr int16_t kFatalTables = 5;        // opening the tables failed
constexpr int16_t kFatalRetry = 6;         // critical error answered Retry

int16_t fatalCode();
void setFatalCode(int16_t code);
