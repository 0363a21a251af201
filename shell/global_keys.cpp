// The table of global-key hooks.
#include "shell/global_keys.h"

namespace {

GlobalKeyHooks hooks;
bool refused = false;

}  // namespace

GlobalKeyHooks& globalKeyHooks() { return hooks; }

void setDatabaseKeysRefused(bool value) { refused = value; }
bool databaseKeysRefused() { return refused; }
