// The trade: a player of the trading team goes to the acquiring team, and
// each team pays its own fee.
#include "pick/player_lookup.h"
#include "store/league_files.h"
#include "trans/roster_check.h"
#include "trans/transaction_forms.h"
#include "trans/transaction_kinds.h"
#include "trans/transaction_state.h"
#include "ui/alert.h"
#include "ui/standard_windows.h"
#include "ui/text.h"

namespace {

// Leads the user through both sides of a trade and books them together: two teams from the same
// date-and-team screen, then a player, his new position and two fees. The screens work on the
// shared current record, so each side is copied into its own local record before the next screen
// overwrites it. An abandoned screen returns before the booking, the one step that hands the
// changes on to be written.
const char* const kBannerTitle = " Trade a Player ";
const char* const kEnterTrading = "Enter the TRADING Team";
const char* const kEnterAcquiring = "Enter the AQUIRING Team";
const char* const kOneTeam = "[A team can't trade with itself!|Nothing was written.][Ok]";
constexpr int kBannerLeft = 6;

// menuWindow as a one-line banner above the forms, in the alerts' colours.
class Banner {
public:
    Banner() {
        w_ = standardWindow(menuWindow);
        if (w_ == nullptr) return;
        windowClose(w_);
        left_ = w_->left;
        w_->left = kBannerLeft;
        uint8_t& attribute = windowAttribute(menuWindow);
        const uint8_t menuAttribute = attribute;
        // The alert attribute is lent to menuWindow just for prepareWindow; the transactions menu
        // uses the same window and must find its own colours again.
        attribute = windowAttribute(alertWindow);
        prepareWindow(menuWindow, 2, 3, kBannerTitle);
        attribute = menuAttribute;
    }
    ~Banner() { takeDown(); }
    void say(const char* text) {
        if (w_ == nullptr) return;
        windowClear(w_, ' ');
        writeCentred(w_, 0, text);
        windowShow(w_);
    }
    // The destructor calls this too, so an early return of tradePlayer still clears the banner;
    // the null w_ makes a second call do nothing. The old column must come back because
    // runActionMenu takes its mouse range from this window's left.
    void takeDown() {
        if (w_ == nullptr) return;
        windowClose(w_);
        w_->left = int16_t(left_);
        w_ = nullptr;
    }

private:
    Window* w_ = nullptr;
    int left_ = 0;
};

// The fee screen on one team's record: its Cost and Paid as defaults, the
// values entered back into it. -1 abandoned.
int teamFee(TransRecord& record, const char* teamName, int title) {
    // feeEntry edits the current record, so Cost and Paid are lent to it and the whole record is
    // restored afterwards. Type is still the "2" set by tradePlayer, which selects the Amount Due
    // and Payment lines for both teams.
    TransRecord& current = transactionState().record;
    const TransRecord saved = current;
    copyText(current.Cost, record.Cost);
    copyText(current.Paid, record.Paid);
    const int result = feeEntry(teamName, transactionTitle(title));
    copyText(record.Cost, current.Cost);
    copyText(record.Paid, current.Paid);
    current = saved;
    return result;
}

}  // namespace

void tradePlayer() {
    TransactionState& s = transactionState();
    TransRecord& r = s.record;
    LeagueSettings league;
    if (loadLeague(league) != LEAGUE_FILE_OK) return;
    initTransaction('B');

    Banner banner;
    banner.say(kEnterTrading);
    if (enterEffectiveDate(transactionTitle(TITLE_TRADING_TEAM)) != 0) return;
    TransRecord trading = r;
    amountText(league.unitsTradeFrom, trading.Cost);
    copyText(trading.Paid, trading.Cost);
    copyText(trading.Type, "B");

    banner.say(kEnterAcquiring);
    // Must be set before the screen opens: Type 2 starts it on the team line, with the trading
    // team's date still in r.
    copyText(r.Type, "2");
    const int acquired = enterEffectiveDate(transactionTitle(TITLE_ACQUIRING_TEAM));
    banner.takeDown();
    if (acquired != 0) return;
    if (compareText(r.Fl_team, trading.Fl_team) == 0) {
        alert(kTransHelpTopic, kOneTeam);
        return;
    }
    TransRecord acquiring = r;
    amountText(league.unitsTradeTo, acquiring.Cost);
    copyText(acquiring.Paid, acquiring.Cost);
    copyText(acquiring.Trade_team, trading.Fl_team);
    copyText(trading.Trade_team, acquiring.Fl_team);

    FantasyTeam to, from;
    to.number = textToInt(acquiring.Fl_team);
    from.number = textToInt(trading.Fl_team);
    if (loadTeam(to) != LEAGUE_FILE_OK || loadTeam(from) != LEAGUE_FILE_OK) return;
    PlayerRecord player{};
    if (!chooseTeamPlayer(from, player)) return;
    copyText(acquiring.Player_id, player.Id);
    copyText(trading.Player_id, player.Id);

    char playerName[19];
    copyText(playerName, player.Name);
    trimRight(playerName);
    if (enterFantasyPosition(to.name, playerName, transactionTitle(TITLE_ACQUIRING_TEAM)) != 0) return;
    copyText(acquiring.Fl_pos, r.Fl_pos);
    // Read before player.Fl_pos is overwritten below, so the trading record keeps the position he
    // is leaving.
    copyText(trading.Fl_pos, player.Fl_pos);
    // The roster rules are asked for both teams (the trading team's as a
    // removal at the new position); the counts they change are not kept,
    // as each team is loaded again for its money.
    if (rosterCheck('2', league, to, player.Elig_pos) != 0) return;
    rosterCheck('B', league, from, player.Elig_pos);

    if (teamFee(acquiring, to.name, TITLE_ACQUIRING_FEE) != 0) return;
    if (teamFee(trading, from.name, TITLE_TRADING_FEE) != 0) return;

    copyText(player.Fl_team, acquiring.Fl_team);
    copyText(player.Fl_pos, acquiring.Fl_pos);
    copyText(player.Status, "2");
    const int32_t salary = textToLong(player.Salary);
    if (loadTeam(to) != LEAGUE_FILE_OK || loadTeam(from) != LEAGUE_FILE_OK) return;
    TransactionBooking booking;
    booking.player = &player;
    // The salary enters with opposite signs: at 12, the acquiring team gets -12 and the trading
    // team 12. The booking points at locals, so it must be used before tradePlayer returns.
    booking.teams[0] = {&to, -salary, textToLong(acquiring.Cost), textToLong(acquiring.Paid)};
    booking.teams[1] = {&from, salary, textToLong(trading.Cost), textToLong(trading.Paid)};
    booking.records[0] = acquiring;
    booking.records[1] = trading;
    booking.recordCount = 2;
    bookAndTell(booking);
}
