// The import: a week of player lines in comma-separated files turned into
// the period's update file, every record through the checks the automatic
// update makes (update/update_record_check.h).
//
// Each file's header row tells its layout:
//
//   The program's own, one row per player (header names in any order,
//   case ignored):
//     Id        six-digit player number
//     Name      "LAST, FIRST" (upper-cased; cut to 18 characters)
//     League    0 or NL (National), 1 or AL (American)
//     Team      professional team: its two-digit number or its abbreviation
//               in mlteams.db
//     Position  code 00-10 or 1B 2B 3B SS OF C P MI CM DH RP
//     AB/IP H/HA 2B/ER 3B/W HR/L RBI/SV R/RA SB/SHO BB/BBA SO/K
//               the ten counts, batting or pitching by the position;
//               innings as whole.thirds ("6.2")
//
//   The per-player-game files of Retrosheet as Chadwick's cwdaily writes
//   them: GAME_DT (YYYYMMDD), TEAM_ID, PLAYER_ID, the batting counts B_AB
//   B_H B_2B B_3B B_HR B_RBI B_R B_SB B_BB B_SO and the pitching counts
//   P_OUT (outs; innings = outs / 3) P_H P_ER P_W P_L P_SV P_R P_SHO P_BB
//   P_SO. The rows of the seven days from the period's date on are summed
//   per player; names and positions come from Retrosheet roster files (.ROS:
//   id, last name, first name, bats, throws, team, position), clubs through
//   the club table (update/retrosheet_clubs.h), and each player's Id from
//   the home's Retrosheet id file (update/retrosheet_ids.h), a new player
//   getting the next free Id.
//
// Rows of one player in several files add up. A count that comes to more
// than 99 for the week is refused with its row, and so is that player's
// line, never wrapped. Unknown players and clubs are reported by row.
#pragma once
#include <string>
#include <vector>

#include "store/dates.h"
#include "update/retrosheet_ids.h"
#include "update/update_record.h"

struct ImportProblem {
    std::string file;  // as given
    int row = 0;       // from 1; 0 for the file itself
    std::string text;
};

struct ImportRequest {
    char date[kDateTextSize] = {};  // the period's date, MMDDYY
    std::vector<std::string> files;    // host paths of the CSV files
    std::vector<std::string> rosters;  // host paths of Retrosheet .ROS files
};

struct ImportResult {
    std::vector<UpdateRecord> records;  // one per player, in Id order
    std::vector<ImportProblem> problems;
    int rowsUsed = 0;
    int rowsOutsideWeek = 0;  // Retrosheet rows of other days, passed over
    RetrosheetIds ids;        // the id file with the new players' Ids added
    int newIds = 0;
    bool stopped = false;     // a file could not be read: nothing may be written
};

// A position as a command line or an import row names it: the code 0-10
// (one or two digits) or 1B 2B 3B SS OF (LF CF RF) C P (SP) MI CM DH (UT)
// RP, case ignored; the two-digit code, or null.
const char* playerPositionCode(const std::string& text);
// A professional league: 0, NL or N (National), 1, AL or A (American);
// "0" or "1", or null.
const char* professionalLeagueCode(const std::string& text);

// Read and check everything; needs the home's tables open (for free Ids)
// and mlteams.db. Writes nothing.
void buildImport(const ImportRequest& request, ImportResult& result);

// The update file the import writes: the update directory, "u", the date
// and ".upd" (a DOS path).
std::string importFilePath(const char* date);
// The name its records are written under first: "u", the date and ".new",
// which the automatic update neither takes nor names as misnamed.
std::string importTemporaryPath(const char* date);

// Write result.records as that update file (which must not exist yet) and,
// when Retrosheet players got new Ids, the id file: the records go to the
// temporary file and are committed, the id file is saved, and only then is
// the temporary file renamed to the update file (never replacing one) and
// its directory committed. A kill or a failure at any moment leaves either
// no update file or the whole one with its Ids saved. 0; -1 when the file
// exists already; -2 when it cannot be written.
int writeImport(const ImportRequest& request, const ImportResult& result);
