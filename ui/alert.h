// Alert boxes: every message, warning and question of the program is one
// call of alert with one alert string holding the lines and the buttons:
//
//   "[Player is already active!][Ok]"
//   "[DELETE your LAST update?][No|Yes]"
//
// "|" separates lines and separates buttons; the first "]" ends the lines;
// "[" is ignored wherever it stands and a "]" that ends the string is
// ignored, so "Problems opening Databases!][Sorry]" is one line and the
// button Sorry. The box is centred, framed and shadowed, with the lines
// centred and the buttons in a column, and runs through the menu driver:
// Up/Down (and the mouse) move between the buttons, Enter (or the left
// button) chooses, Esc leaves only a one-button box, F1/Alt-H show the help
// topic.
#pragma once
#include <cstdint>

#include "ui/alert_codes.h"

// The result when the text does not fit (more than 51 columns, more than
// 11 lines and buttons together) or has no buttons; nothing is shown.
constexpr int16_t ALERT_DOES_NOT_FIT = -10;

// Show the alert in alertWindow, or in alertWindow2 when alertWindow is on
// the screen. helpTopic: 0-10 a help section, kNoHelpMessage the "no
// help" message, kNoHelpTopic nothing. Returns the chosen button's index
// (ALERT_FIRST for the first, also when a one-button box is left with
// Esc), or ALERT_DOES_NOT_FIT. With both alert
// windows up, or before the standard windows exist, nothing is shown and
// the result is 0.
int16_t alert(int helpTopic, const char* text);

// Where alerts go while the program runs without a screen (a command
// verb): the sink is handed the alert string and alert returns 0, the
// first button, without drawing or waiting. Null (the default) draws.
using AlertSink = void (*)(const char* text);
void setAlertSink(AlertSink sink);
