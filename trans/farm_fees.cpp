// The farm moves of one team and the booking of their fees.
#include <vector>

#include "store/farm_players.h"
#include "store/league_files.h"
#include "trans/farm_screens.h"
#include "trans/transaction_forms.h"
#include "trans/transaction_kinds.h"
#include "trans/transaction_state.h"
#include "ui/text.h"

void farmTransactions() {
    TransactionState& s = transactionState();
    TransRecord& r = s.record;
    LeagueSettings league;
    if (loadLeague(league) != LEAGUE_FILE_OK) return;
    initTransaction('6');
    const char* title = transactionTitle(6);
    if (enterEffectiveDate(title) != 0) return;
    FantasyTeam team;
    team.number = textToInt(r.Fl_team);
    if (loadTeam(team) != LEAGUE_FILE_OK) return;
    farmMenu(team.number);

    // Every provisional record of this team gets its fee; the screen's
    // answer does not stop the booking.
    std::vector<TransRecord> fees;
    provisionalFarmRecords(team.number, fees);
    if (fees.empty()) return;
    const TransRecord entered = r;
    for (TransRecord& fee : fees) {
        r = fee;
        if (!amountText(league.unitsFarm, r.Cost)) copyText(r.Cost, "00000");
        copyText(r.Paid, r.Cost);
        copyText(r.Date, entered.Date);
        copyText(r.Type, "6");
        feeEntry(team.name, title);
        copyText(fee.Cost, r.Cost);
        copyText(fee.Paid, r.Paid);
    }
    r = entered;
    if (loadTeam(team) != LEAGUE_FILE_OK) return;
    if (bookFarmFees(team, entered.Date, fees) == BOOKING_OUT_OF_RANGE) tellAmountTooLarge();
}
