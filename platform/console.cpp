// The active console and the platform state block.
#include "platform/console.h"

#include "platform/internal/mouse_input.h"
#include "platform/internal/state.h"

namespace platform {
namespace detail {

PlatformState& state() {
    static PlatformState s;
    return s;
}

void installConsole(ConsoleBackend* console) {
    auto& s = state();
    if (s.console != nullptr) {
        ConsoleBackend* old = s.console;
        s.console = nullptr;
        old->shutdown();
        delete old;
    }
    s.console = console;
    s.keys.clear();
    // The quit flag is cleared by the console's starter, before the console
    // can receive a signal; a stopped console keeps the reason it ended.
    s.video.fullRedraw = true;
    mouseInstall(console != nullptr && console->mouse());
}

}  // namespace detail

void stopConsole() { detail::installConsole(nullptr); }

bool consoleActive() { return detail::state().console != nullptr; }

void invalidateConsole() { detail::state().video.fullRedraw = true; }

long long consoleBytesSent() {
    const auto* c = detail::state().console;
    return c == nullptr ? 0 : c->bytesSent();
}

}  // namespace platform
