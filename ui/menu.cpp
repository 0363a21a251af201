// The menu driver and the key wait.
#include "ui/menu.h"

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/video.h"
#include "ui/environment_settings.h"
#include "ui/global_keys.h"
#include "ui/standard_windows.h"

namespace {

// A request from outside to end (HUP, TERM) unwinds every menu the way an
// "Abort application" answer does, so that the tables are closed in order.
bool quitting() {
    if (platform::quitRequested()) {
        setFatalCode(kFatalAbort);
        return true;
    }
    return false;
}

// Counts the entries before the closing -1. A null list counts as empty, which lets runMenu refuse
// a menu without rows by one test; a list without the -1 would be read past its end.
int listLength(const int16_t* list) {
    int n = 0;
    if (list != nullptr)
        while (list[n] != -1) ++n;
    return n;
}

// Folds a to z and leaves other codes alone, so function keys compare as they are. runMenu folds
// both sides, so a hot key stored as 'Q' answers to q and to Q.
int upper(int code) { return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code; }

// The highlight attribute of the bar.
uint8_t highlightAttribute(const Window* window, uint8_t flags) {
    uint8_t h = window->attribute;
    if (flags & MENU_ENV_HIGHLIGHT) {
        const EnvironmentSettings& env = environment();
        if (env.colourMonitor != 0) {
            // The intensity bit is cleared first so that the swap cannot carry it into the top
            // bit, where it would mean blinking or a bright background. With attribute 0x1F, a is
            // 0x17 and the swapped halves give 0x71.
            uint8_t a = uint8_t(h & ~0x08);
            h = uint8_t((a << 4) | (a >> 4));
        } else {
            h = env.windowColours != 0 ? 0x0F : 0x70;
        }
    }
    return h;
}

// Where the bar lies: its columns and its first row for the current item.
struct Bar {
    int first = 0, last = 0;
    int border = 0;
};

Bar barColumns(const Window* window, const MenuSpec& spec) {
    Bar bar;
    bar.border = (window->flags & WIN_BORDER) ? 1 : 0;
    if (spec.barLeft == -1) {
        bar.first = 0;
        // Bar columns count from 0 inside the border, and width includes the border's two columns:
        // a bordered window 40 wide has its bar on 0 to 37, an unbordered one on 0 to 39.
        bar.last = bar.border ? window->width - 3 : window->width - 1;
    } else {
        bar.first = spec.barLeft;
        // The left edge stays at barLeft even when columnList moves the point the width is counted
        // from. With barLeft 2, columnList[0] 5 and barWidth 10 the bar covers columns 2 to 14.
        int start = spec.columnList != nullptr ? spec.columnList[0] : spec.barLeft;
        bar.last = start + spec.barWidth - 1;
    }
    return bar;
}

// The item whose bar covers screen cell (column, row), -1 for none.
int itemAt(const Window* window, const MenuSpec& spec, const Bar& bar, int items, int column, int row) {
    const int x = column - window->left - bar.border;
    const int y = row - window->top - bar.border;
    if (x < bar.first || x > bar.last) return -1;
    for (int i = 0; i < items; ++i)
        if (y >= spec.itemRows[i] && y < spec.itemRows[i] + spec.barHeight) return i;
    return -1;
}

// The left button: Enter, on the item clicked when the terminal told a cell
// on one (the DOS mouse could only choose the highlighted item, which a
// click elsewhere still does).
int chooseClicked(const Window* window, MenuSpec& spec, const Bar& bar, int items) {
    int column = 0, row = 0;
    // A click off the items, or one without a known cell, leaves spec.current alone and still
    // returns Enter. When the item does change, the loop moves the bar to it before the menu ends.
    if (mouseClickCell(column, row)) {
        const int item = itemAt(window, spec, bar, items, column, row);
        if (item >= 0) spec.current = int16_t(item);
    }
    return key::Enter;
}

void paintBar(Window* window, const MenuSpec& spec, const Bar& bar, int item, uint8_t attribute) {
    int row = spec.itemRows[item];
    windowSetAttributes(window, bar.first, row, bar.last, row + spec.barHeight - 1, attribute);
}

void pointerToBar(const Window* window, const MenuSpec& spec, const Bar& bar, int item) {
    int column = window->left + bar.border + bar.first;
    int row = window->top + bar.border + spec.itemRows[item];
    // The mouse position is given in units of 8 to a text cell: column 10, row 5 becomes 80, 40.
    mouseSetPosition(8 * column, 8 * row);
}

// No key this turn (the mouse did nothing), and no environment result yet.
constexpr int kNoKey = -1;
constexpr int kNoResult = -1;

}  // namespace

int16_t runMenu(Window* window, MenuSpec& spec) {
    const int items = listLength(spec.itemRows);
    if (window == nullptr || items == 0) {
        spec.key = kNoKey;
        return -1;
    }
    if (spec.current < 0 || spec.current >= items) spec.current = 0;

    // Keys typed before the menu came up are dropped, so that a stray Enter cannot choose an item
    // the user has not seen.
    keyFlush();
    if (spec.flags & MENU_BRIGHT_BACKGROUND) setBlink(0);
    const uint8_t highlight = highlightAttribute(window, spec.flags);
    const Bar bar = barColumns(window, spec);
    GlobalKeyHooks& hooks = globalKeyHooks();

    mouseHide();
    paintBar(window, spec, bar, spec.current, highlight);
    windowShow(window);
    pointerToBar(window, spec, bar, spec.current);
    mouseShow();

    // Kept apart from spec.current, which changes before the screen does: the bar has to be taken
    // off the row it was really painted on.
    int painted = spec.current;  // the item under the bar
    int64_t idleStart = platform::monotonicMs();
    int result = kNoResult;
    bool done = false;
    while (!done) {
        if (platform::monotonicMs() - idleStart >= kSaverIdleMs) {
            screenSaver();
            idleStart = platform::monotonicMs();
        }
        const int previous = spec.current;
        int key = kNoKey;
        bool typed = false;
        if (keyAvailable()) {
            key = keyRead();
            typed = true;
        } else {
            // One reading of the buttons and of the motion counters per turn:
            // a second reading would find the motion already taken.
            int pressed = mousePressed();
            int dx = 0, dy = 0;
            mouseMotion(dx, dy);
            bool right = false;
            if (pressed == MOUSE_BOTH)
                key = key::Esc;
            else if (pressed == MOUSE_RIGHT)
                right = true;
            else if (pressed == MOUSE_LEFT)
                key = chooseClicked(window, spec, bar, items);
            else if (dy < -kMouseMoveThreshold)
                key = key::Up;
            else if (dy > kMouseMoveThreshold)
                key = key::Down;
            if (right) {
                platform::beep();
            } else if (key == kNoKey) {
                int input = platform::waitInput(idleStart + kSaverIdleMs);
                if (input >= 0) {
                    key = input;
                    typed = true;
                }
            }
        }
        // Tested before the key is acted on, so that a quit request neither runs a hook nor
        // chooses an item; the menu returns item 0.
        if (quitting()) {
            spec.key = int16_t(key);
            spec.current = 0;
            break;
        }
        if (typed) {
            // A hot key picks its item and is turned into Enter, so the switch ends the menu and
            // spec.key reports Enter. The list may be longer than the items: with 3 items a match
            // at index 4 keeps the current one.
            for (int i = 0; spec.hotKeys != nullptr && spec.hotKeys[i] != -1; ++i) {
                if (upper(spec.hotKeys[i]) == upper(key)) {
                    spec.current = int16_t(i < items ? i : spec.current);
                    key = key::Enter;
                    break;
                }
            }
            // Compared without case folding, and after the hot keys, so a matched hot key arrives
            // here as Enter. The switch still runs for an exit key: Down as an exit key moves the
            // item and then ends the menu.
            for (int i = 0; spec.exitKeys != nullptr && spec.exitKeys[i] != -1; ++i)
                if (spec.exitKeys[i] == key) done = true;
        }
        spec.key = int16_t(key);

        bool unassigned = false;
        switch (key) {
        case kNoKey:
            break;
        case key::Enter:
            done = true;
            break;
        case key::Esc:
            if (spec.flags & MENU_ESCAPE_ENDS)
                done = true;
            else
                platform::beep();
            break;
        case key::F1:
        case key::AltH:
            if (spec.helpTopic != kNoHelpTopic && hooks.showHelp != nullptr) hooks.showHelp(spec.helpTopic);
            break;
        case key::F2:
        case key::AltC:
            if (databaseKeysRefused())
                platform::beep();
            else if (hooks.showCalendar != nullptr)
                hooks.showCalendar();
            break;
        case key::F3:
        case key::AltN:
            if (databaseKeysRefused())
                platform::beep();
            else if (hooks.openNotepad != nullptr)
                hooks.openNotepad();
            break;
        case key::F9:
        case key::AltE:
            if ((spec.options & MENU_NO_ENVIRONMENT) || databaseKeysRefused())
                platform::beep();
            else if (hooks.changeEnvironment != nullptr)
                result = hooks.changeEnvironment();
            break;
        case key::AltV:
            toggleSnowWait();
            unassigned = true;
            break;
        case key::Up:
            if (spec.current - 1 < 0) {
                if (spec.flags & MENU_EDGE_ENDS) {
                    spec.current = 0;
                    done = true;
                } else {
                    spec.current = int16_t(items - 1);
                }
            } else {
                --spec.current;
            }
            break;
        case key::Down:
            if (spec.current + 1 >= items) {
                if (spec.flags & MENU_EDGE_ENDS) {
                    spec.current = int16_t(items - 1);
                    done = true;
                } else {
                    spec.current = 0;
                }
            } else {
                ++spec.current;
            }
            break;
        case key::PgUp:
        case key::PgDn:
            if (spec.flags & MENU_PAGE_ENDS)
                done = true;
            else
                platform::beep();
            break;
        case key::Left:
        case key::Right:
            if (spec.flags & MENU_SIDEWAYS_ENDS)
                done = true;
            else
                platform::beep();
            break;
        default:
            unassigned = true;
            break;
        }
        if (unassigned && !done) showHotKeys();

        if (result != kNoResult) break;
        // A hook or the hot-key list may have waited for keys itself and met a quit request or an
        // Abort answer there, so both are looked at again after the switch.
        if (fatalCode() == kFatalAbort || quitting()) {
            setFatalCode(kFatalAbort);
            spec.current = 0;
            break;
        }
        // The old row gets the window's plain attribute back before the new one is painted, with
        // the pointer hidden meanwhile. This also runs on the turn that ends the menu, so the
        // final choice is seen under the bar.
        if (spec.current != previous) {
            mouseHide();
            paintBar(window, spec, bar, painted, window->attribute);
            painted = spec.current;
            paintBar(window, spec, bar, spec.current, highlight);
            windowShow(window);
            pointerToBar(window, spec, bar, spec.current);
            mouseShow();
        }
    }

    mouseHide();
    // An early break can leave spec.current at 0 with the bar still elsewhere, so the row cleared
    // is the painted one.
    paintBar(window, spec, bar, painted, window->attribute);
    if (spec.flags & MENU_BRIGHT_BACKGROUND) setBlink(1);
    return int16_t(result != kNoResult ? result : spec.current);
}

int waitKey() {
    int64_t noted = platform::monotonicMs();
    for (;;) {
        if (quitting()) return key::Esc;
        int input = platform::waitInput(noted + kSaverIdleMs);
        if (input >= 0) return input;
        // A timeout alone does not start the saver: the clock must confirm that the time has
        // passed, or the wait goes on to the same deadline. Other negative input leads back to the
        // quit test at the top.
        if (input == platform::kInputTimeout && platform::monotonicMs() - noted >= kSaverIdleMs) {
            screenSaver();
            noted = platform::monotonicMs();
        }
    }
}
