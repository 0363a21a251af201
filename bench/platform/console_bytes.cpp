// Measuring the terminal console's output on a pseudo-terminal.
#include "console_bytes.h"

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "platform/console.h"
#include "platform/internal/terminal_control.h"
#include "platform/video.h"

namespace bench {

// Runs the real console on the slave end of a pseudo-terminal while a thread empties the master
// end into received_. The reader starts before the console and outlives it, so console writes
// always find someone reading. Byte counts come from the console's own counter; received_ only
// serves lastOutput. The mutex guards received_ and stop_, which both threads use.
PtyConsole::PtyConsole(int columns, int rows, const char* terminalType) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(rows);
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) {
        error_ = "openpty failed";
        return;
    }
    // The console writes until the terminal has taken everything; a reader
    // keeps the pty from filling up.
    reader_ = std::thread([this] { drain(); });
    setenv("TERM", terminalType, 1);
    if (!platform::detail::startTerminalConsoleOn(slave_, slave_, error_)) return;
    ok_ = true;
    platform::present();  // the first full repaint is not measured
}

PtyConsole::~PtyConsole() {
    // The console stops while the reader still drains, and the reader is joined before the
    // descriptors it polls are closed.
    if (ok_) platform::stopConsole();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    if (reader_.joinable()) reader_.join();
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
}

void PtyConsole::drain() {
    char buffer[65536];
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) return;
        }
        pollfd p{master_, POLLIN, 0};
        // The 20 ms limit lets the loop notice stop_ even when nothing arrives.
        if (poll(&p, 1, 20) <= 0) continue;
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        received_.append(buffer, std::size_t(n));
        receivedTotal_ += n;
    }
}

long long PtyConsole::bytesFor(const std::function<void()>& change) {
    if (!ok_) return -1;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        received_.clear();
    }
    long long before = platform::consoleBytesSent();
    change();
    platform::present();
    long long sent = platform::consoleBytesSent() - before;
    // Let the reader catch up, so lastOutput() holds this present's bytes.
    for (int i = 0; i < 200; ++i) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (static_cast<long long>(received_.size()) >= sent) break;
        }
        // Waits about 200 ms at most; the returned count does not depend on it.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return sent;
}

std::string PtyConsole::lastOutput() {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

}  // namespace bench
