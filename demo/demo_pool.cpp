// The demo pool: the files read, positions and statistics invented.
#include "demo/demo_pool.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Positions given out down each club's list after a seeded shuffle: the
// pitchers first (starters, then relievers), then the catchers, the
// infielders and the outfielders; whoever is left is an outfielder.
const int kClubPositions[] = {6, 6, 6, 6, 6, 6, 10, 10, 10, 10, 10, 10, 10, 10,
                              5, 5, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4, 4, 4, 4};

// Fantasy positions (0 1B, 1 2B, 2 3B, 3 SS, 4 OF, 5 C, 6 P, 7 MI, 8 CM,
// 9 Ut, 10 RP) each professional position may fill.
std::string eligibilityFor(int position) {
    // Eleven flags, all off at first, indexed by fantasy position. Position 1 turns on 1, 7 and 9
    // and so gives "01000001010".
    std::string flags(11, '0');
    auto set = [&](std::initializer_list<int> list) {
        for (int p : list) flags[std::size_t(p)] = '1';
    };
    switch (position) {
    case 0: set({0, 8, 9}); break;
    case 1: set({1, 7, 9}); break;
    case 2: set({2, 8, 9}); break;
    case 3: set({3, 7, 9}); break;
    case 4: set({4, 9}); break;
    case 5: set({5, 9}); break;
    case kPositionPitcher: set({6}); break;
    // Relievers (10) land here and may fill 6 as well as 10, while a starter gets 6 alone.
    default: set({6, 10}); break;
    }
    return flags;
}

// An empty field inside a row is kept, but one after the last comma is dropped: "a,,b" gives three
// fields, "a,b," two. The size checks in readDemoPool skip a row that comes up short.
std::vector<std::string> splitRow(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    return fields;
}

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

// "LAST, FIRST" in 18 characters: a long last name is cut to 16 first.
std::string playerName(const std::string& last, const std::string& first) {
    // Sixteen characters and ", " make 18, so the separator survives the final cut. A last name of
    // 10 letters leaves room for 6 of the first name.
    std::string name = upper(last).substr(0, 16) + ", " + upper(first);
    return name.substr(0, 18);
}

// The clamp holds each count to two characters, because the statistics are read by position: 120
// becomes "99" and -3 becomes "00".
std::string twoDigits(int n) {
    char text[4];
    std::snprintf(text, sizeof text, "%02d", std::clamp(n, 0, 99));
    return text;
}

}  // namespace

uint64_t DemoRandom::next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// The remainder picks one of high - low + 1 values: for -2 to 3 it is 0 to 5, added to -2. high
// must not be below low. A draw is used up even when both are equal.
int DemoRandom::between(int low, int high) {
    return low + int(next() % uint64_t(high - low + 1));
}

// Both vectors should come in empty, since club numbers and player ids are taken from their sizes.
// Clubs are read first because each player row is matched to a club by code.
bool readDemoPool(const std::string& folder, std::vector<DemoClub>& clubs,
                  std::vector<DemoPlayer>& players, std::string& error) {
    std::ifstream clubFile(folder + "/clubs-1993.csv"), playerFile(folder + "/players-1993.csv");
    if (!clubFile || !playerFile) {
        error = "cannot read clubs-1993.csv and players-1993.csv in " + folder;
        return false;
    }
    std::map<std::string, int> clubIndex;
    std::string line;
    std::getline(clubFile, line);  // header: club,league,city,nickname,abbreviation
    while (std::getline(clubFile, line)) {
        std::vector<std::string> f = splitRow(line);
        if (f.size() != 5) continue;
        DemoClub club{f[0], f[1] == "AL" ? 1 : 0, f[2], f[3], f[4], int(clubs.size())};
        clubIndex[club.code] = club.number;
        clubs.push_back(club);
    }
    std::getline(playerFile, line);  // header: player,last,first,club,league,salary
    std::vector<std::vector<int>> byClub(clubs.size());
    while (std::getline(playerFile, line)) {
        std::vector<std::string> f = splitRow(line);
        // The count test has to come before the [] lookup below, which would enter an unknown code
        // in the map as club 0.
        if (f.size() != 6 || clubIndex.count(f[3]) == 0) continue;
        DemoPlayer p;
        char id[16];
        std::snprintf(id, sizeof id, "%06d", 100001 + int(players.size()));
        p.id = id;
        p.name = playerName(f[1], f[2]);
        p.club = clubIndex[f[3]];
        p.salary = std::atol(f[5].c_str());
        // Indices are kept, not pointers, because players may move in memory as the vector grows.
        // The size before push_back is the new player's index.
        byClub[std::size_t(p.club)].push_back(int(players.size()));
        players.push_back(p);
    }
    // This is tested after reading, so on this failure the vectors keep what was read.
    if (clubs.size() != 28 || players.empty()) {
        error = "the demo data is not the 28 clubs and their players";
        return false;
    }
    // One generator serves the clubs in turn, so an extra player in one club changes the shuffles
    // of those after it.
    DemoRandom random(1993);
    for (std::vector<int>& roster : byClub) {
        for (std::size_t i = roster.size(); i > 1; --i)
            std::swap(roster[i - 1], roster[std::size_t(random.between(0, int(i) - 1))]);
        for (std::size_t i = 0; i < roster.size(); ++i) {
            DemoPlayer& p = players[std::size_t(roster[i])];
            p.position = i < std::size(kClubPositions) ? kClubPositions[i] : 4;
            p.eligibility = eligibilityFor(p.position);
        }
        // The best paid at each position plays every day; the best paid
        // reliever closes.
        std::map<int, long> best;
        // The best salaries must be complete before the next loop compares against them; a
        // position not yet in the map starts from 0.
        for (int index : roster) best[players[std::size_t(index)].position] = std::max(best[players[std::size_t(index)].position], players[std::size_t(index)].salary);
        for (int index : roster) {
            DemoPlayer& p = players[std::size_t(index)];
            // Equal top salaries all count as regular. An outfielder needs half the best: with
            // 4,000,000 on top, 2,000,000 is enough.
            p.regular = p.salary == best[p.position] || (p.position == 4 && p.salary * 2 >= best[4]);
        }
    }
    return true;
}

std::string inventedStats(const DemoPlayer& p, int week) {
    // Seeding from id and week makes the result independent of the order in which players are
    // asked for. The id must be numeric, as stoull throws otherwise.
    DemoRandom r(std::stoull(p.id) * 131 + uint64_t(week) * 7919);
    // A better paid player is a little better: skill 0-20.
    const int skill = std::min(20, int(p.salary / 250000));
    std::string s = "-10";
    if (p.position == kPositionPitcher || p.position == kPositionReliever) {
        const bool starter = p.position == kPositionPitcher;
        const int outs = starter ? r.between(12, 39) : r.between(0, p.regular ? 15 : 9);
        const int innings = outs / 3;
        const int hits = std::max(0, innings - skill / 5 + r.between(-2, 3));
        const int earned = std::max(0, innings * r.between(3, 6) / 10 + r.between(0, 2) - skill / 10);
        // Whole-number division favours skill: a draw of 2 gives 2 wins at skill 20, 1 at skill 8
        // and 0 at skill 0. Losses run the other way.
        const int wins = starter ? r.between(0, 2) * (skill + 5) / 25 : r.between(0, 1) * r.between(0, 1);
        const int losses = starter ? r.between(0, 2) * 5 / (skill + 5) : r.between(0, 1) * r.between(0, 1);
        const int saves = !starter && p.regular && outs > 2 ? r.between(0, 3) : 0;
        const int shutOuts = starter && earned == 0 && innings >= 9 ? 1 : 0;
        // 23 outs are written "07.2", seven innings and two thirds.
        s += twoDigits(innings) + "." + char('0' + outs % 3);
        s += twoDigits(hits) + twoDigits(earned) + twoDigits(wins) + twoDigits(losses) + twoDigits(saves);
        s += twoDigits(earned + r.between(0, 2)) + twoDigits(shutOuts);
        s += twoDigits(innings * r.between(2, 5) / 10) + twoDigits(innings * r.between(5, 11) / 10);
        return s;
    }
    const int atBats = p.regular ? r.between(18, 28) : r.between(0, 12);
    const int average = 235 + skill * 3 + r.between(-60, 60);  // thousandths
    const int hits = std::clamp(atBats * average / 1000 + r.between(0, 1), 0, atBats);
    const int doubles = r.between(0, hits / 3);
    const int triples = r.between(0, 9) == 0 ? 1 : 0;
    const int homeRuns = std::min(hits - doubles, r.between(0, 1 + skill / 6) * (atBats > 10 ? 1 : 0));
    const int runs = std::max(0, hits / 2 + homeRuns + r.between(-1, 2));
    const int rbis = std::max(0, hits / 2 + homeRuns * 2 + r.between(-1, 2));
    const int steals = p.position == 4 || p.position == 1 || p.position == 3 ? r.between(0, 2) : 0;
    // The two zeros stand where a pitcher has the point and the thirds digit, so the nine counts
    // after them start at the same place for both.
    s += twoDigits(atBats) + "00";
    s += twoDigits(hits) + twoDigits(doubles) + twoDigits(std::min(triples, hits - doubles)) +
         twoDigits(std::max(0, homeRuns));
    s += twoDigits(rbis) + twoDigits(runs) + twoDigits(steals);
    s += twoDigits(atBats / 10 + r.between(0, 2)) + twoDigits(atBats / 5 + r.between(0, 2));
    return s;
}
