// The owner's report (reports menu entry 7): every fantasy team's names,
// owner, address and telephone, and its salary units.
#pragma once

void ownersReport();
