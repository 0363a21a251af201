// The three entry screens every transaction shares, all in formWindow with
// help topic 10, working on the current transaction (transactionState()):
// the effective date and fantasy team, the fantasy position, and the fee.
#pragma once

// Window titles by number: 0-10 the kinds in menu order (" Waive a
// player " ... " Change player's FL position "), 12 " Enter Acquiring
// team's fee ", 13 " Enter Trading team's fee ", 14 " Acquiring Team ",
// 15 " Trading Team ". Another number gives "".
const char* transactionTitle(int number);
constexpr int TITLE_ACQUIRING_FEE = 12;
constexpr int TITLE_TRADING_FEE = 13;
constexpr int TITLE_ACQUIRING_TEAM = 14;
constexpr int TITLE_TRADING_TEAM = 15;

// formWindow, taken off the screen if it is up, rows + 4 high at row
// (25 - height) / 2 - 1, framed, with the title.
void openTransactionForm(int rows, const char* title);

// "Effective Date:" over "__/__/__" and "Fantasy Team:" over 20 places. The
// date (moved back to its Sunday) goes to Date, the team picked to Fl_team.
// The screen starts on the team line when the Type is 2 (the acquiring
// team of a trade, dated with the trading team). Esc or Alt-X on the date,
// or leaving the team list, abandon (Fl_team "-1", -1); an Esc while the
// chosen team is shown ends with success. On success the date may become
// the menu's earliest date; 0.
int enterEffectiveDate(const char* title);

// The team's and the player's names and "Fantasy Position:" over 14
// places; the position picked goes to Fl_pos. 0, or -1 when the list was
// left or Alt-X pressed after it (Fl_pos "-1").
int enterFantasyPosition(const char* teamName, const char* playerName, const char* title);

// The fee screen for the current Type, `text` centred on its first row:
//   code 8  "Salary:    " (the contract salary buffer), "Amount Due:" Cost,
//           "Fee Paid:" Paid, from the salary;
//   code 9  "Payment:" Paid only;
//   others  "Amount Due:" Cost and "Payment:" Paid, from the Cost.
// Amounts are 5 digits, shown without leading zeros. The last amount left
// with anything but Enter or Up waits for one more key, which decides:
// Enter, Esc, Alt-X, F1 and Down act as themselves, any other key goes
// back to the first amount. Esc ends with 0 (what was entered before
// stands), Alt-X with -1; otherwise 0.
int feeEntry(const char* text, const char* title);
