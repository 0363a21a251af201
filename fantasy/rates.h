// The rate formulas of the standings and the statistics reports.
//
// Innings are whole innings plus thirds written as tenths: one third is .3,
// two thirds .6. A division by zero (or of zero) counts as 0.0. The small
// additions make the later cut to 3 decimals (2 for the ERA) a rounding;
// they stay in the stored values, so a team without at bats has 0.0005.
#pragma once

// whole + 0.3 for one third, + 0.6 for two, whole otherwise.
double inningsValue(int whole, int thirds);
// hits / at bats + 0.0005
double battingAverage(int hits, int atBats);
// At bats rebuilt from hits and a stored batting average (cut to 3
// decimals): hits / average to the nearest whole number (the plain integer
// part would turn 2 for 3, stored as .667, into 2 for 2.998); 0 when the
// average is not above 0.
int atBatsFromAverage(int hits, double average);
// 9 * earned runs / innings + 0.005
double earnedRunAverage(int earnedRuns, int wholeInnings, int thirds);
// (hits allowed + walks allowed) / innings + 0.0005
double compositeRatio(int hitsAllowed, int walksAllowed, int wholeInnings, int thirds);
