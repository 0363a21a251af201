// The shared state of the player database updates.
#include "update/update_state.h"

UpdateState& updateState() {
    static UpdateState state;
    return state;
}
