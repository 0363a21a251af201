// The reports menu, entry 3 of the main menu: " Print Reports Menu " with
// the seven reports.
#pragma once
#include <cstdint>

// Clear the cancelled flag and run the menu (menuWindow, 12 rows at row 5,
// hot keys '1' to '7' and 'X', help topic 9), showing it again after each
// report, until 'X', Esc, a REPAINT_DESKTOP from the environment dialog,
// or a critical error answered Abort. A report whose generator is not in
// the program yet returns at once. The pointer is confined to the menu
// while it runs and its range, position and visibility are put back
// afterwards. REPAINT_DESKTOP when the colours were changed, else 0.
int16_t reportsMenu();
