/*
 * Feeds KeyDecoder literal terminal byte strings and compares the InputEvents that come out. The
 * table-driven suites go through decode(), which feeds a whole string at time 0 and then expires
 * it, so a lone Esc or an unfinished sequence is settled before the comparison. Key cases are
 * reduced to plain ints by keysOf(), while mouse cases compare whole events. The tests about
 * timing call feed() and expire() themselves with chosen clock values, and the last test checks
 * that split reads and noise leave the decoder in order.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/internal/key_decoder.h"
#include "platform/keyboard.h"

namespace {

using namespace platform;
using platform::detail::InputEvent;
using platform::detail::KeyDecoder;
using Kind = InputEvent::Kind;

// Feed all bytes at time 0, then let the Esc timeout pass.
std::vector<InputEvent> decode(const std::string& bytes) {
    KeyDecoder d;
    std::vector<InputEvent> out;
    d.feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0, out);
    d.expire(1000, out);
    // Checked for every caller, so a case that leaves bytes waiting fails even if its events
    // match. It is an EXPECT because gtest's ASSERT macros need a function that returns void.
    EXPECT_FALSE(d.pending()) << bytes;
    return out;
}

std::vector<int> keysOf(const std::vector<InputEvent>& events) {
    std::vector<int> keys;
    // A non-key event becomes -100 minus its kind, so it keeps its place in the order of keys: a
    // kind of value 2 would read -102.
    for (const auto& e : events) keys.push_back(e.kind == Kind::Key ? e.code : -100 - int(e.kind));
    return keys;
}

// Test names from the case descriptions.
template <class Info>
std::string caseName(const Info& info) {
    std::string n;
    // gtest takes only letters, digits and underscores in these names, so "esc esc" becomes
    // "esc_esc". Two names that differ only in punctuation would collide, and gtest rejects
    // duplicates. The uint8_t cast keeps isalnum() defined for negative chars.
    for (char c : std::string(info.param.name)) n += std::isalnum(uint8_t(c)) ? c : '_';
    return n;
}

// Must follow the same formula as keysOf(), or refused characters in the table would no longer
// match.
constexpr int kRefused = -100 - int(Kind::Refused);

struct KeyCase {
    const char* name;
    // A std::string and not a char pointer, so that a case can hold a NUL when it is built with an
    // explicit length.
    std::string bytes;
    std::vector<int> keys;
};

class KeySequences : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeySequences, DecodeToPcKeyCodes) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(keysOf(decode(c.bytes)), c.keys) << c.name;
}

// Literals such as "\x1b" "e" are split because a hex escape takes every hex digit after it, and
// "\x1be" would be one oversized character. Cases that end inside a sequence depend on the
// expire() in decode(): "\x1b[" becomes Alt-[ (154) only once nothing more can follow, while
// "\x1b[1;5" gives no event at all.
const KeyCase kKeyCases[] = {
    {"plain text", "aZ9 ~", {'a', 'Z', '9', ' ', '~'}},
    {"enter, tab, ctrl-c", "\r\t\x03", {13, 9, 3}},
    {"DEL and BS are backspace", "\x7f\x08", {8, 8}},
    {"NUL has no code", std::string("\0x", 2), {'x'}},
    {"lone esc", "\x1b", {27}},
    {"esc esc", "\x1b\x1b", {27, 27}},
    // xterm / VT220
    {"xterm SS3 F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {key::F1, key::F2, key::F3, key::F4}},
    {"vt220 F1-F10", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
     {187, 188, 189, 190, 191, 192, 193, 194, 195, 196}},
    {"F11 F12", "\x1b[23~\x1b[24~", {133, 134}},
    {"cursor keys normal", "\x1b[A\x1b[B\x1b[C\x1b[D", {key::Up, key::Down, key::Right, key::Left}},
    {"cursor keys application", "\x1bOA\x1bOB\x1bOC\x1bOD", {key::Up, key::Down, key::Right, key::Left}},
    {"home end xterm", "\x1b[H\x1b[F\x1bOH\x1bOF", {key::Home, key::End, key::Home, key::End}},
    {"editing keys", "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~",
     {key::Home, key::Ins, key::Del, key::End, key::PgUp, key::PgDn}},
    {"shift tab", "\x1b[Z", {key::ShiftTab}},
    {"xterm modifiers on F keys", "\x1b[1;2P\x1b[1;5Q\x1b[1;3R\x1b[15;2~\x1b[21;5~", {212, 223, 234, 216, 231}},
    {"xterm ctrl arrows", "\x1b[1;5D\x1b[1;5C\x1b[1;5H\x1b[1;5F\x1b[6;5~", {243, 244, 247, 245, 246}},
    {"modifiers without a PC code are dropped", "\x1b[1;5A\x1b[1;2B\x1b[1;3C", {key::Up, key::Down, key::Right}},
    {"old xterm SS3 modifiers", "\x1bO2P\x1bO5S", {212, 225}},
    {"keypad application mode", "\x1bOp\x1bOy\x1bOM\x1bOk\x1bOn", {'0', '9', 13, '+', '.'}},
    // Linux console
    {"linux console F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {187, 188, 189, 190, 191}},
    {"linux console shifted F keys", "\x1b[25~\x1b[34~", {214, 221}},
    // rxvt
    {"rxvt home end", "\x1b[7~\x1b[8~", {key::Home, key::End}},
    {"rxvt shift and ctrl finals", "\x1b[11$\x1b[11^\x1b[3$\x1b[7^", {212, 222, key::Del, 247}},
    {"rxvt shift and ctrl arrows", "\x1b[a\x1b[d\x1bOd\x1bOc", {key::Up, key::Left, 243, 244}},
    // screen / tmux
    {"screen and tmux", "\x1b[1~\x1b[4~\x1bOP\x1b[5~", {key::Home, key::End, key::F1, key::PgUp}},
    // Alt as an Esc prefix
    {"alt letters", "\x1bx\x1bX\x1b" "e\x1bh\x1bq\x1bm", {173, 173, 146, 163, 144, 178}},
    {"alt digits and others", "\x1b" "1\x1b" "8\x1b\r\x1b\x7f", {248, 255, 156, 142}},
    {"alt without a PC code gives the key", "\x1b" "9\x1b=", {'9', '='}},
    {"alt O and alt [ alone", "\x1bO", {152}},
    {"alt [ alone", "\x1b[", {154}},
    // Non-ASCII
    {"utf-8 characters refused one each", "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80z", {'a', kRefused, kRefused, kRefused, 'z'}},
    {"stray continuation byte", "\x80x", {kRefused, 'x'}},
    {"broken utf-8", "\xc3x", {kRefused, 'x'}},
    {"unfinished utf-8 at the end", "\xe2\x82", {kRefused}},
    // Swallowed
    {"unknown CSI swallowed", "\x1b[?1;2cX\x1b[200~Y\x1b[99~Z", {'X', 'Y', 'Z'}},
    {"focus reports swallowed", "\x1b[I\x1b[Oa", {'a'}},
    {"CSI cut short by esc", "\x1b[1\x1b[A", {key::Up}},
    {"unfinished CSI dropped", "\x1b[1;5", {}},
};

// One test is made per row, so a new row only needs a name that stays unique after caseName().
INSTANTIATE_TEST_SUITE_P(Dialects, KeySequences, ::testing::ValuesIn(kKeyCases),
                         caseName<::testing::TestParamInfo<KeyCase>>);

// The PC codes of Alt with a key, Alt-Esc among them (the terminal sends
// Esc twice for it, which reads as two Escs, so only the table gives it).
TEST(KeyDecoder, AltCodesOfLettersDigitsAndControlKeys) {
    struct Case {
        int key, code;
    };
    const Case cases[] = {
        {key::Esc, 129}, {key::Backspace, 142}, {key::Enter, 156}, {'q', 144},
        {'M', 178},      {'1', 248},            {'8', 255},        {'9', -1},
    };
    // Letters count alike in either case: 'M' gives 178 here, as Esc and a small m do in the table
    // above. -1 means there is no PC code, and the decoder then gives the bare key, as for Esc 9.
    for (const Case& c : cases) EXPECT_EQ(platform::detail::altKeyCode(c.key), c.code) << c.key;
}

TEST(KeyDecoder, EscWaitsForTheTimeoutBeforeItCounts) {
    KeyDecoder d;
    std::vector<InputEvent> out;
    d.feed(reinterpret_cast<const uint8_t*>("\x1b"), 1, 100, out);
    EXPECT_TRUE(out.empty());
    ASSERT_TRUE(d.pending());
    // The Esc was fed at 100 and may wait 25, hence 125. One tick earlier, at 124, expire() must
    // still hold it back.
    EXPECT_EQ(d.pendingDeadline(), 125);
    d.expire(124, out);
    EXPECT_TRUE(out.empty());
    // The rest of a sequence split across reads still makes one key.
    d.feed(reinterpret_cast<const uint8_t*>("[1"), 2, 110, out);
    // Both later pieces arrive before 125, so the Esc is still open and the three reads join into
    // "\x1b[11~", which is F1.
    d.feed(reinterpret_cast<const uint8_t*>("1~"), 2, 120, out);
    EXPECT_EQ(keysOf(out), std::vector<int>{key::F1});
    out.clear();
    d.feed(reinterpret_cast<const uint8_t*>("\x1b"), 1, 200, out);
    // The deadline itself counts as passed: 200 + 25 = 225 already gives the Esc.
    d.expire(225, out);
    EXPECT_EQ(keysOf(out), std::vector<int>{key::Esc});
}

TEST(KeyDecoder, AKeyAfterTheTimeoutIsNotAlt) {
    KeyDecoder d;
    std::vector<InputEvent> out;
    d.feed(reinterpret_cast<const uint8_t*>("\x1b"), 1, 0, out);
    // No expire() is called in between, so feed() itself has to see that the Esc from time 0 ran
    // out at 25. Otherwise the two bytes would read as Alt-X, 173.
    d.feed(reinterpret_cast<const uint8_t*>("x"), 1, 30, out);
    EXPECT_EQ(keysOf(out), (std::vector<int>{key::Esc, 'x'}));
}

struct MouseCase {
    const char* name;
    std::string bytes;
    // After the kind come the button, wheel step or key code, then the column and the row, both
    // counted from zero.
    std::vector<InputEvent> events;
};

class MouseReports : public ::testing::TestWithParam<MouseCase> {};

TEST_P(MouseReports, DecodeToMouseEvents) {
    const MouseCase& c = GetParam();
    EXPECT_EQ(decode(c.bytes), c.events) << c.name;
}

// Reports count cells from one, so "10;5" is expected as (9, 4). A press or release is preceded by
// a move to its cell, but a wheel step is not, and wheel code 66 gives nothing. Middle and right
// trade numbers: report button 2 becomes 1, and 1 becomes 2. An X10 release does not say which
// button it was, so all three are released.
const MouseCase kMouseCases[] = {
    {"sgr left press and release", "\x1b[<0;10;5M\x1b[<0;10;5m",
     {{Kind::MouseMove, 0, 9, 4}, {Kind::MousePress, 0, 9, 4},
      {Kind::MouseMove, 0, 9, 4}, {Kind::MouseRelease, 0, 9, 4}}},
    {"sgr right and middle", "\x1b[<2;1;1M\x1b[<1;80;25M",
     {{Kind::MouseMove, 0, 0, 0}, {Kind::MousePress, 1, 0, 0},
      {Kind::MouseMove, 0, 79, 24}, {Kind::MousePress, 2, 79, 24}}},
    {"sgr motion with and without a button", "\x1b[<35;3;4M\x1b[<32;5;6M",
     {{Kind::MouseMove, 0, 2, 3}, {Kind::MouseMove, 0, 4, 5}}},
    {"sgr wheel", "\x1b[<64;1;1M\x1b[<65;1;1M\x1b[<66;1;1M",
     {{Kind::MouseWheel, -1, 0, 0}, {Kind::MouseWheel, 1, 0, 0}}},
    {"sgr with modifiers", "\x1b[<16;2;2M", {{Kind::MouseMove, 0, 1, 1}, {Kind::MousePress, 0, 1, 1}}},
    {"sgr large coordinates", "\x1b[<0;300;120M", {{Kind::MouseMove, 0, 299, 119}, {Kind::MousePress, 0, 299, 119}}},
    {"x10 press and release", "\x1b[M !!\x1b[M#!!",
     {{Kind::MouseMove, 0, 0, 0}, {Kind::MousePress, 0, 0, 0},
      {Kind::MouseMove, 0, 0, 0}, {Kind::MouseRelease, 0, 0, 0},
      {Kind::MouseRelease, 1, 0, 0}, {Kind::MouseRelease, 2, 0, 0}}},
    {"keys around a report", "a\x1b[<0;2;3Mb",
     {{Kind::Key, 'a', 0, 0}, {Kind::MouseMove, 0, 1, 2}, {Kind::MousePress, 0, 1, 2}, {Kind::Key, 'b', 0, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Sgr, MouseReports, ::testing::ValuesIn(kMouseCases),
                         caseName<::testing::TestParamInfo<MouseCase>>);

TEST(KeyDecoder, ArbitraryBytesNeverStickOrCrash) {
    // Every split of a mixed stream gives the same events as one read.
    const std::string stream = "q\x1b[<0;10;5M\x1b[15;2~\xc3\xa9\x1bOP\x1b[[Bz\x1bx";
    std::vector<InputEvent> whole = decode(stream);
    // The cut runs from 1 to size - 1, so neither piece is empty and each inner byte boundary is
    // tried once.
    for (std::size_t cut = 1; cut < stream.size(); ++cut) {
        KeyDecoder d;
        std::vector<InputEvent> out;
        d.feed(reinterpret_cast<const uint8_t*>(stream.data()), cut, 0, out);
        // Time 1 is well inside the Esc timeout, so an Esc just before the cut still joins the
        // bytes after it.
        d.feed(reinterpret_cast<const uint8_t*>(stream.data()) + cut, stream.size() - cut, 1, out);
        d.expire(1000, out);
        EXPECT_EQ(out, whole) << "cut at " << cut;
    }
    // A fixed seed makes a failing round repeatable, and the uint32_t arithmetic wraps without
    // undefined behaviour.
    uint32_t seed = 12345;
    for (int round = 0; round < 2000; ++round) {
        std::string noise;
        for (int i = 0; i < 12; ++i) {
            seed = seed * 1103515245 + 12345;
            static const char kBytes[] = "\x1b[O<;0159~MmAP$^\xc3\xa9x";
            // The bytes are ones that open, fill or end sequences, so twelve of them often form
            // partial ones. The - 1 leaves out the literal's closing NUL.
            noise += kBytes[(seed >> 16) % (sizeof kBytes - 1)];
        }
        // The events are ignored; the check is the one inside decode() that nothing is still
        // pending.
        decode(noise);
    }
}

}  // namespace
