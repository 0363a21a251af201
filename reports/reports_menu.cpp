// The reports menu.
#include "reports/reports_menu.h"

#include "reports/free_agent_report.h"
#include "reports/owners_report.h"
#include "reports/player_stats_report.h"
#include "reports/report_output.h"
#include "reports/roster_report.h"
#include "reports/standings_report.h"
#include "reports/summary_report.h"
#include "reports/transaction_report.h"
#include "ui/action_menu.h"

namespace {

// Describes the menu in parallel tables and leaves running it to runActionMenu. An item's place
// ties together its text, hot key and generator, so adding or moving an item means changing all
// three in step.
const char* const kTitle = " Print Reports Menu ";
constexpr int kItemCount = 8;
const char* const kItems[kItemCount] = {
    "1. Fantasy Standings ", "2. Statistics Summary", "3. Player Statistics ",
    "4. Transaction Report", "5. Free Agent Report ", "6. Team Rosters      ",
    "7. Owner's Report    ", "X. Exit Reports      ",
};
// One entry longer than the items, for the -1 that ends the list.
const int16_t kHotKeys[kItemCount + 1] = {'1', '2', '3', '4', '5', '6', '7', 'X', -1};
constexpr int kMenuHelpTopic = 9;

// The report generators, one per item.
void (*const kGenerators[kItemCount - 1])() = {
    standingsReport,         // 1. fantasy standings
    statisticsSummary,       // 2. statistics summary
    playerStatisticsReport,  // 3. player statistics
    transactionReport,       // 4. transaction report
    freeAgentReport,         // 5. free agent report
    rosterReport,            // 6. team rosters
    ownersReport,            // 7. owner's report
};

}  // namespace

int16_t reportsMenu() {
    // rosterReport reads this flag at its end, so a cancellation left from before must not carry
    // over.
    setReportCancelled(false);
    // kGenerators is one shorter than kItemCount because the last item, Exit, has no generator.
    const ActionMenu menu{kTitle, kItems, kHotKeys, kItemCount, kMenuHelpTopic, kGenerators};
    return runActionMenu(menu);
}
