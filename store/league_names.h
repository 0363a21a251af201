// The orders every subsystem shares: fantasy positions (the index of every
// per-position array), professional leagues, and statistics categories (the
// index of the league's category flags, of a team's totals and of the
// category numbers of the compile and the reports).
#pragma once

// Fantasy positions.
enum FantasyPosition : int {
    POS_FIRST_BASE = 0,
    POS_SECOND_BASE = 1,
    POS_THIRD_BASE = 2,
    POS_SHORTSTOP = 3,
    POS_OUTFIELDER = 4,
    POS_CATCHER = 5,
    POS_PITCHER = 6,
    POS_MIDDLE_INFIELDER = 7,
    POS_CORNER_MAN = 8,
    POS_UTILITY = 9,
    POS_RELIEF_PITCHER = 10,
};
constexpr int kFantasyPositionCount = 11;

// "First Base" ... "Relief Pitcher", then a null entry.
extern const char* const fantasyPositionNames[kFantasyPositionCount + 1];

// Professional leagues: 0 National, 1 American; 2 Both is a league setting.
constexpr int LEAGUE_NATIONAL = 0;
constexpr int LEAGUE_AMERICAN = 1;
constexpr int LEAGUE_BOTH = 2;
// "National", "American", "Both", then a null entry.
extern const char* const leagueNames[4];

// Statistics categories.
enum Category : int {
    CAT_HITS = 0,
    CAT_DOUBLES = 1,
    CAT_TRIPLES = 2,
    CAT_HOME_RUNS = 3,
    CAT_RUNS_BATTED_IN = 4,
    CAT_RUNS_SCORED = 5,
    CAT_STOLEN_BASES = 6,
    CAT_WALKS = 7,
    CAT_STRIKE_OUTS = 8,
    CAT_HITS_ALLOWED = 9,
    CAT_EARNED_RUNS_ALLOWED = 10,
    CAT_WINS = 11,
    CAT_LOSSES = 12,
    CAT_SAVES = 13,
    CAT_RUNS_ALLOWED = 14,
    CAT_SHUT_OUTS = 15,
    CAT_WALKS_ALLOWED = 16,
    CAT_STRIKE_OUTS_MADE = 17,
    CAT_BATTING_AVERAGE = 18,
    CAT_EARNED_RUN_AVERAGE = 19,
    CAT_COMPOSITE_RATIO = 20,
};
constexpr int kCategoryCount = 21;

// Categories 0-8 and 18 are batting categories; 9-17, 19 and 20 pitching.
constexpr bool isBattingCategory(int category) {
    return (category >= CAT_HITS && category <= CAT_STRIKE_OUTS) || category == CAT_BATTING_AVERAGE;
}
constexpr bool isPitchingCategory(int category) {
    return (category >= CAT_HITS_ALLOWED && category <= CAT_STRIKE_OUTS_MADE) ||
           category == CAT_EARNED_RUN_AVERAGE || category == CAT_COMPOSITE_RATIO;
}

// A team's totals hold the counted categories 0-17 at their numbers; in
// the places of the three rates they hold what the rates are made from.
enum TotalIndex : int {
    TOTAL_AT_BATS = CAT_BATTING_AVERAGE,
    TOTAL_INNINGS = CAT_EARNED_RUN_AVERAGE,
    TOTAL_THIRDS = CAT_COMPOSITE_RATIO,  // thirds of an inning, 0-2
};
// A team's rates.
enum RateIndex : int {
    RATE_BATTING_AVERAGE = 0,
    RATE_EARNED_RUN_AVERAGE = 1,
    RATE_COMPOSITE_RATIO = 2,
};
constexpr int kRateCount = 3;
// Categories 18-20 are rates: the rate of a category from 18 up.
constexpr bool isRateCategory(int category) { return category >= CAT_BATTING_AVERAGE; }
constexpr int rateIndex(int category) { return category - CAT_BATTING_AVERAGE; }
