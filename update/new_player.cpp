// Adding a player named by an update record.
#include "update/new_player.h"

#include "store/farm_call_up.h"
#include "store/player_maintenance.h"
#include "store/tables.h"
#include "ui/text.h"
#include "update/update_windows.h"

namespace {

const char* const kAddingLabel = "  Adding";
constexpr int kAddingRow = 3;

}  // namespace

int insertNewPlayer(const UpdateRecord& work) {
    // Starts all zero, so a field not filled below holds empty text, not stray bytes.
    PlayerRecord player{};
    copyText(player.Name, work.Name);
    copyText(player.Id, work.Id);
    copyText(player.Ml_league, work.Ml_league);
    copyText(player.Ml_team, work.Ml_team);
    copyText(player.Ml_pos, work.Ml_pos);
    copyText(player.Elig_pos, work.Elig_pos);
    setFreeAgent(player);
    // Each period slot gets the empty statistics text, since a slot left blank would not have the
    // fixed layout.
    for (auto& period : player.Period) copyText(period, kEmptyPeriodStats);

    FarmRecord query{};
    copyText(query.Lname, player.Name);
    copyText(query.Ml_team, player.Ml_team);
    copyText(query.Ml_pos, player.Ml_pos);
    // Nothing is taken back from the check here, so the player is added whatever it finds.
    farmCallUpCheck(query);

    showUpdateLine(kAddingLabel, player.Name, kAddingRow);
    return playerRecord(player, tables().player.id, RECORD_ADD);
}
