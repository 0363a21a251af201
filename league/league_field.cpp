// The professional-league field.
#include "league/league_field.h"

#include "pick/pick_list.h"
#include "store/league_names.h"

const char* const kLeagueFieldMask = "________";

namespace {
constexpr int kFieldWidth = 8;
}

int pickLeagueField(Window* window, int column, int row, int helpTopic, int withBoth,
                    int& league) {
    const uint8_t normal = window->attribute;
    const uint8_t plain = uint8_t(normal & ~0x08);
    const uint8_t reverse = uint8_t((plain << 4) | (plain >> 4));
    windowSetAttributes(window, column, row, column + kFieldWidth - 1, row, reverse);
    windowShow(window);
    char name[kPickItemSize];
    const int chosen = pickLeague(name, helpTopic, withBoth);
    windowSetAttributes(window, column, row, column + kFieldWidth - 1, row, normal);
    if (chosen == PICK_ESCAPE) return key::Esc;
    if (chosen < 0) return key::AltX;
    league = chosen;
    return 13;
}

void showLeagueField(Window* window, int column, int row, int league, int withBoth) {
    const int last = withBoth ? LEAGUE_BOTH : LEAGUE_AMERICAN;
    if (league < 0 || league > last) league = LEAGUE_NATIONAL;
    windowGoto(window, column, row);
    windowPrint(window, kLeagueFieldMask);
    windowGoto(window, column, row);
    windowPrint(window, leagueNames[league]);
}
