// How the season's data reaches the screen. This layer draws no window: its
// status box ("Making New DB..."), the compile's progress box and its
// alerts go through these callbacks, which the layer above hands in at
// start-up (the shell gives the toolkit's boxes and alert box). A callback
// left null shows nothing, and an alert then answers its first button (0).
#pragma once
#include <cstdint>

#include "ui/alert_codes.h"

struct SeasonDisplay {
    // The one-line status box of long database work; a second call reuses
    // the box that is up.
    void (*showStatus)(const char* text) = nullptr;
    void (*hideStatus)() = nullptr;
    // A progress box titled `title` showing `line`; a second call while the
    // box is up replaces the line.
    void (*showProgress)(const char* title, const char* line) = nullptr;
    void (*hideProgress)() = nullptr;
    // An alert string as ui/alert.h draws it; the chosen button's index.
    int16_t (*alert)(int helpTopic, const char* text) = nullptr;
};

SeasonDisplay& seasonDisplay();

// The calls this layer makes, each through its callback.
void displayStatus(const char* text);
void hideDisplayedStatus();
void displayProgress(const char* title, const char* line);
void hideDisplayedProgress();
int16_t displayAlert(int helpTopic, const char* text);
