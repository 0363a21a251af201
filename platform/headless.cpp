// The headless console: a script of input items, a driven clock and the
// screen as last presented, for tests.
#include "platform/headless.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <variant>

#include "platform/clock.h"
#include "platform/critical.h"
#include "platform/internal/civil_time.h"
#include "platform/internal/mouse_input.h"
#include "platform/internal/state.h"
#include "platform/keyboard.h"
#include "platform/video.h"

namespace platform::headless {

namespace {

using detail::state;

// Test calls append items to a deque, and the program's waits use them up from the front, turning
// them into changes of the shared state(): queued keys, mouse reports, clock steps, the quit flag.
// Waits and polls leave the work to take() except for clock steps, while the cooked readers also
// pick out keys themselves. In the other direction present() copies the cells into the screen that
// the query functions read. start() must come first, because active(), through which tests reach
// the console, aborts when no headless console is installed.
struct KeyItem { int code; };
struct MoveItem { int column, row; bool relative; };
struct ButtonItem { int button; bool press; };
struct WheelItem { int notches; };
// The count is lowered in place as waits and sleeps use parts of it; the item leaves the script
// when it reaches zero.
struct AdvanceItem { int64_t ms; };
struct CallItem { std::function<void()> callback; };
struct QuitItem {};
using Item = std::variant<KeyItem, MoveItem, ButtonItem, WheelItem, AdvanceItem, CallItem,
                          QuitItem>;

// A test that leaves the program waiting would otherwise hang: after this
// many Esc answers to an empty script the process ends.
constexpr int kMaxExhaustedReads = 1000;
// A loop that only polls (keyAvailable) on an empty script never waits;
// it is stopped after this many polls.
constexpr long kMaxIdlePolls = 10000000;

class HeadlessConsole final : public detail::ConsoleBackend {
public:
    explicit HeadlessConsole(Options options) : options_(options) {}

    // Tests read this copy, so cells the program has changed but not yet presented stay invisible
    // to them.
    void present(bool) override {
        const auto& v = state().video;
        std::memcpy(screen_, v.cells, sizeof screen_);
        cursorColumn_ = v.cursorColumn;
        cursorRow_ = v.cursorRow;
        cursorShape_ = v.cursorShape;
    }
    void beep() override { ++beeps_; }

    // Handles at most one script item per call. A negative deadline means none. With the clock at
    // 100, a step of 500 and a deadline of 300, the clock stops at 300 and 300 ms of the step stay
    // at the front.
    void wait(int64_t deadlineMs) override {
        idlePolls_ = 0;
        if (script_.empty()) {
            answerExhausted();
            return;
        }
        Item& item = script_.front();
        if (auto* a = std::get_if<AdvanceItem>(&item)) {
            auto& c = state().clock;
            int64_t step = a->ms;
            // Time passes up to the deadline; the rest waits for the next wait.
            if (deadlineMs >= 0 && c.drivenMs + step > deadlineMs) step = deadlineMs - c.drivenMs;
            // A deadline already behind the clock gives a negative step, which would turn the
            // clock back and lengthen the item.
            if (step < 0) step = 0;
            c.drivenMs += step;
            a->ms -= step;
            if (a->ms <= 0) script_.pop_front();
            return;
        }
        take();
    }

    // Takes nothing while a key is still queued, so the script stays in step with what the program
    // has read. A clock step at the front holds up later items until a wait, a sleep or a cooked
    // read uses it.
    void poll() override {
        if (script_.empty()) {
            exhausted_ = true;
            if (++idlePolls_ > kMaxIdlePolls) fail("the program polls for keys forever");
            return;
        }
        // Items that take no time happen now; a clock step stops the poll.
        while (!script_.empty() && state().keys.empty() &&
               !std::holds_alternative<AdvanceItem>(script_.front()))
            take();
    }

    // Keys still in the script are typed later, when the program waits.
    void flushTypeAhead() override {}

    // The clock moves by the full time even when the script has fewer pauses. Sleeping 100 with
    // steps of 30 and 200 in front removes the first and leaves 130 of the second; an item of
    // another kind ends the loop and stays for later.
    void sleep(int64_t ms) override {
        idlePolls_ = 0;
        auto& c = state().clock;
        c.drivenMs += ms;
        // A sleep uses up the pauses the script puts before its next items.
        while (ms > 0 && !script_.empty()) {
            auto* a = std::get_if<AdvanceItem>(&script_.front());
            if (a == nullptr) break;
            int64_t used = std::min(ms, a->ms);
            a->ms -= used;
            ms -= used;
            if (a->ms <= 0) script_.pop_front();
        }
    }

    // A key on the ordinary screen is the script's next key.
    int readCookedKey(const char* prompt) override {
        cooked_ += prompt != nullptr ? prompt : "";
        for (;;) {
            if (script_.empty()) {
                exhausted_ = true;
                return -1;
            }
            if (auto* k = std::get_if<KeyItem>(&script_.front())) {
                // The code is copied first because pop_front destroys the item k points into.
                int code = k->code;
                script_.pop_front();
                cooked_ += "\n";
                return code;
            }
            if (auto* a = std::get_if<AdvanceItem>(&script_.front())) {
                // There is no deadline here, so the step is used whole.
                state().clock.drivenMs += a->ms;
                script_.pop_front();
            } else {
                take();
            }
        }
    }

    // Lines for the command interpreter come from the script's keys up to
    // Enter; the prompt and the line are kept as the terminal would show them.
    bool readCookedLine(const char* prompt, std::string& line) override {
        line.clear();
        cooked_ += prompt != nullptr ? prompt : "";
        for (;;) {
            if (script_.empty()) {
                exhausted_ = true;
                if (!line.empty()) cooked_ += line + "\n";
                // Input that ends without Enter still counts as a line if something was typed; the
                // next call on the empty script then returns false.
                return !line.empty();
            }
            auto* k = std::get_if<KeyItem>(&script_.front());
            if (k == nullptr) {
                if (auto* a = std::get_if<AdvanceItem>(&script_.front())) {
                    state().clock.drivenMs += a->ms;
                    script_.pop_front();
                } else {
                    // Keys and clock steps are handled here, so take() gets only mouse, callback
                    // and quit items.
                    take();
                }
                continue;
            }
            int code = k->code;
            script_.pop_front();
            if (code == key::Enter) {
                cooked_ += line + "\n";
                return true;
            }
            // Backspace on an empty line does nothing, and codes outside 32 to 126 are dropped
            // without echo.
            if (code == key::Backspace) {
                if (!line.empty()) line.pop_back();
            } else if (code >= 32 && code < 127) {
                line += char(code);
            }
        }
    }

    bool colour() const override { return options_.colour; }
    bool mouse() const override { return options_.mouse; }

    void add(Item item) { script_.push_back(std::move(item)); }

    Options options_;
    std::deque<Item> script_;
    Cell screen_[kScreenColumns * kScreenRows];
    int cursorColumn_ = 0, cursorRow_ = 0;
    uint16_t cursorShape_ = 0x2000;
    int beeps_ = 0;
    int exhaustedReads_ = 0;
    long idlePolls_ = 0;
    bool exhausted_ = false;
    std::string cooked_;

private:
    // Ends the process with SIGABRT and does not return, so callers need no path after it.
    [[noreturn]] static void fail(const char* why) {
        std::fprintf(stderr,
                     "headless console: the input script is exhausted and %s; "
                     "the test would never end (add keys to its script)\n",
                     why);
        std::fflush(stderr);
        std::abort();
    }

    void answerExhausted() {
        exhausted_ = true;
        // The count runs for the life of the console and is not reset by later items, so the
        // 1001st empty wait aborts even if keys came in between.
        if (++exhaustedReads_ > kMaxExhaustedReads)
            fail("the program went on waiting after 1000 Esc keys");
        state().keys.push_back(key::Esc);
    }

    // Carry out the first item of the script.
    void take() {
        // The item is moved out and removed before it acts, because a callback may add to the
        // script or wait for input itself, which would invalidate a reference to the front.
        Item item = std::move(script_.front());
        script_.pop_front();
        if (auto* k = std::get_if<KeyItem>(&item)) {
            state().keys.push_back(uint8_t(k->code));
        } else if (auto* m = std::get_if<MoveItem>(&item)) {
            int column = m->column, row = m->row;
            // A relative move is resolved only now, from the cell reported last, so it follows the
            // moves before it in the script. From column 78 a move by 5 gives 83, which the clamp
            // below turns into 79.
            if (m->relative) {
                column += state().mouse.reportColumn;
                row += state().mouse.reportRow;
            }
            detail::mouseReportCell(std::clamp(column, 0, kScreenColumns - 1),
                                    std::clamp(row, 0, kScreenRows - 1));
        } else if (auto* b = std::get_if<ButtonItem>(&item)) {
            if (b->press)
                detail::mouseReportPress(b->button);
            else
                detail::mouseReportRelease(b->button);
        } else if (auto* w = std::get_if<WheelItem>(&item)) {
            detail::mouseReportWheel(w->notches);
        } else if (auto* c = std::get_if<CallItem>(&item)) {
            // Presenting first lets the callback read what the program has drawn so far, even if
            // it has not presented it yet.
            platform::present();
            c->callback();
        } else if (std::holds_alternative<QuitItem>(item)) {
            state().quit = 1;
        }
    }
};

HeadlessConsole* active() {
    auto* c = dynamic_cast<HeadlessConsole*>(state().console);
    if (c == nullptr) {
        std::fprintf(stderr, "headless console: used before headless::start()\n");
        std::abort();
    }
    return c;
}

// Cells outside the screen read as a blank one, which is static so that the returned reference
// stays valid.
const Cell& shownCell(int column, int row) {
    static const Cell blank{};
    if (column < 0 || column >= kScreenColumns || row < 0 || row >= kScreenRows) return blank;
    return active()->screen_[row * kScreenColumns + column];
}

}  // namespace

// The state is set before the closing present(), which copies it into the new console; queries
// made right after start() therefore see the cleared screen and its cursor.
void start(Options options) {
    auto* console = new HeadlessConsole(options);
    detail::installConsole(console);
    state().quit = 0;
    auto& s = state();
    for (Cell& c : s.video.cells) c = Cell{};
    s.video.cursorColumn = s.video.cursorRow = 0;
    s.video.mode = options.colour ? 3 : 7;
    s.video.cursorShape = options.colour ? 0x0607 : 0x0C0D;
    s.video.blink = true;
    auto& c = s.clock;
    c.driven = true;
    c.drivenMs = 0;
    c.drivenBaseMs = 0;
    c.drivenBaseLocalMs = detail::msFromLocal(1993, 4, 1, 9, 0, 0);
    clearFaults();
    console->present(true);
}

// A console of another kind is left installed, but the clock stops being driven in either case.
void stop() {
    if (dynamic_cast<HeadlessConsole*>(state().console) != nullptr) detail::installConsole(nullptr);
    state().clock.driven = false;
}

// Only the low byte is kept, so 0x141 is queued as 0x41.
void key(int code) { active()->add(KeyItem{code & 0xFF}); }

void keys(std::string_view text) {
    for (char ch : text) key(uint8_t(ch));
}

void mouseMoveTo(int column, int row) { active()->add(MoveItem{column, row, false}); }
void mouseMoveBy(int columns, int rows) { active()->add(MoveItem{columns, rows, true}); }
void mousePress(int button) { active()->add(ButtonItem{button, true}); }
void mouseRelease(int button) { active()->add(ButtonItem{button, false}); }
// Press and release are two items, so separate waits may take them and pending() counts both.
void mouseClick(int button) {
    mousePress(button);
    mouseRelease(button);
}
void mouseWheel(int notches) { active()->add(WheelItem{notches}); }
void advance(int64_t ms) {
    // A step of zero or less is left out; queued, it would still stop a poll.
    if (ms > 0) active()->add(AdvanceItem{ms});
}
void call(std::function<void()> callback) { active()->add(CallItem{std::move(callback)}); }
void quitSignal() { active()->add(QuitItem{}); }
std::size_t pending() { return active()->script_.size(); }
// Once set, this stays true even if more items are added; only a new start() clears it.
bool exhausted() { return active()->exhausted_; }

// Ties the given local time to the present driven count. That count itself does not move, so
// deadlines measured in it keep their distance.
void setTime(int year, int month, int day, int hour, int minute, int second) {
    auto& c = state().clock;
    c.drivenBaseMs = c.drivenMs;
    c.drivenBaseLocalMs = detail::msFromLocal(year, month, day, hour, minute, second);
}

char charAt(int column, int row) { return char(shownCell(column, row).character); }
uint8_t attributeAt(int column, int row) { return shownCell(column, row).attribute; }

std::string rowText(int row) {
    std::string text(kScreenColumns, ' ');
    for (int x = 0; x < kScreenColumns; ++x) text[x] = charAt(x, row);
    return text;
}

std::string screenText() {
    std::string text;
    for (int y = 0; y < kScreenRows; ++y) {
        if (y > 0) text += '\n';
        text += rowText(y);
    }
    return text;
}

// Rows are searched one at a time, so text that runs over a row end is not found; empty text
// always matches.
bool screenContains(std::string_view text) {
    if (text.empty()) return true;
    for (int y = 0; y < kScreenRows; ++y)
        if (rowText(y).find(text) != std::string::npos) return true;
    return false;
}

void cursor(int& column, int& row, bool& visible, uint16_t& shape) {
    auto* c = active();
    column = c->cursorColumn_;
    row = c->cursorRow_;
    shape = c->cursorShape_;
    // Bit 0x2000 of the shape hides the cursor; the colour start shape 0x0607 has it clear, so the
    // cursor shows.
    visible = (shape & 0x2000) == 0;
}

int beepCount() { return active()->beeps_; }

std::string cookedOutput() { return active()->cooked_; }

}  // namespace platform::headless
