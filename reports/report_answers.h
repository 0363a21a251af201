// A report made without the screen (a command verb) has the questions of
// its generator answered beforehand: while answers are set, a generator
// asks nothing and opens no pick list or lookup, and takes these instead.
#pragma once
#include <string>
#include <vector>

#include "store/league_names.h"

// "List ALL teams?" answered Yes.
constexpr int kEveryTeam = -1;

struct ReportAnswers {
    int firstPeriod = 0;        // "Periods to list": the first period index
    bool professional = false;  // rosters, statistics: the professional teams
    int team = kEveryTeam;      // the one team to list by its number, or every team
    // The statistics of one team: the Ids of the players listed one by one
    // (each must be on that team); empty: all of its players.
    std::vector<std::string> players;
    int league = LEAGUE_BOTH;  // free agents: 0 National, 1 American, 2 both
    // Free agents: the positions (codes 0-10) listed one by one; empty: all.
    std::vector<int> positions;
};

// Set (null: the questions are asked on the screen again).
void setReportAnswers(const ReportAnswers* answers);
const ReportAnswers* reportAnswers();
