// The demo league, built by the program's own operations from the script
// below: the same files every time.
//
//   quillor_demo DATA SHIPPED HOME
//
// DATA holds clubs-1993.csv and players-1993.csv, SHIPPED the built
// help.dat; HOME must not exist yet. The season:
//   0. envir.dat of a colour monitor and this home's directories;
//   1. the 28 clubs of 1993 as the professional teams, the league
//      "Demo: Invented Stats" (both leagues, the default rules) and twelve
//      fantasy teams of 260 units;
//   2. the 923 players are added to the player table (as "Add a player to
//      DB" does), then week 1's update file gives their first week's
//      (invented) statistics;
//   3. each team drafts its 23 players, dated the first week, through the
//      transactions screens; leaving them compiles the first week again;
//   4. weeks 2 to 8: a few trades, reserve moves, waivers and free-agent
//      pick-ups through the same screens, then that week's update file.
// The screens are run on the headless console with the keys a commissioner
// would type; each step is checked before the next.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "db/record_file.h"
#include "demo/demo_pool.h"
#include "platform/dosfs.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "pick/pick_list.h"
#include "shell/start_up.h"
#include "ui/standard_windows.h"
#include "store/environment.h"
#include "store/league_files.h"
#include "store/league_records.h"
#include "store/tables.h"
#include "trans/transactions_menu.h"
#include "ui/text.h"
#include "update/automatic_update.h"
#include "update/new_player.h"
#include "update/update_windows.h"
#include "update/update_record.h"

namespace {

namespace fs = std::filesystem;
namespace headless = platform::headless;
using namespace platform::key;

const char* const kLeagueName = "Demo: Invented Stats";
constexpr int kTeams = 12;
constexpr int kWeeks = 8;
const char* const kWeekDates[kWeeks] = {"040493", "041193", "041893", "042593",
                                        "050293", "050993", "051693", "052393"};
const char* const kTeamNames[kTeams][2] = {
    {"Bay Street Bashers", "A. Alvarez"}, {"Cornfield Comets", "B. Brennan"},
    {"Dockside Dingers", "C. Castillo"},  {"Elm City Aces", "D. Doyle"},
    {"Foghorn Flyers", "E. Eriksen"},     {"Granite Grinders", "F. Fontaine"},
    {"Harbor Hounds", "G. Greenberg"},    {"Ironworks Owls", "H. Hayashi"},
    {"Juniper Jays", "I. Ivanova"},       {"Keystone Kids", "J. Jefferson"},
    {"Lakeshore Loons", "K. Kowalski"},   {"Millpond Mudcats", "L. Lindqvist"},
};

// Fantasy positions: 0 1B, 1 2B, 2 3B, 3 SS, 4 OF, 5 C, 6 P, 7 MI, 8 CM,
// 9 Ut, 10 RP.
constexpr int kMiddleInfield = 7, kCornerMan = 8, kUtility = 9;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "quillor_demo: %s\n", what.c_str());
    std::exit(1);
}

// ------------------------------------------------------------ the script
// An item is a key, or a player to choose in the pick list then on the
// screen: the builder finds him in the list the program shows and moves
// the bar onto him (Down, the list scrolling past 21 rows), then Enter.
struct Item {
    Item(int code) : key(code) {}
    Item(std::string player) : id(std::move(player)) {}
    int key = -1;    // -1: choose the player `id`
    std::string id;
};
using Items = std::vector<Item>;

bool choiceMissing = false;

void play(const std::shared_ptr<Items>& items, std::size_t from) {
    for (std::size_t i = from; i < items->size(); ++i) {
        if ((*items)[i].key >= 0) {
            headless::key((*items)[i].key);
            continue;
        }
        // The rest is queued once the list is up.
        headless::call([items, i] {
            const long id = textToLong((*items)[i].id.c_str());
            const PickTable& table = pickTable();
            int found = -1;
            for (int k = 0; k < kPickItemCapacity && table.items[k][0] != kPickListEnd && found < 0; ++k)
                if (table.values[k] == id) found = k;
            if (found < 0) {
                choiceMissing = true;
                headless::key(Esc);
                return;
            }
            for (int k = 0; k < found; ++k) headless::key(Down);
            headless::key(Enter);
            play(items, i + 1);
        });
        return;
    }
}

char listKey(int index) { return char(index < 9 ? '1' + index : 'A' + index - 9); }

// The keys of one visit to the transactions menu; false when the screens
// did not take them as planned.
bool runTransactions(const Items& items, bool recompiles = false) {
    choiceMissing = false;
    auto all = std::make_shared<Items>(items);
    all->push_back(int('X'));
    if (recompiles) all->push_back(int(Enter));  // "Having to Re-Update": Continue
    play(all, 0);
    transactionsMenu();
    return !choiceMissing && headless::pending() == 0 && !headless::exhausted();
}

// ------------------------------------------------------------ the season
struct Slot {
    int team = -1;
    int position = -1;  // fantasy position
};

struct Season {
    std::vector<DemoClub> clubs;
    std::vector<DemoPlayer> players;
    std::vector<Slot> slot;  // per player: his fantasy team and position
    LeagueSettings league;
};

int primaryPosition(const DemoPlayer& p) {
    return p.position == kPositionReliever ? kPositionPitcher : p.position;
}

// The league and pro team keys, then the player, of the lookup of free
// agents (professional players with status 0).
void freeAgentLookup(const Season& s, const DemoPlayer& p, Items& out) {
    const DemoClub& club = s.clubs[std::size_t(p.club)];
    int indexInLeague = 0;
    for (const DemoClub& c : s.clubs)
        if (c.league == club.league && c.number < club.number) ++indexInLeague;
    out.push_back(int(club.league == 0 ? '1' : '2'));
    out.push_back(int(listKey(indexInLeague)));
    out.push_back(p.id);
    out.push_back(int(Enter));
}

// The Continue answers the roster rules will ask for: a full roster, a
// position already full.
void rosterWarnings(const Season& s, int team, int position, Items& out) {
    FantasyTeam t;
    t.number = int16_t(team);
    if (loadTeam(t) != 0) fail("a fantasy team cannot be read");
    int slots = 0;
    for (int16_t n : s.league.playersPerPosition) slots += n;
    if (slots < t.rosterCount + 1) out.push_back(int(Enter));
    if (s.league.playersPerPosition[position] < t.positionCounts[position] + 1) out.push_back(int(Enter));
}

void effectiveDateAndTeam(int team, const char* date, Items& out) {
    if (date != nullptr)
        for (const char* c = date; *c; ++c) out.push_back(int(*c));
    else
        out.push_back(int(Down));  // the next period's date, as offered
    out.push_back(int(listKey(team)));
    out.push_back(int(Enter));
}

void keepFees(Items& out, int screens = 1) {
    for (int i = 0; i < 2 * screens; ++i) out.push_back(int(Enter));
}

// Snake draft by salary: each team in turn takes the best paid player left
// who fits a slot still open (his own position, then middle infield or
// corner, then utility).
void planDraft(Season& s) {
    int open[kTeams][11];
    for (auto& team : open)
        for (int p = 0; p < 11; ++p) team[p] = s.league.playersPerPosition[p];
    std::vector<int> order(s.players.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return s.players[std::size_t(a)].salary > s.players[std::size_t(b)].salary;
    });
    int slots = 0;
    for (int16_t n : s.league.playersPerPosition) slots += n;
    for (int round = 0; round < slots; ++round) {
        for (int turn = 0; turn < kTeams; ++turn) {
            const int team = round % 2 == 0 ? turn : kTeams - 1 - turn;
            for (int index : order) {
                Slot& slot = s.slot[std::size_t(index)];
                if (slot.team >= 0) continue;
                const DemoPlayer& p = s.players[std::size_t(index)];
                int choice = -1;
                for (int position : {primaryPosition(p), kMiddleInfield, kCornerMan, kUtility})
                    if (choice < 0 && p.eligibility[std::size_t(position)] == '1' && open[team][position] > 0)
                        choice = position;
                if (choice < 0) continue;
                --open[team][choice];
                slot = {team, choice};
                break;
            }
        }
    }
}

void draftTeam(Season& s, int team, Items& items) {
    items.push_back(int('2'));
    effectiveDateAndTeam(team, kWeekDates[0], items);
    std::vector<int> picks;
    for (std::size_t i = 0; i < s.players.size(); ++i)
        if (s.slot[i].team == team) picks.push_back(int(i));
    // In the order of the draft: best paid first.
    std::stable_sort(picks.begin(), picks.end(), [&](int a, int b) {
        return s.players[std::size_t(a)].salary > s.players[std::size_t(b)].salary;
    });
    for (std::size_t k = 0; k < picks.size(); ++k) {
        const int index = picks[k];
        freeAgentLookup(s, s.players[std::size_t(index)], items);
        items.push_back(int(listKey(s.slot[std::size_t(index)].position)));
        items.push_back(int(Enter));
        keepFees(items);
        if (k + 1 < picks.size()) {
            items.push_back(int(Enter));  // draft another: Yes
        } else {
            items.push_back(int(Down));   // No
            items.push_back(int(Enter));
        }
    }
}

// Every team's draft in one visit to the transactions menu, dated the first
// week: leaving it compiles that week again with the rosters.
void draft(Season& s) {
    Items items;
    for (int team = 0; team < kTeams; ++team) draftTeam(s, team, items);
    if (!runTransactions(items, true)) fail("the draft did not go through");
    for (std::size_t i = 0; i < s.players.size(); ++i) {
        if (s.slot[i].team < 0) continue;
        PlayerRecord p{};
        if (seekPlayers(tables().player.id, s.players[i].id.c_str()) != 0 ||
            playerRecord(p, tables().player.id, RECORD_READ) != 0 || textToInt(p.Fl_team) != s.slot[i].team)
            fail("player " + s.players[i].id + " was not drafted as planned");
    }
}

// The player of `team` at fantasy position `position` paid most (or least).
int playerOf(const Season& s, int team, int position, bool best) {
    int found = -1;
    for (std::size_t i = 0; i < s.players.size(); ++i) {
        if (s.slot[i].team != team || s.slot[i].position != position) continue;
        if (found < 0 || (best ? s.players[i].salary > s.players[std::size_t(found)].salary
                               : s.players[i].salary < s.players[std::size_t(found)].salary))
            found = int(i);
    }
    if (found < 0) fail("no player to move");
    return found;
}

// The best paid free agent who can play `position`.
int bestFreeAgent(const Season& s, int position) {
    int found = -1;
    for (std::size_t i = 0; i < s.players.size(); ++i)
        if (s.slot[i].team < 0 && s.players[i].eligibility[std::size_t(position)] == '1' &&
            (found < 0 || s.players[i].salary > s.players[std::size_t(found)].salary))
            found = int(i);
    if (found < 0) fail("no free agent left");
    return found;
}

void trade(Season& s, int index, int toTeam, Items& items) {
    const int position = s.slot[std::size_t(index)].position;
    items.push_back(int('3'));
    effectiveDateAndTeam(s.slot[std::size_t(index)].team, nullptr, items);
    items.push_back(int(listKey(toTeam)));
    items.push_back(int(Enter));
    items.push_back(s.players[std::size_t(index)].id);
    items.push_back(int(Enter));
    items.push_back(int(listKey(position)));
    items.push_back(int(Enter));
    rosterWarnings(s, toTeam, position, items);
    keepFees(items, 2);
    s.slot[std::size_t(index)].team = toTeam;
}

// Waive ('1'), activate ('5') or reserve ('6') one of a team's players.
void teamPlayerMove(Season& s, char item, int index, Items& items) {
    items.push_back(int(item));
    effectiveDateAndTeam(s.slot[std::size_t(index)].team, nullptr, items);
    items.push_back(s.players[std::size_t(index)].id);
    items.push_back(int(Enter));
    keepFees(items);
    if (item == '1') s.slot[std::size_t(index)] = Slot{};
}

void signFreeAgent(Season& s, int team, int index, int position, Items& items) {
    items.push_back(int('4'));
    effectiveDateAndTeam(team, nullptr, items);
    freeAgentLookup(s, s.players[std::size_t(index)], items);
    items.push_back(int(listKey(position)));
    items.push_back(int(Enter));
    rosterWarnings(s, team, position, items);
    keepFees(items);
    s.slot[std::size_t(index)] = {team, position};
}

// The moves made before week `week` (1-7) is applied.
int reserved = -1, signedPitcher = -1;
void movesBeforeWeek(Season& s, int week) {
    Items items;
    switch (week) {
    case 2:  // an injured starter goes on reserve; the best free pitcher comes in
        reserved = playerOf(s, 2, kPositionPitcher, false);
        teamPlayerMove(s, '6', reserved, items);
        signedPitcher = bestFreeAgent(s, kPositionPitcher);
        signFreeAgent(s, 2, signedPitcher, kPositionPitcher, items);
        break;
    case 3: {  // an outfielder for a starting pitcher
        const int outfielder = playerOf(s, 0, 4, true);
        const int pitcher = playerOf(s, 5, kPositionPitcher, true);
        trade(s, outfielder, 5, items);
        trade(s, pitcher, 0, items);
        break;
    }
    case 4: {  // a slumping outfielder is waived for the best one free
        const int waived = playerOf(s, 7, 4, false);
        teamPlayerMove(s, '1', waived, items);
        signFreeAgent(s, 7, bestFreeAgent(s, 4), 4, items);
        break;
    }
    case 5:  // the starter is back; the pitcher signed for him goes
        teamPlayerMove(s, '5', reserved, items);
        teamPlayerMove(s, '1', signedPitcher, items);
        break;
    case 6: {  // a catcher for a catcher
        const int first = playerOf(s, 9, 5, true);
        const int second = playerOf(s, 10, 5, true);
        trade(s, first, 10, items);
        trade(s, second, 9, items);
        break;
    }
    default:
        return;
    }
    if (!runTransactions(items)) fail("the moves before week " + std::to_string(week + 1) + " did not go through");
}

// ------------------------------------------------------------ the files
void makeProTeams(const Season& s) {
    if (db::RecordFile::create(kProTeamFileName, kProTeamRecordLength) != 0) fail("cannot make mlteams.db");
    for (const DemoClub& c : s.clubs) {
        ProTeam pro;
        copyText(pro.city, c.city.c_str());
        copyText(pro.nickname, c.nickname.c_str());
        copyText(pro.league, c.league == 0 ? "0" : "1");
        const char number[3] = {char('0' + c.number / 10), char('0' + c.number % 10), 0};
        copyText(pro.number, number);
        copyText(pro.abbreviation, c.abbreviation.c_str());
        if (saveProTeam(pro) != 0) fail("cannot write a professional team");
    }
}

void makeLeague(Season& s) {
    setLeagueDefaults(s.league, kWeekDates[0]);
    copyText(s.league.name, kLeagueName);
    if (saveLeague(s.league) != 0) fail("cannot write the league");
    for (int n = 0; n < kTeams; ++n) {
        FantasyTeam team;
        setNewTeam(team, int16_t(n), s.league.unitsSalaryCap);
        copyText(team.name, kTeamNames[n][0]);
        copyText(team.owner, kTeamNames[n][1]);
        if (saveTeam(team) != 0) fail("cannot write a fantasy team");
    }
}

// A player's line of week `week`'s update file.
UpdateRecord weekRecord(const Season& s, const DemoPlayer& p, int week) {
    UpdateRecord u{};
    copyText(u.Name, p.name.c_str());
    padText(u.Name, ' ', 18, 1);
    copyText(u.Id, p.id.c_str());
    copyText(u.Ml_league, s.clubs[std::size_t(p.club)].league == 0 ? "0" : "1");
    const int number = s.clubs[std::size_t(p.club)].number;
    const char team[3] = {char('0' + number / 10), char('0' + number % 10), 0};
    copyText(u.Ml_team, team);
    const char position[3] = {char('0' + p.position / 10), char('0' + p.position % 10), 0};
    copyText(u.Ml_pos, position);
    copyText(u.Elig_pos, p.eligibility.c_str());
    copyText(u.Stats, inventedStats(p, week).c_str());
    return u;
}

// The players go into the player table before the first week is applied:
// an update file brings a player it adds in without his statistics.
void addPlayers(const Season& s) {
    for (const DemoPlayer& p : s.players)
        if (insertNewPlayer(weekRecord(s, p, 0)) != 0) fail("cannot add player " + p.id);
    closeUpdateWindow();
}

void writeWeek(const Season& s, int week) {
    const std::string path = std::string("update\\u") + kWeekDates[week] + ".upd";
    db::RecordFile file;
    if (db::RecordFile::create(path.c_str(), kUpdateRecordLength) != 0 ||
        db::RecordFile::open(path.c_str(), file) != 0)
        fail("cannot make " + path);
    for (const DemoPlayer& p : s.players) {
        UpdateRecord u = weekRecord(s, p, week);
        int32_t record = 0;
        if (db::RecordFile::addRecord(file, record, &u) != 0) fail("cannot write " + path);
    }
    if (db::RecordFile::close(file) != 0) fail("cannot write " + path);
}

void applyWeek(const Season& s, int week) {
    writeWeek(s, week);
    // Applied on the Monday after the week.
    static const int kApplied[kWeeks][2] = {{4, 12}, {4, 19}, {4, 26}, {5, 3}, {5, 10}, {5, 17}, {5, 24}, {5, 31}};
    headless::setTime(1993, kApplied[week][0], kApplied[week][1], 9, 0, 0);
    AutomaticUpdateRun run;
    applyNewUpdateFiles(UpdateMode::Apply, run);
    if (run.compileStatus != 0 || run.aborted || run.refusedRecords() != 0 || run.refusedFiles() != 0)
        fail(std::string("the update of week ") + kWeekDates[week] + " was refused");
}

// envir.dat as the first start's screen questions leave it on a colour
// monitor: this home with its YEARLY and UPDATE directories, so the program
// opens the demo at the main menu.
void writeSettings() {
    environment().colourMonitor = 1;
    if (saveEnvironment() != 0) fail("cannot write envir.dat");
}


}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: quillor_demo DATA SHIPPED HOME\n");
        return 2;
    }
    Season s;
    std::string error;
    if (!readDemoPool(argv[1], s.clubs, s.players, error)) fail(error);
    s.slot.assign(s.players.size(), Slot{});

    const fs::path home = fs::absolute(argv[3]);
    std::error_code fsError;
    if (fs::exists(home, fsError)) fail(home.string() + " is there already");
    fs::create_directories(home / "yearly", fsError);
    fs::create_directories(home / "update", fsError);
    fs::copy_file(fs::path(argv[2]) / "help.dat", home / "help.dat", fsError);
    if (fsError) fail("cannot lay out " + home.string() + ": " + fsError.message());
    if (platform::enterHostDirectory(home.string()) != 0) fail("cannot enter " + home.string());

    headless::start({.colour = true, .mouse = false});
    setFatalCode(kFatalNone);
    makeProTeams(s);
    if (startUpWithoutScreen() != 0) fail("the home does not open");
    writeSettings();
    makeLeague(s);
    planDraft(s);

    addPlayers(s);
    applyWeek(s, 0);
    draft(s);
    for (int week = 1; week < kWeeks; ++week) {
        movesBeforeWeek(s, week);
        applyWeek(s, week);
    }
    shutDownWithoutScreen();
    headless::stop();
    std::printf("Built the demo league in %s.\n", home.c_str());
    return 0;
}
