// The general transaction and the draft series.
#include <cstdint>

#include "pick/player_lookup.h"
#include "store/dates.h"
#include "store/league_files.h"
#include "store/tables.h"
#include "trans/roster_check.h"
#include "trans/transaction_forms.h"
#include "trans/transaction_kinds.h"
#include "trans/transaction_state.h"
#include "ui/alert.h"
#include "ui/fatal_code.h"
#include "ui/text.h"

namespace {

const char* const kAlreadyActive = "[Player is already active!][Ok]";
const char* const kCapUsedUp = "[Team's Salary Cap is used up!][Continue|Exit]";
const char* const kDraftAnother = "[Draft another player|for this team?][Yes|No]";

// Today's two-digit year and the next one (99 is followed by 00).
void thisAndNextYear(char (&thisYear)[3], char (&nextYear)[3]) {
    char today[kDateTextSize];
    todayText(today);
    const int year = (today[4] - '0') * 10 + (today[5] - '0');
    twoDigits(year, thisYear);
    // In a year ending in 99, this gives "99" and "00".
    twoDigits((year + 1) % 100, nextYear);
}

// The kinds that bring in a player through the professional lookup, set his position and make the
// cost his new salary.
bool takesSalary(char code) { return code == '1' || code == '3' || code == '7'; }

}  // namespace

// Digits map to their own value, A to 10 and anything else to 11.
int kindTitleNumber(char code) {
    return code == 'A' ? 10 : code >= '0' && code <= '9' ? code - '0' : 11;
}

// Both activations, 3 and 4, cost the same. A kind without a fee of its own costs 0.
int32_t kindDefaultCost(char code, const LeagueSettings& league) {
    switch (code) {
    case '0': return league.unitsWaiver;
    case '1': return league.unitsDraftMinimum;
    case '3':
    case '4': return league.unitsActivation;
    case '5': return league.unitsReserve;
    case '6': return league.unitsFarm;
    case '7': return league.unitsRosterExpansion;
    default: return 0;
    }
}

// The default is the number 0, not the character '0': it means that the status stays as it is,
// while '0' is a real status.
char kindStatus(char code) {
    switch (code) {
    case '0': return '0';
    case '1': return '1';
    case '2': return '2';
    case '3':
    case '4':
    case '7': return '4';
    case '5': return '5';
    default: return 0;
    }
}

// The seek places the index on the id and the read then takes the record there, so both must use
// the same index.
bool loadPlayerById(const char* id, PlayerRecord& player) {
    return seekPlayers(tables().player.id, id) == 0 &&
           playerRecord(player, tables().player.id, RECORD_READ) == 0;
}

// Choose one of the fantasy team's players (the lookup in mode 0) and read
// his record: true when one was chosen and read.
bool chooseTeamPlayer(const FantasyTeam& team, PlayerRecord& player) {
    // For this lookup the name and major league team fields of the shared record carry the fantasy
    // team's name and number; on return its Id is the chosen player.
    PlayerRecord& lookup = transactionState().lookup;
    char name[19];
    copyText(name, team.name);
    copyText(lookup.Name, name);
    twoDigits(team.number, lookup.Ml_team);
    return playerLookup(lookup, kTransHelpTopic, LOOKUP_FANTASY) == LOOKUP_CHOSEN &&
           loadPlayerById(lookup.Id, player);
}

// Player and team are changed in local copies, and only the booking at the end stores them. Every
// cancelled step returns -1 before that point, so files stay as they were.
int recordTransaction(char code, bool askDateAndTeam) {
    TransactionState& s = transactionState();
    TransRecord& r = s.record;
    LeagueSettings league;
    if (loadLeague(league) != LEAGUE_FILE_OK) return -1;
    char thisYear[3], nextYear[3];
    thisAndNextYear(thisYear, nextYear);
    const char* title = transactionTitle(kindTitleNumber(code));

    // When this is false the caller must already have set up the transaction, its date and its
    // team, as draftPlayers does once for a whole series.
    if (askDateAndTeam) {
        initTransaction(code);
        if (enterEffectiveDate(title) != 0) return -1;
    }
    r.Type[0] = code;
    r.Type[1] = 0;
    FantasyTeam team;
    team.number = textToInt(r.Fl_team);
    if (team.number < 0 || loadTeam(team) != LEAGUE_FILE_OK) return -1;

    PlayerRecord player{};
    if (takesSalary(code)) {
        if (playerLookup(s.lookup, kTransHelpTopic, LOOKUP_PRO_STATUS_0) != LOOKUP_CHOSEN ||
            !loadPlayerById(s.lookup.Id, player))
            return -1;
    } else if (!chooseTeamPlayer(team, player)) {
        return -1;
    }
    // A warning only; the activation goes on after it.
    if (code == '4' && player.Status[0] != '5') alert(kTransHelpTopic, kAlreadyActive);

    if (const char status = kindStatus(code)) {
        player.Status[0] = status;
        player.Status[1] = 0;
    }
    copyText(r.Player_id, player.Id);
    // Read before a waiver sets the salary to zero, because that amount goes back to the cap: a
    // waived salary of 25 gives a change of +25.
    const int32_t oldSalary = textToLong(player.Salary);
    if (code == '0') {
        copyText(player.Fl_team, "-1");
        copyText(player.Fl_pos, "-1");
        copyText(player.Fa_year, thisYear);
        copyText(player.Salary, "000000");
        copyText(player.Lt_contract, "0");
    } else {
        copyText(player.Fl_team, r.Fl_team);
    }

    char playerName[19];
    copyText(playerName, player.Name);
    trimRight(playerName);
    // Activation from reserve and the move to reserve keep the position he has, so no roster check
    // is made.
    if (code == '4' || code == '5') {
        copyText(r.Fl_pos, player.Fl_pos);
    } else if (takesSalary(code) || code == 'A') {
        if (enterFantasyPosition(team.name, playerName, title) != 0) return -1;
        copyText(player.Fl_pos, r.Fl_pos);
        // The check may mark the player eligible and raise the team's counts, both in memory;
        // these changes reach the files with the booking.
        if (rosterCheck(code, league, team, player.Elig_pos) != 0) return -1;
    }

    if (!amountText(code == 'A' ? 0 : kindDefaultCost(code, league), r.Cost)) copyText(r.Cost, "00000");
    copyText(r.Paid, r.Cost);
    if (feeEntry(team.name, title) != 0) return -1;

    const int32_t cost = textToLong(r.Cost);
    int32_t capChange = 0;
    if (code == '0') capChange = oldSalary;
    if (takesSalary(code)) {
        copyText(player.Fa_year, nextYear);
        // Uses the cost as the form left it, not the default, so an edited fee becomes the salary:
        // a cost of 12 gives salary 12 and a cap change of -12.
        amountText(cost, player.Salary);
        capChange = -cost;
    }

    TransactionBooking booking;
    booking.player = &player;
    booking.teams[0] = {&team, capChange, cost, textToLong(r.Paid)};
    booking.records[0] = r;
    booking.recordCount = 1;
    return bookAndTell(booking) == BOOKING_DONE ? 0 : -1;
}

// The date and team are entered once and hold for all players of the series.
void draftPlayers() {
    initTransaction('1');
    if (enterEffectiveDate(transactionTitle(1)) != 0) return;
    TransRecord& r = transactionState().record;
    for (;;) {
        // The result is not used: after a cancelled pick the user is still asked about another
        // player.
        recordTransaction('1', false);
        // Asked to end (a hang-up), every question answers its first
        // button, and "draft another" would never be answered No.
        if (fatalCode() == kFatalAbort) return;
        FantasyTeam team;
        team.number = textToInt(r.Fl_team);
        // The team is loaded again, so the cap already includes the player just booked. With
        // nothing left the user may still go on.
        if (loadTeam(team) == LEAGUE_FILE_OK && team.salaryCapLeft <= 0 &&
            alert(kTransHelpTopic, kCapUsedUp) == ALERT_SECOND)
            return;
        if (alert(kTransHelpTopic, kDraftAnother) != ALERT_FIRST) return;
    }
}
