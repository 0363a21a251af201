// The PC's text screen as the rest of the program sees it: 80 x 25 cells of
// video memory, the hardware cursor, the video mode and the blink switch.
//
// Everything above the platform layer writes cells here exactly as it would
// write video memory at B800h. The active console (terminal or headless)
// shows these cells; it is brought up to date by `present`, which every
// input wait and every delay calls first, so callers never need to.
#pragma once
#include <cstdint>

namespace platform {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;

// One cell of video memory: a code-page-437 character and a PC attribute
// (background in the high nibble, foreground in the low nibble).
struct Cell {
    uint8_t character = ' ';
    uint8_t attribute = 0x07;
    bool operator==(const Cell&) const = default;
};

// The cell at (column, row); both must be inside the screen.
Cell& videoCell(int column, int row);
// Row-major block of kScreenColumns * kScreenRows cells.
Cell* videoMemory();

// Hardware cursor, BIOS style. Shapes are BIOS cursor shapes (start line in
// the high byte, end line in the low byte); bit 13 (0x2000) hides the cursor.
void setCursorPosition(int column, int row);
void setCursorShape(uint16_t shape);
void getCursor(int& column, int& row, uint16_t& shape);

// Video mode: 3 on a colour terminal, 7 on one without colours. Setting a
// mode clears the screen, as the BIOS does, and changes nothing else.
uint8_t getVideoMode();
void setVideoMode(uint8_t mode);

// Blink switch: false makes attribute bit 7 a bright background.
void setBlink(bool blink);
bool blinkEnabled();

// True when the console can show colours (a colour VGA in mode 3);
// false for a monochrome display (mode 7).
bool colourDisplay();

// Bring the console up to date with video memory. Cheap when nothing changed.
void present();

// Ring the bell, in order with the screen output.
void beep();

}  // namespace platform
