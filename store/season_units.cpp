#include "store/season_units.h"

#include "db/unit_of_work.h"
#include "ui/environment_settings.h"

const char* const kSeasonJournalName = "unit.jnl";

namespace {

// Units open, counting the joined ones; set when a joined unit failed, so
// the outermost one rolls back.
int depth = 0;
bool spoiled = false;

std::string journalPath() { return std::string(environment().homeDirectory) + kSeasonJournalName; }

}  // namespace

int recoverSeasonJournal(std::string& undone) {
    return db::Unit::recover(journalPath().c_str(), undone);
}

SeasonUnit::SeasonUnit(const std::string& label) {
    if (depth == 0) {
        db::Unit::setJournalPath(journalPath().c_str());
        if (db::Unit::begin(label.c_str()) != 1) return;
        outermost_ = true;
        spoiled = false;
    }
    ++depth;
    state_ = State::Open;
}

SeasonUnit::~SeasonUnit() {
    if (state_ != State::Open) return;
    --depth;
    if (outermost_) db::Unit::rollback();
    else spoiled = true;
}

int SeasonUnit::commit() {
    // Without a unit (one could not be begun) the work went to the disk as
    // it was done.
    if (state_ == State::NotBegun) return 0;
    if (state_ != State::Open) return -1;
    state_ = State::Done;
    --depth;
    if (!outermost_) return 0;
    if (spoiled) {
        db::Unit::rollback();
        return -1;
    }
    return db::Unit::commit() == 1 ? 0 : -1;
}
