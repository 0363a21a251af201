// The boxes of long work, both in formWindow, five rows high with the top
// on row 9, in the form attribute: the one-line status box ("Making New
// DB..."), framed without a title, and the progress box, which has a title
// and keeps its frame while its line changes.
#pragma once

// Show `text` centred on the box's first interior row. When the box is
// already up it is cleared and reused. Nothing before the standard windows
// exist.
void showStatusBox(const char* text);

// Take the box off the screen (nothing when it is not shown).
void hideStatusBox();

// Show `line` centred on the progress box's first interior row; the box is
// made (and `title` written) when it is not up yet as the progress box.
// Nothing before the standard windows exist.
void showProgressBox(const char* title, const char* line);

// Take the progress box off the screen (nothing when it is not up).
void hideProgressBox();
