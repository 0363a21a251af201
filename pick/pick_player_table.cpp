// The player pick list's walk over the player table: the players of one
// team, in the order of the team's index.
#include "pick/pick_list.h"
#include "pick/pick_player.h"
#include "store/tables.h"
#include "ui/standard_windows.h"
#include "ui/window.h"

int listTeamPlayers(const char* team, int mode) {
    PlayerTable& player = tables().player;
    db::Index* index = mode == PICK_FANTASY_TEAM ? player.flTeam : player.mlTeam;
    if (player.table == nullptr || index == nullptr || team == nullptr) return 0;
    keyFlush();
    if (seekPlayers(index, team) != 0) return 0;
    int count = 0;
    do {
        keyFlush();
        PlayerRecord record;
        // A record that cannot be read is left out rather than ending the list.
        if (playerRecord(record, index, RECORD_READ) != 0) continue;
        if (mode == PICK_PRO_TEAM_STATUS_0 && record.Status[0] != '0') continue;
        setPlayerPickItem(count++, record.Name, record.Ml_pos, record.Id);
    } while (count < kPickItemCapacity && fatalCode() != kFatalAbort &&
             nextMatchingPlayer(index, team) == 0);
    return count;
}

int pickPlayer(char (&name)[kPlayerNameSize], int helpTopic, const char* team, int mode,
               char (&id)[kPlayerIdSize], char (&position)[kPlayerPositionSize]) {
    name[0] = id[0] = position[0] = 0;
    const int count = listTeamPlayers(team, mode);
    if (count == 0) return -1;
    return choosePlayer(name, helpTopic, id, position, count);
}
