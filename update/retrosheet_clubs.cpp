// The Retrosheet club table, parsed once from the text built in.
#include "update/retrosheet_clubs.h"

#include <sstream>
#include <strings.h>

#include "ui/csv_rows.h"

// Parses the built-in club text on first use into one list kept for the rest of the run, and
// answers lookups from it. The search by code and the abbreviation list share one accessor, so no
// set-up call is needed. Pointers handed out refer into that list, which does not change after
// parsing.
extern const char* const kRetrosheetClubsCsv;  // data/retrosheet_clubs.csv

namespace {

std::vector<RetrosheetClub> parseClubs() {
    std::vector<RetrosheetClub> clubs;
    std::istringstream in(kRetrosheetClubsCsv);
    std::string row;
    std::vector<std::string> fields;
    bool header = true;
    while (std::getline(in, row)) {
        if (row.empty() || row[0] == '#') continue;
        // The first row that is neither blank nor a comment is dropped as the header whatever it
        // holds, so the table must keep one.
        if (header) {
            header = false;
            continue;
        }
        if (!splitCsvRow(row, fields) || fields.size() < 5) continue;
        RetrosheetClub club;
        club.code = fields[0];
        club.franchise = fields[1];
        std::istringstream names(fields[2]);
        for (std::string name; names >> name;) club.abbreviations.push_back(name);
        club.name = fields[4];
        clubs.push_back(club);
    }
    return clubs;
}

}  // namespace

const std::vector<RetrosheetClub>& retrosheetClubs() {
    static const std::vector<RetrosheetClub> clubs = parseClubs();
    return clubs;
}

const RetrosheetClub* findRetrosheetClub(const std::string& code) {
    for (const RetrosheetClub& club : retrosheetClubs())
        if (strcasecmp(club.code.c_str(), code.c_str()) == 0) return &club;
    return nullptr;
}

// For code CAL, franchise LAA and own abbreviation CAL the list starts CAL, LAA, CAL: repeats
// stay, and position gives the preference.
std::vector<std::string> clubAbbreviations(const RetrosheetClub& club) {
    std::vector<std::string> names = club.abbreviations;
    names.push_back(club.franchise);
    names.push_back(club.code);
    // A home whose teams carry another era's names (CAL for the Angels)
    // still takes the franchise's clubs of every era.
    for (const RetrosheetClub& other : retrosheetClubs()) {
        if (other.franchise != club.franchise || other.code == club.code) continue;
        names.insert(names.end(), other.abbreviations.begin(), other.abbreviations.end());
        names.push_back(other.code);
    }
    return names;
}
