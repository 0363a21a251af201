// The fantasy standings report, entry 1 of the reports menu: one section
// per fantasy team with its value, rank and points in every used category,
// period by period, and the total points, written as "standing.tmp" and
// sent on by the output step (reports/report_output.h).
#pragma once

// Runs the checks, asks which periods and whether to list every team (else
// one picked team after another), writes the sections and hands the file to
// finishReport. A section that cannot find a stats record it needs fails
// the whole report; cancelling the team pick list discards it.
void standingsReport();
