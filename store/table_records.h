// The flat record buffers of the season's tables in the yearly directory.
//
// Every field of these tables is a NUL-terminated text. In memory a record
// is one flat buffer of fixed-width text slots, one per field in field
// order; each slot holds the longest value plus its NUL, and the slot widths
// are also the size limits for reading: a stored value as long as its slot
// (or longer) makes the record unreadable. Writers store at most
// width - 1 characters; the record operations refuse a slot without a NUL.
//
// "player", PlayerRecord, 47 fields, 976 bytes:
//   offset width field
//    0     19    Name          player name, 18 characters
//   19      7    Id            6-digit player number
//   26      2    Ml_league     professional league digit
//   28      3    Ml_team       professional team, 2 digits, or "-1"
//   31      3    Ml_pos        position code, 2 digits, or "-1"
//   34     12    Elig_pos      eligibility string
//   46      3    Fl_team       fantasy team, 2 digits, or "-1"
//   49      3    Fl_pos        fantasy position, 2 digits, or "-1"
//   52      2    Status        status character
//   54      7    Salary        6 digits
//   61      3    Fa_year       two-digit year
//   64      2    Lt_contract   long-term contract character
//   66 + 26 k  26    Period01 .. Period35  statistics of period index k
//
// "stats", StatsRecord, 7 fields, 41 bytes (one per team, category, period):
//    0  3 Period   period index, 2 digits
//    3  3 Fl_team  fantasy team, 2 digits
//    6  3 Pos      rank position, 2 digits
//    9 11 v        value, 10 characters with 3 decimals ("000012.000")
//   20 11 Points   points, 10 characters with 2 decimals ("0000007.50")
//   31  3 Cat      category, 2 digits
//   34  7 Date     period date MMDDYY
//
// "trans", TransRecord, 8 fields, 37 bytes:
//    0  7 Date  7 3 Fl_team  10 7 Player_id  17 3 Fl_pos
//   20  6 Cost 26 6 Paid     32 2 Type       34 3 Trade_team
//
// "farm", FarmRecord, 6 fields, 54 bytes:
//    0  7 Id    7 19 Lname  26 19 Fname  45 3 Ml_team  48 3 Ml_pos  51 3 Fl_team
#pragma once
#include <cstddef>

constexpr int kPlayerPeriodCount = 35;
constexpr int kPeriodStatsSize = 26;  // 25 characters and the NUL

struct PlayerRecord {
    char Name[19];
    char Id[7];
    char Ml_league[2];
    char Ml_team[3];
    char Ml_pos[3];
    char Elig_pos[12];
    char Fl_team[3];
    char Fl_pos[3];
    char Status[2];
    char Salary[7];
    char Fa_year[3];
    char Lt_contract[2];
    char Period[kPlayerPeriodCount][kPeriodStatsSize];  // Period01 is Period[0]
};

struct StatsRecord {
    char Period[3];
    char Fl_team[3];
    char Pos[3];
    char v[11];
    char Points[11];
    char Cat[3];
    char Date[7];
};

struct TransRecord {
    char Date[7];
    char Fl_team[3];
    char Player_id[7];
    char Fl_pos[3];
    char Cost[6];
    char Paid[6];
    char Type[2];
    char Trade_team[3];
};

struct FarmRecord {
    char Id[7];
    char Lname[19];
    char Fname[19];
    char Ml_team[3];
    char Ml_pos[3];
    char Fl_team[3];
};

static_assert(sizeof(PlayerRecord) == 976 && offsetof(PlayerRecord, Id) == 19 &&
              offsetof(PlayerRecord, Elig_pos) == 34 && offsetof(PlayerRecord, Lt_contract) == 64 &&
              offsetof(PlayerRecord, Period) == 66);
static_assert(sizeof(StatsRecord) == 41 && offsetof(StatsRecord, Date) == 34);
static_assert(sizeof(TransRecord) == 37 && offsetof(TransRecord, Trade_team) == 34);
static_assert(sizeof(FarmRecord) == 54 && offsetof(FarmRecord, Fl_team) == 51);
