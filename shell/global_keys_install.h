// The connection of the global keys (ui/global_keys.h) to the help,
// calendar, notepad and environment modules of the shell.
#pragma once

// Fill the hook table from the modules; start-up calls it once.
void installGlobalKeys();
