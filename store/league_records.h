// The three league records: the fantasy league's settings (flleague.db),
// a fantasy team (flteams.db) and a professional team (mlteams.db).
//
// In memory each is a plain struct; on disk each is a fixed-length record
// of the widths drawn below (integers and doubles little-endian; a "text"
// is characters, a NUL and whatever the buffer held after it). Text members
// have exactly the width of their field. encode and decode convert between
// the two byte for byte: padding after a text's NUL and the padding bytes
// are carried through, so a record read and written back is unchanged. On
// decode the last byte of every text field is made a NUL, so a damaged or
// foreign record cannot run a reader past the field.
//
// LeagueSettings, record length 110, always record 1:
//   0  22 name                   league name, up to 20 characters
//  22   2 proLeague              int16: 0 National, 1 American, 2 Both
//  24  22 playersPerPosition     11 x int16, in fantasy position order
//  46   7 startDate              MMDDYY
//  53   7 rosterExpansionDate    MMDDYY
//  60  22 categoryFlags          21 x "Y"/"N" in category order, NUL
//  82   8 dollarsPerUnit         double
//  90   2 unitsSalaryCap         int16, and likewise each unit cost:
//  92   2 unitsDraftMinimum      94 unitsTradeFrom, 96 unitsTradeTo,
//  98   2 unitsCallUp            100 unitsReserve, 102 unitsActivation,
// 104   2 unitsWaiver            106 unitsFarm, 108 unitsRosterExpansion
//
// FantasyTeam, record length 272; team n is record n + 1:
//   0   2 number                 int16, 0-99 = record number - 1
//   2  21 name, 23 name2, 44 owner, 65 owner2, 86 address, 107 address2,
// 128  21 city                   (texts of 21 bytes each)
// 149   3 state                  2 letters
// 152  10 zip                    9 digits
// 162  11 phone                  10 digits
// 173   1 padding
// 174  22 positionCounts         11 x int16
// 196   2 rosterCount            int16, and likewise:
// 198   2 salaryCapLeft          200 totalCost, 202 totalPaid
// 204   1 deleted                1 after deletion, else 0
// 205   1 padding
// 206  42 totals                 21 x int16, in category order
// 248  24 rates                  3 x double
//
// ProTeam, record length 52; team n is record n + 1 (all texts):
//   0  21 city
//  21  21 nickname
//  42   2 league                 "0" National, "1" American
//  44   3 number                 "00"-"99" = record number - 1
//  47   4 abbreviation           up to 3 characters, "XXX" when added later
//  51   1 reserved               0
#pragma once
#include <cstdint>

#include "store/league_names.h"

constexpr int kLeagueRecordLength = 110;
constexpr int kFantasyTeamRecordLength = 272;
constexpr int kProTeamRecordLength = 52;

// At most this many fantasy teams and professional teams.
constexpr int kMaxFantasyTeams = 100;
constexpr int kMaxProTeams = 100;

struct LeagueSettings {
    char name[22] = {};
    int16_t proLeague = 0;
    int16_t playersPerPosition[kFantasyPositionCount] = {};
    char startDate[7] = {};
    char rosterExpansionDate[7] = {};
    char categoryFlags[22] = {};
    double dollarsPerUnit = 0.0;
    int16_t unitsSalaryCap = 0;
    int16_t unitsDraftMinimum = 0;
    int16_t unitsTradeFrom = 0;
    int16_t unitsTradeTo = 0;
    int16_t unitsCallUp = 0;
    int16_t unitsReserve = 0;
    int16_t unitsActivation = 0;
    int16_t unitsWaiver = 0;
    int16_t unitsFarm = 0;
    int16_t unitsRosterExpansion = 0;
};

struct FantasyTeam {
    int16_t number = 0;
    char name[21] = {};
    char name2[21] = {};
    char owner[21] = {};
    char owner2[21] = {};
    char address[21] = {};
    char address2[21] = {};
    char city[21] = {};
    char state[3] = {};
    char zip[10] = {};
    char phone[11] = {};
    int16_t positionCounts[kFantasyPositionCount] = {};
    int16_t rosterCount = 0;
    int16_t salaryCapLeft = 0;
    int16_t totalCost = 0;
    int16_t totalPaid = 0;
    uint8_t deleted = 0;
    int16_t totals[kCategoryCount] = {};
    double rates[kRateCount] = {};
    uint8_t padding[2] = {};  // the bytes at 173 and 205, carried through
};

struct ProTeam {
    char city[21] = {};
    char nickname[21] = {};
    char league[2] = {};
    char number[3] = {};
    char abbreviation[4] = {};
    uint8_t reserved = 0;
};

void encodeLeague(const LeagueSettings& league, uint8_t (&record)[kLeagueRecordLength]);
void decodeLeague(const uint8_t (&record)[kLeagueRecordLength], LeagueSettings& league);
void encodeTeam(const FantasyTeam& team, uint8_t (&record)[kFantasyTeamRecordLength]);
void decodeTeam(const uint8_t (&record)[kFantasyTeamRecordLength], FantasyTeam& team);
void encodeProTeam(const ProTeam& pro, uint8_t (&record)[kProTeamRecordLength]);
void decodeProTeam(const uint8_t (&record)[kProTeamRecordLength], ProTeam& pro);

// The settings of a new league: "Fantasy League", both leagues, roster slots
// 1 1 1 1 5 2 9 1 1 1 0, the given start date (the caller passes the Sunday
// on or before today), the roster expansion on August 31 of the start
// year, flags "NNNYYNYNNNNYNYNNNNYYY", $1.00 a unit, and the unit costs
// 260 1 5 5 25 10 10 10 10 50.
void setLeagueDefaults(LeagueSettings& league, const char* startDate);

// A new fantasy team: the given number, "_" in each text from name to
// state, zip "000000000", phone "0000000000", every count, total and rate
// 0, not deleted, salaryCapLeft = the league's salary cap.
void setNewTeam(FantasyTeam& team, int16_t number, int16_t unitsSalaryCap);

// The record number of a professional team: its number text read as a
// decimal number (leading blanks, an optional sign, digits; none gives 0)
// plus 1.
int32_t proTeamRecord(const ProTeam& pro);
