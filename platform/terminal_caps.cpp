// Terminal capabilities from terminfo (ncursesw's libtinfo).
#include "platform/internal/terminal_caps.h"

#include <cstring>

#include <curses.h>
#include <term.h>

namespace platform::detail {

namespace {

std::string cap(const char* name) {
    char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    return s;
}

// Every control string goes through tputs, which applies the entry's
// padding rules: a delay such as "$<5>" becomes pad characters or nothing,
// never text on the screen. Its output is gathered here, so that a whole
// refresh still leaves in one write.
std::string* padded = nullptr;
int gather(int c) {
    padded->push_back(char(c));
    return c;
}

std::string withPadding(const char* s) {
    std::string out;
    if (s == nullptr) return out;
    padded = &out;
    tputs(s, 1, gather);
    padded = nullptr;
    return out;
}

// A control string without parameters, ready to send.
std::string plainCap(const char* name) { return withPadding(cap(name).c_str()); }

bool startsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

int loadTerminfo(const char* terminalName, int fd) {
    int status = 0;
    if (setupterm(terminalName, fd, &status) == OK) return 0;
    return status == 0 ? 1 : 2;
}

void unloadTerminfo() {
    if (cur_term != nullptr) del_curterm(cur_term);
    cur_term = nullptr;
}

int terminfoNumber(const char* name) { return tigetnum(name); }

std::string expandCapability(const std::string& capability, int a) {
    if (capability.empty()) return {};
    return withPadding(tiparm(capability.c_str(), a));
}

std::string expandCapability(const std::string& capability, int a, int b) {
    if (capability.empty()) return {};
    return withPadding(tiparm(capability.c_str(), a, b));
}

TerminalCaps xtermCaps() {
    TerminalCaps c;
    c.cursorAddress = "\x1b[%i%p1%d;%p2%dH";
    c.exitAttributes = "\x1b(B\x1b[m";
    c.bold = "\x1b[1m";
    c.blink = "\x1b[5m";
    c.reverse = "\x1b[7m";
    c.underline = "\x1b[4m";
    c.foreground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    c.background = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
    c.hideCursor = "\x1b[?25l";
    c.showCursor = "\x1b[?12l\x1b[?25h";
    c.clearScreen = "\x1b[H\x1b[2J";
    c.bellSequence = "\x07";
    c.enterScreen = "\x1b[?1049h\x1b[22;0;0t";
    c.exitScreen = "\x1b[?1049l\x1b[23;0;0t";
    c.depth = ColourDepth::Sixteen;
    c.cursorStyles = true;
    c.lastCellScrolls = false;
    c.mouse = true;
    return c;
}

TerminalCaps capsFromTerminfo(const char* terminalName) {
    TerminalCaps c;
    // The parameterised strings are padded when expandCapability fills them.
    c.cursorAddress = cap("cup");
    c.exitAttributes = plainCap("sgr0");
    c.bold = plainCap("bold");
    c.blink = plainCap("blink");
    c.reverse = plainCap("rev");
    c.underline = plainCap("smul");
    c.foreground = cap("setaf");
    c.background = cap("setab");
    c.hideCursor = plainCap("civis");
    c.showCursor = plainCap("cnorm");
    c.clearScreen = plainCap("clear");
    c.bellSequence = plainCap("bel");
    if (c.bellSequence.empty()) c.bellSequence = "\x07";
    c.enterScreen = plainCap("smcup");
    c.exitScreen = plainCap("rmcup");
    int colours = tigetnum("colors");
    if (colours >= 16 && !c.foreground.empty() && !c.background.empty())
        c.depth = ColourDepth::Sixteen;
    else if (colours >= 8 && !c.foreground.empty() && !c.background.empty())
        c.depth = ColourDepth::Eight;
    else
        c.depth = ColourDepth::Monochrome;
    c.lastCellScrolls = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
    // Cursor styles: the Ss extension where the entry has it; otherwise the
    // families known to take DECSCUSR. Others show only visible or hidden
    // (an unknown control could print as text on them).
    const char* name = terminalName != nullptr ? terminalName : "";
    c.cursorStyles = !cap("Ss").empty() || startsWith(name, "xterm") ||
                     startsWith(name, "tmux") || startsWith(name, "screen") ||
                     startsWith(name, "rxvt-unicode") || startsWith(name, "alacritty") ||
                     startsWith(name, "foot") || startsWith(name, "kitty") ||
                     startsWith(name, "vte") || startsWith(name, "gnome") ||
                     startsWith(name, "st-") || startsWith(name, "wezterm");
    // Mouse reports: the entry names a mouse key (kmous) or xterm's mouse
    // format (XM). The Linux console has neither, and then there is no mouse.
    c.mouse = !cap("kmous").empty() || !cap("XM").empty();
    return c;
}

}  // namespace platform::detail
