// The shared name tables.
#include "store/league_names.h"

// Supplies the display texts that the shared position and league numbers index directly, so entry
// order must follow those numbers.
const char* const fantasyPositionNames[kFantasyPositionCount + 1] = {
    "First Base", "Second Base",      "Third Base", "Shortstop",      "Outfielder",
    "Catcher",    "Pitcher",          "Middle Infielder", "Corner Man", "Utility Man/DH",
    "Relief Pitcher", nullptr,
};

const char* const leagueNames[4] = {"National", "American", "Both", nullptr};
