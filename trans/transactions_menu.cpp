// The transactions menu.
#include "trans/transactions_menu.h"

#include "fantasy/compile.h"
#include "store/league_files.h"
#include "store/periods.h"
#include "trans/transaction_kinds.h"
#include "trans/transaction_state.h"
#include "ui/action_menu.h"
#include "ui/alert.h"

namespace {

// Runs the transactions menu and afterwards decides whether compiled periods have become outdated.
// The dialogues report back through the shared transaction state: entering a date can lower
// earliestDate, and a successful booking sets transactionsMade. Both are reset before the menu
// starts, so they describe this visit alone.
const char* const kTitle = " Transactions Menu ";
const char* const kNotSetUp = "[Fantasy League/Teams are NOT setup!|Can't do transactions.][Ok]";
constexpr int kItemCount = 12;
const char* const kItems[kItemCount] = {
    "1. Waive a player             ", "2. Draft a player(s)          ",
    "3. Trade a player             ", "4. Aquire a Free Agent        ",
    "5. Activate a player          ", "6. Reserve a player           ",
    "7. Maintain farm system       ", "8. Expand a team's roster     ",
    "9. Set a long term contract   ", "A. Make a payment             ",
    "B. Change player's FL position", "X. Exit this function         ",
};
const int16_t kHotKeys[kItemCount + 1] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'X', -1};

void waive() { recordTransaction('0', true); }
void freeAgent() { recordTransaction('3', true); }
void activate() { recordTransaction('4', true); }
void reserve() { recordTransaction('5', true); }
void expandRoster() { recordTransaction('7', true); }
void changePosition() { recordTransaction('A', true); }

// Indexed by the chosen item, so the order must follow kItems and kHotKeys. It is one shorter
// because the exit item has no action.
void (*const kActions[kItemCount - 1])() = {
    waive,           draftPlayers, tradePlayer,      freeAgent,   activate,       reserve,
    farmTransactions, expandRoster, longTermContract, makePayment, changePosition,
};

// A league and at least one fantasy team that is not deleted.
bool leagueIsSetUp() {
    // Stops at the first live team. A team that cannot be loaded is passed over, so one bad record
    // does not block the menu.
    LeagueSettings league;
    if (loadLeague(league) != LEAGUE_FILE_OK) return false;
    int16_t count = 0;
    if (recordCount(kTeamFileName, count) != LEAGUE_FILE_OK) return false;
    for (int16_t n = 0; n < count && n < kMaxFantasyTeams; ++n) {
        FantasyTeam team;
        team.number = n;
        if (loadTeam(team) == LEAGUE_FILE_OK && team.deleted != 1) return true;
    }
    return false;
}

}  // namespace

int16_t transactionsMenu() {
    if (!leagueIsSetUp()) {
        alert(kTransHelpTopic, kNotSetUp);
        return 0;
    }
    TransactionState& s = transactionState();
    nextPeriodDate(s.earliestDate);
    s.transactionsMade = false;

    const ActionMenu menu{kTitle, kItems, kHotKeys, kItemCount, kTransHelpTopic, kActions};
    const int16_t result = runActionMenu(menu);

    if (s.transactionsMade) {
        PeriodMark last;
        lastCompiledPeriod(last);
        // The starting value is the week after the last compiled period, so transactions dated
        // there or later need no recompile. One dated on the last period itself gives a difference
        // of 0 and does.
        if (last.index >= 0 && dateDifference(s.earliestDate, last.date) <= 0) recompileFrom(last.index);
    }
    return result;
}
