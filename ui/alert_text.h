// Outside text (a path, a file name) placed into an alert string.
#pragma once
#include <cstddef>

// Copy `text` into `out` (of `size` bytes) so that it can stand inside an
// alert string: "[", "]" and "|" would end the line or start buttons, so
// they become "(", ")" and "!"; a text longer than `columns` characters
// keeps its last columns - 3 characters behind "...", so the alert still
// fits its box.
void alertSafeText(const char* text, int columns, char* out, std::size_t size);
