// The table of global-key hooks.
#include "ui/global_keys.h"

namespace {

GlobalKeyHooks hooks;
bool refused = false;

}  // namespace

GlobalKeyHooks& globalKeyHooks() { return hooks; }

void showHelpTopic(int topic) {
    if (hooks.showHelp != nullptr) hooks.showHelp(topic);
}

// Only stores the flag; the menu loop asks for it before it acts on F2, F3 or F9.
void setDatabaseKeysRefused(bool value) { refused = value; }
bool databaseKeysRefused() { return refused; }
