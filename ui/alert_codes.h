// The codes an alert (and a menu) is given and gives back, in a header that
// draws nothing so that the layers which hand their alerts up (store/) can
// name them too.
#pragma once
#include <cstdint>

// Help topics besides a help section (0-10): F1 does nothing, or shows the
// "no help" message.
constexpr int16_t kNoHelpTopic = -2;
constexpr int16_t kNoHelpMessage = -1;

// alert's results: the index of the chosen button.
constexpr int16_t ALERT_FIRST = 0;
constexpr int16_t ALERT_SECOND = 1;
constexpr int16_t ALERT_THIRD = 2;
