// The roster rules.
#include "trans/roster_check.h"

#include "store/dates.h"
#include "trans/transaction_state.h"
#include "ui/alert.h"
#include "ui/text.h"

namespace {

const char* const kNotEligible = "[Player is NOT eligible for this position!][Continue|Exit]";
const char* const kTooEarly = "[It's too early for Roster Expansion!][Continue|Exit]";
const char* const kRosterFull = "[Team is already at Maximum Roster size!][Continue|Exit]";
const char* const kPositionFull =
    "[Team is already at Maximum size at this position!][Continue|Exit]";

// The second button of a warning.
constexpr int kExit = 1;

// Exit chosen at a warning (a box that does not fit counts as Continue).
bool exitAt(const char* warning) { return alert(kTransHelpTopic, warning) == kExit; }

void countDown(int16_t& count) {
    if (count > 0) --count;
}

}  // namespace

int rosterCheck(char code, const LeagueSettings& league, FantasyTeam& team, char* eligibility) {
    // The position must already be in the current transaction when this is called.
    const int p = textToInt(transactionState().record.Fl_pos);
    if (p < 0 || p >= kFantasyPositionCount) return -1;

    // The length is compared first, so a short eligibility text is never read past its end.
    const bool eligible = textLength(eligibility) > p && (eligibility[p] == '1' || eligibility[p] == 'Y');
    if (!eligible) {
        if (exitAt(kNotEligible)) return -1;
        // Writes into the caller's player record, and stays there even if a later warning is
        // answered with Exit.
        if (textLength(eligibility) > p) eligibility[p] = '1';
    }
    if (code == '7') {
        char today[kDateTextSize];
        todayText(today);
        weekStart(today);
        if (dateDifference(today, league.rosterExpansionDate) < 0 && exitAt(kTooEarly)) return -1;
    }
    // Removals need no room, so they return before the size checks.
    if (code == '0' || code == '5' || code == 'B') {
        countDown(team.rosterCount);
        countDown(team.positionCounts[p]);
        return 0;
    }
    if (code != '7') {
        int slots = 0;
        for (int16_t n : league.playersPerPosition) slots += n;
        // With 23 slots and 23 players, 23 < 24 warns; with 22 players it does not.
        if (slots < team.rosterCount + 1 && exitAt(kRosterFull)) return -1;
        if (league.playersPerPosition[p] < team.positionCounts[p] + 1 && exitAt(kPositionFull))
            return -1;
    }
    // Reached only when no warning ended the check, so Exit leaves the counts alone. Roster
    // expansion skips the league's sizes, but its counts also stop at kTeamFigureLimit.
    if (team.positionCounts[p] < kTeamFigureLimit) ++team.positionCounts[p];
    if (team.rosterCount < kTeamFigureLimit) ++team.rosterCount;
    return 0;
}
