// The terminal console: video memory shown on a terminal, input decoded
// from it. Terminfo (ncursesw's libtinfo) supplies the control strings;
// the terminal modes, the screen writer and the key decoder are our own
// (see platform/internal/screen_writer.h and key_decoder.h for why).
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/internal/civil_time.h"
#include "platform/internal/input_events.h"
#include "platform/internal/key_decoder.h"
#include "platform/internal/screen_writer.h"
#include "platform/internal/state.h"
#include "platform/internal/terminal_control.h"
#include "platform/internal/terminal_signals.h"
#include "platform/video.h"

namespace platform {

namespace {

using detail::state;

// xterm mouse reports with every motion (1003) in the SGR form (1006).
constexpr const char* kMouseOn = "\x1b[?1003h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1003l";

class TerminalConsole final : public detail::ConsoleBackend {
public:
    TerminalConsole(int in, int out, const detail::TerminalCaps& caps, const termios& saved)
        : in_(in), out_(out), writer_(caps) {
        modes_.fd = out;
        modes_.saved = saved;
        modes_.raw = rawModes(saved);
        modes_.setupBytes = caps.enterScreen + (caps.mouse ? kMouseOn : "");
        modes_.restoreBytes =
            std::string(caps.mouse ? kMouseOff : "") + writer_.restoreSequence() + caps.exitScreen;
        updateSize();
    }

    // The signal handlers go in before the terminal changes, so that no
    // signal can end the program between the two with the terminal left raw.
    bool begin() {
        detail::installTerminalSignals(modes_);
        if (tcsetattr(in_, TCSADRAIN, &modes_.raw) != 0) {
            detail::removeTerminalSignals();
            return false;
        }
        send(modes_.setupBytes);
        return true;
    }

    void present(bool full) override {
        ensureActive();
        handleSignals();
        if (full) writer_.invalidate();
        const auto& v = state().video;
        detail::CursorState cursor{v.cursorColumn, v.cursorRow, v.cursorShape};
        std::string bytes;
        writer_.render(v.cells, cursor, v.blink, bytes);
        send(bytes);
    }

    void beep() override { send(writer_.caps().bellSequence); }

    void wait(int64_t deadlineMs) override {
        if (suspended_ || handleSignals()) platform::present();
        int64_t now = monotonicMs();
        int64_t timeout = deadlineMs < 0 ? -1 : std::max<int64_t>(0, deadlineMs - now);
        if (decoder_.pending()) {
            int64_t d = std::max<int64_t>(0, decoder_.pendingDeadline() - now);
            timeout = timeout < 0 ? d : std::min(timeout, d);
        }
        pollfd p{in_, POLLIN, 0};
        int r = ::poll(&p, 1, int(std::min<int64_t>(timeout, INT_MAX)));
        if (r > 0) {
            readInput();
        } else if (r == 0) {
            std::vector<detail::InputEvent> events;
            decoder_.expire(monotonicMs(), events);
            deliver(events);
        }
        // r < 0: a signal; the caller looks at the flags and waits again.
    }

    void poll() override {
        if (suspended_) platform::present();
        pollfd p{in_, POLLIN, 0};
        while (::poll(&p, 1, 0) > 0 && !state().quit) {
            if (!readInput()) break;
        }
        std::vector<detail::InputEvent> events;
        decoder_.expire(monotonicMs(), events);
        deliver(events);
    }

    void flushTypeAhead() override { poll(); }

    void sleep(int64_t ms) override { detail::hostSleepMs(ms); }

    bool colour() const override { return writer_.caps().depth != detail::ColourDepth::Monochrome; }
    bool mouse() const override { return writer_.caps().mouse; }
    long long bytesSent() const override { return bytesSent_; }

    void shutdown() override {
        detail::restoreTerminalModes();
        detail::removeTerminalSignals();
        detail::unloadTerminfo();
    }

    // The terminal in its ordinary modes on its normal screen, until the
    // program next shows something or waits for a key.
    bool suspend() {
        if (!suspended_) detail::restoreTerminalModes();
        suspended_ = true;
        return true;
    }

    void resume() {
        if (!suspended_) return;
        suspended_ = false;
        detail::applyTerminalModes();
        decoder_.reset();
        writer_.invalidate();
        updateSize();
        state().video.fullRedraw = true;
    }

    bool readCookedLine(const char* prompt, std::string& line) override {
        suspend();
        line.clear();
        std::string p = prompt != nullptr ? prompt : "";
        send(p);
        for (;;) {
            if (state().quit) return false;
            pollfd fd{in_, POLLIN, 0};
            int r = ::poll(&fd, 1, 250);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) continue;
            char c;
            ssize_t n = ::read(in_, &c, 1);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) return !line.empty();  // end of input
            if (c == '\n') return true;
            if (c != '\r') line += c;
        }
    }

    int readCookedKey(const char* prompt) override {
        suspend();
        send(prompt != nullptr ? prompt : "");
        // Keys one at a time without echo, but still the ordinary screen, so
        // the command's output stays in view while the user reads it.
        termios saved{};
        bool haveModes = tcgetattr(in_, &saved) == 0;
        if (haveModes) {
            termios t = saved;
            t.c_lflag &= ~tcflag_t(ICANON | ECHO);
            t.c_cc[VMIN] = 1;
            t.c_cc[VTIME] = 0;
            tcsetattr(in_, TCSANOW, &t);
        }
        int result = -1;
        for (;;) {
            if (state().quit) break;
            pollfd fd{in_, POLLIN, 0};
            int r = ::poll(&fd, 1, 250);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) continue;
            unsigned char c;
            ssize_t n = ::read(in_, &c, 1);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) break;  // end of input
            result = c;
            // An Esc followed at once by more bytes is a function or cursor
            // key, not Escape: take the whole sequence as one other key.
            if (c == 27) {
                pollfd more{in_, POLLIN, 0};
                while (::poll(&more, 1, 25) > 0) {
                    if (::read(in_, &c, 1) <= 0) break;
                    result = 0;
                }
            }
            break;
        }
        send("\n");
        if (haveModes) tcsetattr(in_, TCSANOW, &saved);
        return result;
    }

private:
    static termios rawModes(termios t) {
        // Every key reaches the program: no echo, no line editing, no flow
        // control, CR stays CR. Signals stay on for Ctrl-Z only: Ctrl-C and
        // Ctrl-\ are keys (3 and 28) as they were under DOS.
        t.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON |
                               IXOFF);
        t.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | IEXTEN);
        t.c_lflag |= ISIG;
        t.c_cflag &= ~tcflag_t(CSIZE | PARENB);
        t.c_cflag |= CS8;
        t.c_cc[VINTR] = _POSIX_VDISABLE;
        t.c_cc[VQUIT] = _POSIX_VDISABLE;
        t.c_cc[VMIN] = 1;
        t.c_cc[VTIME] = 0;
        return t;
    }

    void ensureActive() {
        if (suspended_) resume();
    }

    // Resize and resume: true when the screen must be drawn again.
    bool handleSignals() {
        bool repaint = false;
        if (detail::takeTerminalResumed()) {
            writer_.invalidate();
            repaint = true;
        }
        if (detail::takeTerminalResized()) {
            updateSize();
            writer_.invalidate();
            repaint = true;
        }
        return repaint;
    }

    void updateSize() {
        winsize ws{};
        int columns = 0, rows = 0;
        if (ioctl(out_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
            columns = ws.ws_col;
            rows = ws.ws_row;
        } else {
            columns = std::max(0, detail::terminfoNumber("cols"));
            rows = std::max(0, detail::terminfoNumber("lines"));
        }
        writer_.setTerminalSize(columns, rows);
    }

    // Read what is there; false at end of input (the terminal is gone).
    bool readInput() {
        uint8_t buffer[4096];
        ssize_t n = ::read(in_, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
        if (n <= 0) {
            state().quit = 1;  // hung up: unwind as for HUP
            return false;
        }
        std::vector<detail::InputEvent> events;
        decoder_.feed(buffer, std::size_t(n), monotonicMs(), events);
        deliver(events);
        return true;
    }

    void deliver(const std::vector<detail::InputEvent>& events) {
        if (!events.empty())
            detail::deliverInputEvents(events, writer_.originColumn(), writer_.originRow());
    }

    // One write per refresh (repeated only when the terminal takes part).
    void send(const std::string& bytes) {
        const char* p = bytes.data();
        std::size_t left = bytes.size();
        while (left > 0) {
            ssize_t n = ::write(out_, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) {
                pollfd w{out_, POLLOUT, 0};
                ::poll(&w, 1, 100);
                continue;
            }
            if (n <= 0) return;  // the terminal is gone; HUP will follow
            bytesSent_ += n;
            p += n;
            left -= std::size_t(n);
        }
    }

    int in_, out_;
    detail::ScreenWriter writer_;
    detail::KeyDecoder decoder_;
    detail::TerminalModes modes_;
    long long bytesSent_ = 0;
    bool suspended_ = false;  // a shell command has the terminal
};

TerminalConsole* activeTerminal() { return dynamic_cast<TerminalConsole*>(state().console); }

}  // namespace

bool startTerminalConsole(std::string& error) {
    return detail::startTerminalConsoleOn(STDIN_FILENO, STDOUT_FILENO, error);
}

namespace detail {

bool startTerminalConsoleOn(int in, int out, std::string& error) {
    installConsole(nullptr);  // a terminal console that runs gives its terminal back first
    state().quit = 0;         // before the handlers go in, so no HUP or TERM is lost
    if (!isatty(in) || !isatty(out)) {
        error = "QUILLOR must run in a terminal (its input or output is not one).";
        return false;
    }
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == 0) {
        error = "The terminal type is not known: TERM is not set.";
        return false;
    }
    int status = loadTerminfo(term, out);
    if (status != 0) {
        error = status == 1 ? std::string("The terminal type \"") + term + "\" is not known to terminfo."
                            : "The terminal database (terminfo) cannot be found.";
        return false;
    }
    TerminalCaps caps = capsFromTerminfo(term);
    if (caps.cursorAddress.empty() || caps.clearScreen.empty()) {
        unloadTerminfo();
        error = std::string("The terminal \"") + term + "\" cannot place the cursor.";
        return false;
    }
    termios saved{};
    if (tcgetattr(in, &saved) != 0) {
        unloadTerminfo();
        error = "The terminal's modes cannot be read.";
        return false;
    }
    auto* console = new TerminalConsole(in, out, caps, saved);
    if (!console->begin()) {
        delete console;
        unloadTerminfo();
        error = "The terminal's modes cannot be set.";
        return false;
    }
    installConsole(console);
    state().clock.driven = false;  // after a headless console: the host's clock again
    auto& v = state().video;
    bool colour = console->colour();
    v.mode = colour ? 3 : 7;
    v.cursorShape = colour ? 0x0607 : 0x0C0D;
    v.cursorColumn = v.cursorRow = 0;
    v.blink = true;
    for (Cell& c : v.cells) c = Cell{};
    static bool atExitRegistered = false;
    if (!atExitRegistered) {
        std::atexit([] { stopConsole(); });
        atExitRegistered = true;
    }
    return true;
}

bool suspendTerminalConsole() {
    TerminalConsole* t = activeTerminal();
    return t != nullptr && t->suspend();
}

void resumeTerminalConsole() {
    if (TerminalConsole* t = activeTerminal()) t->resume();
}

}  // namespace detail

}  // namespace platform
