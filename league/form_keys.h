// The keys every league set-up form reacts to besides moving between
// fields: F1 shows the form's help topic, F2 the calendar. Both go through
// the global-key hooks, so a form works the same inside and outside the
// menus.
#pragma once
#include "shell/global_keys.h"
#include "ui/form.h"

inline void showFormHelp(int topic) {
    if (globalKeyHooks().showHelp != nullptr) globalKeyHooks().showHelp(topic);
}

inline void showFormCalendar() {
    if (globalKeyHooks().showCalendar != nullptr) globalKeyHooks().showCalendar();
}

