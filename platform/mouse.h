// The mouse driver (interrupt 33h), emulated from the terminal's mouse
// reports. Positions are in pixels, 8 per text cell in both directions (so
// the screen is 640 x 200 in driver units, and the program may set a range
// up to 640 x 400). Motion counters grow by 8 mickeys per column and 16 per
// row the pointer moves; a wheel notch counts as one row of motion.
// With no mouse support the driver is absent and every call does nothing.
#pragma once

namespace platform {

// Function 0: nonzero when a driver is present (and resets its state).
int mouseDriverReset();
// Functions 1 and 2. The text pointer is never drawn by the console.
void mouseDriverShow();
void mouseDriverHide();
// Function 3: buttons down (bit 0 left, bit 1 right, bit 2 middle) and the
// pointer position in pixels.
int mouseDriverStatus(int& x, int& y);
// Function 4.
void mouseDriverSetPosition(int x, int y);
// Function 5 for one button (0 left, 1 right, 2 middle): presses since the
// last call for that button; the count is then cleared.
int mouseDriverPresses(int button);
// Where the terminal reported the last press of a button since the reset:
// a text cell of the screen, which the range does not confine (the DOS
// driver could only tell its confined pointer; a terminal tells the cell
// that was clicked). False, with -1 for both, when there was none.
bool mouseDriverPressCell(int button, int& column, int& row);
// Functions 7 and 8: confine the pointer.
void mouseDriverSetRangeX(int minX, int maxX);
void mouseDriverSetRangeY(int minY, int maxY);
// Function 10: the text pointer masks (no visible effect here).
void mouseDriverSetTextPointer(int type, unsigned screenMask, unsigned pointerMask);
// Function 11: motion in mickeys since the last call; the counters are then
// cleared. Motion counts even at the edge of the range.
void mouseDriverMotion(int& dx, int& dy);

}  // namespace platform
