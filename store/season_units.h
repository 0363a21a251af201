// The season's units of work (db/unit_of_work.h): one period applied and
// compiled, one recompile, one removal of the last update, the reset, one
// transaction booked. Everything such a piece of work writes (the tables,
// the player list, flteams.db) reaches the disk whole or not at all, behind
// the journal "unit.jnl" in the home directory.
#pragma once
#include <string>

// The journal's name in the home directory.
extern const char* const kSeasonJournalName;

// At start-up, before any table is opened: a journal left by a run that
// stopped while it saved a unit puts the files back as they were before
// it. 0 nothing was found; 1 a unit was undone (`undone` names it, as the
// label it was begun with); -1 it could not be undone (the journal stays).
int recoverSeasonJournal(std::string& undone);

// A unit around one piece of season work, begun when made. A unit made
// while another is open joins it: only the outermost one commits. One that
// is not committed is rolled back when it goes (and so is the outer one).
class SeasonUnit {
public:
    // `label` says what the work is, for the start-up alert after a crash
    // ("the update file A061393.UPD").
    explicit SeasonUnit(const std::string& label);
    ~SeasonUnit();
    SeasonUnit(const SeasonUnit&) = delete;
    SeasonUnit& operator=(const SeasonUnit&) = delete;

    // 0 when the work is on the disk (or, for a joined unit, left to the
    // outer one, or when no unit could be begun and the work went to the
    // disk as it was done); -1 when it could not be saved and was rolled
    // back.
    int commit();
    // Whether the unit could be begun (when not, the work is not to be
    // started: nothing would hold it back from the disk).
    bool open() const { return state_ == State::Open; }

private:
    enum class State { Open, Done, NotBegun };
    State state_ = State::NotBegun;
    bool outermost_ = false;
};
