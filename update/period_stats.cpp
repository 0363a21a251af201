// The period statistics text.
#include "update/period_stats.h"

#include <cstring>

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool validPeriodStats(const char* text) {
    // The length is settled first; the fixed indexes below rely on it.
    if (text == nullptr || std::strlen(text) != kPeriodStatsLength) return false;
    if (!((text[0] == '-' && text[1] == '1') || (isDigit(text[0]) && isDigit(text[1])))) return false;
    if (!isDigit(text[2])) return false;
    for (int i = 3; i < kPeriodStatsLength; ++i) {
        if (i == 5) {
            // Characters 5 and 6 are judged as a pair: "00" or ".2" passes, ".3" does not. The
            // extra step then resumes the digit test at index 7.
            const bool batter = text[5] == '0' && text[6] == '0';
            const bool pitcher = text[5] == '.' && text[6] >= '0' && text[6] <= '2';
            if (!batter && !pitcher) return false;
            ++i;
            continue;
        }
        if (!isDigit(text[i])) return false;
    }
    return true;
}

void stampPeriodSlot(char* slot, const char* flTeam, const char* status) {
    // A damaged short field must not put a NUL into the slot.
    if (flTeam[0] == 0 || flTeam[1] == 0 || status[0] == 0) return;
    // Three characters are replaced and no NUL is written, so the counts behind them stay: "-10"
    // becomes "072" for team "07" and status "2".
    slot[0] = flTeam[0];
    slot[1] = flTeam[1];
    slot[2] = status[0];
}
