// The farm players and their provisional transactions.
#include "store/farm_players.h"

#include "store/dates.h"
#include "store/league_files.h"
#include "store/season_units.h"
#include "store/tables.h"
#include "store/transaction_booking.h"
#include "ui/text.h"

namespace {

constexpr int32_t kLastFarmId = 999999;
// Listing and booking both walk the types in this order. bookFarmFees pairs records by position,
// so the two must keep sharing it.
const char kProvisionalTypes[2] = {'Y', 'Z'};

void teamText(int team, char (&text)[3]) {
    text[0] = 0;
    amountText(team, text);
}

// Walk the team's provisional records of `type` in "Type" order; `visit`
// gets each one and returns false to stop the walk (and the result).
template <typename Visit> bool walkProvisional(char type, const char* team, Visit visit) {
    TransTable& trans = tables().trans;
    const char key[2] = {type, 0};
    if (trans.table == nullptr || seekMatching(trans.table, trans.type, key) != 0) return true;
    do {
        TransRecord record{};
        if (transRecord(record, trans.type, RECORD_READ) != 0) return false;
        if (compareText(record.Fl_team, team) == 0 && !visit(record)) return false;
    } while (nextMatching(trans.table, trans.type, key) == 0);
    return true;
}

}  // namespace

bool nextFarmId(char (&id)[7]) {
    FarmTable& farm = tables().farm;
    int32_t next = kFirstFarmId;
    if (farm.table != nullptr && db::Table::last(farm.table, farm.id) == db::result::Ok) {
        FarmRecord last{};
        // The last record in Id order holds the highest Id, so 010041 leads to 10042 and gaps
        // lower down are not refilled.
        next = farmRecord(last, farm.id, RECORD_READ) == 0 ? textToLong(last.Id) + 1
                                                            : kFirstFarmId + 1;
        // A last Id under 10000 would give a number below the farm range: 000007 gives 8, which is
        // raised to 10001.
        if (next < kFirstFarmId) next = kFirstFarmId;
    }
    if (next > kLastFarmId) return false;
    return amountText(next, id);
}

void makeProvisionalRecord(const FarmRecord& farm, char type, TransRecord& record) {
    record = TransRecord{};
    todayText(record.Date);
    // Works in place on the date just written, so it must follow todayText.
    weekStart(record.Date);
    copyText(record.Fl_team, farm.Fl_team);
    copyText(record.Player_id, farm.Id);
    copyText(record.Fl_pos, farm.Ml_pos);
    copyText(record.Cost, "00000");
    copyText(record.Paid, "00000");
    record.Type[0] = type;
    copyText(record.Trade_team, "-1");
}

int addFarmPlayer(const FarmRecord& farm) {
    FarmTable& t = tables().farm;
    // Each early return below leaves the unit uncommitted, so a farm record already added does not
    // stay without its provisional record.
    SeasonUnit unit("a farm player being added");
    FarmRecord stored = farm;
    if (farmRecord(stored, t.id, RECORD_ADD) != 0) return -1;
    TransRecord record;
    makeProvisionalRecord(farm, 'Z', record);
    if (transRecord(record, tables().trans.date, RECORD_ADD) != 0) return -1;
    return unit.commit();
}

int deleteFarmPlayer(const FarmRecord& farm) {
    FarmTable& t = tables().farm;
    SeasonUnit unit("a farm player being deleted");
    FarmRecord unused{};
    // The index position selects the record to delete, not the argument. The caller must not move
    // the flTeam index after reading farm, or another player would be deleted while the "Y" record
    // names this one.
    if (farmRecord(unused, t.flTeam, RECORD_DELETE) != 0) return -1;
    TransRecord record;
    makeProvisionalRecord(farm, 'Y', record);
    if (transRecord(record, tables().trans.date, RECORD_ADD) != 0) return -1;
    return unit.commit();
}

void provisionalFarmRecords(int team, std::vector<TransRecord>& records) {
    records.clear();
    char number[3];
    teamText(team, number);
    for (char type : kProvisionalTypes)
        walkProvisional(type, number, [&](const TransRecord& r) {
            records.push_back(r);
            return true;
        });
}

int bookFarmFees(FantasyTeam& team, const char* date, const std::vector<TransRecord>& records) {
    int32_t cost = 0, paid = 0;
    for (const TransRecord& r : records) {
        cost += textToLong(r.Cost);
        paid += textToLong(r.Paid);
    }
    TeamCharge charge{&team, 0, cost, paid};
    TransactionBooking check;
    check.teams[0] = charge;
    // With no records, this booking tests only the summed charge against the team. The loop tests
    // each fee separately, and both checks come before anything is written.
    check.recordCount = 0;
    for (const TransRecord& r : records) {
        TransactionBooking one;
        one.records[0] = r;
        one.recordCount = 1;
        if (!bookingFits(one)) return BOOKING_OUT_OF_RANGE;
    }
    if (!bookingFits(check)) return BOOKING_OUT_OF_RANGE;

    char number[3];
    teamText(team.number, number);
    TransTable& trans = tables().trans;
    SeasonUnit unit("the farm fees being booked");
    // The unit covers what is stored, not the caller's object, so this copy restores the totals if
    // the save or commit fails.
    const FantasyTeam before = team;
    std::size_t next = 0;
    bool ok = true;
    for (char type : kProvisionalTypes) {
        ok = walkProvisional(type, number, [&](const TransRecord& found) {
            // Records past the end of the list stay provisional. If "Y" A and "Z" B were listed, a
            // further "Z" C after B is left alone, but a new "Y" C meets B's entry and fails the
            // booking.
            if (next >= records.size()) return true;  // left for a later visit
            const TransRecord& fee = records[next];
            if (compareText(found.Player_id, fee.Player_id) != 0 || found.Type[0] != fee.Type[0])
                return false;
            // Starting from the stored record keeps the player, position and team fields; just the
            // cost, paid amount, date and type change.
            TransRecord booked = found;
            copyText(booked.Cost, fee.Cost);
            copyText(booked.Paid, fee.Paid);
            copyText(booked.Date, date);
            copyText(booked.Type, "6");
            ++next;
            return transRecord(booked, trans.type, RECORD_UPDATE) == 0;
        });
        if (!ok) return BOOKING_FAILED;
    }
    // Fewer records found than listed means some fees had nothing to go to, so the rewrites
    // already made are abandoned with the unit.
    if (next != records.size()) return BOOKING_FAILED;
    // The narrowing relies on the bookingFits check above having accepted these sums.
    team.totalCost = int16_t(team.totalCost + cost);
    team.totalPaid = int16_t(team.totalPaid + paid);
    if (saveTeam(team) != LEAGUE_FILE_OK || unit.commit() != 0) {
        team = before;
        return BOOKING_FAILED;
    }
    return BOOKING_DONE;
}
