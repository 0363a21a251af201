// The menu driver that runs every menu, alert box and pick list, the key
// wait with the screen-saver timeout, the screen saver and the hot-key list.
//
// The caller draws the window and its item texts; runMenu moves a highlight
// bar over the items, reads the keyboard and the mouse, offers the global
// keys (F1/Alt-H help, F2/Alt-C calendar, F3/Alt-N notepad, F9/Alt-E the
// environment dialog, Alt-V the snow-wait switch; see ui/global_keys.h)
// and returns the chosen item. All waits block until input or the next
// deadline; nothing spins.
#pragma once
#include <cstdint>

#include "ui/alert_codes.h"
#include "ui/window.h"

// MenuSpec::options
constexpr uint8_t MENU_NO_ENVIRONMENT = 0x01;     // F9 and Alt-E are refused
// MenuSpec::flags
constexpr uint8_t MENU_ENV_HIGHLIGHT = 0x02;      // bar colour from the environment
constexpr uint8_t MENU_BRIGHT_BACKGROUND = 0x04;  // blinking off while the menu runs
constexpr uint8_t MENU_ESCAPE_ENDS = 0x10;        // Esc ends the menu (else it beeps)
constexpr uint8_t MENU_PAGE_ENDS = 0x20;          // PgUp / PgDn end the menu
constexpr uint8_t MENU_SIDEWAYS_ENDS = 0x40;      // Left / Right end the menu
constexpr uint8_t MENU_EDGE_ENDS = 0x80;          // Up on the first / Down on the last item ends it

// Idle time before the screen saver, and the interval at which it moves.
constexpr int64_t kSaverIdleMs = 300000;
constexpr int64_t kSaverStepMs = 60000;
// Vertical mickeys in one reading that move the bar one item.
constexpr int kMouseMoveThreshold = 8;

// A menu, filled by the caller. Lists are arrays of int16 ended by -1.
struct MenuSpec {
    int16_t key = -1;                     // out: last key handled; key::Esc after Esc
    const int16_t* columnList = nullptr;  // with barLeft != -1: bar ends at columnList[0] + barWidth - 1
    int16_t barWidth = 0;                 // with barLeft != -1 only
    const int16_t* itemRows = nullptr;    // interior row of each item, in item order
    int16_t barHeight = 1;                // rows under the bar
    int16_t barLeft = -1;                 // first bar column; -1: the whole interior width
    int16_t current = 0;                  // in/out: the highlighted item
    uint8_t options = 0;                  // MENU_NO_ENVIRONMENT
    uint8_t flags = 0;                    // MENU_* flags above
    int16_t helpTopic = kNoHelpTopic;     // F1/Alt-H topic, kNoHelpTopic or kNoHelpMessage
    const int16_t* hotKeys = nullptr;     // one key per item (letters upper case); null: none
    const int16_t* exitKeys = nullptr;    // keys that end the menu at once; null: none
};

// Every menu of the program is set up by one builder: the items on
// `itemRows`, a one-row bar across the whole interior, the first item
// current, the bar in the environment's highlight colour and blinking off
// while the menu runs. The calls add what a menu has besides.
class MenuBuilder {
public:
    explicit MenuBuilder(const int16_t* itemRows) {
        spec_.itemRows = itemRows;
        spec_.flags = MENU_ENV_HIGHLIGHT | MENU_BRIGHT_BACKGROUND;
    }
    MenuBuilder& hotKeys(const int16_t* keys) {
        spec_.hotKeys = keys;
        return *this;
    }
    MenuBuilder& exitKeys(const int16_t* keys) {
        spec_.exitKeys = keys;
        return *this;
    }
    MenuBuilder& helpTopic(int topic) {
        spec_.helpTopic = int16_t(topic);
        return *this;
    }
    // Esc ends the menu (otherwise it beeps).
    MenuBuilder& escapeEnds(bool ends = true) {
        if (ends) spec_.flags |= MENU_ESCAPE_ENDS;
        return *this;
    }
    // Up on the first item and Down on the last end the menu.
    MenuBuilder& edgeEnds(bool ends = true) {
        if (ends) spec_.flags |= MENU_EDGE_ENDS;
        return *this;
    }
    // F9 and Alt-E are refused.
    MenuBuilder& noEnvironment() {
        spec_.options |= MENU_NO_ENVIRONMENT;
        return *this;
    }
    MenuSpec build() const { return spec_; }

private:
    MenuSpec spec_;
};

// Run the menu on a window the caller has drawn (and usually confined the
// mouse to). Returns the chosen item's index, or the environment dialog's
// result (0 or REPAINT_DESKTOP) when F9 or Alt-E ran it; spec.key tells how
// the menu ended (Enter chosen, Esc, an exit key, Up/Down at an edge with
// MENU_EDGE_ENDS, PgUp/PgDn and Left/Right with the paging and sideways
// flags) and spec.current the item. When fatalCode becomes kFatalAbort (a
// critical error answered Abort, or the process was asked to end) the menu
// ends with item 0. Afterwards the bar is removed (the window is not
// refreshed), the window is still up and the mouse pointer is hidden.
int16_t runMenu(Window* window, MenuSpec& spec);

// The next key code (0-255), running the screen saver whenever 300 seconds
// pass without a key. When the process is asked to end (HUP, TERM) it sets
// fatalCode to kFatalAbort and returns Esc.
int waitKey();

// Run the screen saver until a key is pressed; that key and any others
// waiting are discarded.
void screenSaver();

// Show the hot-key list until a key is pressed; the key is discarded.
void showHotKeys();
