// The transaction being built and the menu's memory.
#include "trans/transaction_state.h"

#include "store/league_files.h"
#include "store/periods.h"
#include "ui/alert.h"
#include "ui/text.h"

namespace {
TransactionState state;
const char* const kAmountTooLarge =
    "[That amount is too large to be kept!|Nothing was written.][Ok]";
}  // namespace

TransactionState& transactionState() { return state; }

void nextPeriodDate(char (&date)[kDateTextSize]) {
    PeriodMark mark;
    lastCompiledPeriod(mark);
    if (mark.index >= kPeriodCount - 1) {
        // The season is full: the week after the last period all the same,
        // so that a transaction after it asks for no recompile.
        dayNumberText(dayNumber(mark.date) + 7, date);
        return;
    }
    stepWeek(mark, 1);
    copyText(date, mark.date);
}

void initTransaction(char code) {
    TransRecord& r = state.record;
    r = TransRecord{};
    PeriodMark mark;
    lastCompiledPeriod(mark);
    LeagueSettings league;
    if (mark.index < 0 && loadLeague(league) == LEAGUE_FILE_OK && textLength(league.startDate) == 6)
        copyText(r.Date, league.startDate);
    else
        nextPeriodDate(r.Date);
    copyText(r.Fl_team, "-1");
    copyText(r.Player_id, "999999");
    copyText(r.Fl_pos, "-1");
    copyText(r.Cost, "00000");
    copyText(r.Paid, "00000");
    r.Type[0] = code;
    copyText(r.Trade_team, "-1");
    state.lookup = PlayerRecord{};
}

void noteEffectiveDate(const char* date) {
    if (dateDifference(date, state.earliestDate) < 0) copyText(state.earliestDate, date);
}

void tellAmountTooLarge() { alert(kTransHelpTopic, kAmountTooLarge); }

int bookAndTell(const TransactionBooking& booking) {
    const int result = bookTransaction(booking);
    if (result == BOOKING_OUT_OF_RANGE) tellAmountTooLarge();
    // A booking that fails is undone whole, so only one that was saved can
    // call for a recompile.
    if (result == BOOKING_DONE) state.transactionsMade = true;
    return result;
}

void twoDigits(int value, char (&text)[3]) {
    const int v = value < 0 ? 0 : value % 100;
    text[0] = char('0' + v / 10);
    text[1] = char('0' + v % 10);
    text[2] = 0;
}
