// The professional-league field.
#include "league/league_field.h"

#include "pick/pick_list.h"
#include "store/league_names.h"

// Turns the league list's result into a form key and a league index, and prints the chosen
// league's name over the mask.
const char* const kLeagueFieldMask = "________";

int pickLeagueChoice(int helpTopic, int withBoth, int& league) {
    char name[kPickItemSize];
    const int chosen = pickLeague(name, helpTopic, withBoth);
    if (chosen == PICK_ESCAPE) return key::Esc;
    if (chosen < 0) return key::AltX;
    league = chosen;
    return key::Enter;
}

void showLeagueField(Window* window, int column, int row, int league, int withBoth) {
    const int last = withBoth ? LEAGUE_BOTH : LEAGUE_AMERICAN;
    if (league < 0 || league > last) league = LEAGUE_NATIONAL;
    windowGoto(window, column, row);
    windowPrint(window, kLeagueFieldMask);
    // Back to the start, so the name covers the mask and underscores remain only after it.
    windowGoto(window, column, row);
    windowPrint(window, leagueNames[league]);
}
