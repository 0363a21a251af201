// The terminal input decoder: bytes from the terminal in, PC key codes and
// mouse reports out. A pure state machine (no terminal, no clock of its
// own): the caller passes the time of each read, and calls expire() when
// pendingDeadline() passes without more input.
//
// Understood: ASCII and control bytes (DEL and BS are Backspace); xterm,
// VT220, Linux console, rxvt and screen/tmux function and cursor keys
// (ESC O x, ESC [ n ~, ESC [ [ x, CSI with xterm modifiers, rxvt's $ ^ @
// finals); Alt as an Esc prefix; xterm SGR mouse reports (ESC [ < b;x;y M
// or m) and the older X10 form (ESC [ M b x y). A lone Esc, or Esc and one
// byte, is taken as such once kEscTimeoutMs passes with nothing after it.
// Other escape sequences are swallowed whole. Each non-ASCII character
// (a UTF-8 sequence, or any byte >= 0x80) gives one Refused event.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::detail {

constexpr int64_t kEscTimeoutMs = 25;

struct InputEvent {
    enum class Kind { Key, Refused, MouseMove, MousePress, MouseRelease, MouseWheel };
    Kind kind = Kind::Key;
    int code = 0;    // Key: PC key code; press/release: 0 left, 1 right, 2 middle;
                     // wheel: notches, positive down
    int column = 0;  // mouse events: terminal cell, 0-based
    int row = 0;
    bool operator==(const InputEvent&) const = default;
};

class KeyDecoder {
public:
    // Decode `count` bytes read at nowMs, appending events to `out`.
    void feed(const uint8_t* bytes, std::size_t count, int64_t nowMs,
              std::vector<InputEvent>& out);
    // A partial sequence is waiting for more bytes.
    bool pending() const { return !pending_.empty(); }
    // When the partial sequence must be resolved (valid when pending()).
    int64_t pendingDeadline() const { return lastByteMs_ + kEscTimeoutMs; }
    // Resolve a partial sequence whose time has passed (a lone Esc, Alt and
    // one key, an unfinished character) into events.
    void expire(int64_t nowMs, std::vector<InputEvent>& out);
    void reset() { pending_.clear(); }

private:
    void resolvePartial(std::vector<InputEvent>& out);
    std::string pending_;
    int64_t lastByteMs_ = 0;
};

// The PC code of Alt plus an ASCII character, or -1 when it has none.
int altKeyCode(int ascii);

}  // namespace platform::detail
