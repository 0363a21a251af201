// Running a host program with fork and exec and waiting for it.
#include "platform/internal/child_process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace platform::detail {

namespace {

// Locates a program along PATH and runs it in a forked child while the parent waits. execv
// searches no PATH, so a bare name has to go through findExecutable before runChild. The result is
// the exit code, 128 plus the signal number, or -1 when fork or the wait fails.
bool executableFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string findExecutable(const std::string& name) {
    if (name.empty()) return {};
    if (name.find('/') != std::string::npos) return executableFile(name) ? name : "";
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr && *path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    for (;;) {
        std::size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? end : end - start);
        // An empty PATH entry, as in "/bin::/usr/bin", means the current directory.
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (executableFile(candidate)) return candidate;
        if (end == std::string::npos) return {};
        start = end + 1;
    }
}

int runChild(const std::string& program, const std::vector<std::string>& arguments,
             const ChildOptions& options) {
    // Everything the child needs is prepared before fork: after it the child
    // calls only async-signal-safe functions.
    std::vector<char*> argv;
    // The list is passed as the whole argv, so arguments[0] must be the program's name. The
    // pointers borrow from the caller's strings.
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const char* directory = options.directory.empty() ? nullptr : options.directory.c_str();

    struct sigaction ignore {}, oldInt {}, oldQuit {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // Set before fork so that Ctrl-C cannot end the parent while the child is starting.
    if (options.ignoreInterrupts) {
        sigaction(SIGINT, &ignore, &oldInt);
        sigaction(SIGQUIT, &ignore, &oldQuit);
    }
    pid_t pid = fork();
    if (pid == 0) {
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        sigemptyset(&dfl.sa_mask);
        // Ignored signals and the signal mask survive exec, so both are reset here; otherwise the
        // program would inherit the parent's settings.
        for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE, SIGHUP, SIGTERM,
                        SIGWINCH, SIGCONT})
            sigaction(sig, &dfl, nullptr);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (options.quietStdio) {
            int null = open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, 0);
                dup2(null, 1);
                dup2(null, 2);
                // If a standard descriptor was closed, open may return 0-2 itself, and closing
                // that would undo the redirection.
                if (null > 2) close(null);
            }
        }
        if (directory != nullptr && chdir(directory) != 0) _exit(127);
        execv(program.c_str(), argv.data());
        // _exit skips the parent's exit handlers and buffered output, which fork copied.
        _exit(127);
    }
    int result = -1;
    if (pid > 0) {
        int status = 0;
        pid_t r;
        do r = waitpid(pid, &status, 0);
        while (r < 0 && errno == EINTR);
        if (r == pid) {
            if (WIFEXITED(status)) result = WEXITSTATUS(status);
            else if (WIFSIGNALED(status)) result = 128 + WTERMSIG(status);
        }
    }
    if (options.ignoreInterrupts) {
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGQUIT, &oldQuit, nullptr);
    }
    return result;
}

}  // namespace platform::detail
