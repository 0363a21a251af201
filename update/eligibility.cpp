// The eligibility rule for a player's professional position.
#include "update/eligibility.h"

#include "ui/text.h"

const char* const kNoEligibility = "00000000000";

void addEligibilityForPosition(EligibilityString& elig, const char* pos) {
    if (pos == nullptr || pos[0] < '0' || pos[0] > '9') return;
    const int p = textToInt(pos);
    if (p > POS_RELIEF_PITCHER) return;
    // The end is set first so that padText measures a text that ends inside the array.
    elig[kEligibilitySize - 1] = 0;
    padText(elig, '0', kPositionCount, 1);
    elig[p] = '1';
    // Pitcher and relief pitcher flag each other: "06" sets characters 6 and 10, and so does "10".
    // Any other position also gets the utility flag.
    if (p == POS_RELIEF_PITCHER)
        elig[POS_PITCHER] = '1';
    else if (p == POS_PITCHER)
        elig[POS_RELIEF_PITCHER] = '1';
    else
        elig[POS_UTILITY] = '1';
    if (p == POS_FIRST_BASE || p == POS_THIRD_BASE) elig[POS_CORNER_MAN] = '1';
    if (p == POS_SECOND_BASE || p == POS_SHORTSTOP) elig[POS_MIDDLE_INFIELDER] = '1';
}
