// The shared figures of the standings reports.
#include "reports/standings_figures.h"

#include <cstring>

#include "fantasy/compile.h"
#include "reports/report_output.h"
#include "store/league_files.h"
#include "store/periods.h"
#include "store/tables.h"
#include "ui/alert.h"
#include "ui/text.h"

// Turns stored standings records into the figures the standings reports print, and decides whether
// a report can run at all. standingsReportsCanRun comes first: it loads the league and fills the
// list of used categories, which ends with the total-points category and an end mark and is what
// the summing and ranking functions walk. Values, ranks and points are read as text by key and
// fitted to fixed column widths. Total points are added up afresh from the stored points at each
// call, then ranked across the live teams.
const char* const kStandingsColumnTitles[kCategoryCount + 1] = {
    "-----Hits------", "------2Bs------", "------3Bs------", "------HRs------",
    "-----RBIs------", "-----Runs------", "-----Steals----", "-----Walks-----",
    "--Strike-Outs--", "-Hits-Allowed--", "--Er-Allowed---", "-----Wins------",
    "----Losses-----", "-----Saves-----", "-Runs-Allowed--", "---Shut-Outs---",
    "-Walks-Allowed-", "------K's------", "--Batting-Avg--", "------ERA------",
    "------CPR------", "--Ttl-Points---",
};

namespace {

// Makes key text of a fixed width: 7 becomes "07" and 12 stays "12". findTeamStats and the player
// check both seek with such keys. A negative number is left unpadded.
void twoDigits(int number, char (&key)[12]) {
    longToText(number, key);
    if (number >= 0) padText(key, '0', 2, 0);
}

int decimalsShown(int k) {
    if (k == CAT_BATTING_AVERAGE || k == CAT_COMPOSITE_RATIO) return 3;
    if (k == CAT_EARNED_RUN_AVERAGE || k == kTotalPointsCategory) return 2;
    return 0;
}

}  // namespace

int usedCategories(const LeagueSettings& league, int (&used)[kUsedCategoriesCapacity]) {
    int n = 0;
    // A zero byte ends the flags early, as in a text. Since n cannot pass kCategoryCount, the two
    // entries added after the loop fit the array.
    for (int k = 0; k < kCategoryCount && league.categoryFlags[k] != 0; ++k)
        if (league.categoryFlags[k] == 'Y' || league.categoryFlags[k] == '1') used[n++] = k;
    used[n] = kTotalPointsCategory;
    used[n + 1] = kUsedCategoriesEnd;
    return n;
}

void formatStandingsValue(char* out, const char* stored, int k) {
    char text[24];
    copyText(text, stored != nullptr ? stored : "");
    const int decimals = decimalsShown(k);
    char* point = std::strchr(text, '.');
    if (decimals == 0) {
        if (point != nullptr) *point = 0;
    } else {
        setDecimals(text, decimals);
    }
    stripLeading(text);
    if (k == CAT_BATTING_AVERAGE && text[0] == '0' && text[1] == '.') text[0] = ' ';
    const int length = textLength(text);
    // Worked for a hit count: "000012.000" loses its decimals and zeros and becomes "12", so front
    // is (6 - 2) / 2 = 2 and the result is two blanks, "12" and three blanks. A batting average of
    // " .300" has length 5, so front is 0 and two blanks follow it.
    int front = (6 - length) / 2;
    if (front < 0) front = 0;
    int at = 0;
    for (; at < front; ++at) out[at] = ' ';
    for (int i = 0; i < length && at < 7; ++i) out[at++] = text[i];
    for (; at < 7; ++at) out[at] = ' ';
    out[7] = 0;
}

void formatStandingsNumber(char* out, double value, int k) {
    char text[24];
    // Goes through the stored form so that a computed total is shaped by the same code as a stored
    // value: 24.5 becomes "24.500", then "000024.500", and shows as "24.50" in category 21.
    realToText(value, text, 3);
    padText(text, '0', 10, 0);
    formatStandingsValue(out, text, k);
}

void formatStandingsRank(char* out, const char* stored) {
    char text[12];
    copyText(text, stored != nullptr ? stored : "");
    stripLeading(text);
    text[3] = 0;
    padText(text, ' ', 3, 1);
    copyText(out, text, 4);
}

void formatStandingsPoints(char* out, const char* stored) {
    char text[24];
    copyText(text, stored != nullptr ? stored : "");
    setDecimals(text, 2);
    stripLeading(text);
    text[5] = 0;  // "100.00" keeps "100.0": the column is 5 wide
    padText(text, ' ', 5, 0);
    copyText(out, text, 6);
}

bool findTeamStats(int team, int period, int category, StatsRecord& record) {
    StatsTable& stats = tables().stats;
    if (stats.table == nullptr) return false;
    char t[12], p[12], c[12];
    twoDigits(team, t);
    twoDigits(period, p);
    twoDigits(category, c);
    // The key parts must stand in the order team, period, category; the null ends them.
    const char* keys[] = {t, p, c, nullptr};
    if (db::Table::seek(stats.table, stats.date, keys) != db::result::Found) return false;
    return statsRecord(record, stats.date, RECORD_READ) == 0;
}

double totalPoints(int team, int period, const int* used) {
    double sum = 0.0;
    for (int i = 0; used[i] != kUsedCategoriesEnd; ++i) {
        if (used[i] == kTotalPointsCategory) continue;
        StatsRecord record{};
        if (!findTeamStats(team, period, used[i], record)) break;
        sum += textToReal(record.Points);
    }
    return sum;
}

int totalPointsStandings(int period, const int* used, StandingsList& list) {
    int16_t count = 0;
    list.entries[0].team = kStandingsEnd;
    if (recordCount(kTeamFileName, count) != LEAGUE_FILE_OK) return -1;
    int n = 0;
    // Stopping at kStandingsCapacity - 1 keeps one entry free for the end mark. Deleted teams are
    // skipped without raising n, so the entries stay contiguous.
    for (int t = 0; t < count && n < kStandingsCapacity - 1; ++t) {
        FantasyTeam team;
        team.number = int16_t(t);
        // Leaving here skips the closing end mark, so the list may be read only when the result is
        // 0.
        if (loadTeam(team) != LEAGUE_FILE_OK) return -1;
        if (team.deleted == 1) continue;
        // The position n + 1 is provisional; rankHighestFirst settles the final order and places.
        list.entries[n] = StandingsEntry{team.number, int16_t(n + 1), totalPoints(t, period, used),
                                         0.0, int16_t(kTotalPointsCategory)};
        ++n;
    }
    list.entries[n].team = kStandingsEnd;
    rankHighestFirst(list);
    return 0;
}

int rankTotalPoints(int team, int period, const int* used, StandingsEntry& entry) {
    StandingsList list;
    if (totalPointsStandings(period, used, list) != 0) return -1;
    for (const StandingsEntry& e : list.entries) {
        if (e.team == kStandingsEnd) break;
        if (e.team == team) {
            entry = e;
            return 0;
        }
    }
    return -1;
}

int liveTeamCount(int teamCount) {
    int live = 0;
    for (int t = 0; t < teamCount; ++t) {
        FantasyTeam team;
        team.number = int16_t(t);
        if (loadTeam(team) == LEAGUE_FILE_OK && team.deleted != 1) ++live;
    }
    return live;
}

bool standingsReportsCanRun(LeagueSettings& league, int& teamCount,
                            int (&used)[kUsedCategoriesCapacity]) {
    if (loadLeague(league) != LEAGUE_FILE_OK) {
        alert(kReportsHelpTopic, "[Fantasy League NOT set up!][Sorry]");
        return false;
    }
    int16_t count = 0;
    if (recordCount(kTeamFileName, count) != LEAGUE_FILE_OK || count <= 0 || liveTeamCount(count) == 0) {
        alert(kReportsHelpTopic, "[Fantasy Teams NOT set up!][Sorry]");
        return false;
    }
    teamCount = count;
    // liveTeamCount passes over records it cannot read, so this loop is what turns such a record
    // into a failure.
    for (int t = 0; t < teamCount; ++t) {
        FantasyTeam team;
        team.number = int16_t(t);
        if (loadTeam(team) != LEAGUE_FILE_OK) {
            alert(kReportsHelpTopic, "[Fantasy Teams NOT set up!][Sorry]");
            return false;
        }
        if (team.deleted == 1) continue;
        char key[12];
        twoDigits(t, key);
        if (seekPlayers(tables().player.flTeam, key) != 0) {
            alert(kReportsHelpTopic, "[Players NOT assigned to|Fantasy Teams in Player Database!][Sorry]");
            return false;
        }
    }
    PeriodMark last;
    lastCompiledPeriod(last);
    if (last.index < 0) {
        alert(kReportsHelpTopic, "[Nothing to report!][Sorry]");
        return false;
    }
    // Tests the returned count and not the list: with no category flagged, the list still holds
    // the total-points entry.
    if (usedCategories(league, used) == 0) {
        alert(kReportsHelpTopic, "[No categories are listed|as being used!][Sorry]");
        return false;
    }
    return true;
}
