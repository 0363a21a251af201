// The demo league's player pool: the 28 clubs and 923 players of 1993
// (data/demo, from the Baseball Databank), with positions and weekly
// statistics that are invented here, the same every time. Nothing of it is
// a real player's record beyond his name, club and salary.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A small seeded generator (SplitMix64): the same numbers on every machine.
class DemoRandom {
public:
    explicit DemoRandom(uint64_t seed) : state_(seed) {}
    uint64_t next();
    // An integer from low to high inclusive.
    int between(int low, int high);

private:
    uint64_t state_;
};

struct DemoClub {
    std::string code;    // the data's club code, "BAL"
    int league = 0;      // 0 National, 1 American
    std::string city, nickname, abbreviation;
    int number = 0;      // professional team number, in file order
};

// Professional positions by number (update records): 0 1B, 1 2B, 2 3B,
// 3 SS, 4 OF, 5 C, 6 P (a starter here), 10 RP (a reliever).
constexpr int kPositionPitcher = 6;
constexpr int kPositionReliever = 10;

struct DemoPlayer {
    std::string id;           // six digits, 100001 on in file order
    std::string name;         // "LAST, FIRST", at most 18 characters
    int club = 0;             // index into the clubs
    int position = 0;         // professional position number
    std::string eligibility;  // 11 flags, one per fantasy position
    long salary = 0;          // dollars: the draft's order of value
    bool regular = false;     // plays every day (batters), closes (relievers)
};

// Read both files of `folder`; false with a reason.
bool readDemoPool(const std::string& folder, std::vector<DemoClub>& clubs,
                  std::vector<DemoPlayer>& players, std::string& error);

// A player's invented statistics for week `week` (0-7), as the 25
// characters of an update record: "-10" and ten two-digit counts (a
// pitcher's innings as whole.thirds).
std::string inventedStats(const DemoPlayer& player, int week);
