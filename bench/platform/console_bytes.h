// Measuring what the terminal console sends: the real terminal console
// runs on a pseudo-terminal this object creates, and each measurement
// counts the bytes one present() writes after a change to video memory.
//
//   bench::PtyConsole pty;            // 80 x 25, xterm-256color
//   long long n = pty.bytesFor([] { platform::videoCell(3, 4).character = 'X'; });
//
// Only one console runs at a time: constructing a PtyConsole replaces any
// console that is active, and destroying it stops it.
#pragma once
#include <functional>
#include <string>
#include <thread>
#include <mutex>

namespace bench {

class PtyConsole {
public:
    explicit PtyConsole(int columns = 80, int rows = 25, const char* terminalType = "xterm-256color");
    ~PtyConsole();
    PtyConsole(const PtyConsole&) = delete;
    PtyConsole& operator=(const PtyConsole&) = delete;

    // False (with the reason in error()) when the pty or the console could
    // not be set up.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    // Run `change` (it writes video memory, cursor, blink...), then one
    // present(); the bytes that present() wrote.
    long long bytesFor(const std::function<void()>& change);

    // What the terminal received for the last measurement (for inspection).
    std::string lastOutput();

private:
    void drain();
    int master_ = -1, slave_ = -1;
    bool ok_ = false;
    std::string error_;
    std::thread reader_;
    std::mutex mutex_;
    std::string received_;
    std::size_t mark_ = 0;
    long long receivedTotal_ = 0;
    bool stop_ = false;
};

}  // namespace bench
