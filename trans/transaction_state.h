// The transaction being built while the transactions menu is open, and
// what the menu remembers between transactions.
//
// The record's fields (trans table layout: store/table_records.h):
//   Date        effective date MMDDYY, always a Sunday
//   Fl_team     fantasy team, 2 digits; "-1" until chosen
//   Player_id   the player's Id; "999999" when no player is involved
//   Fl_pos      fantasy position 0-10, 2 digits; "-1" when none
//   Cost, Paid  units charged and paid with it, 5 digits
//   Type        the kind's code: 0 waive, 1 draft, 2 trade (acquiring
//               team), B trade (trading team), 3 free agent, 4 activate,
//               5 reserve, 6 farm, 7 roster expansion, 8 long-term
//               contract, 9 payment, A change of fantasy position; the
//               farm's provisional records are Z (added) and Y (deleted)
//   Trade_team  the other team of a trade, 2 digits; "-1" otherwise
#pragma once
#include "store/dates.h"
#include "store/table_records.h"
#include "store/transaction_booking.h"

// Help topic of every transaction screen.
constexpr int kTransHelpTopic = 10;

struct TransactionState {
    TransRecord record{};
    // The earliest effective date entered since the menu was opened (at
    // first the date after the last compiled period).
    char earliestDate[kDateTextSize] = {};
    // Set by every transaction that was written.
    bool transactionsMade = false;
    // The player lookup's buffer, emptied for every new transaction.
    PlayerRecord lookup{};
    // The salary of a long-term contract, edited in its fee screen.
    char contractSalary[6] = {};
};

TransactionState& transactionState();

// The date of the period after the last compiled one (this week's Sunday
// when none is compiled).
void nextPeriodDate(char (&date)[kDateTextSize]);

// A new transaction of kind `code`: Date the next period's date, or the
// league's start date when no period is compiled yet; Fl_team "-1",
// Player_id "999999", Fl_pos "-1", Cost and Paid "00000", Type code,
// Trade_team "-1". The lookup buffer is emptied.
void initTransaction(char code);

// An effective date entered: it becomes earliestDate when it is earlier.
void noteEffectiveDate(const char* date);

// Book and tell: the booking's result, with an alert when it was refused
// because a figure does not fit. transactionsMade is set unless the
// booking was refused.
int bookAndTell(const TransactionBooking& booking);

// Tell the user that an amount is too large to be kept (an entered fee or
// a figure computed from one).
void tellAmountTooLarge();

// Two-digit texts: a team or position number, a year.
void twoDigits(int value, char (&text)[3]);
