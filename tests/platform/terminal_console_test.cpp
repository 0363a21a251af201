// The terminal console on a pseudo-terminal: modes, input, output, restore.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/internal/terminal_control.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/video.h"

namespace {

using namespace platform;

// Plays the terminal at the master end of a pseudo-terminal while the console runs on the slave
// end. At 100 x 30 the 80 x 25 screen starts at column (100 - 80) / 2 = 10 and row (30 - 25) / 2 =
// 2, counted from zero; the expected positions in the tests build on that.
struct TerminalConsoleTest : ::testing::Test {
    int master = -1, slave = -1;
    termios saved{};
    void SetUp() override {
        winsize ws{};
        ws.ws_col = 100;
        ws.ws_row = 30;
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &ws), 0);
        // Non-blocking, so that a read or write on the test's side fails instead of hanging the
        // test.
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        // Taken before any console starts; the restore checks compare against it.
        tcgetattr(slave, &saved);
        setenv("TERM", "xterm-256color", 1);
    }
    void TearDown() override {
        // Has to come before the closes, since restoring the modes and the screen needs the slave
        // still open. A test that has already stopped the console does no harm, as a second stop
        // does nothing.
        stopConsole();
        close(slave);
        close(master);
    }
    std::string output() {
        std::string all;
        char buffer[65536];
        for (;;) {
            pollfd p{master, POLLIN, 0};
            // Output counts as finished after 50 ms of silence. What is read is gone, so each call
            // returns only the bytes sent since the last one, and some tests call it just to
            // discard them.
            if (poll(&p, 1, 50) <= 0) break;
            ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) break;
            all.append(buffer, std::size_t(n));
        }
        return all;
    }
    void type(const std::string& bytes) { ASSERT_EQ(write(master, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    // Returns the result so that the test can ASSERT on it in its own body; the EXPECT inside adds
    // the console's error text.
    bool start() {
        std::string error;
        bool ok = detail::startTerminalConsoleOn(slave, slave, error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
};

TEST_F(TerminalConsoleTest, SetsUpRawModesAndRestoresThem) {
    ASSERT_TRUE(start());
    std::string setup = output();
    EXPECT_NE(setup.find("\x1b[?1049h"), std::string::npos);            // alternate screen
    EXPECT_NE(setup.find("\x1b[?1003h\x1b[?1006h"), std::string::npos);  // mouse reports
    termios raw{};
    tcgetattr(slave, &raw);
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO), 0u);
    // With the interrupt character disabled, Ctrl-C arrives as byte 3 and not as a signal, which
    // the next test relies on.
    EXPECT_EQ(raw.c_cc[VINTR], _POSIX_VDISABLE);
    // With ICRNL set, Enter would arrive as 10 instead of 13, and IXON would keep Ctrl-S and
    // Ctrl-Q from the program.
    EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0u);
    EXPECT_TRUE(consoleActive());
    EXPECT_TRUE(colourDisplay());
    EXPECT_EQ(getVideoMode(), 3);
    stopConsole();
    std::string restore = output();
    // The mouse modes are switched off in the reverse order of the setup.
    EXPECT_NE(restore.find("\x1b[?1006l\x1b[?1003l"), std::string::npos);
    EXPECT_NE(restore.find("\x1b[?1049l"), std::string::npos);
    termios after{};
    tcgetattr(slave, &after);
    EXPECT_EQ(after.c_lflag, saved.c_lflag);
    EXPECT_EQ(after.c_iflag, saved.c_iflag);
    EXPECT_EQ(after.c_cc[VINTR], saved.c_cc[VINTR]);
    stopConsole();  // idempotent
    EXPECT_FALSE(consoleActive());
}

TEST_F(TerminalConsoleTest, KeysAndMouseReportsArriveDecoded) {
    ASSERT_TRUE(start());
    ASSERT_NE(mouseDriverReset(), 0);
    // The report's 11;3 is cell (10, 2) from zero, exactly the screen's origin, hence (0, 0).
    type("\x03\x1bOP\x1b[<0;11;3M\r");  // Ctrl-C, F1, a click at screen (0, 0)
    EXPECT_EQ(keyRead(), 3);
    EXPECT_EQ(keyRead(), key::F1);
    // Reading Enter passes over the click that came before it, so the press is already counted
    // below.
    EXPECT_EQ(keyRead(), key::Enter);
    EXPECT_EQ(mouseDriverPresses(0), 1);
    int x, y;
    mouseDriverStatus(x, y);
    EXPECT_EQ(x, 0);  // the screen starts at terminal column 10, row 2
    EXPECT_EQ(y, 0);
    type("\x1b");  // a lone Esc comes after the timeout
    EXPECT_EQ(keyRead(), key::Esc);
    type("zq");
    EXPECT_EQ(keyAvailable(), 1);
    keyFlush();
    // The flush drops both z and q, so the wait that follows can only end by its deadline.
    EXPECT_EQ(keyAvailable(), 0);
    EXPECT_EQ(waitInput(monotonicMs() + 30), kInputTimeout);
}

TEST_F(TerminalConsoleTest, PresentSendsOnlyChangesAndCountsThem) {
    ASSERT_TRUE(start());
    present();
    // Discards the setup and the first full paint, so that the bytes compared later belong to the
    // one changed cell.
    output();
    long long before = consoleBytesSent();
    videoCell(0, 0) = Cell{0xC9, 0x1F};
    present();
    std::string bytes = output();
    // The counter must match what the terminal end received, byte for byte.
    EXPECT_EQ(consoleBytesSent() - before, (long long)bytes.size());
    EXPECT_NE(bytes.find("╔"), std::string::npos);
    EXPECT_NE(bytes.find("\x1b[3;11H"), std::string::npos);  // centred in 100 x 30
    before = consoleBytesSent();
    present();
    // Nothing changed since the last present(), so not even a cursor sequence may go out.
    EXPECT_EQ(consoleBytesSent(), before);
    beep();
    EXPECT_EQ(output(), "\x07");
}

TEST_F(TerminalConsoleTest, EndOfInputAsksTheProgramToEnd) {
    ASSERT_TRUE(start());
    // Closing the master hangs up the slave, which the console sees as the end of its input.
    close(master);
    // Gives master a valid descriptor again, so that the close() in TearDown() does not hit a
    // closed number.
    master = open("/dev/null", O_RDONLY);
    EXPECT_EQ(waitInput(-1), kInputQuit);
    EXPECT_TRUE(quitRequested());
    // With the input gone, a key read gives Esc at once instead of waiting for ever.
    EXPECT_EQ(keyRead(), key::Esc);
}

TEST_F(TerminalConsoleTest, RefusesWhatIsNotATerminal) {
    std::string error;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    EXPECT_FALSE(detail::startTerminalConsoleOn(pipeFds[0], pipeFds[1], error));
    EXPECT_NE(error.find("terminal"), std::string::npos);
    close(pipeFds[0]);
    close(pipeFds[1]);
    // SetUp() sets TERM again for each test, so the changes here do not spread.
    setenv("TERM", "no-such-terminal-type", 1);
    EXPECT_FALSE(detail::startTerminalConsoleOn(slave, slave, error));
    EXPECT_NE(error.find("no-such-terminal-type"), std::string::npos);
    unsetenv("TERM");
    EXPECT_FALSE(detail::startTerminalConsoleOn(slave, slave, error));
    EXPECT_NE(error.find("TERM"), std::string::npos);
}

// A child process runs a terminal console on the pty and waits for keys;
// the parent sends it a signal. Returns the child's wait status.
int childStatusAfter(int slave, int sig) {
    // The child shares the slave, so the parent can watch its modes and check them after its
    // death.
    pid_t pid = fork();
    if (pid == 0) {
        rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);  // the fatal signals would leave core files
        std::string error;
        // Exit codes tell the outcomes apart: 90 is a console that did not start, 91 a quit
        // request seen, and 92 a loop that ran out after 1000 waits of 20 ms. _exit() skips the
        // exit handlers and buffers inherited from the test program.
        if (!detail::startTerminalConsoleOn(slave, slave, error)) _exit(90);
        for (int i = 0; i < 1000 && !quitRequested(); ++i) waitInput(monotonicMs() + 20);
        stopConsole();
        _exit(quitRequested() ? 91 : 92);
    }
    // Wait until the child has taken the terminal (raw modes); a loaded
    // machine may take seconds to start it.
    for (int i = 0; i < 5000; ++i) {
        termios t{};
        tcgetattr(slave, &t);
        // ICANON going off shows that the child has taken the terminal. A signal sent before the
        // console is set up could simply kill the child. The loop gives up after about ten
        // seconds, 5000 sleeps of 2 ms.
        if ((t.c_lflag & ICANON) == 0) break;
        usleep(2000);
    }
    kill(pid, sig);
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST_F(TerminalConsoleTest, EndingSignalsUnwindAndFatalOnesRestoreFirst) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        int status = childStatusAfter(slave, sig);
        ASSERT_TRUE(WIFEXITED(status)) << sig;
        // 91 means the signal only set the quit request and the child left its loop and stopped
        // the console in the normal way.
        EXPECT_EQ(WEXITSTATUS(status), 91) << "signal " << sig << " did not ask to end";
        termios t{};
        tcgetattr(slave, &t);
        EXPECT_EQ(t.c_lflag, saved.c_lflag) << sig;
        // Empties the pseudo-terminal, so that the next child does not block on a full buffer and
        // later searches see only that child's bytes.
        output();
    }
    for (int sig : {SIGSEGV, SIGQUIT, SIGABRT, SIGFPE, SIGBUS}) {
        int status = childStatusAfter(slave, sig);
        ASSERT_TRUE(WIFSIGNALED(status)) << sig;
        // The child must still die of the same signal after restoring, so that its parent sees the
        // true cause.
        EXPECT_EQ(WTERMSIG(status), sig);
        termios t{};
        tcgetattr(slave, &t);
        EXPECT_EQ(t.c_lflag, saved.c_lflag) << sig;
        EXPECT_NE(output().find("\x1b[?1049l"), std::string::npos) << sig;
    }
}

TEST_F(TerminalConsoleTest, TerminalWithoutColoursIsMonochrome) {
    setenv("TERM", "vt100", 1);
    std::string error;
    ASSERT_TRUE(detail::startTerminalConsoleOn(slave, slave, error)) << error;
    EXPECT_FALSE(colourDisplay());
    // Mode 7 is the monochrome text mode, against 3 on the colour terminal above.
    EXPECT_EQ(getVideoMode(), 7);
    EXPECT_EQ(mouseDriverReset(), 0);  // no mouse reports on a vt100
}

TEST_F(TerminalConsoleTest, DelaysInTheTerminalsControlStringsNeverReachTheScreen) {
    for (const char* type : {"vt100", "vt102", "vt220", "linux"}) {
        SCOPED_TRACE(type);
        setenv("TERM", type, 1);
        std::string error;
        ASSERT_TRUE(detail::startTerminalConsoleOn(slave, slave, error)) << error;
        // Every style, the cursor in both shapes and hidden, the bell.
        const uint8_t attributes[] = {0x07, 0x0F, 0x70, 0x01, 0x87, 0x1F, 0x4E, 0x00};
        // One row: a refresh must fit the pseudo-terminal's buffer.
        for (int i = 0; i < kScreenColumns; ++i)
            videoCell(i, 0) = Cell{uint8_t('A' + i % 26), attributes[i / 10]};
        std::string bytes;  // read after each refresh, so the terminal never blocks
        // A visible underline, a full block and the hidden cursor, so that each goes through its
        // own control strings.
        for (uint16_t shape : {uint16_t(0x0607), uint16_t(0x0007), uint16_t(0x2000)}) {
            setCursorShape(shape);
            setCursorPosition(5, 5);
            present();
            bytes += output();
        }
        beep();
        // Changing the blink setting makes the next present() repaint, which sends the attribute
        // strings once more.
        setBlink(0);
        present();
        bytes += output();
        stopConsole();
        bytes += output();
        // Terminfo writes a delay as "$<5>" inside a string. It is meant for the program that
        // sends the string; passed on as it is, the terminal would show it as text.
        EXPECT_EQ(bytes.find("$<"), std::string::npos) << bytes.substr(bytes.find("$<") - 20, 40);
        // Shows that the row was really drawn, so the missing "$<" means something. The attribute
        // changes every ten columns, so these seven letters share one and arrive unbroken.
        EXPECT_NE(bytes.find("ABCDEFG"), std::string::npos);
    }
}

}  // namespace
