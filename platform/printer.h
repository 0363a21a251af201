// The printer: a print command, "lp" unless QUILLOR_PRINTER names another
// (one program path, optionally followed by blank-separated arguments;
// never run through a shell).
#pragma once

namespace platform {

// Printer ports in the equipment word: 1 when the print command exists.
int printerCount();
// Status ready: the print command exists.
bool printerReady();
// Print a file: run the command with the file's host path as its last
// argument, stdin from /dev/null, output discarded, and wait for it.
// 0 on success; -1 after a character-device critical error (the command is
// missing, was killed or failed).
int printFile(const char* dosPath);

}  // namespace platform
