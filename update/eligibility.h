// Position codes and eligibility strings.
//
// A PositionCode is the number of a position (FantasyPosition in
// store/league_names.h: 0 First Base ... 10 Relief Pitcher), stored as two
// digits in Ml_pos and Fl_pos ("-1" for none). A player is a pitcher when
// his Ml_pos is 6 or 10, otherwise a batter.
//
// An EligibilityString holds 11 characters and a NUL: character k is '1'
// when the player may fill position k, '0' when not.
#pragma once
#include "store/league_names.h"

using PositionCode = FantasyPosition;
constexpr int kPositionCount = kFantasyPositionCount;

constexpr int kEligibilitySize = 12;
using EligibilityString = char[kEligibilitySize];
// No position at all.
extern const char* const kNoEligibility;  // "00000000000"

// True for Pitcher (6) and Relief Pitcher (10).
constexpr bool isPitcherPosition(int code) {
    return code == POS_PITCHER || code == POS_RELIEF_PITCHER;
}

// Mark the positions a player of position `pos` (a two-digit text) may
// fill: p itself; then Relief Pitcher for a pitcher, Pitcher for a relief
// pitcher, Utility Man/DH for everyone else; Corner Man for first and third
// base, Middle Infielder for second base and shortstop. Flags are only set,
// never cleared. A pos that does not begin with a digit ("-1") or whose
// number is above 10 changes nothing. A damaged string shorter than 11
// characters is first filled up with '0'.
void addEligibilityForPosition(EligibilityString& elig, const char* pos);
