// The desktop backdrop behind every window.
#pragma once

// Paint the desktop backdrop: the title on the top frame row, a notice on
// the bottom one.
void drawDesktop();
