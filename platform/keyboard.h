// The keyboard as DOS gives it: one queue of 8-bit PC key codes.
//
// A plain key gives its character code; an extended key gives 128 plus its
// scan code. Terminal input (escape sequences, Alt as an Esc prefix) is
// decoded into these codes by the console; typed characters outside ASCII
// are refused with a beep. Mouse reports arrive on the same input stream and
// feed the mouse driver (platform/mouse.h).
#pragma once
#include <cstdint>

namespace platform {

namespace key {
constexpr int Backspace = 8, Tab = 9, Enter = 13, Esc = 27, Space = 32;
constexpr int F1 = 187, F2 = 188, F3 = 189, F4 = 190, F5 = 191, F6 = 192,
              F7 = 193, F8 = 194, F9 = 195, F10 = 196;
constexpr int Home = 199, Up = 200, PgUp = 201, Left = 203, Right = 205,
              End = 207, Down = 208, PgDn = 209, Ins = 210, Del = 211;
constexpr int ShiftTab = 143;
// Alt plus a letter: 128 + that letter's scan code.
constexpr int AltQ = 144, AltW = 145, AltE = 146, AltR = 147, AltT = 148,
              AltY = 149, AltU = 150, AltI = 151, AltO = 152, AltP = 153,
              AltA = 158, AltS = 159, AltD = 160, AltF = 161, AltG = 162,
              AltH = 163, AltJ = 164, AltK = 165, AltL = 166,
              AltZ = 172, AltX = 173, AltC = 174, AltV = 175, AltB = 176,
              AltN = 177, AltM = 178;
}  // namespace key

// Results of waitInput besides a key code.
constexpr int kInputTimeout = -1;  // the deadline passed
constexpr int kInputMouse = -2;    // a mouse report changed the driver's state
constexpr int kInputQuit = -3;     // the process was asked to end (HUP, TERM)

// Wait for a key and return its code (0-255). Never returns kInput* values:
// mouse reports are absorbed; a quit request returns Esc so that menu loops
// unwind (quitRequested() then tells why).
int keyRead();

// 1 if a key is waiting, else 0. Does not block.
int keyAvailable();

// Discard every waiting key (whole escape sequences, never half of one).
void keyFlush();

// Wait until a key arrives, a mouse report arrives, or the platform clock
// (platform/clock.h) reaches deadlineMs on its monotonic scale. A negative
// deadline waits without limit. Returns the key code or a kInput* value.
int waitInput(int64_t deadlineMs);

// True once HUP or TERM has arrived; the program should unwind and close
// its files at the next opportunity.
bool quitRequested();

}  // namespace platform
