// The league records, byte for byte (the drawing is in league_records.h).
#include "store/league_records.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "store/record_bytes.h"

namespace {

namespace league_at {
// Each field starts where the one before it ends: the name's 22 bytes put proLeague at 22, its two
// bytes put the slots at 24, and eleven int16 put startDate at 46. The double at 82 is not on a
// multiple of 8, where a struct would normally place it, so fields are copied one at a time and
// never as a whole struct.
constexpr RecordField name{0, 22};
constexpr std::size_t proLeague = 22;
constexpr std::size_t playersPerPosition = 24;
constexpr RecordField startDate{46, 7};
constexpr RecordField rosterExpansionDate{53, 7};
constexpr RecordField categoryFlags{60, 22};
constexpr std::size_t dollarsPerUnit = 82;
constexpr std::size_t units = 90;  // ten int16 unit settings, 90 to 108
}  // namespace league_at

namespace team_at {
constexpr std::size_t number = 0;
constexpr RecordField name{2, 21}, name2{23, 21}, owner{44, 21}, owner2{65, 21},
    address{86, 21}, address2{107, 21}, city{128, 21};
constexpr RecordField state{149, 3}, zip{152, 10}, phone{162, 11};
constexpr std::size_t padding1 = 173;
constexpr std::size_t positionCounts = 174;
constexpr std::size_t rosterCount = 196, salaryCapLeft = 198, totalCost = 200,
                      totalPaid = 202, deleted = 204, padding2 = 205;
constexpr std::size_t totals = 206;
constexpr std::size_t rates = 248;
}  // namespace team_at

namespace pro_at {
constexpr RecordField city{0, 21}, nickname{21, 21}, league{42, 2}, number{44, 3},
    abbreviation{47, 4};
constexpr std::size_t reserved = 51;
}  // namespace pro_at

// The tail of each layout is tied to the declared record length, such as 90 + 20 = 110 here, so
// adding a category or unit setting without moving the offsets stops the build.
static_assert(league_at::units + 2 * 10 == kLeagueRecordLength);
static_assert(team_at::totals + 2 * kCategoryCount == team_at::rates);
static_assert(team_at::rates + 3 * 8 == kFantasyTeamRecordLength);
static_assert(pro_at::reserved + 1 == kProTeamRecordLength);

// The unit settings in record order.
int16_t LeagueSettings::* const kUnits[10] = {
    &LeagueSettings::unitsSalaryCap, &LeagueSettings::unitsDraftMinimum,
    &LeagueSettings::unitsTradeFrom, &LeagueSettings::unitsTradeTo,
    &LeagueSettings::unitsCallUp,    &LeagueSettings::unitsReserve,
    &LeagueSettings::unitsActivation, &LeagueSettings::unitsWaiver,
    &LeagueSettings::unitsFarm,      &LeagueSettings::unitsRosterExpansion,
};

// Pairs a place in the record with the member stored there. The member pointer fits only 21-byte
// arrays, which is why state, zip and phone are handled outside the loops.
struct TeamText {
    RecordField field;
    char (FantasyTeam::*text)[21];
};
const TeamText kTeamTexts[7] = {
    {team_at::name, &FantasyTeam::name},       {team_at::name2, &FantasyTeam::name2},
    {team_at::owner, &FantasyTeam::owner},     {team_at::owner2, &FantasyTeam::owner2},
    {team_at::address, &FantasyTeam::address}, {team_at::address2, &FantasyTeam::address2},
    {team_at::city, &FantasyTeam::city},
};

}  // namespace

// The array reference fixes the buffer size at compile time. Clearing comes first, so a byte that
// no later step writes is zero and not whatever the caller's buffer held.
void encodeLeague(const LeagueSettings& league, uint8_t (&record)[kLeagueRecordLength]) {
    std::span<uint8_t> r(record);
    std::memset(record, 0, sizeof record);
    putText(r, league_at::name, league.name);
    putInt16(r, league_at::proLeague, league.proLeague);
    putInt16Array(r, league_at::playersPerPosition, league.playersPerPosition,
                  kFantasyPositionCount);
    putText(r, league_at::startDate, league.startDate);
    putText(r, league_at::rosterExpansionDate, league.rosterExpansionDate);
    putText(r, league_at::categoryFlags, league.categoryFlags);
    putDouble(r, league_at::dollarsPerUnit, league.dollarsPerUnit);
    // Entry i of kUnits lands at 90 + 2 * i, so unitsCallUp, entry 4, is at 98. Reordering kUnits
    // would change the disk format as well as which default each setting gets.
    for (int i = 0; i < 10; ++i) putInt16(r, league_at::units + 2 * std::size_t(i), league.*kUnits[i]);
}

// Uses the same offsets and the same kUnits order as encodeLeague; a field changed in one must
// change in the other.
void decodeLeague(const uint8_t (&record)[kLeagueRecordLength], LeagueSettings& league) {
    std::span<const uint8_t> r(record);
    getText(r, league_at::name, league.name);
    league.proLeague = getInt16(r, league_at::proLeague);
    getInt16Array(r, league_at::playersPerPosition, league.playersPerPosition,
                  kFantasyPositionCount);
    getText(r, league_at::startDate, league.startDate);
    getText(r, league_at::rosterExpansionDate, league.rosterExpansionDate);
    getText(r, league_at::categoryFlags, league.categoryFlags);
    league.dollarsPerUnit = getDouble(r, league_at::dollarsPerUnit);
    for (int i = 0; i < 10; ++i) league.*kUnits[i] = getInt16(r, league_at::units + 2 * std::size_t(i));
}

void encodeTeam(const FantasyTeam& team, uint8_t (&record)[kFantasyTeamRecordLength]) {
    std::span<uint8_t> r(record);
    std::memset(record, 0, sizeof record);
    putInt16(r, team_at::number, team.number);
    for (const TeamText& t : kTeamTexts) putText(r, t.field, team.*t.text);
    putText(r, team_at::state, team.state);
    putText(r, team_at::zip, team.zip);
    putText(r, team_at::phone, team.phone);
    // The two padding bytes are not neighbours: this one precedes the counts at 174, the other the
    // totals at 206. The clearing above would lose them if they were not copied back.
    record[team_at::padding1] = team.padding[0];
    putInt16Array(r, team_at::positionCounts, team.positionCounts, kFantasyPositionCount);
    putInt16(r, team_at::rosterCount, team.rosterCount);
    putInt16(r, team_at::salaryCapLeft, team.salaryCapLeft);
    putInt16(r, team_at::totalCost, team.totalCost);
    putInt16(r, team_at::totalPaid, team.totalPaid);
    record[team_at::deleted] = team.deleted;
    record[team_at::padding2] = team.padding[1];
    putInt16Array(r, team_at::totals, team.totals, kCategoryCount);
    // The third rate occupies bytes 264 to 271, the end of the record.
    for (std::size_t i = 0; i < 3; ++i) putDouble(r, team_at::rates + 8 * i, team.rates[i]);
}

// Every member is assigned, so nothing from the team's earlier contents survives.
void decodeTeam(const uint8_t (&record)[kFantasyTeamRecordLength], FantasyTeam& team) {
    std::span<const uint8_t> r(record);
    team.number = getInt16(r, team_at::number);
    for (const TeamText& t : kTeamTexts) getText(r, t.field, team.*t.text);
    getText(r, team_at::state, team.state);
    getText(r, team_at::zip, team.zip);
    getText(r, team_at::phone, team.phone);
    team.padding[0] = record[team_at::padding1];
    getInt16Array(r, team_at::positionCounts, team.positionCounts, kFantasyPositionCount);
    team.rosterCount = getInt16(r, team_at::rosterCount);
    team.salaryCapLeft = getInt16(r, team_at::salaryCapLeft);
    team.totalCost = getInt16(r, team_at::totalCost);
    team.totalPaid = getInt16(r, team_at::totalPaid);
    team.deleted = record[team_at::deleted];
    team.padding[1] = record[team_at::padding2];
    getInt16Array(r, team_at::totals, team.totals, kCategoryCount);
    for (std::size_t i = 0; i < 3; ++i) team.rates[i] = getDouble(r, team_at::rates + 8 * i);
}

void encodeProTeam(const ProTeam& pro, uint8_t (&record)[kProTeamRecordLength]) {
    std::span<uint8_t> r(record);
    std::memset(record, 0, sizeof record);
    putText(r, pro_at::city, pro.city);
    putText(r, pro_at::nickname, pro.nickname);
    putText(r, pro_at::league, pro.league);
    putText(r, pro_at::number, pro.number);
    putText(r, pro_at::abbreviation, pro.abbreviation);
    record[pro_at::reserved] = pro.reserved;
}

void decodeProTeam(const uint8_t (&record)[kProTeamRecordLength], ProTeam& pro) {
    std::span<const uint8_t> r(record);
    getText(r, pro_at::city, pro.city);
    getText(r, pro_at::nickname, pro.nickname);
    getText(r, pro_at::league, pro.league);
    getText(r, pro_at::number, pro.number);
    getText(r, pro_at::abbreviation, pro.abbreviation);
    pro.reserved = record[pro_at::reserved];
}

namespace {
// Clearing the whole target first supplies the NUL and zeroes the tail; text longer than size - 1
// is cut. The size must be at least 1, and text must not lie inside target, since it would be
// wiped before the copy.
void setText(char* target, std::size_t size, const char* text) {
    std::memset(target, 0, size);
    std::memcpy(target, text, std::min(std::strlen(text), size - 1));
}
template <std::size_t N> void setText(char (&target)[N], const char* text) {
    setText(target, N, text);
}
}  // namespace

// The settings are reset before startDate is read, so startDate must not point into the same
// league.
void setLeagueDefaults(LeagueSettings& league, const char* startDate) {
    // In fantasy position order: five outfielders, two catchers, nine pitchers and no separate
    // relief pitcher, 23 slots in all.
    static const int16_t kSlots[kFantasyPositionCount] = {1, 1, 1, 1, 5, 2, 9, 1, 1, 1, 0};
    // Follows the order of kUnits, from the salary cap of 260 to the roster expansion cost of 50.
    static const int16_t kUnitDefaults[10] = {260, 1, 5, 5, 25, 10, 10, 10, 10, 50};
    league = LeagueSettings{};
    setText(league.name, "Fantasy League");
    league.proLeague = LEAGUE_BOTH;
    std::memcpy(league.playersPerPosition, kSlots, sizeof kSlots);
    setText(league.startDate, startDate);
    setText(league.rosterExpansionDate, "0831");
    // The start date's two year digits (characters 4 and 5 of MMDDYY).
    if (std::strlen(league.startDate) >= 6) {
        // A start date of "040791" gives "083191". With a shorter start date the text stays
        // "0831", without a year.
        league.rosterExpansionDate[4] = league.startDate[4];
        league.rosterExpansionDate[5] = league.startDate[5];
    }
    // Switches on home runs, runs batted in, stolen bases, wins, saves and the three rates; the
    // position of each letter is its category number.
    setText(league.categoryFlags, "NNNYYNYNNNNYNYNNNNYYY");
    league.dollarsPerUnit = 1.0;
    for (int i = 0; i < 10; ++i) league.*kUnits[i] = kUnitDefaults[i];
}

void setNewTeam(FantasyTeam& team, int16_t number, int16_t unitsSalaryCap) {
    team = FantasyTeam{};
    team.number = number;
    for (const TeamText& t : kTeamTexts) setText(team.*t.text, "_");
    setText(team.state, "_");
    setText(team.zip, "000000000");
    setText(team.phone, "0000000000");
    // Nothing has been spent yet, so the whole cap is left.
    team.salaryCapLeft = unitsSalaryCap;
}

// "07" gives record 8, an empty text gives 1 and "-1" gives 0, so a caller can get a number below
// the first record.
int32_t proTeamRecord(const ProTeam& pro) {
    const char* p = pro.number;
    // The scan stops at the array's end even without a NUL, and at most three digits fit, so value
    // cannot overflow.
    const char* end = pro.number + sizeof pro.number;
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n')) ++p;
    bool negative = false;
    // Either sign is stepped over, but only a minus sets the flag, because the comparison uses the
    // character read before the step.
    if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    int32_t value = 0;
    while (p < end && *p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
    return (negative ? -value : value) + 1;
}
