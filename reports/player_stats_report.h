// The player statistics report (reports menu entry 3): the players of one
// professional team, one fantasy team or every fantasy team, period by
// period with their year-to-date lines and a team line under the batters
// and under the pitchers; or chosen players of one team.
#pragma once

void playerStatisticsReport();
