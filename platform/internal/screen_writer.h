// The screen diff and escape-sequence writer: turns video memory into the
// bytes that bring the terminal up to date. Pure: it keeps a copy of what
// the terminal shows and appends bytes to a string; the caller writes them.
// Internal to platform/.
//
// Written by hand rather than left to curses: the whole screen is a fixed
// 80 x 25 grid of cells (no scrolling regions or insert/delete to exploit),
// every refresh must leave in one write() whose size the benchmark counts,
// the bell must go out in order with the screen, and the cursor styles
// (DECSCUSR) are outside curses' model. Terminfo still supplies every
// control string.
#pragma once
#include <cstdint>
#include <string>

#include "platform/internal/attribute_style.h"
#include "platform/internal/terminal_caps.h"
#include "platform/video.h"

namespace platform::detail {

struct CursorState {
    int column = 0;
    int row = 0;
    uint16_t shape = 0x2000;  // BIOS shape; bit 13 hides the cursor
};

// The shape a BIOS cursor shape is shown with.
enum class CursorKind { Hidden, Underline, Block };
CursorKind cursorKind(uint16_t shape);

class ScreenWriter {
public:
    explicit ScreenWriter(TerminalCaps caps);

    // The terminal's size; the 80 x 25 screen is centred in it. A change
    // repaints everything at the next render.
    void setTerminalSize(int columns, int rows);
    // Forget what the terminal shows: the next render repaints everything.
    void invalidate() {
        known_ = false;
        noticeShown_ = false;
        styleKnown_ = false;
        cursorVisibleKnown_ = cursorKindKnown_ = false;
        cursorColumn_ = cursorRow_ = -1;
    }

    // Append what brings the terminal up to date with `cells` (80 x 25,
    // row-major), the cursor and the blink switch.
    void render(const Cell* cells, const CursorState& cursor, bool blink, std::string& out);

    // The bytes that give the terminal its own state back: attributes off,
    // its default cursor style, cursor visible, bottom-left position.
    std::string restoreSequence() const;

    bool tooSmall() const { return columns_ < kScreenColumns || rows_ < kScreenRows; }
    int originColumn() const { return originColumn_; }
    int originRow() const { return originRow_; }
    const TerminalCaps& caps() const { return caps_; }

private:
    void moveTo(int column, int row, std::string& out);
    void applyStyle(const CellStyle& style, std::string& out);
    void renderNotice(std::string& out);

    TerminalCaps caps_;
    int columns_ = kScreenColumns, rows_ = kScreenRows;
    int originColumn_ = 0, originRow_ = 0;
    bool known_ = false;        // shown_ matches the terminal
    bool noticeShown_ = false;  // the "too small" notice is up
    bool blink_ = true;
    Cell shown_[kScreenColumns * kScreenRows];
    // The terminal's state as the writer left it.
    CellStyle style_;
    bool styleKnown_ = false;
    int cursorColumn_ = -1, cursorRow_ = -1;  // terminal cell, -1 unknown
    CursorKind cursorKind_ = CursorKind::Underline;
    bool cursorKindKnown_ = false;
    bool cursorVisible_ = true;
    bool cursorVisibleKnown_ = false;
    std::string foregroundSeq_[16], backgroundSeq_[16];
};

}  // namespace platform::detail
