// The colours the environment settings give the standard windows, and the
// start-up step that loads the settings or asks for them.
#include "shell/environment_screens.h"

#include "ui/standard_windows.h"
#include "ui/window.h"

namespace {

// Attribute of each standard window for windowColours 2, 1 and 0. kDesktop
// stands for the desktop attribute, kKeep for "leave the entry as it is".
constexpr int kDesktop = -1;
constexpr int kKeep = -2;
constexpr int kWindowColours[kStandardWindowCount][3] = {
    {0x4F, 0x70, 0x0F},            // alertWindow
    {0x4F, 0x70, 0x0F},            // alertWindow2
    {kDesktop, 0x70, 0x0F},        // viewerWindow
    {0x1F, 0x70, 0x0F},            // formWindow
    {0x1F, 0x70, 0x0F},            // pickWindow
    {0x1F, 0x70, 0x0F},            // calendarWindow
    {0x1E, 0x70, 0x0F},            // notepadWindow
    {0x1F, kKeep, kKeep},          // menuWindow
    {0x0F, 0x0F, 0x0F},            // saverWindow
    {0x1E, 0x70, 0x0F},            // hotKeyWindow
    {kDesktop, kDesktop, kDesktop} // desktopWindow
};

uint8_t desktopAttribute(uint8_t whiteBackground) {
    switch (whiteBackground) {
        case 2: return 0x71;
        case 1: return 0x70;
        default: return 0x0F;
    }
}

// The display cannot show colours: a monochrome mode, a monochrome adapter
// or a monochrome display found by the detection.
bool monochromeDisplay() {
    const uint8_t mode = getVideoMode();
    return mode == 2 || mode == 7 || screenState.adapterClass == 0x30 ||
           (screenState.displayCode & 0x10) != 0;
}

}  // namespace

void applyColours() {
    EnvironmentSettings& s = environment();
    const uint8_t desktop = desktopAttribute(s.whiteBackground);
    const int column = s.windowColours == 2 ? 0 : s.windowColours == 1 ? 1 : 2;
    for (int w = 0; w < kStandardWindowCount; ++w) {
        const int entry = kWindowColours[w][column];
        if (entry == kKeep) continue;
        windowAttribute(w) = entry == kDesktop ? desktop : static_cast<uint8_t>(entry);
    }
    if (s.whiteBackground != 0) {
        s.shadowChar = 219;
        s.shadowAttribute = 0x70;
    } else {
        s.shadowChar = 177;
        s.shadowAttribute = 0x0F;
    }
    screenState.biosOutput = static_cast<uint16_t>(s.notIbmCompatible);
}

int loadEnvironment() {
    EnvironmentSettings& s = environment();
    if (s.colourMonitor != 2) {
        if (readEnvironmentFile() == 0) {
            applyColours();
            return 0;
        }
        s.colourMonitor = 2;
    }
    s.settingsChanged = 1;
    hardwareScreen();
    // No window was free for the questions: take the screen's own default.
    if (s.colourMonitor == 2) s.colourMonitor = 1;
    s.whiteBackground = 0;
    s.windowColours = 2;
    if (monochromeDisplay()) {
        s.colourMonitor = 0;
        s.windowColours = 1;
    }
    applyColours();
    return 0;
}
