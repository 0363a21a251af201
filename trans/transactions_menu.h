// The transactions menu: main-menu entry 2.
#pragma once
#include <cstdint>

// Refuses with "[Fantasy League/Teams are NOT setup!|Can't do
// transactions.][Ok]" when there is no league or no live fantasy team.
// Otherwise runs " Transactions Menu " until X or Esc; when a transaction
// was written dated on or before the last compiled period, the periods
// are compiled again from the last compiled one (its question can still
// be answered Abort). 0, or REPAINT_DESKTOP when the colours changed.
int16_t transactionsMenu();
