// The free-agent report (reports menu entry 5): the players without a
// fantasy team (Status "0") of one professional league or both, position by
// position, each with his year-to-date statistics.
#pragma once

void freeAgentReport();
