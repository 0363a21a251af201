// The team rosters report (reports menu entry 6): the players of one or
// every fantasy or professional team with their positions, salaries and
// status, and for a fantasy team its position counts.
#pragma once

void rosterReport();
