// The standard windows, the attribute table, fatalCode and the title.
#include "ui/standard_windows.h"

#include <algorithm>

#include "ui/text.h"

namespace {

// Keeps the shared windows, their attributes, the fatal code and the title buffer in one
// ShellState, and readies a window for drawing. createStandardWindows allocates and lays out the
// set from kStandardWindowLayout; freeStandardWindows undoes that and also clears up after a
// failed creation. A screen then calls prepareWindow or prepareCentredWindow, writes its contents
// and calls windowShow itself, since the prepared picture exists just in the window's buffer.
// Colours come from the attribute table, so a changed entry takes effect at the next prepare.
constexpr uint16_t kFramed = WIN_BORDER | WIN_SHADOW | WIN_SAVE_UNDER;

// The one block of shell state that lives for the whole run.
struct ShellState {
    StandardWindows windows;
    int16_t fatalCode = kFatalNone;
    char titleText[kTitleTextSize] = {};
};

// The state is built on the first call, so it can be used whatever order the static objects of
// other files start in.
ShellState& shell() {
    static ShellState state;
    return state;
}

}  // namespace

const StandardWindowLayout kStandardWindowLayout[kStandardWindowCount] = {
    {13, 5, 66, 18, kFramed, 0x4F},                                // alertWindow
    {13, 5, 66, 18, kFramed, 0x4F},                                // alertWindow2
    {1, 1, 78, 23, WIN_SAVE_UNDER | WIN_WIPE, 0x71},               // viewerWindow
    {1, 1, 46, 23, kFramed, 0x1F},                                 // formWindow
    {50, 1, 76, 23, WIN_BORDER | WIN_SAVE_UNDER, 0x1F},            // pickWindow
    {55, 1, 76, 10, kFramed, 0x1F},                                // calendarWindow
    {9, 2, 70, 21, kFramed, 0x1E},                                 // notepadWindow
    {23, 3, 56, 21, kFramed, 0x1F},                                // menuWindow
    {0, 0, 79, 24, WIN_SAVE_UNDER, 0x0F},                          // saverWindow
    {25, 2, 52, 9, kFramed | WIN_WIPE, 0x1E},                      // hotKeyWindow
    {0, 0, 79, 24, WIN_BORDER | WIN_SAVE_UNDER | WIN_WIPE, 0x71},  // desktopWindow
};

StandardWindows& standardWindows() { return shell().windows; }

Window* standardWindow(int which) {
    if (which < 0 || which >= kStandardWindowCount) return nullptr;
    return shell().windows.window[which];
}

uint8_t& windowAttribute(int which) {
    static uint8_t none = 0x07;
    if (which < 0 || which >= kStandardWindowCount) return none;
    return shell().windows.attribute[which];
}

// Testing the highest index is enough: creation fills the slots in ascending order and empties all
// of them on failure.
bool standardWindowsReady() { return shell().windows.window[desktopWindow] != nullptr; }

int createStandardWindows(bool wipe) {
    StandardWindows& s = shell().windows;
    freeStandardWindows();
    for (int i = 0; i < kStandardWindowCount; ++i) {
        s.window[i] = windowAllocate(1);
        if (s.window[i] == nullptr) {
            freeStandardWindows();
            return -1;
        }
    }
    for (int i = 0; i < kStandardWindowCount; ++i) {
        const StandardWindowLayout& l = kStandardWindowLayout[i];
        uint16_t flags = l.flags;
        // The C switch gives the wipe to every window but the notepad.
        if (wipe && i != notepadWindow) flags |= WIN_WIPE;
        if (windowCreate(s.window[i], l.left, l.top, l.right, l.bottom, flags, "", l.attribute) != 0) {
            freeStandardWindows();
            return -1;
        }
        s.attribute[i] = l.attribute;
    }
    return 0;
}

void freeStandardWindows() {
    StandardWindows& s = shell().windows;
    // Highest first, so that a window's saved screen goes back before the
    // screen of the windows beneath it.
    for (int i = kStandardWindowCount - 1; i >= 0; --i) {
        if (s.window[i] != nullptr) {
            windowClose(s.window[i]);
        }
    }
    for (int i = 0; i < kStandardWindowCount; ++i) {
        windowFree(s.window[i]);
        s.window[i] = nullptr;
    }
}

void prepareWindow(int which, int top, int height, const char* title) {
    Window* w = standardWindow(which);
    if (w == nullptr) return;
    // An unusable height discards the caller's top as well, because that row was chosen for a
    // different height.
    if (height <= 0 || height > w->createdHeight) {
        top = kStandardWindowLayout[which].top;
        height = w->createdHeight;
    }
    // The new height must be in place before windowSetShadow, which finds the shadow cells
    // directly behind width * height body cells.
    w->top = int16_t(top);
    w->height = int16_t(height);
    if (w->flags & WIN_SHADOW) windowSetShadow(w, environment().shadowChar, environment().shadowAttribute);
    w->attribute = windowAttribute(which);
    uint16_t border = w->flags & WIN_BORDER;
    // With the border bit off, windowClear also blanks the frame cells and row 0 means the frame
    // row, where the title goes. A 54-column window puts a 10-character title at 27 - 5 = column
    // 22.
    w->flags &= uint16_t(~WIN_BORDER);
    windowClear(w, ' ');
    if (border) {
        windowBorder(w);
        if (title != nullptr && title[0] != 0) {
            windowGoto(w, w->width / 2 - textLength(title) / 2, 0);
            windowPrint(w, title);
        }
    }
    w->flags |= border;
    windowGoto(w, 0, 0);
}

void prepareCentredWindow(int which, int height, const char* title) {
    Window* w = standardWindow(which);
    if (w == nullptr) return;
    // Closing comes first because windowClose puts the saved screen back by the window's present
    // top and height.
    windowClose(w);
    // Height 10 gives 15 / 2 - 1 = row 6; height 23 gives 0, which is raised to 1.
    prepareWindow(which, std::max(1, (25 - height) / 2 - 1), height, title);
}

void writeCentred(Window* window, int row, const char* text) {
    if (window == nullptr) return;
    // The extra 1 allows for the left frame column: at width 46, ten characters start at interior
    // column 23 - 1 - 5 = 17.
    int column = (window->flags & WIN_BORDER) ? window->width / 2 - 1 - textLength(text) / 2
                                              : window->width / 2 - textLength(text) / 2;
    if (column < 0) column = 0;
    if (windowGoto(window, column, row) == 0) windowPrint(window, text);
}

EnvironmentSettings& environmentSettings() { return environment(); }

int16_t fatalCode() { return shell().fatalCode; }
void setFatalCode(int16_t code) { shell().fatalCode = code; }

char* titleText() { return shell().titleText; }
