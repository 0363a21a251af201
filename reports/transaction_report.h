// The transaction report (reports menu entry 4): one or every fantasy
// team's transactions, player by player, with their costs and payments.
#pragma once

void transactionReport();
