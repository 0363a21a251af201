// The key queue and the input waits shared by every console.
#include "platform/keyboard.h"

#include "platform/clock.h"
#include "platform/internal/state.h"
#include "platform/video.h"

namespace platform {

using detail::state;

int waitInput(int64_t deadlineMs) {
    auto& s = state();
    present();
    for (;;) {
        if (s.quit) return kInputQuit;
        if (!s.keys.empty()) {
            int code = s.keys.front();
            s.keys.pop_front();
            return code;
        }
        if (s.mouse.changed) {
            s.mouse.changed = false;
            return kInputMouse;
        }
        if (deadlineMs >= 0 && monotonicMs() >= deadlineMs) return kInputTimeout;
        // Without a console nobody can type: behave as a user pressing Esc.
        if (s.console == nullptr) return key::Esc;
        s.console->wait(deadlineMs);
    }
}

int keyRead() {
    for (;;) {
        int code = waitInput(-1);
        if (code >= 0) return code;
        if (code == kInputQuit) return key::Esc;
    }
}

int keyAvailable() {
    auto& s = state();
    if (s.quit) return 1;
    if (s.keys.empty() && s.console != nullptr) s.console->poll();
    return s.keys.empty() ? 0 : 1;
}

void keyFlush() {
    auto& s = state();
    if (s.console != nullptr) s.console->flushTypeAhead();
    s.keys.clear();
}

bool quitRequested() { return state().quit != 0; }

}  // namespace platform
