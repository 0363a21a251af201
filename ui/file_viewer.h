// The file viewer: a stretch of a text file in a window, each line centred,
// scrolled with the arrow keys. It shows the help topics and, on the
// Screen route, the reports.
#pragma once

// Show the bytes from `from` up to `to` of the text file `path` (a negative
// `from` means 0; a `to` of 0, below 0 or past the end means the end of the
// file), in lines of `lineLength` characters (lineLength + 2 bytes in the
// file, CR LF included), in standard window `window`. `helpTopic` is what F1
// and Alt-H open inside the viewer (negative: nothing). When the text is
// taller than the window, the last row shows the scrolling footer and
// Up/PgUp and Down/PgDn scroll one line; Esc ends the viewer. A file that
// cannot be opened or read gives its alert instead; a start past the end of
// the file counts as unreadable. The screen is left as it was.
void viewFile(const char* path, long from, long to, int lineLength, int helpTopic, int window);
