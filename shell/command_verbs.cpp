// The table of command verbs, one row per verb in the order --help lists
// them (none yet: every task runs through the screens).
#include "shell/command_verbs.h"

std::span<const CommandVerb> commandVerbs() { return {}; }
