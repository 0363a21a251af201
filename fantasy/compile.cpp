// Compiling periods into team totals and standings, removing them again and
// recompiling from a period onward.
#include "fantasy/compile.h"

#include <algorithm>
#include <string>
#include <vector>

#include "store/league_files.h"
#include "store/season_display.h"
#include "store/season_units.h"
#include "store/tables.h"
#include "ui/fatal_code.h"
#include "ui/text.h"

// Indexed by category number: nine batting counts, nine pitching counts, then the three rates. The
// order has to match the CAT_ numbers, because rankAndStore picks the progress text by them.
const char* const compileCategoryNames[kCategoryCount] = {
    "Hits",         "Doubles",      "Triples",     "Home Runs",    "RBIs",
    "Runs Scored",  "Stolen Bases", "Walks",       "Strike Outs",  "Hits Allowed",
    "ER Allowed",   "Wins",         "Losses",      "Saves",        "Runs Allowed",
    "Shut Outs",    "Walks Allowed", "Strike Outs", "Batting Avg",  "ERA",
    "CPR",
};

namespace {

const char* const kCompileTitle = " Update Fantasy Stats ";
const char* const kTempIndex = "Temp";
constexpr int16_t kTotalLimit = 32767;

void closeCompileWindow() { hideDisplayedProgress(); }

// The long loops test this at the top of each pass and return -1, so an abort takes effect between
// teams, players or periods.
bool aborted() { return fatalCode() == kFatalAbort; }

// The sum is made in int, so it cannot wrap before it is clamped: 32760 plus 20 stays at 32767.
void addSaturated(int16_t& total, int amount) {
    int sum = int(total) + amount;
    total = int16_t(std::clamp(sum, -int(kTotalLimit), int(kTotalLimit)));
}

// Two characters of a slot as a number ("07" 7; blanks and signs as
// textToInt reads them).
int pairValue(const char* pair) {
    char text[3] = {pair[0], pair[1], 0};
    return textToInt(text);
}

// The number of team records in flteams.db: 0 when there is no file, -1
// when it cannot be read.
int teamRecordCount() {
    int16_t count = 0;
    int status = recordCount(kTeamFileName, count);
    // A "missing" status counts as no teams only when the path check agrees; otherwise it is an
    // error, so an unreachable file is not taken for an empty league.
    if (status == LEAGUE_FILE_MISSING) return probePath(kTeamFileName) == PATH_MISSING ? 0 : -1;
    return status == 0 ? count : -1;
}

// 7 gives "07", the form in which team, period and category keys are compared. Negative numbers
// are left unpadded.
void twoDigitKey(int number, char (&key)[12]) {
    longToText(number, key);
    if (number >= 0) padText(key, '0', 2, 0);
}

// The single stats record that marks a period compiled without standings.
int storePlaceholder(const PeriodMark& mark) {
    // Team -1 is what lastStandingsPeriod looks at to tell this record from real standings.
    StandingsList list;
    list.entries[0] = StandingsEntry{-1, 1, 0.0, 0.0, 0};
    list.entries[1].team = kStandingsEnd;
    return statsBlock(nullptr, STATS_STORE, mark, nullptr, list);
}

// Whether any player has Fl_team t now.
bool teamHasPlayers(int t) {
    char key[12];
    twoDigitKey(t, key);
    return seekPlayers(tables().player.flTeam, key) == 0;
}

// The mark of the last stats record in "Period" order; false when none.
bool lastStatsPeriod(PeriodMark& mark) {
    lastCompiledPeriod(mark);
    return mark.index >= 0;
}

// Takes away the newest period only. Team totals are not touched, so a caller that wants them to
// match must run restoreTotalsFromLastPeriod afterwards.
int removeLastPeriod() {
    PeriodMark last;
    if (!lastStatsPeriod(last)) return -1;
    char key[12];
    twoDigitKey(last.index, key);
    const char* keys[] = {key, nullptr};
    StandingsList unused;
    return statsBlock(tables().stats.period, STATS_DELETE, last, keys, unused);
}

void dropTempIndex() {
    db::Table* players = tables().player.table;
    if (players != nullptr && db::Table::index(players, kTempIndex) != nullptr)
        db::Table::dropIndex(players, kTempIndex);
}

bool isPitcher(const PlayerRecord& player) {
    int position = textToInt(player.Ml_pos);
    return position == 6 || position == 10;
}

// The period of the last stats record that holds standings (not the
// placeholder of a period compiled without them), or -1.
int lastStandingsPeriod() {
    StatsTable& stats = tables().stats;
    if (stats.table == nullptr) return -1;
    // Walks back from the newest record past any placeholders: if periods 3 and 4 hold only
    // placeholders and period 2 has standings, the result is 2.
    int state = db::Table::last(stats.table, stats.period);
    while (state == db::result::Ok) {
        StatsRecord record{};
        if (statsRecord(record, stats.period, RECORD_READ) != 0) return -1;
        if (textToInt(record.Fl_team) >= 0) return textToInt(record.Period);
        state = db::Table::previous(stats.table, stats.period);
    }
    return -1;
}

// Rebuild whole innings and thirds from an innings figure x: the first
// decimal 1-5 is one third, 6-9 two.
void inningsFromValue(double x, int16_t& whole, int16_t& thirds) {
    // Written as a negated test so that a NaN also gives zero innings.
    if (!(x > 0.0)) {
        whole = 0;
        thirds = 0;
        return;
    }
    double limited = std::min(x, double(kTotalLimit));
    whole = int16_t(limited);
    // The small addition keeps a decimal such as .3, held as slightly less, from dropping to the
    // tenth below. 45.33 gives 45 and one third, 45.67 gives 45 and two thirds.
    int tenth = int((limited - whole) * 10.0 + 1e-9);
    thirds = int16_t(tenth == 0 ? 0 : (tenth <= 5 ? 1 : 2));
}

}  // namespace

// ------------------------------------------------------------- totals

void addSlotToTotals(FantasyTeam& team, const char* slot, bool pitcher) {
    // A slot has at-bats or innings at characters 3-4, the thirds digit at 6 and nine two-digit
    // counts from 7 on. Under five characters there is nothing to add; a shorter slot than usual
    // adds just the counts it holds.
    if (slot == nullptr) return;
    const int length = textLength(slot);
    if (length < 5) return;
    const int first = pitcher ? CAT_HITS_ALLOWED : CAT_HITS;
    // Positions 8-9, 10-11, ... (from 1): nine counts.
    for (int i = 0, at = 7; i < 9 && at + 1 < length; ++i, at += 2)
        addSaturated(team.totals[first + i], pairValue(slot + at));
    addSaturated(team.totals[pitcher ? TOTAL_INNINGS : TOTAL_AT_BATS], pairValue(slot + 3));
    // Thirds of an inning: only a digit counts (a batter's slot has '0').
    if (length >= 7 && slot[6] >= '0' && slot[6] <= '9') {
        addSaturated(team.totals[TOTAL_THIRDS], slot[6] - '0');
        // Carries full innings over: 10.2 plus 5.2 first makes 15 innings and 4 thirds, then 16
        // and 1.
        while (team.totals[TOTAL_THIRDS] > 2) {
            team.totals[TOTAL_THIRDS] = int16_t(team.totals[TOTAL_THIRDS] - 3);
            addSaturated(team.totals[TOTAL_INNINGS], 1);
        }
    }
}

// Rates are worked out afresh from the running totals, not averaged over periods, so this has to
// follow the last addSlotToTotals for the team.
void computeTeamRates(FantasyTeam& team) {
    const int16_t* t = team.totals;
    team.rates[RATE_BATTING_AVERAGE] = battingAverage(t[CAT_HITS], t[TOTAL_AT_BATS]);
    team.rates[RATE_EARNED_RUN_AVERAGE] =
        earnedRunAverage(t[CAT_EARNED_RUNS_ALLOWED], t[TOTAL_INNINGS], t[TOTAL_THIRDS]);
    team.rates[RATE_COMPOSITE_RATIO] =
        compositeRatio(t[CAT_HITS_ALLOWED], t[CAT_WALKS_ALLOWED], t[TOTAL_INNINGS], t[TOTAL_THIRDS]);
}

// Adds period k on top of the totals already in `team`, so compiling a period twice would count it
// twice. The index passed in must lead with the team number, as both the seek and the loop match
// on that key. A team with no players there returns 0 unchanged.
int compileTeamPeriod(FantasyTeam& team, db::Index* players, int k) {
    if (k < 0 || k >= kPlayerPeriodCount || players == nullptr) return -1;
    char key[12];
    twoDigitKey(team.number, key);
    if (seekPlayers(players, key) != 0) return 0;
    showCompileLine("Compiling", team.name);
    // His position and the period's slot are all the totals need.
    const int fields[] = {kPlayerMlPosField, kPlayerFirstPeriodField + k, -1};
    int state = 0;
    while (state == 0) {
        if (aborted()) return -1;
        PlayerRecord player{};
        if (playerFields(player, players, fields) != 0) return -1;
        // A slot with '5' as its third character is left out of the totals.
        if (player.Period[k][2] != '5') addSlotToTotals(team, player.Period[k], isPitcher(player));
        state = nextMatchingPlayer(players, key);
    }
    computeTeamRates(team);
    return 0;
}

// ------------------------------------------------------------- ranking

double categoryValue(const FantasyTeam& team, int c) {
    if (c < 0 || c >= kCategoryCount) return 0.0;
    return isRateCategory(c) ? team.rates[rateIndex(c)] : double(team.totals[c]);
}

bool categoryHighestBest(int c) {
    switch (c) {
    case CAT_STRIKE_OUTS:
    case CAT_HITS_ALLOWED:
    case CAT_EARNED_RUNS_ALLOWED:
    case CAT_LOSSES:
    case CAT_RUNS_ALLOWED:
    case CAT_WALKS_ALLOWED:
    case CAT_EARNED_RUN_AVERAGE:
    case CAT_COMPOSITE_RATIO:
        return false;
    // Whatever is not listed ranks highest first, an out-of-range number included.
    default:
        return true;
    }
}

namespace {

void rankList(StandingsList& list, bool highestFirst) {
    StandingsEntry* e = list.entries;
    int n = 0;
    while (n < kStandingsCapacity - 1 && e[n].team != kStandingsEnd) ++n;
    // A lone entry keeps the values its caller gave it.
    if (n < 2) return;
    if (highestFirst)
        std::stable_sort(e, e + n, [](const StandingsEntry& a, const StandingsEntry& b) { return a.value > b.value; });
    else
        std::stable_sort(e, e + n, [](const StandingsEntry& a, const StandingsEntry& b) { return a.value < b.value; });
    // Points run from n for the first down to 1 for the last. They are set for the whole list
    // before ties are handled, because the averaging below reads them.
    for (int j = 0; j < n; ++j) e[j].points = n - j;
    for (int j = 0; j < n; ++j) {
        e[j].position = int16_t(j + 1);
        int end = j + 1;
        while (end < n && e[end - 1].value - e[end].value == 0.0) ++end;
        if (end == j + 1) continue;
        double sum = 0.0;
        for (int i = j; i < end; ++i) sum += e[i].points;
        const double average = sum / (end - j);
        // Tied teams share the mean of their points but keep separate positions. Values 10, 8, 8,
        // 5 earn 4, 2.5, 2.5 and 1. Later members of a tie average again over equal points, which
        // changes nothing.
        for (int i = j; i < end; ++i) e[i].points = average;
    }
}

}  // namespace

void rankHighestFirst(StandingsList& list) { rankList(list, true); }
void rankLowestFirst(StandingsList& list) { rankList(list, false); }

int rankAndStore(const PeriodMark& mark, int m) {
    // Leaves one entry free for the end mark.
    if (m > kStandingsCapacity - 1) m = kStandingsCapacity - 1;
    bool anyEntry = false;
    // The teams do not change while they are ranked: read once, for the
    // first category.
    std::vector<FantasyTeam> teams;
    for (int c = 0; c < kCategoryCount; ++c) {
        if (aborted()) return -1;
        showCompileLine("  Sorting", compileCategoryNames[c]);
        if (c == 0) {
            teams.resize(std::size_t(std::max(m, 0)));
            for (int j = 0; j < m; ++j) {
                // loadTeam finds the record by this number, so it is set first.
                teams[std::size_t(j)].number = int16_t(j);
                if (loadTeam(teams[std::size_t(j)]) != LEAGUE_FILE_OK) return -1;
            }
        }
        StandingsList list;
        int n = 0;
        for (const FantasyTeam& team : teams) {
            if (team.deleted == 1) continue;
            list.entries[n] = StandingsEntry{team.number, int16_t(n), categoryValue(team, c), 0.0, int16_t(c)};
            ++n;
        }
        list.entries[n].team = kStandingsEnd;
        // Can only happen in the first category, as the team list stays the same for the rest.
        if (n == 0) break;  // no live team: the placeholder below
        anyEntry = true;
        if (categoryHighestBest(c))
            rankHighestFirst(list);
        else
            rankLowestFirst(list);
        if (statsBlock(nullptr, STATS_STORE, mark, nullptr, list) != 0) return -1;
    }
    // Even without a live team the period gets a record, so it still counts as compiled.
    if (!anyEntry) return storePlaceholder(mark);
    return 0;
}

// ------------------------------------------------------------- compiling

namespace {

int compileNewPeriod(const PeriodMark& mark) {
    const int k = mark.index;
    if (k >= kPlayerPeriodCount) return -1;
    int m = teamRecordCount();
    if (m < 0) return -1;
    if (m > kStandingsCapacity - 1) m = kStandingsCapacity - 1;
    // Every live team must have a player, or the period gets no standings.
    int live = 0;
    // This first pass only reads. No totals are changed until every live team is known to have a
    // player; setting m to 0 both ends the loop and selects the placeholder.
    for (int t = 0; t < m && m > 0; ++t) {
        if (aborted()) return -1;
        FantasyTeam team;
        team.number = int16_t(t);
        if (loadTeam(team) != LEAGUE_FILE_OK) {
            m = 0;
            break;
        }
        if (team.deleted == 1) continue;
        ++live;
        if (!teamHasPlayers(t)) m = 0;
    }
    if (live == 0) m = 0;
    if (m == 0) return storePlaceholder(mark);
    for (int t = 0; t < m; ++t) {
        if (aborted()) return -1;
        FantasyTeam team;
        team.number = int16_t(t);
        if (loadTeam(team) != LEAGUE_FILE_OK) {
            storePlaceholder(mark);
            return -1;
        }
        if (team.deleted == 1) continue;
        if (compileTeamPeriod(team, tables().player.flTeam, k) != 0) return -1;
        if (saveTeam(team) != LEAGUE_FILE_OK) return -1;
    }
    // Ranking comes after all teams are saved, because rankAndStore loads them from the file
    // again.
    return rankAndStore(mark, m);
}

}  // namespace

// An index of 0 or more compiles that period; the two COMPILE_ values remove the newest one, with
// or without resetting the totals. Any other negative index returns -1.
int compilePeriod(const PeriodMark& mark) {
    if (tables().stats.table == nullptr || tables().player.table == nullptr) return -1;
    // The teams are read and written many times over: flteams.db stays open.
    KeepLeagueFilesOpen keep;
    int status = -1;
    if (mark.index >= 0) {
        status = compileNewPeriod(mark);
    } else if (mark.index == COMPILE_REMOVE_AND_RESTORE || mark.index == COMPILE_REMOVE_ONLY) {
        status = removeLastPeriod();
        if (status == 0 && mark.index == COMPILE_REMOVE_AND_RESTORE) {
            int m = teamRecordCount();
            if (m < 0) status = -1;
            else if (m > 0) status = restoreTotalsFromLastPeriod(m);
        }
    }
    closeCompileWindow();
    return status;
}

// Works in two passes: every team is zeroed and saved, then filled from the newest standings. If
// no standings remain, the zeros are the right result and the function stops between the passes.
int restoreTotalsFromLastPeriod(int m) {
    if (m > kStandingsCapacity - 1) m = kStandingsCapacity - 1;
    for (int t = 0; t < m; ++t) {
        if (aborted()) return -1;
        FantasyTeam team;
        team.number = int16_t(t);
        if (loadTeam(team) != LEAGUE_FILE_OK) return -1;
        std::fill(std::begin(team.totals), std::end(team.totals), int16_t(0));
        std::fill(std::begin(team.rates), std::end(team.rates), 0.0);
        if (saveTeam(team) != LEAGUE_FILE_OK) return -1;
    }
    // The last period with standings; periods that got only the
    // placeholder added nothing to the totals.
    const int p = lastStandingsPeriod();
    if (p < 0) return 0;
    StatsTable& stats = tables().stats;
    char periodKey[12];
    twoDigitKey(p, periodKey);
    for (int t = 0; t < m; ++t) {
        if (aborted()) return -1;
        FantasyTeam team;
        team.number = int16_t(t);
        if (loadTeam(team) != LEAGUE_FILE_OK) return -1;
        char teamKey[12];
        twoDigitKey(t, teamKey);
        for (int c = 0; c < kCategoryCount; ++c) {
            char catKey[12];
            twoDigitKey(c, catKey);
            const char* keys[] = {teamKey, periodKey, catKey, nullptr};
            // A team with no record for this category keeps its zero; rankAndStore stores none for
            // deleted teams.
            if (db::Table::seek(stats.table, stats.date, keys) != db::result::Found) continue;
            StatsRecord record{};
            if (statsRecord(record, stats.date, RECORD_READ) != 0) return -1;
            const double v = textToReal(record.v);
            if (isRateCategory(c))
                team.rates[rateIndex(c)] = v;
            else
                team.totals[c] = int16_t(std::clamp(v, -double(kTotalLimit), double(kTotalLimit)));
        }
        // At-bats are not among the ranked categories, so they are worked back from hits and
        // average: 30 hits at .300 stand for about 100. Rounding in the stored average can shift
        // the result a little.
        team.totals[TOTAL_AT_BATS] =
            int16_t(atBatsFromAverage(team.totals[CAT_HITS], team.rates[RATE_BATTING_AVERAGE]));
        const double ratio = team.rates[RATE_COMPOSITE_RATIO];
        // Innings are recovered the same way from the ratio: 40 hits and 28 walks at 1.5 give
        // 45.33, which becomes 45 and one third. A ratio of zero leaves no innings to recover.
        const double x = ratio > 0.0 ? (team.totals[CAT_HITS_ALLOWED] + team.totals[CAT_WALKS_ALLOWED]) / ratio : 0.0;
        inningsFromValue(x, team.totals[TOTAL_INNINGS], team.totals[TOTAL_THIRDS]);
        if (saveTeam(team) != LEAGUE_FILE_OK) return -1;
    }
    return 0;
}

// ------------------------------------------------------------- recompiling

namespace {

// Expects totals as they stood before period k, since each period adds to the one before; hence
// the ascending order.
int recompilePeriods(int k, int last, const char (*dates)[kDateTextSize], int m) {
    db::Table* players = tables().player.table;
    for (; k <= last; ++k) {
        if (aborted()) return -1;
        PeriodMark mark;
        mark.index = int16_t(k);
        copyText(mark.date, dates[k]);
        char spec[24] = "Period";
        char number[12];
        twoDigitKey(k + 1, number);
        appendText(spec, number);
        // For k = 7 the key is "Period08:0,2", the first two characters of that period's slot.
        // Players are thus matched to the team recorded in the period itself, not to the team they
        // are on now.
        appendText(spec, ":0,2");
        const char* specs[] = {spec, nullptr};
        // The index name is reused for each period, so an old one must go before the next is
        // defined.
        dropTempIndex();
        if (db::Table::defineIndex(players, kTempIndex, specs) != db::result::Ok) return -1;
        db::Index* temp = db::Table::index(players, kTempIndex);
        if (temp == nullptr) return -1;
        for (int t = 0; t < m; ++t) {
            if (aborted()) return -1;
            FantasyTeam team;
            team.number = int16_t(t);
            if (loadTeam(team) != LEAGUE_FILE_OK) break;
            if (team.deleted == 1) continue;
            if (compileTeamPeriod(team, temp, k) != 0) return -1;
            if (saveTeam(team) != LEAGUE_FILE_OK) return -1;
        }
        if (rankAndStore(mark, m) != 0) return -1;
        if (db::Table::dropIndex(players, kTempIndex) != db::result::Ok) return -1;
    }
    return 0;
}

}  // namespace

// Returns 0 when done or when nothing from period k on is compiled, 1 when the user chooses Abort,
// and -1 on failure.
int recompileFrom(int k) {
    if (tables().stats.table == nullptr || tables().player.table == nullptr || k < 0) return -1;
    int m = teamRecordCount();
    if (m < 0) return -1;
    if (m > kStandingsCapacity - 1) m = kStandingsCapacity - 1;
    PeriodMark last;
    lastCompiledPeriod(last);
    if (last.index < 0 || last.index < k) return 0;
    // The period number indexes both `dates` and the players' period slots, so it has to be in
    // range before anything is removed.
    if (last.index >= kPlayerPeriodCount) return -1;

    char question[160] = "[Having to Re-Update from|Period #";
    char number[12];
    longToText(k + 1, number);
    appendText(question, number);
    if (last.index > k) {
        appendText(question, " to Period #");
        longToText(last.index + 1, number);
        appendText(question, number);
    }
    appendText(question, ".|This will take approx ");
    // Five minutes per period: k = 2 with last index 4 covers periods #3 to #5 and says 15.
    longToText(5 * (last.index - k + 1), number);
    appendText(question, number);
    appendText(question, " Minutes!][Continue|Abort]");
    // Nothing has been changed up to this point, so declining needs no undoing.
    if (displayAlert(kNoHelpMessage, question) == ALERT_SECOND) return 1;

    // A "Temp" index left by an earlier run goes for good, before the unit
    // (whose rollback would bring it back). The recompile is saved whole or
    // not at all.
    dropTempIndex();
    SeasonUnit unit("the recompile from period #" + std::to_string(k + 1));
    if (!unit.open()) {
        closeCompileWindow();
        return -1;
    }
    // Every removed period keeps its date, so the update files it came
    // from are still recognised as compiled.
    const int lastIndex = last.index;
    char dates[kPlayerPeriodCount][kDateTextSize] = {};
    int status = 0;
    PeriodMark current = last;
    // Periods come off newest first, down to k; earlier ones stay and supply the totals to start
    // from.
    while (current.index >= k) {
        if (aborted()) {
            status = -1;
            break;
        }
        // The date must be copied before the removal, which deletes the records that hold it.
        copyText(dates[current.index], current.date);
        if (removeLastPeriod() != 0) {
            status = -1;
            break;
        }
        lastCompiledPeriod(current);
    }
    // Sets the teams back to the standings before period k, the state recompilePeriods builds on.
    if (status == 0 && m > 0) status = restoreTotalsFromLastPeriod(m);
    if (status == 0) status = recompilePeriods(k, lastIndex, dates, m);
    // Also covers a recompile that stopped midway, and comes before the commit so that the index
    // is not saved with the season.
    dropTempIndex();
    if (status == 0 && unit.commit() != 0) status = -1;
    closeCompileWindow();
    return status;
}

// ------------------------------------------------------------- progress

void showCompileLine(const char* label, const char* text) {
    char line[80];
    copyText(line, label != nullptr ? label : "");
    appendText(line, ": ");
    appendText(line, text != nullptr ? text : "");
    // Drops trailing blanks, including the one left after the colon when `text` is null or empty.
    trimRight(line);
    displayProgress(kCompileTitle, line);
}
