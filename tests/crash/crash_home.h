// What the crash trials' two tools share: entering a home directory and
// opening its tables as the command verbs do.
#pragma once
#include <string>

// Make `home` the current directory of the process and of the DOS file
// services, then start without a screen (shell/program.h). False, with a
// message on standard error, when either fails.
bool openHome(const std::string& home);
