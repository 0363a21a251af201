// Books a series of trades through the store's own booking, one unit of
// work each, dated the last compiled period (so each stamps the player's
// slots from that period on): trade i sends the first player of team
// i mod T to the next team, each side paying 5 units, the roster counts
// following. The trades already
// in the trans table are not booked again, so a run that was killed can be
// finished by running it again.
//
//   book_trades HOME COUNT
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/start_up.h"
#include "store/league_files.h"
#include "store/periods.h"
#include "store/season_units.h"
#include "store/tables.h"
#include "store/transaction_booking.h"
#include "tests/crash/crash_home.h"
#include "ui/text.h"

namespace {

constexpr int kRecordsPerTrade = 2;
constexpr int32_t kFee = 5;

int tradesBooked() {
    int records = 0;
    TransTable& trans = tables().trans;
    for (int r = db::Table::first(trans.table, trans.date); r == db::result::Ok;
         r = db::Table::next(trans.table, trans.date))
        ++records;
    return records / kRecordsPerTrade;
}

void twoDigits(int n, char (&text)[3]) {
    text[0] = char('0' + n / 10 % 10);
    text[1] = char('0' + n % 10);
    text[2] = 0;
}

bool bookTrade(int i, int teams, const char* date) {
    FantasyTeam from, to;
    from.number = int16_t(i % teams);
    to.number = int16_t((i + 1) % teams);
    if (loadTeam(from) != LEAGUE_FILE_OK || loadTeam(to) != LEAGUE_FILE_OK) return false;
    char fromKey[3], toKey[3];
    twoDigits(from.number, fromKey);
    twoDigits(to.number, toKey);
    PlayerRecord player{};
    if (seekPlayers(tables().player.flTeam, fromKey) != 0 ||
        playerRecord(player, tables().player.flTeam, RECORD_READ) != 0)
        return false;
    copyText(player.Fl_team, toKey);
    // The rosters as the trade screens keep them.
    const int position = textToInt(player.Fl_pos);
    if (position < 0 || position >= kFantasyPositionCount) return false;
    --from.rosterCount;
    --from.positionCounts[position];
    ++to.rosterCount;
    ++to.positionCounts[position];

    TransactionBooking booking;
    booking.player = &player;
    booking.teams[0] = TeamCharge{&from, -kFee, kFee, kFee};
    booking.teams[1] = TeamCharge{&to, -kFee, kFee, kFee};
    for (int side = 0; side < kRecordsPerTrade; ++side) {
        TransRecord& r = booking.records[side];
        copyText(r.Date, date);
        copyText(r.Fl_team, side == 0 ? fromKey : toKey);
        copyText(r.Player_id, player.Id);
        copyText(r.Fl_pos, player.Fl_pos);
        amountText(kFee, r.Cost);
        amountText(kFee, r.Paid);
        copyText(r.Type, side == 0 ? "B" : "2");
        copyText(r.Trade_team, side == 0 ? toKey : fromKey);
    }
    booking.recordCount = kRecordsPerTrade;
    SeasonUnit unit("the trade #" + std::to_string(i + 1));
    return bookTransaction(booking) == BOOKING_DONE && unit.commit() == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: book_trades HOME COUNT\n");
        return 2;
    }
    if (!openHome(argv[1])) return 1;
    const int count = std::atoi(argv[2]);
    int16_t teams = 0;
    PeriodMark mark;
    lastCompiledPeriod(mark);
    bool good = recordCount(kTeamFileName, teams) == LEAGUE_FILE_OK && teams > 1 && mark.index >= 0;
    for (int i = good ? tradesBooked() : count; good && i < count; ++i) good = bookTrade(i, teams, mark.date);
    shutDownWithoutScreen();
    if (!good) std::fprintf(stderr, "book_trades: a trade could not be booked\n");
    return good ? 0 : 1;
}
