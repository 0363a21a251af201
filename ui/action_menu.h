// The menu of a subsystem (league set-up, updates, reports): a centred
// list of numbered actions in menuWindow, the last of which ("X. Exit ...")
// leaves.
#pragma once
#include <cstdint>

struct ActionMenu {
    const char* title;             // centred on the top frame row
    const char* const* items;      // item texts, centred on interior rows 1, 2, ...
    const int16_t* hotKeys;        // one per item, ended by -1
    int count;                     // items, the exit item included (last)
    int helpTopic;
    void (*const* actions)();      // one per item but the exit item; a null
                                   // action (not in the program yet) returns at once
};

constexpr int kActionMenuMaxItems = 15;  // what menuWindow's height holds

// Run the menu (at most kActionMenuMaxItems items) until the exit item is chosen, Esc is pressed, the menu
// returns REPAINT_DESKTOP (F9 changed the colours) or fatalCode is Abort
// (checked after each action too). The window is count + 4 rows high at
// row (25 - height) / 2 - 1, and the pointer is confined to its first
// interior column while it runs; the pointer's range, position and
// visibility are put back afterwards. Returns REPAINT_DESKTOP when the
// last menu result was that, else 0. `options` are the menu driver's
// (MENU_NO_ENVIRONMENT: F9 and Alt-E refused while it runs).
int16_t runActionMenu(const ActionMenu& menu, uint8_t options = 0);
