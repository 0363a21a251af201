// Shared helpers of the list reports.
#include "reports/report_teams.h"

#include "store/league_files.h"
#include "ui/standard_windows.h"
#include "ui/text.h"

namespace {

// Reads teams and position codes for the list reports. loadLiveTeam is the common step: counting
// and walking loops accept the number it moves on to, while answeredFantasyTeam turns such a move
// into a refusal.
const char* const kAbbreviations[kFantasyPositionCount] = {
    "1B", "2B", "3B", "SS", "OF", "C ", "P ", "Mi", "Cm", "Ut", "Rp",
};

}  // namespace

void twoDigitText(int number, char (&text)[12]) {
    longToText(number, text);
    if (number >= 0) padText(text, '0', 2, 0);
}

bool loadLiveTeam(int& number, FantasyTeam& team) {
    for (;; ++number) {
        if (number < 0 || number >= kMaxFantasyTeams) return false;
        team.number = int16_t(number);
        if (loadTeam(team) != LEAGUE_FILE_OK) return false;
        if (team.deleted != 1) return true;
    }
}

int answeredFantasyTeam(int number, char (&name)[24]) {
    FantasyTeam team;
    // The search runs on a copy: if team 3 is deleted and 4 is live, found becomes 4, differs from
    // 3, and the result is -1.
    int found = number;
    if (!loadLiveTeam(found, team) || found != number) return -1;
    trimmedCopy(name, team.name);
    return number;
}

int answeredProTeam(int number, char (&name)[24]) {
    char key[12];
    twoDigitText(number, key);
    ProTeam pro;
    copyText(pro.number, key);
    if (number < 0 || loadProTeam(pro) != LEAGUE_FILE_OK) return -1;
    trimmedCopy(name, pro.nickname);
    return number;
}

int liveFantasyTeamCount() {
    int live = 0;
    FantasyTeam team;
    // t itself is moved past deleted teams, so ++t goes on from the team just counted.
    for (int t = 0; loadLiveTeam(t, team); ++t) ++live;
    return live;
}

const char* positionAbbreviation(const char* code) {
    // The digit test comes first, so a blank code never reaches textToInt.
    if (code == nullptr || code[0] < '0' || code[0] > '9') return "  ";
    const int position = textToInt(code);
    if (position < 0 || position >= kFantasyPositionCount) return "  ";
    return kAbbreviations[position];
}

void trimmedCopy(char* out, int size, const char* text) {
    copyText(out, text, std::size_t(size));
    trimRight(out);
}

bool reportAborted() { return fatalCode() == kFatalAbort; }
