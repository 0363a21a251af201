// Start-up time and menu-bar traffic of the real program on a pty.
//
//   bench_startup_menu PROGRAM HOME [RUNS]
//
// HOME is a ready home directory (mlteams.db, yearly/, update/). A first run
// answers the hardware configuration screen so that envir.dat exists. Then,
// RUNS times: start the program on an 80 x 25 pty, time until the main menu
// has been written (the whole screen goes out in one refresh), measure the
// bytes the terminal receives when Down moves the bar one row, and leave
// with X. Prints the median, minimum and maximum of both figures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pty.h>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Child {
    pid_t pid = -1;
    int master = -1;
    std::string output;
    Clock::time_point lastByte;  // when the last output arrived
};

bool startChild(Child& child, const char* program, const char* home) {
    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    child.pid = forkpty(&child.master, nullptr, nullptr, &size);
    if (child.pid < 0) return false;
    if (child.pid == 0) {
        if (chdir(home) != 0) _exit(127);
        setenv("TERM", "xterm-256color", 1);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    return true;
}

// Read what the child writes for up to `ms`, returning early once `until`
// appears (when given) or once the output has been quiet for `quietMs`.
void readFor(Child& child, int ms, const char* until, int quietMs = 150) {
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    auto lastData = Clock::now();
    std::size_t start = child.output.size();
    while (Clock::now() < end) {
        struct pollfd p {child.master, POLLIN, 0};
        if (poll(&p, 1, 5) > 0) {
            char buffer[8192];
            ssize_t n = read(child.master, buffer, sizeof buffer);
            if (n <= 0) return;
            child.output.append(buffer, static_cast<std::size_t>(n));
            lastData = child.lastByte = Clock::now();
            if (until && child.output.find(until, start) != std::string::npos) return;
        } else if (!until && Clock::now() - lastData > std::chrono::milliseconds(quietMs)) {
            return;
        }
    }
}

void send(Child& child, const char* keys) {
    ssize_t n = write(child.master, keys, std::strlen(keys));
    (void)n;
}

int finish(Child& child) {
    readFor(child, 2000, nullptr, 300);
    int status = 0;
    for (int i = 0; i < 200; ++i) {
        if (waitpid(child.pid, &status, WNOHANG) == child.pid) {
            close(child.master);
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        usleep(10000);
    }
    kill(child.pid, SIGKILL);
    waitpid(child.pid, &status, 0);
    close(child.master);
    return -1;
}

template <typename T>
void report(const char* what, std::vector<T> v, const char* unit) {
    std::sort(v.begin(), v.end());
    std::printf("%-36s median %8.2f  min %8.2f  max %8.2f %s\n", what,
                static_cast<double>(v[v.size() / 2]), static_cast<double>(v.front()),
                static_cast<double>(v.back()), unit);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM HOME [RUNS]\n", argv[0]);
        return 2;
    }
    // The child changes into HOME before it starts the program.
    char* resolved = realpath(argv[1], nullptr);
    if (!resolved) {
        std::fprintf(stderr, "%s: no such program\n", argv[1]);
        return 2;
    }
    const char* program = resolved;
    const char* home = argv[2];
    int runs = argc > 3 ? std::atoi(argv[3]) : 20;

    // First run: answer the hardware configuration screen if it comes.
    {
        Child child;
        if (!startChild(child, program, home)) return 1;
        readFor(child, 3000, nullptr, 300);
        if (child.output.find("Main Menu") == std::string::npos) {
            send(child, "\x1b");
            readFor(child, 3000, "Main Menu");
        }
        send(child, "x");
        if (finish(child) != 0) {
            std::fprintf(stderr, "the program did not reach the main menu and exit cleanly\n");
            if (std::getenv("BENCH_DUMP")) std::fwrite(child.output.data(), 1, child.output.size(), stderr);
            return 1;
        }
    }

    std::vector<double> startMs;
    std::vector<long> barBytes;
    for (int i = 0; i < runs; ++i) {
        Child child;
        auto t0 = Clock::now();
        if (!startChild(child, program, home)) return 1;
        readFor(child, 5000, "Main Menu");
        // The main menu is one refresh: the time of its last byte counts.
        readFor(child, 500, nullptr, 50);
        startMs.push_back(std::chrono::duration<double, std::milli>(child.lastByte - t0).count());
        std::size_t before = child.output.size();
        send(child, "\x1b[B");
        readFor(child, 1000, nullptr, 100);
        barBytes.push_back(static_cast<long>(child.output.size() - before));
        send(child, "x");
        if (finish(child) != 0) {
            std::fprintf(stderr, "run %d did not exit cleanly\n", i);
            return 1;
        }
    }
    std::printf("%d runs of %s on 80 x 25\n", runs, program);
    report("start to main menu drawn", startMs, "ms");
    report("bytes for one menu-bar move", barBytes, "bytes");
    return 0;
}
