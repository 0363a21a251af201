// Signal handling and terminal restore for the terminal console. The
// handlers only use async-signal-safe calls (write, tcsetattr, sigaction,
// raise) on data prepared before they were installed.
#include "platform/internal/terminal_signals.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <algorithm>
#include <cstring>

#include "platform/internal/state.h"

namespace platform::detail {

namespace {

constexpr int kMaxBytes = 512;

struct SignalState {
    int fd = -1;
    termios saved{};
    termios raw{};
    char setup[kMaxBytes];
    int setupLength = 0;
    char restore[kMaxBytes];
    int restoreLength = 0;
    volatile std::sig_atomic_t resized = 0;
    volatile std::sig_atomic_t resumed = 0;
    volatile std::sig_atomic_t modesApplied = 0;
    bool installed = false;
};

SignalState g;

constexpr int kQuitSignals[] = {SIGHUP, SIGTERM, SIGINT};
constexpr int kFatalSignals[] = {SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE};
constexpr int kOtherSignals[] = {SIGWINCH, SIGCONT, SIGTSTP};

struct sigaction g_previous[65];

void writeAll(const char* bytes, int length) {
    while (length > 0) {
        ssize_t n = ::write(g.fd, bytes, std::size_t(length));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        length -= int(n);
    }
}

void onQuit(int) { state().quit = 1; }
void onResize(int) { g.resized = 1; }
void onContinue(int) {
    // Continued after a stop that did not pass through onStop (SIGSTOP):
    // the shell may have changed the modes meanwhile.
    int saved = errno;
    if (g.modesApplied && g.fd >= 0) {
        tcsetattr(g.fd, TCSADRAIN, &g.raw);
        writeAll(g.setup, g.setupLength);
    }
    g.resumed = 1;
    errno = saved;
}

void onStop(int) {
    int saved = errno;
    // Stopped while a shell command has the terminal: leave its modes alone.
    bool wasApplied = g.modesApplied != 0;
    restoreTerminalModes();
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    struct sigaction mine {};
    sigaction(SIGTSTP, &dfl, &mine);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGTSTP);  // stops here until the shell continues the program
    sigaction(SIGTSTP, &mine, nullptr);
    if (wasApplied) applyTerminalModes();
    g.resumed = 1;
    g.resized = 1;  // the window may have changed meanwhile
    errno = saved;
}

void onFatal(int sig) {
    restoreTerminalModes();
    // SA_RESETHAND put the default action back; SA_NODEFER lets it act now.
    raise(sig);
}

void install(int sig, void (*handler)(int), int flags) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    sigaction(sig, &sa, &g_previous[sig]);
}

int copyBytes(char* to, const std::string& from) {
    int n = int(std::min<std::size_t>(from.size(), kMaxBytes));
    std::memcpy(to, from.data(), std::size_t(n));
    return n;
}

}  // namespace

void installTerminalSignals(const TerminalModes& modes) {
    g.fd = modes.fd;
    g.saved = modes.saved;
    g.raw = modes.raw;
    g.setupLength = copyBytes(g.setup, modes.setupBytes);
    g.restoreLength = copyBytes(g.restore, modes.restoreBytes);
    g.resized = 0;
    g.resumed = 0;
    g.modesApplied = 1;
    if (g.installed) return;
    for (int sig : kQuitSignals) install(sig, onQuit, SA_RESTART);
    for (int sig : kFatalSignals) install(sig, onFatal, SA_RESETHAND | SA_NODEFER);
    install(SIGWINCH, onResize, SA_RESTART);
    install(SIGCONT, onContinue, SA_RESTART);
    install(SIGTSTP, onStop, SA_RESTART);
    g.installed = true;
}

void removeTerminalSignals() {
    if (!g.installed) return;
    for (int sig : kQuitSignals) sigaction(sig, &g_previous[sig], nullptr);
    for (int sig : kFatalSignals) sigaction(sig, &g_previous[sig], nullptr);
    for (int sig : kOtherSignals) sigaction(sig, &g_previous[sig], nullptr);
    g.installed = false;
}

void restoreTerminalModes() {
    if (g.fd < 0 || !g.modesApplied) return;
    writeAll(g.restore, g.restoreLength);
    tcsetattr(g.fd, TCSADRAIN, &g.saved);
    g.modesApplied = 0;
}

void applyTerminalModes() {
    if (g.fd < 0 || g.modesApplied) return;
    tcsetattr(g.fd, TCSADRAIN, &g.raw);
    writeAll(g.setup, g.setupLength);
    g.modesApplied = 1;
}

bool takeTerminalResized() {
    if (!g.resized) return false;
    g.resized = 0;
    return true;
}

bool takeTerminalResumed() {
    if (!g.resumed) return false;
    g.resumed = 0;
    return true;
}

}  // namespace platform::detail
