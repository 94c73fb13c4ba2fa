// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/svgplot.h"

#include "server/teachertexts.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace {

// The drawing's own units; the page scales it to its width. 16 units of lettering on 480 are
// about 12 px on a phone held upright and 25 px when the page shows it 750 px wide.
constexpr double kWidth = 480;
// Height of the drawing above any legend. The margins leave the score area between y 24 and y 240,
// and x 70 to 464.
constexpr double kPlotHeight = 300;
constexpr double kLeft = 70, kRight = 16, kTop = 24, kBottom = 60;
constexpr double kFont = 16;
// Height of one legend row below the plot.
constexpr double kLegendRow = 26;

const char* const kGreen = "rgb(82,149,57)";
const char* const kInk = "#1c2a16";
const char* const kGrid = "#cfd9c9";

// Colours told apart also by those who do not see red and green well (Okabe and Ito).
const std::array<const char*, 8> kLevelColours = {"#0072B2", "#E69F00", "#009E73", "#CC79A7", "#D55E00", "#56B4E9", "#000000", "#F0E442"};

// One decimal place keeps coordinates short while staying finer than a pixel at the sizes shown.
QString Number(double value)
{
    return QString::number(value, 'f', 1);
}

// Labels may hold any text, so they are escaped before going into the SVG.
QString Escape(const QString& text)
{
    return text.toHtmlEscaped();
}

// `extra` is inserted unescaped, so callers pass only fixed attribute text.
QString Text(double x, double y, const QString& text, const char* anchor = "middle", const QString& extra = {})
{
    return QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"%3\"%4>%5</text>")
        .arg(Number(x), Number(y), QLatin1String(anchor), extra, Escape(text));
}

QString Line(double x1, double y1, double x2, double y2, const char* colour, double width, const QString& extra = {})
{
    return QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" stroke-width=\"%6\"%7/>")
        .arg(Number(x1), Number(y1), Number(x2), Number(y2), QLatin1String(colour), Number(width), extra);
}

// The viewBox fixes the drawing's units, and the aria-label gives screen readers the plot's title.
QString Open(double height, const QString& label)
{
    return QStringLiteral("<svg class=\"plot\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %1 %2\" role=\"img\" "
                          "aria-label=\"%3\" font-family=\"DejaVu Sans, Tahoma, sans-serif\" font-size=\"%4\" fill=\"%5\">")
        .arg(Number(kWidth), Number(height), Escape(label), Number(kFont), QLatin1String(kInk));
}

// The score axis with its grid lines and its title; returns where a score lies.
struct ScoreScale {
    ScoreAxis axis;
    // Score 0 maps to y 240 and axis.top to y 24. For example, with top 60 a score of 30 maps to
    // 24 + 216 × 0.5 = 132.
    double Y(double score) const { return kTop + (kPlotHeight - kTop - kBottom) * (1.0 - score / axis.top); }
};

QString ScoreGrid(const ScoreScale& scale, const QString& title)
{
    QString svg;
    // ScoreAxisFor makes top a multiple of step, so the last grid line falls exactly on the top.
    for (int value = 0; value <= scale.axis.top; value += scale.axis.step) {
        const double y = scale.Y(value);
        svg += Line(kLeft, y, kWidth - kRight, y, kGrid, 1);
        svg += Text(kLeft - 8, y + kFont * 0.35, QString::number(value), "end");
    }
    // The vertical middle of the score area is (24 + 240) / 2 = 132. The title is rotated about
    // its own anchor point.
    const double middle = (kTop + kPlotHeight - kBottom) / 2;
    svg += Text(14, middle, title, "middle", QStringLiteral(" transform=\"rotate(-90 14 %1)\"").arg(Number(middle)));
    return svg;
}

// A date under its tick on the time axis, kept inside the drawing at either end.
QString TickLabel(double at, const QString& label)
{
    // The width is estimated, not measured. A 5-letter label has a half width of about 5 × 16 ×
    // 0.3 = 24 units, so a tick within 24 units of either edge is anchored at the edge instead of
    // centred.
    const double halfWidth = label.size() * kFont * 0.3; // DejaVu Sans: about 0.6 of its size a letter
    // The label sits 22 units below the bottom of the score area, at y 262, under its 6-unit tick.
    const double y = kPlotHeight - kBottom + 6 + kFont;
    if (at + halfWidth > kWidth - 2)
        return Text(kWidth - 2, y, label, "end");
    if (at - halfWidth < 2)
        return Text(2, y, label, "start");
    return Text(at, y, label);
}

QString AxisTitle(const QString& title)
{
    // Centred under the score area, at y 288 near the bottom of the drawing.
    return Text((kLeft + kWidth - kRight) / 2, kPlotHeight - 12, title);
}

} // namespace

// Tries steps 1, 2, 5, 10, 20, 25, 50, 100 and so on, and returns the first whose count up to the
// highest score is at most 6. With the highest score 37, steps 1, 2 and 5 need 37, 19 and 8, so 10
// gives top 40. A floor of 10 gives scores up to 10 the axis 0 to 10 in steps of 2. Factor 25 is
// skipped at magnitude 1 because 25 × 1 / 10 would round to 2.
ScoreAxis ScoreAxisFor(int highest)
{
    highest = std::max(highest, 10);
    for (long long magnitude = 1;; magnitude *= 10) {
        for (const long long factor : {10LL, 20LL, 25LL, 50LL}) {
            const long long step = factor * magnitude / 10;
            if (step == 0 || (factor == 25 && magnitude == 1))
                continue;
            const long long steps = (highest + step - 1) / step;
            if (steps <= 6)
                return {static_cast<int>(steps * step), static_cast<int>(step)};
        }
    }
}

// A missing value breaks the line, so each run of present values is drawn as its own polyline, and
// every present value also gets a dot. A run of one point therefore shows only its dot.
QString Sparkline(const std::vector<std::optional<int>>& values, int low, int high)
{
    constexpr double width = 96, height = 24, pad = 3;
    // The values are spread evenly over the width: 3 values give x = 3, 48, 93. A single value
    // sits at x 3.
    const double stepX = values.size() > 1 ? (width - 2 * pad) / static_cast<double>(values.size() - 1) : 0;
    // The range is at least 1, so equal low and high do not divide by zero. Values outside low to
    // high are clamped to the edges.
    const double range = std::max(high - low, 1);
    auto y = [&](int value) { return height - pad - (height - 2 * pad) * std::clamp((value - low) / range, 0.0, 1.0); };
    QString svg = QStringLiteral("<svg class=\"spark\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %1 %2\" "
                                 "width=\"%1\" height=\"%2\" aria-hidden=\"true\">")
                      .arg(Number(width), Number(height));
    svg += Line(pad, height - pad, width - pad, height - pad, kGrid, 1);
    QStringList run;
    auto flush = [&] {
        if (run.size() > 1)
            svg += QStringLiteral("<polyline points=\"%1\" fill=\"none\" stroke=\"%2\" stroke-width=\"2\"/>").arg(run.join(u' '), QLatin1String(kGreen));
        run.clear();
    };
    for (size_t i = 0; i < values.size(); ++i) {
        if (!values[i]) {
            flush();
            continue;
        }
        const double x = pad + stepX * static_cast<double>(i);
        run << Number(x) + u',' + Number(y(*values[i]));
        svg += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"2\" fill=\"%3\"/>").arg(Number(x), Number(y(*values[i])), QLatin1String(kGreen));
    }
    flush();
    return svg + QStringLiteral("</svg>");
}

QString ScorePlot(const std::vector<StoredResult>& games, int lan)
{
    const TeacherTexts& texts = TextsOf(lan);
    if (games.empty())
        return {};
    int highest = 0;
    std::set<int> levels;
    for (const StoredResult& game : games) {
        highest = std::max(highest, game.score);
        levels.insert(game.difficulty);
    }
    const ScoreScale scale{ScoreAxisFor(highest)};

    // A single day still gets a day's width, so its games spread out from its middle.
    qint64 from = games.front().gameDate.toSecsSinceEpoch();
    qint64 to = games.back().gameDate.toSecsSinceEpoch();
    if (to - from < 86400) {
        const qint64 middle = (from + to) / 2;
        from = middle - 43200;
        to = middle + 43200;
    }
    // A 12-unit inset keeps dots at the first and last game off the plot's edges.
    const double left = kLeft + 12, right = kWidth - kRight - 12;
    auto x = [&](const QDateTime& when) { return left + (right - left) * static_cast<double>(when.toSecsSinceEpoch() - from) / static_cast<double>(to - from); };

    // (480 − 70 + 20) / 130 gives 3 legend items per row. For example, 4 levels need 2 rows,
    // making the drawing 300 + 52 + 8 = 360 units high.
    const int perRow = static_cast<int>((kWidth - kLeft + 20) / 130);
    const int legendRows = (static_cast<int>(levels.size()) + perRow - 1) / perRow;
    const double height = kPlotHeight + legendRows * kLegendRow + 8;
    QString svg = Open(height, QString::fromUtf8(texts.score));
    svg += ScoreGrid(scale, QString::fromUtf8(texts.score));

    // When the range crosses a year boundary in UTC, the long date form is used.
    const bool acrossYears = QDateTime::fromSecsSinceEpoch(from, Qt::UTC).date().year() != QDateTime::fromSecsSinceEpoch(to, Qt::UTC).date().year();
    QString previousLabel;
    // Four ticks fall at 0, 1/3, 2/3 and all of the range. A tick whose label equals the one
    // before it is skipped, as happens with a range of about a day.
    for (int tick = 0; tick <= 3; ++tick) {
        const QDateTime when = QDateTime::fromSecsSinceEpoch(from + (to - from) * tick / 3, Qt::UTC);
        const QString label = acrossYears ? LongDate(lan, when.date()) : ShortDate(lan, when.date());
        if (label == previousLabel)
            continue;
        previousLabel = label;
        const double at = x(when);
        svg += Line(at, kPlotHeight - kBottom, at, kPlotHeight - kBottom + 6, kInk, 1);
        svg += TickLabel(at, label);
    }
    svg += AxisTitle(QString::fromUtf8(texts.date));

    QStringList points;
    for (const StoredResult& game : games)
        points << Number(x(game.gameDate)) + u',' + Number(scale.Y(game.score));
    // A grey line joins the games in the given order. The coloured dots are drawn after it, so
    // they sit on top.
    svg += QStringLiteral("<polyline points=\"%1\" fill=\"none\" stroke=\"#8a9a84\" stroke-width=\"1.5\"/>").arg(points.join(u' '));
    const std::vector<int> levelList(levels.begin(), levels.end());
    auto colour = [&](int level) {
        // A level's colour is its rank among the distinct levels present. Ranks past 8 reuse the
        // colours from the start.
        const auto index = std::lower_bound(levelList.begin(), levelList.end(), level) - levelList.begin();
        return QLatin1String(kLevelColours[static_cast<size_t>(index) % kLevelColours.size()]);
    };
    for (const StoredResult& game : games) {
        svg += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"5\" fill=\"%3\" stroke=\"#fff\" stroke-width=\"1\"/>")
                   .arg(Number(x(game.gameDate)), Number(scale.Y(game.score)), colour(game.difficulty));
    }

    for (size_t i = 0; i < levelList.size(); ++i) {
        // Legend items are 130 units apart, and the first starts at x 50.
        const double itemX = kLeft - 20 + 130.0 * static_cast<double>(static_cast<int>(i) % perRow);
        const double itemY = kPlotHeight + kLegendRow * (static_cast<int>(i) / perRow) + 4;
        svg += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"6\" fill=\"%3\"/>").arg(Number(itemX + 6), Number(itemY), colour(levelList[i]));
        svg += Text(itemX + 18, itemY + kFont * 0.35, QString::fromUtf8(texts.levelShort).arg(levelList[i]), "start");
    }
    return svg + QStringLiteral("</svg>");
}

QString ClassPlot(const std::vector<ClassWeek>& weeks, int lan)
{
    const TeacherTexts& texts = TextsOf(lan);
    if (weeks.empty())
        return {};
    // Only weeks with scores raise the axis. If no week has any, the highest stays 0 and the axis
    // floor of 10 applies.
    double highest = 0;
    for (const ClassWeek& week : weeks) {
        if (week.scores)
            highest = std::max(highest, week.scores->upper);
    }
    const ScoreScale scale{ScoreAxisFor(static_cast<int>(std::ceil(highest)))};
    const double height = kPlotHeight + kLegendRow + 8;
    QString svg = Open(height, QString::fromUtf8(texts.classAtAGlance));
    svg += ScoreGrid(scale, QString::fromUtf8(texts.score));

    // The score area's 394 units are split evenly among the weeks. Each bar takes 60% of its slot,
    // but no more than 48 units.
    const double slot = (kWidth - kRight - kLeft) / static_cast<double>(weeks.size());
    const double barWidth = std::min(slot * 0.6, 48.0);
    // Dates need about 64 units each; a label for every n-th week keeps them apart.
    const int labelEvery = std::max(1, static_cast<int>(std::ceil(64.0 / slot)));
    for (size_t w = 0; w < weeks.size(); ++w) {
        const ClassWeek& week = weeks[w];
        const double middle = kLeft + slot * (static_cast<double>(w) + 0.5);
        if (week.scores) {
            // A bar runs from the week's lower score to its upper one. Its height is at least 2 so
            // a week whose two values are equal still shows a bar.
            const double top = scale.Y(week.scores->upper), bottom = scale.Y(week.scores->lower);
            svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"#cfe6c4\" stroke=\"%5\" stroke-width=\"1.5\"/>")
                       .arg(Number(middle - barWidth / 2), Number(top), Number(barWidth), Number(std::max(bottom - top, 2.0)), QLatin1String(kGreen));
            const double median = scale.Y(week.scores->median);
            svg += Line(middle - barWidth / 2, median, middle + barWidth / 2, median, kInk, 3);
            // The bold number above each bar is the week's pupil count.
            svg += Text(middle, top - 6, QString::number(week.pupils), "middle", QStringLiteral(" font-weight=\"bold\""));
        } else {
            // A week without scores shows a grey 0 just above the baseline.
            svg += Text(middle, scale.Y(0) - 6, QStringLiteral("0"), "middle", QStringLiteral(" fill=\"#8a9a84\""));
        }
        // Ticks and dates appear on weeks 0, labelEvery, 2 × labelEvery and so on. For example, 20
        // weeks give a slot of 19.7 and a label every 4th week.
        if (w % static_cast<size_t>(labelEvery) == 0) {
            svg += Line(middle, kPlotHeight - kBottom, middle, kPlotHeight - kBottom + 6, kInk, 1);
            svg += TickLabel(middle, ShortDate(lan, week.monday));
        }
    }
    svg += AxisTitle(QString::fromUtf8(texts.week));

    // The legend has a sample bar for the range, a thick line for the median, and a bold sample
    // number explaining the pupil counts.
    const double legendY = kPlotHeight + 4;
    svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"20\" height=\"14\" fill=\"#cfe6c4\" stroke=\"%3\"/>")
               .arg(Number(kLeft - 20), Number(legendY - 7), QLatin1String(kGreen));
    svg += Text(kLeft + 6, legendY + kFont * 0.35, QString::fromUtf8(texts.quartiles), "start");
    svg += Line(kLeft + 112, legendY, kLeft + 132, legendY, kInk, 3);
    svg += Text(kLeft + 138, legendY + kFont * 0.35, QString::fromUtf8(texts.median), "start");
    svg += Text(kLeft + 214, legendY + kFont * 0.35, QStringLiteral("12"), "start", QStringLiteral(" font-weight=\"bold\""));
    svg += Text(kLeft + 240, legendY + kFont * 0.35, QStringLiteral("= ") + QString::fromUtf8(texts.pupilsPlayed), "start");
    return svg + QStringLiteral("</svg>");
}
