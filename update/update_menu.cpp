// The update menu.
#include "update/update_menu.h"

#include "ui/action_menu.h"
#include "update/automatic_update.h"
#include "update/manual_update.h"
#include "update/player_screens.h"
#include "update/remove_update.h"

namespace {

const char* const kTitle = " Update Player DB Menu ";
constexpr int kItemCount = 9;
const char* const kItems[kItemCount] = {
    "1. Automatic Update       ", "2. Manual Update          ", "3. Add a player to DB     ",
    "4. Delete a player from DB", "5. Change Pro teams       ", "6. Set eligible positions ",
    "7. Remove the LAST update ", "8. Reset Database         ", "X. Exit to main menu      ",
};
// Keys stand in the order of kItems, so a new item needs its key at the same place; -1 follows the
// last key, hence the extra element.
const int16_t kHotKeys[kItemCount + 1] = {'1', '2', '3', '4', '5', '6', '7', '8', 'X', -1};

// Paired with kItems by position: '3', at index 2, goes with addPlayer. X has no action here, so
// it has to remain the last item.
void (*const kActions[kItemCount - 1])() = {
    automaticUpdate, manualUpdate, addPlayer,   deletePlayer,
    changeProTeam,   setEligiblePositions, removeLastUpdate, resetDatabase,
};

}  // namespace

int16_t updateMenu() {
    const ActionMenu menu{kTitle, kItems, kHotKeys, kItemCount, kUpdateHelpTopic, kActions};
    return runActionMenu(menu);
}
