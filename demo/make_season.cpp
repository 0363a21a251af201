// Makes a season home for measurements and crash trials (demo/season_home.h).
//
//   quillor_season MLTEAMS HOME [PLAYERS TEAMS ROSTERED WEEKS [UPDATES]]
//
// UPDATES, when given, receives the update files instead of HOME's update
// directory (so that a script can hand them over a few at a time).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "demo/season_home.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 7 && argc != 8) {
        std::fprintf(stderr,
                     "usage: quillor_season MLTEAMS HOME [PLAYERS TEAMS ROSTERED WEEKS [UPDATES]]\n");
        return 2;
    }
    SeasonSize size;
    if (argc >= 7) {
        size.players = std::atoi(argv[3]);
        size.teams = std::atoi(argv[4]);
        size.rostered = std::atoi(argv[5]);
        size.weeks = std::atoi(argv[6]);
    }
    std::string error;
    if (!makeSeasonHome(argv[2], argv[1], size, error, argc == 8 ? argv[7] : "")) {
        std::fprintf(stderr, "quillor_season: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
