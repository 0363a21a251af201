// The state the player database updates share for the whole run: the work
// record and the full player record that the maintenance screens and the
// manual update fill (the player lookup writes the chosen player's identity
// into them), the first name typed on the Add Player form, and whether the
// form window is up as the progress window.
#pragma once
#include "store/table_records.h"
#include "update/update_record.h"

struct UpdateState {
    UpdateRecord work{};
    PlayerRecord player{};
    char firstName[19] = {};
    bool progressWindowUp = false;
};

UpdateState& updateState();
