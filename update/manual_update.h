// The manual update: a period's statistics typed by hand, player by player,
// collected in a new update file in the update directory (the format of
// update/update_file.h) which the automatic update then applies like any
// other.
#pragma once

// Entry 2 of the update menu. The file is named after the first period
// after the last compiled one that has no update file yet ("u" + MMDDYY +
// ".upd"); when every period up to the last has one, an alert says so and
// nothing happens. Under the header "Manual update" the user chooses a
// player and types his statistics (enterPlayerStats); each saved entry is
// added to the file. A player not chosen or an entry not saved asks
// "[Done updating?][Yes|No]". With at least one entry written the
// automatic update runs; otherwise the file is deleted again (after a
// failed write with "[Problem writing update file!][Sorry]").
void manualUpdate();

// The " Batting Stats " or " Pitching Stats " screen for the player in the
// work record (update/update_state.h): his Elig_pos is copied from his
// stored record, ten counts of 0-99 are typed (a pitcher's innings with
// their thirds, 0, 1 or 2; an empty thirds place is 0, any other digit is
// refused with a beep and the field stays), and after "Save this update?"
// the work record's Stats is built: "-10", the first count, "." and the
// thirds for a pitcher or "00" for a batter, then the other nine counts,
// two digits each. ENTRY_STORED (update/player_screens.h) the Stats were
// built, ENTRY_DECLINED the question was declined, ENTRY_NONE the player is
// not in the table or the entry was abandoned (Alt-X).
int enterPlayerStats();
