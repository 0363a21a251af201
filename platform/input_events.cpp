// Decoded terminal input into the key queue and the mouse driver.
#include "platform/internal/input_events.h"

#include <algorithm>

#include "platform/internal/mouse_input.h"
#include "platform/internal/state.h"
#include "platform/video.h"

namespace platform::detail {

// Passes decoded events on in order, keys to the shared queue and mouse events to the driver,
// after shifting positions by the screen's origin and clamping them: with origin 10, column 12
// becomes 2 and column 5 becomes 0.
void deliverInputEvents(const std::vector<InputEvent>& events, int originColumn, int originRow) {
    using Kind = InputEvent::Kind;
    for (const InputEvent& e : events) {
        int column = std::clamp(e.column - originColumn, 0, kScreenColumns - 1);
        int row = std::clamp(e.row - originRow, 0, kScreenRows - 1);
        switch (e.kind) {
        case Kind::Key: state().keys.push_back(uint8_t(e.code)); break;
        case Kind::Refused: beep(); break;
        case Kind::MouseMove: mouseReportCell(column, row); break;
        case Kind::MousePress:
            // The cell goes first so that the press counts at its own position even when no move
            // event came before it.
            mouseReportCell(column, row);
            mouseReportPress(e.code);
            break;
        case Kind::MouseRelease:
            mouseReportCell(column, row);
            mouseReportRelease(e.code);
            break;
        case Kind::MouseWheel: mouseReportWheel(e.code); break;
        }
    }
}

}  // namespace platform::detail
