// The one-line status box of long database work ("Making New DB..."):
// formWindow, five rows high with its top on row 9, framed without a
// title, in the form attribute.
#pragma once

// Show `text` centred on the box's first interior row. When the box is
// already up it is cleared and reused. Nothing before the standard windows
// exist.
void showStatusBox(const char* text);

// Take the box off the screen (nothing when it is not shown).
void hideStatusBox();
