// The connection of the global keys to the modules behind them, one line
// per module. Kept apart from the hook table so that code using the menu
// driver does not pull in every module behind the keys.
#include "shell/global_keys_install.h"

#include "shell/calendar.h"
#include "shell/environment_screens.h"
#include "shell/help.h"
#include "shell/notepad.h"
#include "ui/global_keys.h"

void installGlobalKeys() {
    GlobalKeyHooks& hooks = globalKeyHooks();
    hooks = GlobalKeyHooks{};
    hooks.showHelp = &showHelp;
    hooks.showCalendar = &showCalendar;
    hooks.changeEnvironment = &changeEnvironment;
    hooks.openNotepad = &openNotepad;
}
