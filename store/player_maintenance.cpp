// Releasing and numbering players.
#include "store/player_maintenance.h"

#include "store/dates.h"
#include "store/tables.h"
#include "ui/text.h"

namespace {

// The two-digit year of today's date.
void thisYear(char (&year)[3]) {
    char today[kDateTextSize];
    todayText(today);
    year[0] = today[4];
    year[1] = today[5];
    year[2] = 0;
}

}  // namespace

// The fields a player gets when he joins no fantasy team or leaves one.
void setFreeAgent(PlayerRecord& player) {
    copyText(player.Fl_team, "-1");
    copyText(player.Fl_pos, "-1");
    copyText(player.Status, "0");
    copyText(player.Salary, "000000");
    thisYear(player.Fa_year);
    copyText(player.Lt_contract, "0");
}

int releaseTeamPlayers(int team) {
    Tables& t = tables();
    if (t.player.table == nullptr || t.farm.table == nullptr || team < 0 || team > 99) return -1;
    char key[3] = {char('0' + team / 10), char('0' + team % 10), 0};

    // Each record written back leaves the Fl_team walk (its key is now
    // "-1"); the update steps the index back so that the next step reaches
    // the player who followed him.
    bool failed = false;
    PlayerRecord player{};
    if (seekPlayers(t.player.flTeam, key) == 0) {
        do {
            if (playerRecord(player, t.player.flTeam, RECORD_READ) != 0) {
                failed = true;
                continue;
            }
            setFreeAgent(player);
            if (playerRecord(player, t.player.flTeam, RECORD_UPDATE) != 0) {
                failed = true;
                break;
            }
        } while (nextMatchingPlayer(t.player.flTeam, key) == 0);
    }

    // A deletion leaves the index on the following farm record already.
    const char* keys[] = {key, nullptr};
    if (seekMatching(t.farm.table, t.farm.flTeam, key) == 0) {
        FarmRecord unused{};
        do {
            if (farmRecord(unused, t.farm.flTeam, RECORD_DELETE) != 0) {
                failed = true;
                break;
            }
        } while (db::Table::matches(t.farm.table, t.farm.flTeam, keys) == db::result::Ok);
    }
    return failed ? -1 : 0;
}

int nextFreePlayerIdFrom(int32_t first, char (&id)[7]) {
    id[0] = 0;
    if (tables().player.table == nullptr) return -1;
    for (int32_t n = first < kFirstPlayerId ? kFirstPlayerId : first; n <= kLastPlayerId; ++n) {
        char text[7];
        longToText(n, text);
        if (seekPlayers(tables().player.id, text) != 0) {
            copyText(id, text);
            return 0;
        }
    }
    return -1;
}

int nextFreePlayerId(char (&id)[7]) { return nextFreePlayerIdFrom(kFirstPlayerId, id); }
