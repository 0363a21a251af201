// The long-term contract and the payment.
#include "store/dates.h"
#include "store/league_files.h"
#include "trans/transaction_forms.h"
#include "trans/transaction_kinds.h"
#include "trans/transaction_state.h"
#include "ui/text.h"

namespace {

constexpr int kContractYears = 4;

// The fantasy team the current record names.
bool loadRecordTeam(FantasyTeam& team) {
    // A negative number, such as "-1" for no team, is refused before the team file is read.
    team.number = textToInt(transactionState().record.Fl_team);
    return team.number >= 0 && loadTeam(team) == LEAGUE_FILE_OK;
}

}  // namespace

// Nothing is booked until the fee form is accepted; each earlier return leaves the changes in
// local copies or in the shared transaction state.
void longTermContract() {
    TransactionState& s = transactionState();
    TransRecord& r = s.record;
    initTransaction('8');
    if (enterEffectiveDate(transactionTitle(8)) != 0) return;
    FantasyTeam team;
    PlayerRecord player{};
    if (!loadRecordTeam(team) || !chooseTeamPlayer(team, player)) return;

    // The offer: a salary of s + 16 and twice s + 32 due and paid.
    const int32_t salary = textToLong(player.Salary);
    // With a salary of 10 the offer is 26 and the cost 2 * 10 + 32 = 52, twice the new salary.
    // Either amount failing to fit its field ends the transaction.
    if (!amountText(salary + 16, s.contractSalary) || !amountText(2 * salary + 32, r.Cost)) {
        tellAmountTooLarge();
        return;
    }
    copyText(r.Paid, r.Cost);
    if (feeEntry(team.name, transactionTitle(8)) != 0) return;

    char today[kDateTextSize];
    todayText(today);
    const int year = (today[4] - '0') * 10 + (today[5] - '0');
    // The remainder carries the year past the century: 97 + 4 = 101 is stored as "01".
    twoDigits((year + kContractYears) % 100, player.Fa_year);
    amountText(textToLong(s.contractSalary), player.Salary);
    copyText(player.Lt_contract, "1");
    copyText(r.Player_id, player.Id);
    copyText(r.Fl_pos, player.Fl_pos);

    const int32_t cost = textToLong(r.Cost);
    TransactionBooking booking;
    booking.player = &player;
    booking.stampPeriods = false;  // his status and team do not change
    // A cost of 52 lowers the cap by 52 and is added to what the team owes; the payment is read
    // from its own field.
    booking.teams[0] = {&team, -cost, cost, textToLong(r.Paid)};
    booking.records[0] = r;
    booking.recordCount = 1;
    bookAndTell(booking);
}

// No player is set in the booking, because a payment touches the team's account and nothing else.
void makePayment() {
    TransRecord& r = transactionState().record;
    initTransaction('9');
    if (enterEffectiveDate(transactionTitle(9)) != 0) return;
    FantasyTeam team;
    if (!loadRecordTeam(team)) return;
    // Signed arithmetic lets an overpaid team come out negative: cost 100 and paid 120 give -20,
    // offered as 0.
    const int32_t balance = int32_t(team.totalCost) - int32_t(team.totalPaid);
    if (!amountText(balance > 0 ? balance : 0, r.Paid)) copyText(r.Paid, "00000");
    copyText(r.Cost, "00000");
    if (feeEntry(team.name, transactionTitle(9)) != 0) return;

    TransactionBooking booking;
    booking.teams[0] = {&team, 0, 0, textToLong(r.Paid)};
    booking.records[0] = r;
    booking.recordCount = 1;
    bookAndTell(booking);
}
