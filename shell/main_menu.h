// The main menu, from which every subsystem is reached.
#pragma once
#include <cstdint>

// The entries behind items 1 to 6: operations without arguments returning
// 0 or REPAINT_DESKTOP. An entry left null returns 0 at once. Item 7 is the
// DOS shell and item 8 ("X. Exit QUILLOR") leaves the menu.
struct MainMenuEntries {
    int16_t (*entry[6])() = {};
};
MainMenuEntries& mainMenuEntries();
// Connect the subsystems that exist (shell/main_menu.cpp, one line each).
void installMainMenuEntries();

// Run the main menu until "X", Esc, or a non-zero fatalCode.
void mainMenu();
