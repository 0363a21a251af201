// The statistics lines of the player statistics and free-agent reports.
#include "reports/stat_lines.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "fantasy/compile.h"
#include "fantasy/rates.h"
#include "reports/report_heading.h"
#include "store/periods.h"
#include "ui/text.h"

// Builds the fixed-width statistics lines of a player, and the same figures as table cells, for
// batters and pitchers alike. Period slots are summed into count totals, figuresFromCounts picks
// the counts of the player's kind and works out the rates, and formatStatsLine or statsCells lays
// them out. writePeriodLines shows one slot per line, while writeYearToDate sums the slots first
// and can add the result to a caller's running totals. A team filter decides which slots count.
const char* const kBatterColumnHeader =
    "     --AB-- -Hit- --2B- -3B- -HR- -RBI- -Rs-- --SB- -Wlk- --SO- --BA-";
const char* const kPitcherColumnHeader =
    "     --IP-- -Hit- --ER- --W- --L- --S-- -Ra-- -ShO- -Wlk- --SO- -ERA- --CPR-";

namespace {

constexpr int kLabelWidth = 5;
constexpr int kFirstWidth = 6;
constexpr int kCountWidths[9] = {6, 6, 5, 5, 6, 6, 6, 6, 6};
constexpr int kRateWidth = 6;
constexpr int kRate2Width = 7;

const char* const kReservedPeriod = "          NOT on team's active roster for this period.";
const char* const kNotOnTeam = "         NOT on team's active roster for periods listed.";
const char* const kNoPeriodPitcher =
    "   0.0     0     0    0    0     0     0     0     0     0  0.00  0.000";
const char* const kNoPeriodBatter =
    "     0     0     0    0    0     0     0     0     0     0  .000";

// `text` right-aligned in `width` columns at `out`; a longer text keeps
// its first `width` characters. Returns the position after the column.
char* putRight(char* out, const char* text, int width) {
    // Exactly `width` characters are written and no end zero, so calls can be chained and the
    // caller must end the line. "12" in 6 columns gets four blanks in front.
    const int length = textLength(text);
    const int front = length < width ? width - length : 0;
    for (int i = 0; i < front; ++i) *out++ = ' ';
    for (int i = 0; i < width - front; ++i) *out++ = text[i];
    return out;
}

char* putNumber(char* out, long value, int width) {
    char text[24];
    std::snprintf(text, sizeof text, "%ld", value);
    return putRight(out, text, width);
}

char* putRate(char* out, double value, int decimals, int width, bool blankLeadingZero) {
    char text[40];
    realToText(value, text, decimals);
    // Puts a blank in place of the zero, which keeps the length and so the alignment: "0.300"
    // becomes " .300", while "1.000" is untouched.
    if (blankLeadingZero && text[0] == '0' && text[1] == '.') text[0] = ' ';
    return putRight(out, text, width);
}

// The label of a period line: the date's month and day and a blank.
void periodLabel(char (&label)[8], const char* date) {
    std::snprintf(label, sizeof label, "%.4s ", date);
}

bool writeLabelled(platform::TextFile& file, const char* label, const char* rest) {
    char line[kReportLineLength * 2];
    std::snprintf(line, sizeof line, "%-5.5s%s", label, rest);
    return writeReportLine(file, line);
}

// The counts of one slot alone.
FantasyTeam slotCounts(const char* slot, bool pitcher) {
    FantasyTeam counts;
    addSlotToTotals(counts, slot, pitcher);
    return counts;
}

bool writeFigures(platform::TextFile& file, const char* label, const FantasyTeam& counts,
                  bool pitcher) {
    char line[kReportLineLength + 1];
    formatStatsLine(line, label, figuresFromCounts(counts, pitcher), pitcher);
    return writeReportLine(file, line);
}

// The fantasy team in positions 1-2 of a slot (with its status in
// position 3), or -1.
int slotTeam(const char* slot) {
    // A result other than -1 promises at least three characters, so callers may then read the
    // status at slot[2]. "071" gives team 7.
    if (textLength(slot) < 3) return -1;
    if (slot[0] < '0' || slot[0] > '9' || slot[1] < '0' || slot[1] > '9') return -1;
    return (slot[0] - '0') * 10 + (slot[1] - '0');
}

int lastPeriodIndex(PeriodMark& last) {
    lastCompiledPeriod(last);
    // Only the returned index is limited to the player's slots; the mark keeps its own index and
    // date, so a caller must step it back itself.
    return last.index < kPlayerPeriodCount ? last.index : kPlayerPeriodCount - 1;
}

}  // namespace

bool isPitcherRecord(const PlayerRecord& player) {
    const int position = textToInt(player.Ml_pos);
    return position == POS_PITCHER || position == POS_RELIEF_PITCHER;
}

bool playerSlotCounts(const char* slot, int team) {
    if (team == kNoTeamFilter) return true;
    // A slot "075" belongs to team 7 but does not count, because '5' marks a reserved player;
    // writePeriodLines prints a notice for it instead.
    return slotTeam(slot) == team && slot[2] != '5';
}

StatsLineFigures figuresFromCounts(const FantasyTeam& counts, bool pitcher) {
    StatsLineFigures f;
    const int16_t* t = counts.totals;
    // Nine consecutive totals are copied from here, so the order of the categories is also the
    // order of the printed columns. Reordering them would put counts under the wrong titles.
    const int firstCount = pitcher ? CAT_HITS_ALLOWED : CAT_HITS;
    for (int i = 0; i < 9; ++i) f.counts[i] = t[firstCount + i];
    if (pitcher) {
        f.first = t[TOTAL_INNINGS];
        f.thirds = t[TOTAL_THIRDS];
        f.rate = earnedRunAverage(t[CAT_EARNED_RUNS_ALLOWED], t[TOTAL_INNINGS], t[TOTAL_THIRDS]);
        f.rate2 =
            compositeRatio(t[CAT_HITS_ALLOWED], t[CAT_WALKS_ALLOWED], t[TOTAL_INNINGS], t[TOTAL_THIRDS]);
    } else {
        f.first = t[TOTAL_AT_BATS];
        f.rate = battingAverage(t[CAT_HITS], t[TOTAL_AT_BATS]);
    }
    return f;
}

void formatStatsLine(char* line, const char* label, const StatsLineFigures& figures, bool pitcher) {
    char* out = line;
    char labelText[kLabelWidth + 1];
    std::snprintf(labelText, sizeof labelText, "%-5.5s", label);
    for (int i = 0; i < kLabelWidth; ++i) *out++ = labelText[i];
    if (pitcher) {
        char innings[24];
        // The digit after the point counts thirds of an inning and is no decimal: 6 innings and 2
        // thirds print as "6.2".
        std::snprintf(innings, sizeof innings, "%d.%d", figures.first, figures.thirds);
        out = putRight(out, innings, kFirstWidth);
    } else {
        out = putNumber(out, figures.first, kFirstWidth);
    }
    for (int i = 0; i < 9; ++i) out = putNumber(out, figures.counts[i], kCountWidths[i]);
    if (pitcher) {
        out = putRate(out, figures.rate, 2, kRateWidth, false);
        out = putRate(out, figures.rate2, 3, kRate2Width, false);
    } else {
        out = putRate(out, figures.rate, 3, kRateWidth, true);
    }
    while (out < line + kReportLineLength) *out++ = ' ';
    *out = 0;
}

void statsColumnHeader(char* line, bool pitcher, bool dated) {
    copyText(line, pitcher ? kPitcherColumnHeader : kBatterColumnHeader, kReportLineLength + 1);
    // Overwrites four of the five blank label columns without an end zero, which leaves a blank
    // before the first title.
    if (dated) std::memcpy(line, "Date", 4);
}

bool writePeriodLines(platform::TextFile& file, const PlayerRecord& player, int first, int team) {
    const bool pitcher = isPitcherRecord(player);
    PeriodMark mark;
    const int last = lastPeriodIndex(mark);
    char label[8];
    // With no compiled period there is no slot to read, so a ready-made line of zeros stands in.
    if (last < 0) {
        periodLabel(label, mark.date);
        return writeLabelled(file, label, pitcher ? kNoPeriodPitcher : kNoPeriodBatter);
    }
    if (first < 0) first = 0;
    // The mark starts at the last compiled period and is stepped back to first, then forward once
    // per pass, so mark.date is the date of period p. With first 3 and last 5 it goes back two
    // weeks.
    if (first > last) first = last;
    while (mark.index > first) stepWeek(mark, -1);

    bool ok = true, written = false;
    for (int p = first; p <= last; ++p) {
        const char* slot = player.Period[p];
        periodLabel(label, mark.date);
        if (playerSlotCounts(slot, team)) {
            // The write stands before "&& ok" so that later lines are still tried after a failure,
            // which the result remembers.
            ok = writeFigures(file, label, slotCounts(slot, pitcher), pitcher) && ok;
            written = true;
        } else if (team != kNoTeamFilter && slotTeam(slot) == team) {  // reserved
            ok = writeLabelled(file, label, kReservedPeriod) && ok;
            written = true;
        }
        if (p < last) stepWeek(mark, 1);
    }
    // Reached only with a team filter, when no period belonged to that team; the label is then
    // that of the last period.
    if (!written) ok = writeLabelled(file, label, kNotOnTeam) && ok;
    return ok;
}

void addCounts(FantasyTeam& into, const FantasyTeam& from) {
    for (int c = 0; c < kCategoryCount; ++c) {
        const int sum = into.totals[c] + from.totals[c];
        // The sum is made as an int and held at 32767, since a larger one would not fit the 16-bit
        // total.
        into.totals[c] = int16_t(sum > 32767 ? 32767 : sum);
    }
    // Carries whole innings out of the thirds: 9 innings and 4 thirds become 10 innings and 1
    // third. This keeps the digit after the point between 0 and 2.
    while (into.totals[TOTAL_THIRDS] > 2) {
        into.totals[TOTAL_THIRDS] = int16_t(into.totals[TOTAL_THIRDS] - 3);
        if (into.totals[TOTAL_INNINGS] < 32767) ++into.totals[TOTAL_INNINGS];
    }
}

bool writeYearToDate(platform::TextFile& file, const PlayerRecord& player, FantasyTeam* accumulator,
                     bool withRule, int team, StatsLineFigures* shown) {
    const bool pitcher = isPitcherRecord(player);
    bool ok = true;
    if (withRule) ok = writeReportRule(file);
    PeriodMark mark;
    const int last = lastPeriodIndex(mark);
    FantasyTeam sums;
    for (int p = 0; p <= last; ++p)
        if (playerSlotCounts(player.Period[p], team)) addSlotToTotals(sums, player.Period[p], pitcher);
    // The rates come from the summed counts and are no average of the periods' rates, so a period
    // with few at bats weighs little.
    ok = writeFigures(file, "Ytd  ", sums, pitcher) && ok;
    // Adds counts and not rates, so the caller can work out correct rates for the whole group from
    // its accumulator.
    if (accumulator != nullptr) addCounts(*accumulator, sums);
    if (shown != nullptr) *shown = figuresFromCounts(sums, pitcher);
    return ok;
}

// One set of columns serves both kinds of player, the batter's title before the slash and the
// pitcher's after it. statsCells must return its twelve cells in this order.
const char* const kStatsCellColumns[12] = {"AB/IP",  "H/HA",   "2B/ER",  "3B/W",
                                           "HR/L",   "RBI/SV", "R/RA",   "SB/SHO",
                                           "BB/BBA", "SO/K",   "BA/ERA", "CPR"};

ReportCells statsCellHeaders(bool pitcher) {
    static const char* const batter[] = {"AB", "H", "2B", "3B", "HR", "RBI",
                                         "R",  "SB", "BB", "SO", "BA"};
    static const char* const pitcherNames[] = {"IP", "H", "ER", "W",  "L",   "SV",
                                               "R",  "SHO", "BB", "SO", "ERA", "CPR"};
    return pitcher ? ReportCells(std::begin(pitcherNames), std::end(pitcherNames))
                   : ReportCells(std::begin(batter), std::end(batter));
}

ReportCells statsCells(const StatsLineFigures& figures, bool pitcher) {
    ReportCells cells;
    cells.push_back(pitcher ? std::to_string(figures.first) + "." + std::to_string(figures.thirds)
                            : numberCell(figures.first));
    for (int count : figures.counts) cells.push_back(numberCell(count));
    cells.push_back(decimalCell(figures.rate, pitcher ? 2 : 3));
    // A batter has no second rate; the empty cell keeps the row at twelve.
    cells.push_back(pitcher ? decimalCell(figures.rate2, 3) : "");
    return cells;
}
