// Hands decoded terminal input to the key queue and the mouse driver.
// Internal to platform/.
#pragma once
#include <vector>

#include "platform/internal/key_decoder.h"

namespace platform::detail {

// Keys join the key queue; mouse events reach the driver with terminal
// cells turned into screen cells (the screen's top-left corner is at
// terminal cell (originColumn, originRow); cells beyond the screen count as
// its nearest edge); a refused character rings the bell.
void deliverInputEvents(const std::vector<InputEvent>& events, int originColumn, int originRow);

}  // namespace platform::detail
