// The professional-league field of the league and professional-team forms:
// instead of typing, the user picks the league from the league list.
#pragma once
#include "ui/window.h"

// The league field's mask and its width.
extern const char* const kLeagueFieldMask;  // "________"

// Run the league list (with "Both" when withBoth) for the field. On a
// choice `league` becomes the index and the result is key::Enter; Esc in
// the list gives key::Esc and Alt-X key::AltX, `league` unchanged. The form
// loop shows the field in reverse meanwhile (a Pick field).
int pickLeagueChoice(int helpTopic, int withBoth, int& league);

// Write the mask and then the league's name over it at (column, row);
// a league outside 0-2 (only 0-1 without Both) shows as "National".
void showLeagueField(Window* window, int column, int row, int league, int withBoth);
