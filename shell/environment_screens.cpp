// The environment dialog (F9, Alt-E) and its three screens: the hardware
// questions, the colour questions and the path of the update files. Each
// screen is drawn in whichever alert window is free, in plain white on black
// so that it stays readable whatever colours are set.
#include <cstring>

#include "shell/environment_screens.h"
#include "shell/help.h"
#include "ui/alert.h"
#include "ui/fields.h"
#include "ui/standard_windows.h"
#include "ui/text.h"
#include "ui/window.h"

namespace {

constexpr uint8_t kScreenAttribute = 0x0F;
constexpr uint8_t kScreenShadowChar = 177;
constexpr uint8_t kScreenShadowAttribute = 15;

constexpr const char* kEscLine = "Press the <ESC> key when done.";
// The questions start at column 1 and hold the letter of "[Y]" at index 48, so it stands at column
// 49; a reworded question must keep that place.
constexpr int kAnswerColumn = 49;

constexpr const char* kHardwareTitle = " Hardware Configuration ";
constexpr const char* kColourQuestion = "Is your computer monitor COLOR capable?        [Y]";
constexpr const char* kIbmQuestion = "Is the computer a TRUE IBM compatible?         [Y]";

constexpr const char* kColourTitle = " Color Configuration ";
constexpr const char* kWhiteQuestion = "Use WHITE for the screen background?           [Y]";
constexpr const char* kWindowsQuestion = "Use COLORS for the screen windows?             [Y]";

constexpr const char* kPathTitle = " '.UPD' Files Path ";
constexpr int kPathPlaces = 47;
constexpr const char* kPathTooLong =
    "[The path to the '.UPD' files is|too long to show here. Type a new|"
    "path, or press <ESC> to keep it.][Ok]";

constexpr const char* kAskHardware = "[Change the Hardware Environment?][No|Yes]";
constexpr const char* kAskPath = "[Change the DOS path|to '.UPD' files?][No|Yes]";

constexpr int kHardwareHelp = 0;
constexpr int kColourHelp = 1;

// The alert window that is not on the screen, or -1 when both are.
int freeAlertWindow() {
    for (int which : {alertWindow, alertWindow2}) {
        Window* w = standardWindow(which);
        if (w != nullptr && (w->flags & WIN_SHOWN) == 0) return which;
    }
    return -1;
}

// The window number must come from freeAlertWindow, since the window is used without a null test.
// Top, height, shadow and attribute are overwritten; the width stays as it was.
Window* prepareScreen(int which, int top, int height, const char* title) {
    Window* w = standardWindow(which);
    w->top = static_cast<int16_t>(top);
    w->height = static_cast<int16_t>(height);
    windowSetShadow(w, kScreenShadowChar, kScreenShadowAttribute);
    w->attribute = kScreenAttribute;
    // Off so that row 0 is the frame row and the title lands on it; the flag goes back on before
    // the caller writes its own rows.
    w->flags &= static_cast<uint16_t>(~WIN_BORDER);
    windowClear(w, ' ');
    windowBorder(w);
    windowGoto(w, w->width / 2 - textLength(title) / 2, 0);
    windowPrint(w, title);
    w->flags |= WIN_BORDER;
    windowGoto(w, 0, 0);
    return w;
}

// Two Y/N questions on rows 3 and 4, edited in turn until Esc or Alt-X.
// answers[i] holds "Y" or "N".
void askTwoQuestions(int which, const char* title, const char* first, const char* second,
                     char (&answers)[2][2], int helpTopic) {
    Window* w = prepareScreen(which, 7, 8, title);
    writeCentred(w, 1, kEscLine);
    const char* lines[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        windowGoto(w, 1, 3 + i);
        windowPrint(w, lines[i]);
        windowGoto(w, kAnswerColumn, 3 + i);
        windowPrint(w, answers[i]);
    }
    windowShow(w);
    int field = 0;
    for (;;) {
        windowGoto(w, kAnswerColumn, 3 + field);
        const int k = yesNoField(w, answers[field], "_", key::F1);
        // Esc means done, not cancel: the caller reads the answers whichever key ended the loop.
        if (k == key::Esc || k == key::AltX || fatalCode() == kFatalAbort) break;
        if (k == key::F1) showHelp(helpTopic);
        field = 1 - field;
    }
    windowClose(w);
}

void setAnswer(char (&answer)[2], bool yes) {
    answer[0] = yes ? 'Y' : 'N';
    answer[1] = '\0';
}

// The pointer back over the whole screen, where it was.
void restoreMouse(const SavedMouse& m) {
    if (m.present) mouseSetRange(0, 0, 640, 400);
    mouseRestore(m);
}

}  // namespace

void hardwareScreen() {
    const int which = freeAlertWindow();
    if (which < 0) return;
    EnvironmentSettings& s = environment();
    char answers[2][2];
    setAnswer(answers[0], s.colourMonitor != 0);
    // The question is the reverse of the field: Y stands for notIbmCompatible 0.
    setAnswer(answers[1], s.notIbmCompatible != 1);
    askTwoQuestions(which, kHardwareTitle, kColourQuestion, kIbmQuestion, answers, kHardwareHelp);

    const uint8_t colour = answers[0][0] == 'Y' ? 1 : 0;
    const int16_t notIbm = answers[1][0] == 'N' ? 1 : 0;
    // A pending colourMonitor of 2 differs from both 0 and 1, so answering the questions at
    // start-up marks the settings changed even when the answers stay as shown.
    if (colour != s.colourMonitor || notIbm != s.notIbmCompatible) s.settingsChanged = 1;
    s.colourMonitor = colour;
    s.notIbmCompatible = notIbm;
}

void colourScreen() {
    const int which = freeAlertWindow();
    if (which < 0) return;
    EnvironmentSettings& s = environment();
    char answers[2][2];
    setAnswer(answers[0], s.whiteBackground != 0);
    setAnswer(answers[1], s.windowColours == 2);
    askTwoQuestions(which, kColourTitle, kWhiteQuestion, kWindowsQuestion, answers, kColourHelp);

    const bool white = answers[0][0] == 'Y';
    // Without a colour monitor a Y for coloured windows is taken as N.
    const bool colours = answers[1][0] == 'Y' && s.colourMonitor != 0;
    // White is stored as 2 on a colour monitor and as 1 on a monochrome one, so the same Y can
    // store a new value once the hardware answer has changed.
    if (s.colourMonitor == 1 && white) s.whiteBackground = 2;
    else if (s.colourMonitor == 0 && white) s.whiteBackground = 1;
    else s.whiteBackground = 0;
    if (colours) s.windowColours = 2;
    else s.windowColours = s.whiteBackground == 0 ? 1 : 0;
    applyColours();
}

void updatePathScreen() {
    const int which = freeAlertWindow();
    if (which < 0) return;
    EnvironmentSettings& s = environment();

    // The field holds 47 places; a longer stored path cannot be shown in it,
    // and cutting it would store a different directory. The field then
    // starts empty and Esc keeps the stored path.
    char shown[kPathPlaces + 1] = {};
    if (textLength(s.updateDirectory) > kPathPlaces) {
        alert(kHardwareHelp, kPathTooLong);
    } else {
        copyText(shown, s.updateDirectory);
    }
    char mask[kPathPlaces + 1];
    std::memset(mask, '_', kPathPlaces);
    mask[kPathPlaces] = '\0';

    Window* w = prepareScreen(which, 8, 7, kPathTitle);
    char value[kPathPlaces + 1];
    copyText(value, shown);
    windowGoto(w, 1, 1);
    windowPrint(w, value);
    windowShow(w);
    int k;
    for (;;) {
        windowGoto(w, 1, 1);
        k = textField(w, value, mask, key::F1);
        // F1 shows the help and returns to the field with the text typed so far; any other key
        // that textField returns ends the editing.
        if (k != key::F1) break;
        showHelp(kHardwareHelp);
    }
    windowClose(w);
    if (k == key::AltX) return;

    // Enter on the path as it was shown keeps the stored path untouched,
    // even one the cutting below would change.
    trimRight(value);
    if (std::strcmp(value, shown) == 0) return;
    // A blank or underscore ends the path: "D:\NEW DIR" becomes "D:\NEW".
    replaceChar(value, '_', '\0');
    replaceChar(value, ' ', '\0');
    if (value[0] == '\0') return;

    // checkDirectory may add a trailing "\", for which value has no room when all 47 places are
    // used.
    char path[kPathFieldSize];
    copyText(path, value);
    if (checkDirectory(path, sizeof path) != 0) return;
    if (std::strcmp(path, s.updateDirectory) != 0) {
        copyText(s.updateDirectory, path);
        s.settingsChanged = 1;
    }
}

int changeEnvironment() {
    const int which = freeAlertWindow();
    if (which < 0) return 0;
    const SavedMouse mouse = mouseSaveAndHide();
    EnvironmentSettings& s = environment();

    const uint8_t oldAttribute = windowAttribute(which);
    const uint8_t oldShadowChar = s.shadowChar;
    const uint8_t oldShadowAttribute = s.shadowAttribute;
    // The two questions below are asked in plain colours, so the window's attribute and the shadow
    // fields are borrowed until they are answered.
    windowAttribute(which) = kScreenAttribute;
    s.shadowChar = kScreenShadowChar;
    s.shadowAttribute = kScreenShadowAttribute;
    if (alert(kHardwareHelp, kAskHardware) == ALERT_SECOND) hardwareScreen();
    if (fatalCode() == kFatalNone && alert(kHardwareHelp, kAskPath) == ALERT_SECOND) updatePathScreen();
    // Put back before colourScreen: otherwise alertBefore could read the borrowed 0x0F, and a
    // later restore would overwrite the colours applyColours has just set.
    windowAttribute(which) = oldAttribute;
    s.shadowChar = oldShadowChar;
    s.shadowAttribute = oldShadowAttribute;

    // An abort skips the colour questions, but the mouse still has to be restored.
    if (fatalCode() != kFatalNone) {
        restoreMouse(mouse);
        return 0;
    }
    const uint8_t alertBefore = windowAttribute(alertWindow);
    const uint8_t desktopBefore = windowAttribute(desktopWindow);
    colourScreen();
    restoreMouse(mouse);
    // These two attributes reveal a change in either colour setting: the three windowColours
    // values give alertWindow 0x0F, 0x70 and 0x4F, and the three whiteBackground values give the
    // desktop 0x0F, 0x70 and 0x71.
    if (alertBefore == windowAttribute(alertWindow) &&
        desktopBefore == windowAttribute(desktopWindow)) {
        return 0;
    }
    s.settingsChanged = 1;
    return REPAINT_DESKTOP;
}
