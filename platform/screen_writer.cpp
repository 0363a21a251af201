// The screen diff and escape-sequence writer.
#include "platform/internal/screen_writer.h"

#include <algorithm>
#include <cstdio>

#include "platform/internal/cp437.h"

namespace platform::detail {

namespace {

// A run of this many unchanged cells is cheaper to write again than to
// jump over with a cursor move.
constexpr int kRewriteGap = 4;

}  // namespace

// Bit 2000h hides the cursor; otherwise the high byte holds the first scan line and the low byte
// the last, five bits each. 0607h gives 7 - 6 + 1 = 2 lines, an underline; 0207h gives 6, a block.
// An end above the start counts as zero or less and so becomes an underline.
CursorKind cursorKind(uint16_t shape) {
    if (shape & 0x2000) return CursorKind::Hidden;
    int start = (shape >> 8) & 0x1F, end = shape & 0x1F;
    // Scan lines from the top of the cell: two or fewer at the bottom are an
    // underline (0607h, 0C0Dh); a taller one is a block (0207h, 040Dh).
    return end - start + 1 <= 2 ? CursorKind::Underline : CursorKind::Block;
}

// Expands the sixteen colour sequences once, so that applyStyle can append them by index. The loop
// reads caps_ because the parameter has already been moved from.
ScreenWriter::ScreenWriter(TerminalCaps caps) : caps_(std::move(caps)) {
    for (int i = 0; i < 16; ++i) {
        foregroundSeq_[i] = expandCapability(caps_.foreground, i);
        backgroundSeq_[i] = expandCapability(caps_.background, i);
    }
}

void ScreenWriter::setTerminalSize(int columns, int rows) {
    if (columns == columns_ && rows == rows_) return;
    columns_ = columns;
    rows_ = rows;
    // Centres the screen in a larger terminal: with 80 x 25 cells on a 100 x 30 terminal the
    // origin is column 10, row 2. A smaller terminal gets 0.
    originColumn_ = std::max(0, (columns - kScreenColumns) / 2);
    originRow_ = std::max(0, (rows - kScreenRows) / 2);
    // The old picture sits at the old origin, so the next render has to clear and draw everything;
    // a notice must be written again because it quotes the size.
    known_ = false;
    noticeShown_ = false;
}

// Columns and rows here are terminal positions, origin included. A tracked position of -1 means
// unknown and equals no real target, so the move is sent.
void ScreenWriter::moveTo(int column, int row, std::string& out) {
    if (column == cursorColumn_ && row == cursorRow_) return;
    out += expandCapability(caps_.cursorAddress, row, column);
    cursorColumn_ = column;
    cursorRow_ = row;
}

// Sends just the difference between the style in force and the wanted one. A negative colour means
// the terminal's default, which is reached through the reset alone. Going from bold with
// foreground 4 to plain with foreground 4 resets first, then sends the colour again, because the
// reset cleared that too.
void ScreenWriter::applyStyle(const CellStyle& want, std::string& out) {
    if (styleKnown_ && want == style_) return;
    // Modes can only be switched off all at once (sgr0).
    bool reset = !styleKnown_ || (style_.bold && !want.bold) || (style_.blink && !want.blink) ||
                 (style_.reverse && !want.reverse) || (style_.underline && !want.underline) ||
                 (want.foreground < 0 && style_.foreground >= 0) ||
                 (want.background < 0 && style_.background >= 0);
    if (reset) {
        out += caps_.exitAttributes;
        style_ = CellStyle{};
    }
    if (want.bold && !style_.bold) out += caps_.bold;
    if (want.blink && !style_.blink) out += caps_.blink;
    if (want.reverse && !style_.reverse) out += caps_.reverse;
    if (want.underline && !style_.underline) out += caps_.underline;
    if (want.foreground >= 0 && want.foreground != style_.foreground)
        out += foregroundSeq_[want.foreground & 15];
    if (want.background >= 0 && want.background != style_.background)
        out += backgroundSeq_[want.background & 15];
    style_ = want;
    styleKnown_ = true;
}

// Written once per terminal size: noticeShown_ stops repeats until setTerminalSize sees a change.
void ScreenWriter::renderNotice(std::string& out) {
    if (noticeShown_) return;
    char text[120];
    std::snprintf(text, sizeof text, "Please make the terminal at least %d x %d (it is %d x %d).",
                  kScreenColumns, kScreenRows, columns_, rows_);
    std::string notice = text;
    // Cut to the width so that the text cannot wrap on a narrow terminal.
    if (int(notice.size()) > columns_) notice.resize(std::max(0, columns_));
    // Attributes go off before the clear, since many terminals fill cleared cells with the current
    // background colour.
    out += caps_.exitAttributes;
    style_ = CellStyle{};
    styleKnown_ = true;
    out += caps_.clearScreen;
    cursorColumn_ = cursorRow_ = -1;
    moveTo(std::max(0, (columns_ - int(notice.size())) / 2), std::max(0, rows_ / 2), out);
    out += notice;
    cursorColumn_ = -1;
    if (!cursorVisibleKnown_ || cursorVisible_) out += caps_.hideCursor;
    cursorVisible_ = false;
    cursorVisibleKnown_ = true;
    noticeShown_ = true;
    // The notice has overwritten the screen, so shown_ no longer describes it.
    known_ = false;
}

// Appends to out the bytes that turn the terminal's picture into cells. shown_ holds what was last
// written and is updated as bytes are appended, so the caller must send all of out, in order, or
// later diffs will start from a wrong picture.
void ScreenWriter::render(const Cell* cells, const CursorState& cursor, bool blink,
                          std::string& out) {
    if (tooSmall()) {
        renderNotice(out);
        return;
    }
    // The blink setting changes how an attribute is displayed while the cell itself stays equal,
    // so the comparison below would miss it; draw everything again.
    if (blink != blink_) known_ = false;
    blink_ = blink;
    if (!known_) {
        out += caps_.exitAttributes;
        style_ = CellStyle{};
        styleKnown_ = true;
        out += caps_.clearScreen;
        cursorColumn_ = cursorRow_ = -1;
        noticeShown_ = false;
    }
    const int lastColumn = columns_ - 1, lastRow = rows_ - 1;
    for (int y = 0; y < kScreenRows; ++y) {
        const Cell* row = cells + y * kScreenColumns;
        Cell* shownRow = shown_ + y * kScreenColumns;
        const int ty = originRow_ + y;
        for (int x = 0; x < kScreenColumns; ++x) {
            if (known_ && row[x] == shownRow[x]) continue;
            const int tx = originColumn_ + x;
            if (caps_.lastCellScrolls && tx == lastColumn && ty == lastRow) {
                // Recorded as shown all the same, so that the cell does not count as a difference
                // on each refresh.
                shownRow[x] = row[x];  // cannot be written without scrolling
                continue;
            }
            // Close a small gap by writing its unchanged cells again, when
            // they need no style change; otherwise move the cursor.
            if (cursorRow_ == ty && cursorColumn_ >= 0 && cursorColumn_ < tx &&
                tx - cursorColumn_ <= kRewriteGap) {
                // With the cursor at column 12 and the next changed cell at 15, cells 12 to 14 are
                // written again if all have the current style. The cursor then stands at 15 and
                // moveTo below sends nothing. Subtracting originColumn_ turns the terminal column
                // back into an index into row.
                bool sameStyle = true;
                for (int g = cursorColumn_ - originColumn_; g < x && sameStyle; ++g)
                    sameStyle = styleForAttribute(row[g].attribute, caps_.depth, blink) == style_;
                if (sameStyle) {
                    for (int g = cursorColumn_ - originColumn_; g < x; ++g) {
                        CellStyle s = styleForAttribute(row[g].attribute, caps_.depth, blink);
                        appendCp437Utf8(s.invisible ? ' ' : row[g].character, out);
                    }
                    cursorColumn_ = tx;
                }
            }
            moveTo(tx, ty, out);
            CellStyle s = styleForAttribute(row[x].attribute, caps_.depth, blink);
            applyStyle(s, out);
            appendCp437Utf8(s.invisible ? ' ' : row[x].character, out);
            shownRow[x] = row[x];
            // At the right edge the terminal's cursor position is uncertain
            // (pending wrap); the next cell needs a move.
            cursorColumn_ = tx == lastColumn ? -1 : tx + 1;
        }
    }
    known_ = true;

    CursorKind kind = cursorKind(cursor.shape);
    bool visible = kind != CursorKind::Hidden;
    // The cells leave the cursor wherever the last write ended, so a visible one is put back in
    // its place, clamped to the screen. A hidden one needs no move.
    if (visible) {
        int cx = std::clamp(cursor.column, 0, kScreenColumns - 1);
        int cy = std::clamp(cursor.row, 0, kScreenRows - 1);
        moveTo(originColumn_ + cx, originRow_ + cy, out);
    }
    if (!cursorVisibleKnown_ || visible != cursorVisible_) {
        out += visible ? caps_.showCursor : caps_.hideCursor;
        cursorVisible_ = visible;
        cursorVisibleKnown_ = true;
        if (visible) cursorKindKnown_ = false;  // cnorm may reset the style
    }
    // Must follow the visibility change above, which forgets the style whenever the cursor is
    // shown again.
    if (visible && caps_.cursorStyles && (!cursorKindKnown_ || kind != cursorKind_)) {
        out += kind == CursorKind::Block ? "\x1b[1 q" : "\x1b[3 q";  // blinking, as the PC's
        cursorKind_ = kind;
        cursorKindKnown_ = true;
    }
}

// Leaves the writer's own tracking untouched. Parameter 0 gives the cursor style back to the
// terminal's default, and the cursor goes to the start of the last row, or row 0 while the size is
// unknown.
std::string ScreenWriter::restoreSequence() const {
    std::string out = caps_.exitAttributes;
    if (caps_.cursorStyles) out += "\x1b[0 q";
    out += caps_.showCursor;
    if (!caps_.cursorAddress.empty()) out += expandCapability(caps_.cursorAddress, std::max(0, rows_ - 1), 0);
    return out;
}

}  // namespace platform::detail
