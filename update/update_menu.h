// The update menu, entry 1 of the main menu: " Update Player DB Menu "
// with the automatic and manual updates, the player maintenance screens,
// removing the last update and resetting the database.
#pragma once
#include <cstdint>

// Run the menu (menuWindow, 13 rows at row 5, hot keys '1' to '8' and 'X',
// help topic 9), showing it again after each action, until 'X', Esc, a
// REPAINT_DESKTOP from the environment dialog, or a critical error
// answered Abort. The pointer is confined to the menu while it runs and its
// range, position and visibility are put back afterwards. REPAINT_DESKTOP
// when the colours were changed, else 0.
int16_t updateMenu();
