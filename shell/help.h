// Help: F1 (or Alt-H) shows the help text of the screen the user is on.
//
// Every help text is a fixed byte range of help.dat (in the current
// directory), a text file of 76-character lines ended by CR LF; topics are
// numbered 0 to 10 and shown with the file viewer (ui/file_viewer.h).
#pragma once

#include "ui/global_keys.h"  // HELP_NONE, HELP_NOTHING

constexpr int kHelpTopicCount = 11;
constexpr int kHelpLineLength = 76;

// The byte range [from, to) of each topic in help.dat and its line count.
struct HelpTopic {
    long from, to;
    int lines;
};
extern const HelpTopic kHelpTopics[kHelpTopicCount];

// Show a topic: below -1 nothing; -1 or above 10 a beep and "No Help
// available"; otherwise the topic's lines in viewerWindow, or the "help.dat
// NOT found" alert when help.dat is not a regular file in the current
// directory.
void showHelp(int topic);
