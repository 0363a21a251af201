// Masked input fields and the two line editors.
//
// A field shows the caller's value over its mask (underscores for the places
// to type, fixed characters such as "/", "(", "." in between), lets the user
// edit it at the window's output position (set by the caller with
// windowGoto) and returns the key that ended the edit:
//   key::Esc, key::AltX  abandoned; value unchanged
//   extraKey             value unchanged (callers pass key::F1 and show help);
//                        -1 means no extra key
//   key::Up, key::Down   value stored; the caller moves to the previous/next field
//   key::Enter           everything else (Enter, leaving the field at an end):
//                        value stored
// Afterwards the field shows the final value and the window is refreshed.
// A field that does not fit in the window behaves as Enter without change;
// a mask longer than 80 (1 for yes/no) returns Esc at once.
#pragma once
#include "ui/window.h"

// Editor flags.
constexpr int EDIT_UPPER = 0x01;          // typed lower case stored as upper case
constexpr int EDIT_LOWER = 0x02;          // typed upper case stored as lower case
constexpr int EDIT_BEEP = 0x04;           // an unusable key sounds the bell
constexpr int EDIT_REDRAW = 0x08;         // the buffer is written before each key
constexpr int EDIT_WRAP = 0x10;           // moving past an end goes to the other end
constexpr int EDIT_EXIT_AT_ENDS = 0x20;   // moving past an end ends with Left / Right
constexpr int EDIT_EMPTY = 0x40;          // start from an empty buffer
constexpr int EDIT_TRIM = 0x80;           // trailing fill characters removed at the end
constexpr int EDIT_FIELD_FLAGS = 0xAC;    // what every field kind uses

// The general line editor. exitKeys is a zero-terminated string of key codes
// (as unsigned bytes), allowed a zero-terminated set of characters. buffer
// holds length + 1 bytes; its text is padded with fill to length, edited in
// overwrite mode (block cursor; Ins toggles insert, underline cursor), then
// terminated (and trimmed with EDIT_TRIM). Returns the ending key; -10 when
// length places from the output position do not fit in the interior.
int editField(Window* window, int flags, const char* exitKeys, const char* allowed,
              int length, char fill, char* buffer);

// The notepad's editor: fill blank, starts in insert mode (block cursor; Ins
// toggles overwrite with the underline cursor), End goes past the last
// character in 33-126.
int editText(Window* window, int flags, const char* exitKeys, const char* allowed,
             int length, char* buffer);

// Field kinds. Value buffers (zero-terminated):
//   textField     mask length + 1; the text blank-padded to the mask's length
//   dateField     MMDDYY (7 bytes) for the mask "__/__/__", else MMDDYYYY (9)
//   decimalField  integer width + decimal width + 2 (mask "__._", "$___.__")
//   numberField   mask length + 1; digits, right-aligned, zero-padded
//                 (a mask led by "Z" shows leading zeros)
//   phoneField    11 bytes, ten digits; mask "(___)___-____"
//   zipField      10 bytes, nine digits; mask "_____-____"
//   yesNoField    2 bytes, "Y" or "N"; a one-character mask
int textField(Window* window, char* value, const char* mask, int extraKey);
int dateField(Window* window, char* value, const char* mask, int extraKey);
int decimalField(Window* window, char* value, const char* mask, int extraKey);
int numberField(Window* window, char* value, const char* mask, int extraKey);
int phoneField(Window* window, char* value, const char* mask, int extraKey);
int zipField(Window* window, char* value, const char* mask, int extraKey);
int yesNoField(Window* window, char* value, const char* mask, int extraKey);

// 1 when the digit texts form a valid date (month 1-12, day within the
// month, February 29 days in years divisible by 4), else 0; 0 when the three
// together have fewer than 6 characters.
int dateValid(const char* month, const char* day, const char* year);
