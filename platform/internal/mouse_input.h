// What the consoles feed into the emulated mouse driver. Internal to
// platform/. Each call does nothing when the driver is absent.
#pragma once

namespace platform::detail {

// The terminal reported the pointer over text cell (column, row).
void mouseReportCell(int column, int row);
// Button 0 left, 1 right, 2 middle.
void mouseReportPress(int button);
void mouseReportRelease(int button);
// Wheel notches, positive away from the user (down the screen).
void mouseReportWheel(int notches);
// Driver present or absent, and back to its state after reset.
void mouseInstall(bool present);

}  // namespace platform::detail
