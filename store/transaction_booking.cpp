// The booking of one roster transaction.
#include "store/transaction_booking.h"

#include "store/league_files.h"
#include "store/periods.h"
#include "store/player_list.h"
#include "store/season_units.h"
#include "store/tables.h"
#include "ui/text.h"

namespace {

// The range is symmetric, so -32768 is refused although an int16_t could hold it.
bool figureFits(int32_t value) { return value >= -kTeamFigureLimit && value <= kTeamFigureLimit; }

// A digit text of at most `width` characters.
bool digitsFit(const char* text, int width) {
    int n = 0;
    for (; text[n] != 0; ++n)
        if (text[n] < '0' || text[n] > '9') return false;
    // An empty text fails, and so does one with a sign or a space. With width 5, "00005" passes
    // and "123456" does not.
    return n >= 1 && n <= width;
}

bool recordFits(const TransRecord& record) {
    return digitsFit(record.Cost, 5) && digitsFit(record.Paid, 5);
}

// Each change is bounded by itself before it is added to the stored figure, so the 32-bit sums
// cannot overflow. A salaryCapLeft of 32000 with a change of 1000 gives 33000 and is refused. The
// narrowing casts in chargeTeam rely on this check.
bool chargeFits(const TeamCharge& charge) {
    if (charge.team == nullptr) return true;
    const FantasyTeam& t = *charge.team;
    return figureFits(charge.salaryCapChange) && figureFits(charge.cost) &&
           figureFits(charge.paid) && figureFits(int32_t(t.salaryCapLeft) + charge.salaryCapChange) &&
           figureFits(int32_t(t.totalCost) + charge.cost) &&
           figureFits(int32_t(t.totalPaid) + charge.paid);
}

bool listedType(char type) {
    return type == '1' || type == '2' || type == '3' || type == '4' || type == '7';
}

// Stamps and writes a copy, so the caller's player stays unchanged. The seek has to come first:
// RECORD_UPDATE rewrites whichever record t.id is positioned on.
int writePlayer(const TransactionBooking& booking) {
    PlayerRecord player = *booking.player;
    if (booking.stampPeriods && booking.recordCount > 0) stampCompiledPeriods(player, booking.records[0].Date);
    PlayerTable& t = tables().player;
    const char* key[] = {player.Id, nullptr};
    if (t.table == nullptr || db::Table::seek(t.table, t.id, key) != db::result::Found) return BOOKING_FAILED;
    return playerRecord(player, t.id, RECORD_UPDATE) == 0 ? BOOKING_DONE : BOOKING_FAILED;
}

// Charges `t`, a copy of the charge's team: the caller's team changes only
// once the whole booking is saved.
int chargeTeam(const TeamCharge& charge, FantasyTeam& t) {
    // The whole team is copied, so roster counts the caller has already changed are saved along
    // with the new sums.
    t = *charge.team;
    t.salaryCapLeft = int16_t(t.salaryCapLeft + charge.salaryCapChange);
    t.totalCost = int16_t(t.totalCost + charge.cost);
    t.totalPaid = int16_t(t.totalPaid + charge.paid);
    return saveTeam(t) == LEAGUE_FILE_OK ? BOOKING_DONE : BOOKING_FAILED;
}

}  // namespace

bool amountText(int32_t amount, int digits, char* text, int size) {
    if (size < 1) return false;
    text[0] = 0;
    // digits must be below size to leave room for the ending NUL.
    if (amount < 0 || digits < 1 || digits >= size) return false;
    int32_t limit = 1;
    for (int i = 0; i < digits; ++i) limit *= 10;
    // For 5 digits the limit is 100000: 99999 passes and 100000 is refused.
    if (amount >= limit) return false;
    longToText(amount, text, std::size_t(size));
    padText(text, '0', digits, 0, std::size_t(size));
    return true;
}

bool bookingFits(const TransactionBooking& booking) {
    // The upper bound matches the records array, which the loops here and in bookTransaction index
    // by this count.
    if (booking.recordCount < 0 || booking.recordCount > 2) return false;
    for (int i = 0; i < booking.recordCount; ++i)
        if (!recordFits(booking.records[i])) return false;
    if (booking.player != nullptr && !digitsFit(booking.player->Salary, 6)) return false;
    for (const TeamCharge& charge : booking.teams)
        if (!chargeFits(charge)) return false;
    return true;
}

void stampCompiledPeriods(PlayerRecord& player, const char* date) {
    PeriodMark mark;
    copyText(mark.date, date);
    if (!isDateCompiled(mark) || mark.index < 0) return;
    PeriodMark last;
    lastCompiledPeriod(last);
    // Three characters are copied into each slot below; a shorter team or an empty status would
    // put a NUL there and cut the slot short.
    if (textLength(player.Fl_team) < 2 || player.Status[0] == 0) return;
    for (int k = mark.index; k <= last.index && k < kPlayerPeriodCount; ++k) {
        char* slot = player.Period[k];
        // Only existing characters are overwritten, so a slot's length and anything after its
        // third character stay. With team "04" and status '1', "022" becomes "041".
        if (textLength(slot) < 3) continue;
        slot[0] = player.Fl_team[0];
        slot[1] = player.Fl_team[1];
        slot[2] = player.Status[0];
    }
}

int bookTransaction(const TransactionBooking& booking) {
    // Each team is charged once: a second save of the same team would
    // overwrite the first.
    if (booking.teams[0].team != nullptr && booking.teams[1].team != nullptr &&
        booking.teams[0].team->number == booking.teams[1].team->number)
        return BOOKING_TEAM_TWICE;
    if (!bookingFits(booking)) return BOOKING_OUT_OF_RANGE;
    // The booking is saved whole or not at all.
    SeasonUnit unit("a transaction being booked");
    if (!unit.open()) return BOOKING_FAILED;
    if (booking.player != nullptr && writePlayer(booking) != BOOKING_DONE) return BOOKING_FAILED;
    // Holds the new figures, by the same index as booking.teams, until the commit succeeds.
    FantasyTeam charged[2];
    for (int i = 0; i < 2; ++i)
        if (booking.teams[i].team != nullptr && chargeTeam(booking.teams[i], charged[i]) != BOOKING_DONE)
            return BOOKING_FAILED;
    TransTable& trans = tables().trans;
    for (int i = 0; i < booking.recordCount; ++i) {
        // transRecord takes a non-const reference, while the booking is const, so a copy is
        // passed.
        TransRecord record = booking.records[i];
        if (transRecord(record, trans.date, RECORD_ADD) != 0) return BOOKING_FAILED;
        // A trade booked as types 'B' and '2' gets one list entry, from the '2' record.
        if (listedType(record.Type[0]) &&
            addPlayerListEntry(record.Fl_team, record.Fl_pos, record.Player_id) != 0)
            return BOOKING_FAILED;
    }
    if (unit.commit() != 0) return BOOKING_FAILED;
    // Saved: the caller's teams now stand as stored (a retry after a failure
    // starts again from the teams as they were).
    for (int i = 0; i < 2; ++i)
        if (booking.teams[i].team != nullptr) *booking.teams[i].team = charged[i];
    return BOOKING_DONE;
}
