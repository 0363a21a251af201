// Help topics and the F1 action.
#include "shell/help.h"

#include "platform/dosfs.h"
#include "platform/video.h"
#include "ui/alert.h"
#include "ui/file_viewer.h"
#include "ui/standard_windows.h"

namespace {

// Turns a topic number into a fixed byte range of help.dat and hands that range to the file
// viewer. When there is no text for the topic, or no help file, an alert takes the viewer's place.
constexpr const char* kHelpFile = "help.dat";
constexpr const char* kNoHelp = "[No Help available|for this function.][Sorry]";
constexpr const char* kHelpMissing = "[Help data file|'help.dat' NOT found][Sorry]";

}  // namespace

// Each range is its line count times 78 bytes; data/help/make_help.cpp
// builds help.dat to the same table.
const HelpTopic kHelpTopics[kHelpTopicCount] = {
    {0, 1248, 16},      {1248, 3510, 29},   {3510, 4446, 12},   {4446, 5460, 13},
    {5460, 7956, 32},   {7956, 10374, 31},  {10374, 13728, 43}, {13728, 16614, 37},
    {16614, 20280, 47}, {20280, 25740, 70}, {25740, 31356, 72},
};

void showHelp(int topic) {
    if (topic < HELP_NONE) return;
    // The upper bound guards the table lookup below: kHelpTopics has 11 entries, so topic 10 is
    // the last that may pass.
    if (topic == HELP_NONE || topic >= kHelpTopicCount) {
        platform::beep();
        alert(HELP_NOTHING, kNoHelp);
        return;
    }
    if (!platform::dosIsFile(kHelpFile)) {
        alert(HELP_NOTHING, kHelpMissing);
        return;
    }
    const HelpTopic& t = kHelpTopics[topic];
    viewFile(kHelpFile, t.from, t.to, kHelpLineLength, HELP_NOTHING, viewerWindow);
}
