// The screen the season's data and the compile draw on
// (store/season_display.h): the toolkit's status box, progress box and
// alert box.
#pragma once

// Hand the toolkit's boxes to the season's display; start-up calls it once.
void installSeasonDisplay();
