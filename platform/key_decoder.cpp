// The terminal input decoder (see platform/internal/key_decoder.h).
#include "platform/internal/key_decoder.h"

#include "platform/keyboard.h"

namespace platform::detail {

namespace {

using Kind = InputEvent::Kind;

// Modifier bits as xterm encodes them (parameter - 1).
constexpr int kShift = 1, kAlt = 2, kCtrl = 4;

// Extended codes beyond the ones keyboard.h names.
constexpr int kF11 = 133, kF12 = 134;
constexpr int kShiftF1 = 212, kCtrlF1 = 222, kAltF1 = 232;
constexpr int kCtrlLeft = 243, kCtrlRight = 244, kCtrlEnd = 245, kCtrlPgDn = 246,
              kCtrlHome = 247;

// A key with the modifiers the PC keyboard has a code for; the others are
// dropped (Ctrl-Up, Alt-Left... have no 8-bit code).
int withModifiers(int code, int mods) {
    if (code >= key::F1 && code <= key::F10) {
        int i = code - key::F1;
        if (mods & kAlt) return kAltF1 + i;
        if (mods & kCtrl) return kCtrlF1 + i;
        if (mods & kShift) return kShiftF1 + i;
        return code;
    }
    if (code == kF11 || code == kF12) {
        int i = code - kF11;
        if (mods & kAlt) return 139 + i;
        if (mods & kCtrl) return 137 + i;
        if (mods & kShift) return 135 + i;
        return code;
    }
    if (mods & kCtrl) {
        switch (code) {
        case key::Left: return kCtrlLeft;
        case key::Right: return kCtrlRight;
        case key::End: return kCtrlEnd;
        case key::PgDn: return kCtrlPgDn;
        case key::Home: return kCtrlHome;
        default: break;
        }
    }
    return code;
}

// ESC [ n ~ (VT220, xterm, Linux console, rxvt, screen, tmux).
int tildeKey(int n) {
    switch (n) {
    case 1: case 7: return key::Home;
    case 2: return key::Ins;
    case 3: return key::Del;
    case 4: case 8: return key::End;
    case 5: return key::PgUp;
    case 6: return key::PgDn;
    case 11: return key::F1;
    case 12: return key::F2;
    case 13: return key::F3;
    case 14: return key::F4;
    case 15: return key::F5;
    case 17: return key::F6;
    case 18: return key::F7;
    case 19: return key::F8;
    case 20: return key::F9;
    case 21: return key::F10;
    case 23: return kF11;
    case 24: return kF12;
    // The Linux console and rxvt number shifted F3-F10 on from F12.
    case 25: return kShiftF1 + 2;
    case 26: return kShiftF1 + 3;
    case 28: return kShiftF1 + 4;
    case 29: return kShiftF1 + 5;
    case 31: return kShiftF1 + 6;
    case 32: return kShiftF1 + 7;
    case 33: return kShiftF1 + 8;
    case 34: return kShiftF1 + 9;
    default: return -1;
    }
}

// The letter after ESC [ (with or without parameters) or ESC O.
int letterKey(char c) {
    switch (c) {
    case 'A': return key::Up;
    case 'B': return key::Down;
    case 'C': return key::Right;
    case 'D': return key::Left;
    case 'H': return key::Home;
    case 'F': return key::End;
    case 'P': return key::F1;
    case 'Q': return key::F2;
    case 'R': return key::F3;
    case 'S': return key::F4;
    case 'Z': return key::ShiftTab;
    default: return -1;
    }
}

// ESC O x beyond the letters: the keypad in application mode, rxvt's
// Ctrl-arrows.
int ss3Key(char c) {
    switch (c) {
    case 'M': return key::Enter;
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    case 'X': return '=';
    case 'a': return key::Up;
    case 'b': return key::Down;
    case 'c': return kCtrlRight;
    case 'd': return kCtrlLeft;
    default:
        if (c >= 'p' && c <= 'y') return '0' + (c - 'p');
        return letterKey(c);
    }
}

void addKey(std::vector<InputEvent>& out, int code) {
    if (code >= 0 && code <= 255) out.push_back(InputEvent{Kind::Key, code, 0, 0});
}

// Up to three numeric parameters of a CSI sequence; absent ones are -1.
struct Params {
    int value[4] = {-1, -1, -1, -1};
    int count = 0;
};

Params parseParams(const std::string& text) {
    Params p;
    int field = 0;
    bool sub = false;  // after ':' (sub-parameters, ignored)
    for (char c : text) {
        if (c == ';') {
            if (++field >= 4) break;
            sub = false;
        } else if (c == ':') {
            sub = true;
        } else if (c >= '0' && c <= '9' && !sub) {
            int& v = p.value[field];
            v = (v < 0 ? 0 : v) * 10 + (c - '0');
            if (v > 100000) v = 100000;
        }
    }
    p.count = text.empty() ? 0 : field + 1;
    return p;
}

int modsOf(int parameter) { return parameter > 1 ? parameter - 1 : 0; }

// An SGR mouse report ESC [ < b ; x ; y M|m.
void sgrMouse(const Params& p, bool release, std::vector<InputEvent>& out) {
    int b = p.value[0], column = p.value[1] - 1, row = p.value[2] - 1;
    if (b < 0 || column < 0 || row < 0) return;
    if (b & 128) return;  // buttons 8-11
    if (b & 64) {
        int wheel = b & 3;
        if (wheel == 0) out.push_back(InputEvent{Kind::MouseWheel, -1, column, row});
        if (wheel == 1) out.push_back(InputEvent{Kind::MouseWheel, 1, column, row});
        return;  // 2, 3: sideways
    }
    if (b & 32) {
        out.push_back(InputEvent{Kind::MouseMove, 0, column, row});
        return;
    }
    static const int kButton[4] = {0, 2, 1, -1};  // terminal: left, middle, right
    int button = kButton[b & 3];
    out.push_back(InputEvent{Kind::MouseMove, 0, column, row});
    if (button < 0) return;
    out.push_back(InputEvent{release ? Kind::MouseRelease : Kind::MousePress, button, column, row});
}

// An X10 report ESC [ M b x y, each byte offset by 32. Releases do not
// say which button; they release all.
void x10Mouse(uint8_t b, uint8_t x, uint8_t y, std::vector<InputEvent>& out) {
    if (b < 32 || x < 33 || y < 33) return;
    int code = b - 32, column = x - 33, row = y - 33;
    if (code & 64) {
        if ((code & 3) < 2)
            out.push_back(InputEvent{Kind::MouseWheel, (code & 3) ? 1 : -1, column, row});
        return;
    }
    out.push_back(InputEvent{Kind::MouseMove, 0, column, row});
    if (code & 32) return;
    static const int kButton[3] = {0, 2, 1};
    if ((code & 3) == 3) {
        for (int button = 0; button < 3; ++button)
            out.push_back(InputEvent{Kind::MouseRelease, button, column, row});
    } else {
        out.push_back(InputEvent{Kind::MousePress, kButton[code & 3], column, row});
    }
}

// A complete CSI sequence: private marker (or 0), parameter text, final.
void csiSequence(char marker, const std::string& params, char final, std::vector<InputEvent>& out) {
    Params p = parseParams(params);
    if (marker == '<') {
        if (final == 'M' || final == 'm') sgrMouse(p, final == 'm', out);
        return;
    }
    if (marker != 0) return;  // replies to queries we never send
    switch (final) {
    case '~':
    case '$':   // rxvt: Shift
    case '^':   // rxvt: Ctrl
    case '@': { // rxvt: Ctrl-Shift
        int mods = final == '$' ? kShift : final == '^' ? kCtrl : final == '@' ? kCtrl | kShift
                                                                              : modsOf(p.value[1]);
        if (p.value[0] == 200 || p.value[0] == 201) return;  // paste brackets
        int code = tildeKey(p.value[0]);
        if (code >= 0) addKey(out, withModifiers(code, mods));
        return;
    }
    case 'a': addKey(out, key::Up); return;  // rxvt Shift-arrows
    case 'b': addKey(out, key::Down); return;
    case 'c': addKey(out, key::Right); return;
    case 'd': addKey(out, key::Left); return;
    default: break;
    }
    int code = letterKey(final);
    if (code < 0) return;
    addKey(out, withModifiers(code, modsOf(p.value[p.count > 1 ? 1 : 0])));
}

// Invalid: a broken sequence; `used` bytes of it are dropped.
enum class Parse { Done, Incomplete, Invalid };

// Length of the UTF-8 sequence a lead byte starts (1 when not a lead byte).
std::size_t utf8Length(uint8_t b) {
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 1;
}

// Decode one item at the start of `s`: Done with `used` bytes consumed,
// Incomplete when more bytes are needed.
Parse parseOne(const std::string& s, std::size_t& used, std::vector<InputEvent>& out) {
    const auto at = [&](std::size_t i) { return uint8_t(s[i]); };
    uint8_t b = at(0);
    if (b >= 0x80) {
        std::size_t n = utf8Length(b);
        std::size_t i = 1;
        while (i < n && i < s.size() && (at(i) & 0xC0) == 0x80) ++i;
        if (i < n && i == s.size()) return Parse::Incomplete;
        used = i;  // a broken sequence refuses what it has
        out.push_back(InputEvent{Kind::Refused, 0, 0, 0});
        return Parse::Done;
    }
    if (b != 0x1B) {
        used = 1;
        if (b == 0x7F) b = key::Backspace;
        if (b != 0) addKey(out, b);  // NUL (Ctrl-Space) has no plain code
        return Parse::Done;
    }
    if (s.size() < 2) return Parse::Incomplete;
    uint8_t c = at(1);
    if (c == '[') {
        if (s.size() < 3) return Parse::Incomplete;
        if (at(2) == '[') {  // Linux console F1-F5: ESC [ [ A-E
            if (s.size() < 4) return Parse::Incomplete;
            used = 4;
            if (at(3) >= 'A' && at(3) <= 'E') addKey(out, key::F1 + (at(3) - 'A'));
            return Parse::Done;
        }
        if (at(2) == 'M') {  // X10 mouse report
            if (s.size() < 6) return Parse::Incomplete;
            used = 6;
            x10Mouse(at(3), at(4), at(5), out);
            return Parse::Done;
        }
        std::size_t i = 2;
        char marker = 0;
        if (at(i) >= 0x3C && at(i) <= 0x3F) marker = char(at(i++));
        std::size_t paramsStart = i;
        for (;; ++i) {
            if (i >= s.size()) {
                if (i <= 40) return Parse::Incomplete;
                used = i;  // garbage: drop it all
                return Parse::Invalid;
            }
            uint8_t x = at(i);
            if (x >= 0x30 && x <= 0x3F) continue;
            // rxvt ends Shift-keys with '$', which is otherwise an intermediate.
            if (x == '$' && marker == 0 && i > paramsStart) break;
            if (x >= 0x20 && x <= 0x2F) continue;
            if (x >= 0x40 && x <= 0x7E) break;
            used = i;  // cut short by a control byte: read on from it
            return Parse::Invalid;
        }
        used = i + 1;
        std::string params = s.substr(paramsStart, i - paramsStart);
        csiSequence(marker, params, char(at(i)), out);
        return Parse::Done;
    }
    if (c == 'O') {
        if (s.size() < 3) return Parse::Incomplete;
        std::size_t i = 2;
        int mods = 0;
        while (i < s.size() && at(i) >= '0' && at(i) <= '9') mods = mods * 10 + (at(i++) - '0');
        if (i >= s.size()) {
            if (i <= 6) return Parse::Incomplete;
            used = i;
            return Parse::Invalid;
        }
        used = i + 1;
        int code = ss3Key(char(at(i)));
        if (code >= 0) addKey(out, withModifiers(code, modsOf(mods)));
        return Parse::Done;
    }
    if (c == 0x1B) {  // Esc pressed twice: the first is a plain Esc
        used = 1;
        addKey(out, key::Esc);
        return Parse::Done;
    }
    if (c >= 0x80) {  // Alt and a non-ASCII character: refuse the character
        used = 1;
        addKey(out, key::Esc);
        return Parse::Done;
    }
    used = 2;
    int code = altKeyCode(c == 0x7F ? key::Backspace : c);
    addKey(out, code >= 0 ? code : c);
    return Parse::Done;
}

}  // namespace

int altKeyCode(int ascii) {
    static const char kRows[] = "qwertyuiop[]\0\0asdfghjkl;'`\0\\zxcvbnm,./";
    if (ascii >= 'A' && ascii <= 'Z') ascii += 'a' - 'A';
    for (int i = 0; i < int(sizeof kRows) - 1; ++i)
        if (kRows[i] != 0 && kRows[i] == ascii) return 128 + 0x10 + i;
    if (ascii >= '1' && ascii <= '8') return 128 + 0x78 + (ascii - '1');
    switch (ascii) {
    case key::Esc: return 128 + 0x01;
    case key::Backspace: return 128 + 0x0E;
    case key::Enter: return 128 + 0x1C;
    default: return -1;
    }
}

void KeyDecoder::feed(const uint8_t* bytes, std::size_t count, int64_t nowMs,
                      std::vector<InputEvent>& out) {
    if (count == 0) return;
    if (!pending_.empty() && nowMs >= pendingDeadline()) resolvePartial(out);
    pending_.append(reinterpret_cast<const char*>(bytes), count);
    lastByteMs_ = nowMs;
    std::size_t start = 0;
    while (start < pending_.size()) {
        std::string rest = pending_.substr(start);
        std::size_t used = 0;
        Parse r = parseOne(rest, used, out);
        if (r == Parse::Incomplete) break;
        start += used;
    }
    pending_.erase(0, start);
}

void KeyDecoder::expire(int64_t nowMs, std::vector<InputEvent>& out) {
    if (!pending_.empty() && nowMs >= pendingDeadline()) resolvePartial(out);
}

void KeyDecoder::resolvePartial(std::vector<InputEvent>& out) {
    std::string s;
    s.swap(pending_);
    if (uint8_t(s[0]) >= 0x80) {
        out.push_back(InputEvent{Kind::Refused, 0, 0, 0});
        return;
    }
    // s starts with Esc: alone it is Esc; with one byte it is Alt and that
    // key (ESC O or ESC [ typed as Alt-O, Alt-[); anything longer is an
    // unfinished sequence and is dropped.
    if (s.size() == 1) {
        addKey(out, key::Esc);
    } else if (s.size() == 2) {
        int code = altKeyCode(uint8_t(s[1]));
        addKey(out, code >= 0 ? code : uint8_t(s[1]));
    }
}

}  // namespace platform::detail
