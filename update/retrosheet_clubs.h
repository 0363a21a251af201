// The Retrosheet club codes and the professional teams they stand for.
//
// The table is data/retrosheet_clubs.csv, built into the program: one row
// per Retrosheet code (current and former codes of every franchise: CAL,
// ANA, FLO, MON, ML4, WS2 ...), with its franchise (the abbreviation the
// franchise has in the shipped mlteams.csv) and the abbreviations the club
// went by in its own seasons.
#pragma once
#include <string>
#include <vector>

struct RetrosheetClub {
    std::string code;                        // "CAL"
    std::string franchise;                   // "LAA"
    std::vector<std::string> abbreviations;  // "CAL"
    std::string name;                        // "California Angels"
};

// Every row of the table.
const std::vector<RetrosheetClub>& retrosheetClubs();

// The row of `code` (case-insensitive), or null.
const RetrosheetClub* findRetrosheetClub(const std::string& code);

// The abbreviations to look for among the home's professional teams, best
// first: the club's own, then its franchise's of today, then the code, then
// the abbreviations and codes of the franchise's other clubs.
std::vector<std::string> clubAbbreviations(const RetrosheetClub& club);
