// The player pick list's walk over the player table.
//
// NOT YET IN THE BUILD: it needs the player table (the open tables, their
// Index handles, PlayerRecord and playerRecord). The names below are the
// player table's own; whoever lands the table adjusts the include and the
// accessors, adds this file to pick/CMakeLists.txt and the tests in
// tests/pick/pick_player_test.cpp gain a fixture table.
//
// listTeamPlayers(team, mode):
//   1. Index: "Fl_team" in mode 0, "Ml_team" in modes 1 and 2, keyed by the
//      team text. Discard type-ahead; seek the first entry with that key;
//      none: 0 items.
//   2. For each entry while the index matches the key, in index order:
//      discard type-ahead, read the record (playerRecord, operation 3);
//      a record that cannot be read is skipped; in mode 2 skip players whose
//      Status does not begin with "0"; otherwise setPlayerPickItem(count++,
//      Name, Ml_pos, Id). Stop after 100 items, or when fatalCode is Abort.
#include "pick/pick_player.h"

#include "pick/pick_list.h"
#include "store/player_table.h"  // PlayerRecord, playerRecord, tables()
#include "ui/window.h"

int listTeamPlayers(const char* team, int mode) {
    db::Index* index = mode == PICK_FANTASY_TEAM ? tables().player.flTeam : tables().player.mlTeam;
    keyFlush();
    if (seekPlayers(index, team) != 0) return 0;
    int count = 0;
    PlayerRecord player;
    do {
        keyFlush();
        if (playerRecord(player, index, 3) != 0) continue;
        if (mode == PICK_PRO_TEAM_STATUS_0 && player.Status[0] != '0') continue;
        setPlayerPickItem(count++, player.Name, player.Ml_pos, player.Id);
    } while (count < kPickItemCapacity && nextMatchingPlayer(index, team) == 0);
    return count;
}

int pickPlayer(char (&name)[kPlayerNameSize], int helpTopic, const char* team, int mode,
               char (&id)[kPlayerIdSize], char (&position)[kPlayerPositionSize]) {
    name[0] = id[0] = position[0] = 0;
    const int count = listTeamPlayers(team, mode);
    if (count == 0) return -1;
    return choosePlayer(name, helpTopic, id, position, count);
}
