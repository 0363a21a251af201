// What the program-level fuzz targets share: the scratch directory entered as
// the home (process and DOS services), and the headless screen with the
// standard windows, as start-up leaves them. Both are done once per process;
// freshConsole() gives each input an empty key script, so keys one input
// scripted never reach the next.
#pragma once

namespace fuzzing {

// Enter the scratch directory, start the headless console and the toolkit,
// set the environment defaults and lay out the standard windows. Aborts when
// a step fails (the target could test nothing).
void startProgramScreen();

// A new headless console with an empty script over the same windows; the
// fatal code back to none.
void freshConsole();

}  // namespace fuzzing
