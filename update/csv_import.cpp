// The CSV import.
#include "update/csv_import.h"

#include <map>
#include <set>
#include <strings.h>

#include "db/record_file.h"
#include "platform/dosfs.h"
#include "store/dates.h"
#include "store/league_files.h"
#include "store/league_records.h"
#include "store/player_maintenance.h"
#include "ui/environment_settings.h"
#include "ui/fields.h"
#include "ui/text.h"
#include "ui/csv_rows.h"
#include "update/eligibility.h"
#include "update/retrosheet_clubs.h"
#include "update/update_record_check.h"

namespace {

constexpr int kCountCount = 10;
// Each count is stored as two digits in a record's Stats, so 99 is the largest total that fits;
// addCounts keeps every line within it before makeRecords writes the digits.
constexpr int kMaxCount = 99;
constexpr int kDaysInPeriod = 7;
constexpr std::size_t kNameWidth = 18;

// ------------------------------------------------------------ the layouts
enum class Field {
    Id, Name, League, Team, Position, Count,   // the program's own
    GameDate, Club, Player, BatCount, PitchCount,  // Retrosheet's
};

// Ties a header text to what the column means. The slot matters only for counts, where it is also
// the index into PlayerLine::counts and the order in which makeRecords writes them; other fields
// carry 0, and columnValue looks for that 0 too.
struct Column {
    const char* header;
    Field field;
    int slot;  // which of the ten counts
};

// A file's columns may stand in any order, because readFile looks up each header. The order of the
// slots is what must hold: one slot serves a batting and a pitching count, as in H/HA, and the
// row's position decides which is meant.
const Column kOwnLayout[] = {
    {"Id", Field::Id, 0},          {"Name", Field::Name, 0},     {"League", Field::League, 0},
    {"Team", Field::Team, 0},      {"Position", Field::Position, 0},
    {"AB/IP", Field::Count, 0},    {"H/HA", Field::Count, 1},    {"2B/ER", Field::Count, 2},
    {"3B/W", Field::Count, 3},     {"HR/L", Field::Count, 4},    {"RBI/SV", Field::Count, 5},
    {"R/RA", Field::Count, 6},     {"SB/SHO", Field::Count, 7},  {"BB/BBA", Field::Count, 8},
    {"SO/K", Field::Count, 9},
};

// A row carries both sets of counts under separate headers, and retrosheetRow reads only the set
// that fits the roster position. P_OUT is already in outs, so it needs no innings conversion.
const Column kRetrosheetLayout[] = {
    {"GAME_DT", Field::GameDate, 0}, {"TEAM_ID", Field::Club, 0},   {"PLAYER_ID", Field::Player, 0},
    {"B_AB", Field::BatCount, 0},    {"B_H", Field::BatCount, 1},   {"B_2B", Field::BatCount, 2},
    {"B_3B", Field::BatCount, 3},    {"B_HR", Field::BatCount, 4},  {"B_RBI", Field::BatCount, 5},
    {"B_R", Field::BatCount, 6},     {"B_SB", Field::BatCount, 7},  {"B_BB", Field::BatCount, 8},
    {"B_SO", Field::BatCount, 9},    {"P_OUT", Field::PitchCount, 0}, {"P_H", Field::PitchCount, 1},
    {"P_ER", Field::PitchCount, 2},  {"P_W", Field::PitchCount, 3}, {"P_L", Field::PitchCount, 4},
    {"P_SV", Field::PitchCount, 5},  {"P_R", Field::PitchCount, 6}, {"P_SHO", Field::PitchCount, 7},
    {"P_BB", Field::PitchCount, 8},  {"P_SO", Field::PitchCount, 9},
};

// The position texts both layouts and the rosters use.
struct PositionName {
    const char* name;
    const char* code;
};
// Several names may share a code, such as LF, CF and RF with OF under 04, so a code cannot be
// turned back into the name that was given.
const PositionName kPositionNames[] = {
    {"1B", "00"}, {"2B", "01"}, {"3B", "02"}, {"SS", "03"}, {"OF", "04"}, {"LF", "04"},
    {"CF", "04"}, {"RF", "04"}, {"C", "05"},  {"P", "06"},  {"SP", "06"}, {"MI", "07"},
    {"CM", "08"}, {"DH", "09"}, {"UT", "09"}, {"RP", "10"},
};

// The names of the ten counts, batting and pitching, for the messages.
const char* const kBattingCounts[kCountCount] = {"at bats", "hits",  "doubles", "triples",
                                                 "home runs", "RBIs", "runs",   "stolen bases",
                                                 "walks",  "strike outs"};
const char* const kPitchingCounts[kCountCount] = {
    "innings", "hits allowed", "earned runs", "wins", "losses", "saves",
    "runs allowed", "shut outs", "walks allowed", "strike outs made"};

// --------------------------------------------------------------- helpers
bool sameText(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Strips spaces only; tabs and other white space stay and make a later digit or name test fail.
// Text of nothing but spaces becomes empty, which the callers use as their test for blank.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Empty text is refused, so a caller that also limits the length can pass the text to std::stoi or
// std::stol without an exception.
bool allDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// A count field: blank is 0; anything but digits is refused.
bool readCount(const std::string& field, long& value) {
    const std::string text = trimmed(field);
    if (text.empty()) {
        value = 0;
        return true;
    }
    // The limit of six digits keeps std::stol in range and leaves room for the sums made later. It
    // is not the limit of 99, which addCounts applies to the running total. Leading zeros count as
    // digits, so "000007" is 7 and "0000007" is refused.
    if (!allDigits(text) || text.size() > 6) return false;
    value = std::stol(text);
    return true;
}

// Innings as whole.thirds in outs.
bool readInnings(const std::string& field, long& outs) {
    // "6.2" gives 6 * 3 + 2 = 20 outs. Without a point the whole text is the innings, "6." is 18
    // outs, and ".1" is 1 out because readCount takes the blank whole part as 0.
    const std::string text = trimmed(field);
    const auto point = text.find('.');
    long whole = 0;
    if (!readCount(text.substr(0, point), whole)) return false;
    long thirds = 0;
    if (point != std::string::npos) {
        const std::string rest = text.substr(point + 1);
        // At most one digit may follow the point and it must be 0, 1 or 2: "6.3" and "6.10" are
        // refused, not carried over into another inning.
        if (rest.size() > 1 || (!rest.empty() && (rest[0] < '0' || rest[0] > '2'))) return false;
        thirds = rest.empty() ? 0 : rest[0] - '0';
    }
    outs = whole * 3 + thirds;
    return true;
}


// Upper case, one '?' for each character outside ASCII, cut and padded to
// the 18 characters of Name.
void setName(UpdateRecord& record, const std::string& name) {
    // Works byte by byte on UTF-8: the lead byte of a character becomes '?' and its continuation
    // bytes, 0x80 to 0xBF, are dropped, so "Peña" ends as "PE?A". Cutting comes after this, so the
    // 18 places are counted in characters as stored.
    std::string text;
    for (unsigned char c : name) {
        if (c >= 0x80 && c < 0xC0) continue;  // the rest of a UTF-8 character
        text += c >= 0x80 ? '?' : (c >= 'a' && c <= 'z') ? char(c - 32) : char(c);
    }
    text = trimmed(text).substr(0, kNameWidth);
    // Padding means that even an empty name is stored as 18 spaces. ownRow and giveRetrosheetIds
    // rely on this: a zero first byte in Name marks a line that has not been filled yet.
    text.resize(kNameWidth, ' ');
    copyText(record.Name, text.c_str());
}

// The field of a row that a layout's column (field, slot) stands in.
std::string columnValue(const Column* columns, std::size_t count, const std::vector<int>& at,
                        const std::vector<std::string>& fields, Field f, int slot) {
    // A row shorter than its header gives empty text for the missing columns. For a count that
    // means 0; for an Id, name or position the caller's own test refuses it. The entries of "at"
    // are indexes into the row, and readFile has made sure none of them is still -1.
    for (std::size_t c = 0; c < count; ++c)
        if (columns[c].field == f && columns[c].slot == slot)
            return at[c] < int(fields.size()) ? fields[at[c]] : "";
    return "";
}

// True for a valid MMDDYY text.
bool validDate(const char* text) {
    // The length is tested first because the next lines read six characters directly.
    if (textLength(text) != 6) return false;
    const char month[3] = {text[0], text[1], 0}, day[3] = {text[2], text[3], 0},
               year[3] = {text[4], text[5], 0};
    return dateValid(month, day, year) == 1;
}

bool isPitcherCode(const char* code) {
    return std::string(code) == "06" || std::string(code) == "10";
}

// --------------------------------------------------------------- the work
struct PlayerLine {
    // The braces zero the record, so Name starts with a zero byte until setName has run.
    UpdateRecord identity{};  // Name, Ml_league, Ml_team, Ml_pos
    std::string retrosheetId;
    long counts[kCountCount] = {};  // a pitcher's first count in outs
    int32_t latestDay = -1;         // the day the club was taken from
    bool refused = false;
};

// The fields are kept as the roster gives them, trimmed; the position is turned into a code only
// when a row of that player is met, so an odd position of a player without rows is never reported.
struct RosterEntry {
    std::string last, first, position;
};

// Builds the records of one import. Rows are summed per player in two maps, byId_ for the
// program's own layout and byRetrosheet_ for the other; giveRetrosheetIds then moves the second
// into the first, and makeRecords turns byId_ into records. Problems with a row or player are
// noted and the work goes on, while an input that cannot be read sets stopped. The request and
// result are held by reference, so both must outlive the object.
class Importer {
public:
    Importer(const ImportRequest& request, ImportResult& result) : request_(request), result_(result) {}
    void run();

private:
    void problem(const std::string& file, int row, const std::string& text) {
        result_.problems.push_back({file, row, text});
    }
    bool loadProTeams();
    bool loadRosters();
    void readFile(const std::string& file);
    void ownRow(const std::string& file, int row, const std::vector<std::string>& fields,
                const std::vector<int>& at);
    void retrosheetRow(const std::string& file, int row, const std::vector<std::string>& fields,
                       const std::vector<int>& at);
    bool addCounts(PlayerLine& line, const long (&counts)[kCountCount], bool pitcher,
                   const std::string& file, int row, const std::string& who);
    const ProTeam* teamByText(const std::string& text) const;
    const ProTeam* teamByAbbreviation(const std::string& abbreviation) const;
    void giveRetrosheetIds();
    void makeRecords();

    const ImportRequest& request_;
    ImportResult& result_;
    std::vector<ProTeam> proTeams_;
    std::map<std::string, RosterEntry> roster_;     // by Retrosheet id
    std::map<std::string, PlayerLine> byId_;        // the program's own rows
    std::map<std::string, PlayerLine> byRetrosheet_;
    int32_t firstDay_ = 0;
};

// False only when the record count cannot be had; a team that fails to load is left out, and rows
// that name it are then refused as having no professional team.
bool Importer::loadProTeams() {
    int16_t count = 0;
    if (recordCount(kProTeamFileName, count) != LEAGUE_FILE_OK) return false;
    for (int16_t n = 0; n < count; ++n) {
        ProTeam pro;
        pro.number[0] = char('0' + n / 10);
        pro.number[1] = char('0' + n % 10);
        if (loadProTeam(pro) == LEAGUE_FILE_OK) {
            // The number is set again after the load, so that it is the record's place in the file
            // whatever the load left in that field.
            pro.number[0] = char('0' + n / 10);
            pro.number[1] = char('0' + n % 10);
            pro.number[2] = 0;
            proTeams_.push_back(pro);
        }
    }
    return true;
}

// The pointer leads into proTeams_, so that vector must not change once rows are being read; it is
// filled completely before the first file.
const ProTeam* Importer::teamByAbbreviation(const std::string& abbreviation) const {
    for (const ProTeam& pro : proTeams_)
        if (sameText(abbreviation, pro.abbreviation)) return &pro;
    return nullptr;
}

const ProTeam* Importer::teamByText(const std::string& field) const {
    const std::string text = trimmed(field);
    // One or two digits are taken as a team number and never tried as an abbreviation. Both sides
    // are compared as integers, so "7" and "07" find the same team.
    if (allDigits(text) && text.size() <= 2) {
        const int n = std::stoi(text);
        for (const ProTeam& pro : proTeams_)
            if (std::stoi(pro.number) == n) return &pro;
        return nullptr;
    }
    return teamByAbbreviation(text);
}

// An unreadable roster ends the import, since its players would otherwise be reported one by one
// as unknown. A bad line is only reported and skipped.
bool Importer::loadRosters() {
    for (const std::string& file : request_.rosters) {
        std::vector<std::string> rows;
        if (!readCsvRows(file, rows)) {
            problem(file, 0, "cannot be read");
            return false;
        }
        std::vector<std::string> fields;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (trimmed(rows[i]).empty()) continue;
            if (!splitCsvRow(rows[i], fields) || fields.size() < 7) {
                problem(file, int(i + 1), "is not a roster line (id, last name, first name, "
                                          "bats, throws, team, position)");
                continue;
            }
            // A player listed more than once keeps the last entry read, so the order of the roster
            // files matters. The id is trimmed here and in retrosheetRow, but its case must match.
            roster_[trimmed(fields[0])] = {trimmed(fields[1]), trimmed(fields[2]), trimmed(fields[6])};
        }
    }
    return true;
}

bool Importer::addCounts(PlayerLine& line, const long (&counts)[kCountCount], bool pitcher,
                         const std::string& file, int row, const std::string& who) {
    // A line refused once stays refused. Its later rows are neither added nor reported again, so
    // one player gives one message about a total that is too high.
    if (line.refused) return false;
    // All ten totals are tested before any is added, so a refused row leaves no part of itself in
    // the line. A pitcher's first total is in outs and is tested as whole innings: 299 outs are 99
    // innings and pass, 300 are 100 and are refused.
    for (int k = 0; k < kCountCount; ++k) {
        const long sum = line.counts[k] + counts[k];
        const long shown = pitcher && k == 0 ? sum / 3 : sum;
        if (shown > kMaxCount) {
            problem(file, row, who + ": " + (pitcher ? kPitchingCounts : kBattingCounts)[k] +
                                   " come to " + std::to_string(shown) +
                                   " for the week; counts above 99 are refused");
            line.refused = true;
            return false;
        }
    }
    for (int k = 0; k < kCountCount; ++k) line.counts[k] += counts[k];
    return true;
}

// Checks one row completely before it touches byId_. Each failed check reports the row and
// returns, so a bad row neither creates a line nor adds to one.
void Importer::ownRow(const std::string& file, int row, const std::vector<std::string>& fields,
                      const std::vector<int>& at) {
    auto field = [&](Field f, int slot = 0) {
        return columnValue(kOwnLayout, std::size(kOwnLayout), at, fields, f, slot);
    };
    const std::string id = trimmed(field(Field::Id));
    if (id.size() != 6 || !allDigits(id)) {
        problem(file, row, "Id '" + id + "' is not 6 digits");
        return;
    }
    const std::string who = "Id " + id;
    const char* league = professionalLeagueCode(field(Field::League));
    const ProTeam* team = teamByText(field(Field::Team));
    const char* position = playerPositionCode(field(Field::Position));
    if (trimmed(field(Field::Name)).empty()) return problem(file, row, who + ": no name");
    if (league == nullptr)
        return problem(file, row, who + ": league '" + trimmed(field(Field::League)) +
                                      "' is not 0, 1, NL or AL");
    if (team == nullptr)
        return problem(file, row, who + ": team '" + trimmed(field(Field::Team)) +
                                      "' is no professional team of mlteams.db");
    if (position == nullptr)
        return problem(file, row, who + ": position '" + trimmed(field(Field::Position)) +
                                      "' is not a position");
    const bool pitcher = isPitcherCode(position);
    long counts[kCountCount] = {};
    for (int k = 0; k < kCountCount; ++k) {
        const std::string text = field(Field::Count, k);
        // Only a pitcher's first count is read as innings and kept in outs. Thirds therefore add
        // up correctly over several rows: 6.2 and 0.2 are 20 + 2 = 22 outs, which is 7.1.
        const bool good = pitcher && k == 0 ? readInnings(text, counts[k]) : readCount(text, counts[k]);
        if (!good)
            return problem(file, row, who + ": " + (pitcher ? kPitchingCounts : kBattingCounts)[k] +
                                          " '" + trimmed(text) + "' is not a count");
    }

    PlayerLine& line = byId_[id];
    // The first row to get this far gives the name, league, team and position; later rows of the
    // same Id only add their counts.
    if (line.identity.Name[0] == 0) {
        setName(line.identity, field(Field::Name));
        copyText(line.identity.Ml_league, league);
        copyText(line.identity.Ml_team, team->number);
        copyText(line.identity.Ml_pos, position);
    }
    if (addCounts(line, counts, pitcher, file, row, who)) ++result_.rowsUsed;
}

// Takes one player's game. The date is tested before the player and club, so rows of other weeks
// are only counted and cannot raise problems about players the rosters do not hold.
void Importer::retrosheetRow(const std::string& file, int row,
                             const std::vector<std::string>& fields, const std::vector<int>& at) {
    auto field = [&](Field f, int slot = 0) {
        return trimmed(columnValue(kRetrosheetLayout, std::size(kRetrosheetLayout), at, fields, f, slot));
    };
    const std::string date = field(Field::GameDate);
    char text[kDateTextSize] = {};
    if (date.size() == 8 && allDigits(date)) {
        // Rearranges YYYYMMDD to MMDDYY and drops the century: "20240407" gives "0407" + "24" =
        // "040724". Text of another shape leaves the buffer empty, and validDate refuses it for
        // its length.
        const std::string mmddyy = date.substr(4, 4) + date.substr(2, 2);
        copyText(text, mmddyy.c_str());
    }
    if (!validDate(text))
        return problem(file, row, "GAME_DT '" + date + "' is not a date YYYYMMDD");
    const int32_t dayNo = dayNumber(text);
    // The week is half open: firstDay_ itself counts and the day seven days later does not.
    if (dayNo < firstDay_ || dayNo >= firstDay_ + kDaysInPeriod) {
        ++result_.rowsOutsideWeek;
        return;
    }

    const std::string player = field(Field::Player);
    const auto entry = roster_.find(player);
    if (entry == roster_.end())
        return problem(file, row, "player " + player + " is in no roster file");
    const std::string clubCode = field(Field::Club);
    const RetrosheetClub* club = findRetrosheetClub(clubCode);
    if (club == nullptr)
        return problem(file, row, "club " + clubCode + " is not in the Retrosheet club table");
    const ProTeam* team = nullptr;
    // A club may have several abbreviations; the first one that the league's own team table knows
    // is taken.
    for (const std::string& name : clubAbbreviations(*club))
        if ((team = teamByAbbreviation(name)) != nullptr) break;
    if (team == nullptr)
        return problem(file, row, "club " + clubCode + " (" + club->name +
                                      ") matches no professional team of mlteams.db");
    const char* position = playerPositionCode(entry->second.position);
    if (position == nullptr)
        return problem(file, row, "player " + player + ": roster position '" +
                                      entry->second.position + "' is not a position");
    const bool pitcher = isPitcherCode(position);
    long counts[kCountCount] = {};
    for (int k = 0; k < kCountCount; ++k) {
        const std::string count = field(pitcher ? Field::PitchCount : Field::BatCount, k);
        if (!readCount(count, counts[k]))
            return problem(file, row, "player " + player + ": " +
                                          (pitcher ? kPitchingCounts : kBattingCounts)[k] + " '" +
                                          count + "' is not a count");
    }

    PlayerLine& line = byRetrosheet_[player];
    if (line.retrosheetId.empty()) {
        line.retrosheetId = player;
        setName(line.identity, entry->second.last + ", " + entry->second.first);
        copyText(line.identity.Ml_pos, position);
    }
    // A player traded during the week plays for his latest club.
    if (dayNo >= line.latestDay) {
        line.latestDay = dayNo;
        copyText(line.identity.Ml_team, team->number);
        // The league is taken from the team's record, since this layout has no column for it, and
        // so changes together with the club.
        copyText(line.identity.Ml_league, team->league);
    }
    if (addCounts(line, counts, pitcher, file, row, "player " + player)) ++result_.rowsUsed;
}

// Only an unreadable file stops the import. A file that is empty or has an unknown or incomplete
// header is reported and left out, and the next files are still read.
void Importer::readFile(const std::string& file) {
    std::vector<std::string> rows;
    if (!readCsvRows(file, rows)) {
        problem(file, 0, "cannot be read");
        result_.stopped = true;
        return;
    }
    if (rows.empty()) return problem(file, 0, "is empty");
    std::vector<std::string> header;
    splitCsvRow(rows[0], header);
    for (std::string& name : header) name = trimmed(name);
    auto has = [&](const char* name) {
        for (const std::string& h : header)
            if (sameText(h, name)) return true;
        return false;
    };
    const bool retrosheet = has("PLAYER_ID") && has("GAME_DT");
    if (!retrosheet && !has("Id"))
        return problem(file, 1, "the header row is neither the program's own layout (Id, Name, "
                                "...) nor Retrosheet's (GAME_DT, TEAM_ID, PLAYER_ID, ...)");
    const Column* columns = retrosheet ? kRetrosheetLayout : kOwnLayout;
    const std::size_t count = retrosheet ? std::size(kRetrosheetLayout) : std::size(kOwnLayout);
    // For each column of the layout, its place in this file's rows. With a header that starts
    // "Name,Id", at[0] for Id is 1 and at[1] for Name is 0. Columns the layout does not know are
    // ignored, and of two equal headers the last one counts.
    std::vector<int> at(count, -1);
    for (std::size_t c = 0; c < count; ++c) {
        for (std::size_t h = 0; h < header.size(); ++h)
            if (sameText(header[h], columns[c].header)) at[c] = int(h);
        // Every column of the layout is required, even if all its values are blank; a missing one
        // would otherwise read as a row of zeros.
        if (at[c] < 0) return problem(file, 1, std::string("the column ") + columns[c].header + " is missing");
    }
    if (retrosheet && request_.rosters.empty())
        return problem(file, 0, "Retrosheet files need their roster files (--roster)");

    std::vector<std::string> fields;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (trimmed(rows[i]).empty()) continue;
        // Counted from 1 with the header as row 1. Skipped blank rows are counted too, so the
        // number in a message matches the file.
        const int row = int(i + 1);
        if (!splitCsvRow(rows[i], fields)) {
            problem(file, row, "a quote is left open");
            continue;
        }
        if (retrosheet) retrosheetRow(file, row, fields, at);
        else ownRow(file, row, fields, at);
    }
}

// Must run after all files are read, because an Id used by any row of the program's own layout may
// not be given to a new player. The map is walked in the order of the Retrosheet ids, so the new
// numbers do not depend on the order of the files or rows.
void Importer::giveRetrosheetIds() {
    std::set<std::string> taken;
    for (const auto& entry : result_.ids) taken.insert(entry.second);
    for (const auto& entry : byId_) taken.insert(entry.first);
    int32_t next = kFirstPlayerId;
    for (auto& [retrosheet, line] : byRetrosheet_) {
        // A refused player is passed over before the lookup, so he uses up no new number.
        if (line.refused) continue;
        auto known = result_.ids.find(retrosheet);
        if (known == result_.ids.end()) {
            char id[7] = {};
            // A number free in the player table may still be promised, either in the id file or by
            // a row of this import, so the search goes on past those in taken. If "000412" is
            // offered but taken, next becomes 413 and the search resumes there. As next is kept
            // between players, no number is offered twice.
            do {
                if (nextFreePlayerIdFrom(next, id) != 0) {
                    problem("", 0, "no free player number is left for " + retrosheet);
                    line.refused = true;
                    break;
                }
                next = int32_t(std::stol(id)) + 1;
            } while (taken.count(id) != 0);
            // The break above leaves only the inner loop; this test goes on to the next player
            // before the empty id can be stored.
            if (line.refused) continue;
            taken.insert(id);
            known = result_.ids.emplace(retrosheet, id).first;
            ++result_.newIds;
        }
        // Creates an empty line when the Id is not there yet. A name already in it means another
        // row claims the Id. Refusing the target and not copying this line drops both, so their
        // counts are never mixed.
        PlayerLine& target = byId_[known->second];
        if (target.identity.Name[0] != 0) {
            problem("", 0, "Id " + known->second + " of " + retrosheet +
                               " is also given in the program's own layout; both are left out");
            target.refused = true;
            continue;
        }
        target = line;
    }
}

void Importer::makeRecords() {
    // The map is sorted by its six-character Ids, which gives the records their Id order.
    for (auto& [id, line] : byId_) {
        if (line.refused) continue;
        UpdateRecord record = line.identity;
        copyText(record.Id, id.c_str());
        copyText(record.Elig_pos, kNoEligibility);
        addEligibilityForPosition(record.Elig_pos, record.Ml_pos);
        const bool pitcher = isPitcherCode(record.Ml_pos);
        std::string text = "-10";
        // Right only for 0 to 99, which addCounts has ensured; 100 would give the character ':' in
        // the tens place.
        auto two = [](long n) { return std::string{char('0' + n / 10), char('0' + n % 10)}; };
        // Both branches add four characters, so the nine counts that follow stand at the same
        // places for pitchers and batters. A pitcher's 20 outs become "06.2", and a batter's 4 at
        // bats become "0400".
        if (pitcher) {
            text += two(line.counts[0] / 3) + "." + char('0' + line.counts[0] % 3);
        } else {
            text += two(line.counts[0]) + "00";
        }
        for (int k = 1; k < kCountCount; ++k) text += two(line.counts[k]);
        copyText(record.Stats, text.substr(0, kPeriodStatsSize - 1).c_str());
        UpdateRecordFault fault;
        // A record that fails the check is reported and left out; the others are still kept.
        if (!checkUpdateRecord(record, fault)) {
            problem("", 0, "Id " + id + ": " + fault.field + " " + fault.problem);
            continue;
        }
        result_.records.push_back(record);
    }
}

void Importer::run() {
    if (!validDate(request_.date)) {
        problem("", 0, std::string("the date '") + request_.date + "' is not a date MMDDYY");
        result_.stopped = true;
        return;
    }
    // A period is dated by the Sunday that starts its week: every effective
    // date of a transaction is moved to its Sunday, so a period dated on
    // another day would never be matched by one.
    char sunday[kDateTextSize];
    // weekStart changes its argument in place, so it works on a copy; if the copy comes back
    // unchanged, the date was already a Sunday.
    copyText(sunday, request_.date);
    weekStart(sunday);
    if (!sameText(sunday, request_.date)) {
        problem("", 0, std::string("the date '") + request_.date +
                           "' is not a Sunday: a period starts on the Sunday of its week (" +
                           sunday + ")");
        result_.stopped = true;
        return;
    }
    // Must be set before any file is read, since retrosheetRow measures the week from it.
    firstDay_ = dayNumber(request_.date);
    int badLine = 0;
    if (loadRetrosheetIds(result_.ids, &badLine) != 0) {
        problem(kRetrosheetIdsFileName, badLine, "cannot be read or is damaged");
        result_.stopped = true;
        return;
    }
    if (!loadProTeams()) {
        problem(kProTeamFileName, 0, "cannot be read");
        result_.stopped = true;
        return;
    }
    if (!loadRosters()) {
        result_.stopped = true;
        return;
    }
    for (const std::string& file : request_.files) {
        readFile(file);
        // Returning here skips makeRecords, so a stopped import leaves no records in the result,
        // even if earlier files were read in full.
        if (result_.stopped) return;
    }
    giveRetrosheetIds();
    makeRecords();
}

}  // namespace

// The result for a number lies in one static buffer that the next call with a number overwrites,
// so callers copy it before calling again. The result for a name points into the constant table.
const char* playerPositionCode(const std::string& text) {
    const std::string t = trimmed(text);
    // "5" becomes "05" and "11" gives null. Three digits such as "005" are not taken as a number;
    // they go on to the name table and match nothing there.
    if (allDigits(t) && t.size() <= 2) {
        static char code[3];
        const int n = std::stoi(t);
        if (n > 10) return nullptr;
        code[0] = char('0' + n / 10);
        code[1] = char('0' + n % 10);
        code[2] = 0;
        return code;
    }
    for (const PositionName& p : kPositionNames)
        if (sameText(t, p.name)) return p.code;
    return nullptr;
}

const char* professionalLeagueCode(const std::string& text) {
    const std::string t = trimmed(text);
    if (t == "0" || sameText(t, "NL") || sameText(t, "N")) return "0";
    if (t == "1" || sameText(t, "AL") || sameText(t, "A")) return "1";
    return nullptr;
}

void buildImport(const ImportRequest& request, ImportResult& result) {
    // Clears whatever the caller's result held, so problems and counts of an earlier import do not
    // carry over.
    result = ImportResult{};
    Importer(request, result).run();
}

std::string importFilePath(const char* date) {
    // Nothing is put between the directory and the "u", so the directory text must end with its
    // own separator. The date fills characters 2 to 7 of the name, as in "u040724.upd", where the
    // automatic update looks for it.
    return std::string(environment().updateDirectory) + "u" + date + ".upd";
}

std::string importTemporaryPath(const char* date) {
    // The same directory as the final name, so that taking the final name is a plain rename within
    // one directory.
    return std::string(environment().updateDirectory) + "u" + date + ".new";
}

namespace {

// The records as a new record file, committed to the disk; a file of that
// name left by an import cut short is made anew.
bool writeRecordFile(const std::string& path, const std::vector<UpdateRecord>& records) {
    // False may leave a partly written file behind; writeImport removes it.
    db::RecordFile file;
    if (db::RecordFile::create(path.c_str(), kUpdateRecordLength) != 0 ||
        db::RecordFile::open(path.c_str(), file) != 0)
        return false;
    bool written = true;
    for (const UpdateRecord& record : records) {
        int32_t number = 0;
        if (db::RecordFile::addRecord(file, number, &record) != 0) {
            written = false;
            break;
        }
    }
    // The commit is skipped once a record has failed, but the close below runs in either case.
    written = written && db::RecordFile::commit(file) == 0;
    if (db::RecordFile::close(file) != 0) {
        // If the close fails and leaves the file open, its handle is closed directly so that it is
        // not leaked.
        if (file.isOpen()) platform::dosClose(file.handle);
        written = false;
    }
    return written;
}

}  // namespace

// The update only takes "*.upd", and its alert of misnamed files names only
// names ending in ".upd": until the last step the records are in a file the
// update never sees. The new Ids are saved before the file takes its name,
// so whenever the update file is there its players' Ids are kept too.
int writeImport(const ImportRequest& request, const ImportResult& result) {
    // Does not look at result.stopped or the problems; the caller must decide beforehand whether
    // the result may be written.
    const std::string path = importFilePath(request.date);
    // Goes on only when the path is reported missing. A file that is there, or any other error
    // from the check, ends with -1 before anything is written.
    if (db::RecordFile::checkPath(path.c_str()) == 0 ||
        db::RecordFile::lastError() != db::recerr::PathMissing)
        return -1;
    const std::string temporary = importTemporaryPath(request.date);
    // The order matters: the id file is saved only after the records are completely written, and
    // it is left alone when no player is new. Ids saved before a later step fails stay saved, so a
    // repeated import finds them and gives those players the same numbers.
    if (!writeRecordFile(temporary, result.records) ||
        (result.newIds > 0 && saveRetrosheetIds(result.ids) != 0)) {
        db::RecordFile::removeFile(temporary.c_str());
        return -2;
    }
    // Never in place of an update file: one that appeared meanwhile stays.
    if (platform::dosRename(temporary.c_str(), path.c_str()) != 0) {
        // The error is read before the temporary file is removed, since that call may set another
        // one.
        const bool exists = platform::dosLastError() == platform::doserr::FileExists;
        db::RecordFile::removeFile(temporary.c_str());
        return exists ? -1 : -2;
    }
    // Until its directory is on the disk the name may still be lost; a
    // failure there is told, and the file goes again so that the import
    // can simply be run once more (should it stay, it is whole).
    if (platform::dosCommitDirectory(path.c_str()) != 0) {
        db::RecordFile::removeFile(path.c_str());
        return -2;
    }
    return 0;
}
