// The update record checks.
#include "update/update_record_check.h"

#include <cstring>

#include "update/period_stats.h"

namespace {

const char* const kNotEnded = "does not end within its slot";
const char* const kNameLength = "is empty or longer than 18 characters";
const char* const kNameControl = "holds a control character";
const char* const kNotSixDigits = "is not 6 digits";
const char* const kNotLeague = "is not 0 (National) or 1 (American)";
const char* const kNotTwoDigits = "is not 2 digits";
const char* const kNotPosition = "is not a position code 00 to 10";
const char* const kStatsTooLong = "holds a count above 99 or does not end within its slot";
const char* const kStatsShape = "is not 25 characters of period statistics";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Needs terminated text, since strlen runs first. The length must match exactly: "12345" fails for
// a count of 6.
bool digits(const char* text, std::size_t count) {
    if (std::strlen(text) != count) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (!isDigit(text[i])) return false;
    return true;
}

// Returns false so that a failed check can note its fault and leave in one statement. Only the
// pointers are kept, so both texts must outlive the fault, as string literals do.
bool refuse(UpdateRecordFault& fault, const char* field, const char* problem) {
    fault.field = field;
    fault.problem = problem;
    return false;
}

// The text in a slot of `width` bytes, when it ends within the slot.
template <std::size_t N> bool terminated(const char (&field)[N]) {
    return std::memchr(field, 0, N) != nullptr;
}

}  // namespace

// Every slot is searched for its NUL before any content is examined, because strlen and strcmp
// could otherwise run on into the next field. Elig_pos gets only this first test. The fault is
// written only on refusal.
bool checkUpdateRecord(const UpdateRecord& r, UpdateRecordFault& fault) {
    struct Slot {
        const char* name;
        bool ended;
    };
    // The order decides which unended field is reported first, and Stats must stay at index 6,
    // where the loop looks to choose its wording.
    const Slot slots[] = {
        {"Name", terminated(r.Name)},         {"Id", terminated(r.Id)},
        {"Ml_league", terminated(r.Ml_league)}, {"Ml_team", terminated(r.Ml_team)},
        {"Ml_pos", terminated(r.Ml_pos)},     {"Elig_pos", terminated(r.Elig_pos)},
        {"Stats", terminated(r.Stats)},
    };
    // A count above 99 makes the statistics too long for their slot.
    for (const Slot& slot : slots)
        if (!slot.ended)
            return refuse(fault, slot.name, slot.name == slots[6].name ? kStatsTooLong : kNotEnded);

    const std::size_t nameLength = std::strlen(r.Name);
    if (nameLength == 0 || nameLength > 18) return refuse(fault, "Name", kNameLength);
    // The cast keeps bytes from 128 up from being refused as negative values where char is signed.
    for (std::size_t i = 0; i < nameLength; ++i)
        if (static_cast<unsigned char>(r.Name[i]) < 32 || r.Name[i] == 127)
            return refuse(fault, "Name", kNameControl);
    if (!digits(r.Id, 6)) return refuse(fault, "Id", kNotSixDigits);
    if (std::strcmp(r.Ml_league, "0") != 0 && std::strcmp(r.Ml_league, "1") != 0)
        return refuse(fault, "Ml_league", kNotLeague);
    if (!digits(r.Ml_team, 2)) return refuse(fault, "Ml_team", kNotTwoDigits);
    // The digit test comes first so the arithmetic sees two digits: "10" gives 1 * 10 + 0 = 10 and
    // passes, "11" is refused.
    if (!digits(r.Ml_pos, 2) || (r.Ml_pos[0] - '0') * 10 + (r.Ml_pos[1] - '0') > 10)
        return refuse(fault, "Ml_pos", kNotPosition);
    if (!validPeriodStats(r.Stats)) return refuse(fault, "Stats", kStatsShape);
    return true;
}
