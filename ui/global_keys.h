// The global keys the menu driver offers in every menu, connected through
// one table of hooks so that the driver does not depend on the modules
// behind them. A hook left null makes its key do nothing.
//
// The shell fills the table at start-up from the modules that exist
// (installGlobalKeys): connecting a new one is one line there. Tests may
// set the hooks directly.
#pragma once
#include <cstdint>

// Help topics besides 0-10, for showHelp and for the menus' helpTopic.
constexpr int HELP_NONE = -1;      // no help for this screen: a beep and a message
constexpr int HELP_NOTHING = -2;   // F1 does nothing

struct GlobalKeyHooks {
    void (*showHelp)(int topic) = nullptr;  // F1, Alt-H; topic -1 gives the "no help" message
    void (*showCalendar)() = nullptr;       // F2, Alt-C
    void (*openNotepad)() = nullptr;        // F3, Alt-N
    int (*changeEnvironment)() = nullptr;   // F9, Alt-E: 0 or REPAINT_DESKTOP
};

GlobalKeyHooks& globalKeyHooks();

// Show a help topic through the hook (nothing when none is connected).
void showHelpTopic(int topic);

// While the critical-error handler's alert is up, the keys that would enter
// the database (F2/Alt-C, F3/Alt-N, F9/Alt-E) are refused with a beep.
void setDatabaseKeysRefused(bool refused);
bool databaseKeysRefused();
