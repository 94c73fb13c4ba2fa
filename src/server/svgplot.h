// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "server/resultstore.h"
#include "server/weeklystats.h"

#include <QString>
#include <optional>
#include <vector>

// Plots drawn as SVG to be put inside a page: no script, no outside file. They scale with the
// page's width; their lettering is large enough for a phone and a projector alike.

// A line of a few values (one a week, oldest first) in a table cell; weeks without a value
// break the line. Scores from `low` to `high` fill the cell's height: the same range for every
// pupil of a table keeps their lines comparable, and a range narrower than from 0 shows the rise.
QString Sparkline(const std::vector<std::optional<int>>& values, int low, int high);
// A pupil's games over time: score upwards, date along, each point coloured by its level with
// a legend of the levels. `lan` gives the axis labels and the form of the dates.
QString ScorePlot(const std::vector<StoredResult>& games, int lan);
// A class per week: quartile bars with their median, and above each the pupils who played.
QString ClassPlot(const std::vector<ClassWeek>& weeks, int lan);

// The top of a score axis: a round number at or above `highest`, and its step, for four to six
// grid lines.
struct ScoreAxis {
    int top = 0;
    int step = 0;
};
ScoreAxis ScoreAxisFor(int highest);
