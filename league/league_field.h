// The professional-league field of the league and professional-team forms:
// instead of typing, the user picks the league from the league list while
// the field is shown in reverse.
#pragma once
#include "ui/window.h"

// The league field's mask and its width.
extern const char* const kLeagueFieldMask;  // "________"

// Show the field at (column, row) in the window attribute with its halves
// swapped (bit 3 cleared first), run the league list (with "Both" when
// withBoth) and give the field its attribute back. On a choice `league`
// becomes the index and the result is 13; Esc in the list gives 27 and
// Alt-X 173, `league` unchanged. The field is not redrawn.
int pickLeagueField(Window* window, int column, int row, int helpTopic, int withBoth,
                    int& league);

// Write the mask and then the league's name over it at (column, row);
// a league outside 0-2 (only 0-1 without Both) shows as "National".
void showLeagueField(Window* window, int column, int row, int league, int withBoth);
