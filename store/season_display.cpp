// The season's display callbacks.
#include "store/season_display.h"

// The callbacks live in one function-local static, built on the first call with all five pointers
// null, so every caller shares the same set.
SeasonDisplay& seasonDisplay() {
    static SeasonDisplay display;
    return display;
}

void displayStatus(const char* text) {
    if (seasonDisplay().showStatus != nullptr) seasonDisplay().showStatus(text);
}

void hideDisplayedStatus() {
    if (seasonDisplay().hideStatus != nullptr) seasonDisplay().hideStatus();
}

void displayProgress(const char* title, const char* line) {
    if (seasonDisplay().showProgress != nullptr) seasonDisplay().showProgress(title, line);
}

void hideDisplayedProgress() {
    if (seasonDisplay().hideProgress != nullptr) seasonDisplay().hideProgress();
}

// Without a callback the 0 looks the same as a chosen first button.
int16_t displayAlert(int helpTopic, const char* text) {
    return seasonDisplay().alert != nullptr ? seasonDisplay().alert(helpTopic, text) : 0;
}
