// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "results/resultdates.h"

#include <QRegularExpression>

#include <cmath>

namespace Files {

namespace {

constexpr qint64 kSecondsPerDay = 86400;
constexpr qint64 kMsPerDay = kSecondsPerDay * 1000;

// Day 0 of the OLE Automation date.
qint64 EpochJulianDay()
{
    // Kept static, so the Julian day number of the epoch is computed only once.
    static const qint64 day = QDate(1899, 12, 30).toJulianDay();
    return day;
}

// C++ division truncates toward zero; this rounds down instead. FloorDiv(-1, 86400) is -1, where
// -1 / 86400 is 0.
qint64 FloorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// An OLE date before day 0 counts its day backwards but its time of day forwards
// (-1.25 is 29 December 1899, 6:00). On one straight line of seconds the two halves agree.
double LinearSeconds(double oleDate)
{
    const double day = std::trunc(oleDate);
    // Worked for -1.25: trunc gives -1 and fabs gives 0.25, so (-1 + 0.25) * 86400 = -64800 s,
    // which is 06:00 on 29 December on the linear scale.
    return (day + std::fabs(oleDate - day)) * kSecondsPerDay;
}

double OleFromLinear(double seconds)
{
    // This inverts LinearSeconds. For -64800 s: day = -1, fraction = (-64800 + 86400) / 86400 =
    // 0.25, and since day < 0 the result is -1 - 0.25 = -1.25.
    const double day = std::floor(seconds / kSecondsPerDay);
    const double fraction = (seconds - day * kSecondsPerDay) / kSecondsPerDay;
    return day >= 0 ? day + fraction : day - fraction;
}

std::optional<double> OleFromParts(int year, int month, int day, int hours, int minutes, int seconds)
{
    const QDate date(year, month, day);
    // QDate rejects impossible days such as 31.2. The regexes capture only digits, so no part can
    // be negative.
    if (!date.isValid() || hours > 23 || minutes > 59 || seconds > 59)
        return std::nullopt;
    const qint64 days = date.toJulianDay() - EpochJulianDay();
    return OleFromLinear(static_cast<double>(days) * kSecondsPerDay + hours * 3600 + minutes * 60 + seconds);
}

int Number(const QRegularExpressionMatch& m, QStringView name)
{
    return m.capturedView(name).toInt();
}

// The day.month.year form; the ISO form; the US form with an optional AM or PM.
std::optional<double> ParseForm(QStringView text, bool otherForms)
{
    const auto time = [](const char* separator) {
        // The time part is optional as a whole and its seconds are optional within it. The
        // separator before the hours differs between the forms.
        return QStringLiteral(R"((?:%1(?<h>\d{1,2}):(?<mi>\d{1,2})(?::(?<s>\d{1,2}))?)?)").arg(QLatin1String(separator));
    };
    static const QRegularExpression european(QStringLiteral(R"(^\s*(?<d>\d{1,2})\.\s*(?<mo>\d{1,2})\.\s*(?<y>\d{1,4}))")
        + time(R"(\s+)") + QStringLiteral(R"(\s*$)"));
    static const QRegularExpression iso(QStringLiteral(R"(^\s*(?<y>\d{4})-(?<mo>\d{1,2})-(?<d>\d{1,2}))")
        + time(R"([\sT])") + QStringLiteral(R"(\s*$)"));
    static const QRegularExpression us(QStringLiteral(R"(^\s*(?<mo>\d{1,2})/(?<d>\d{1,2})/(?<y>\d{4}))")
        + time(R"(\s+)") + QStringLiteral(R"((?:\s*(?<ampm>[AaPp][Mm]))?\s*$)"));

    // The day.month.year form is tried first; the ISO and US forms are tried only for record
    // dates.
    QRegularExpressionMatch m = european.match(text);
    if (!m.hasMatch() && otherForms) {
        m = iso.match(text);
        if (!m.hasMatch())
            m = us.match(text);
    }
    if (!m.hasMatch())
        return std::nullopt;
    // A group that did not take part captures an empty view, which toInt reads as 0, so a missing
    // time means midnight and missing seconds mean 0.
    int hours = Number(m, u"h");
    const QStringView ampm = m.capturedView(u"ampm");
    if (!ampm.isEmpty()) {
        if (m.capturedView(u"h").isEmpty())
            return std::nullopt;
        // 12:30 AM is half past midnight, 12:30 PM half past noon.
        if (hours < 1 || hours > 12)
            return std::nullopt;
        // 12 AM becomes 0, 12 PM stays 12, and 1 PM becomes 13.
        hours = hours % 12 + (ampm.at(0).toUpper() == u'P' ? 12 : 0);
    }
    return OleFromParts(Number(m, u"y"), Number(m, u"mo"), Number(m, u"d"),
        hours, Number(m, u"mi"), Number(m, u"s"));
}

} // namespace

double OleDate(const QDateTime& dateTime)
{
    const qint64 day = dateTime.date().toJulianDay() - EpochJulianDay();
    // Milliseconds are kept as a fraction of a second.
    const double seconds = dateTime.time().msecsSinceStartOfDay() / 1000.0;
    return OleFromLinear(static_cast<double>(day) * kSecondsPerDay + seconds);
}

QDateTime FromOleDate(double oleDate)
{
    // Rounding to whole milliseconds absorbs floating-point error. FloorDiv keeps the time of day
    // within [0, kMsPerDay) even for negative dates.
    const qint64 ms = std::llround(LinearSeconds(oleDate) * 1000.0);
    const qint64 day = FloorDiv(ms, kMsPerDay);
    return QDateTime(QDate::fromJulianDay(EpochJulianDay() + day),
        QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms - day * kMsPerDay)));
}

QString DateText(double oleDate)
{
    // Rounding to whole seconds happens before the split, so for example 0.25 gives 21600 s,
    // written "30.12.1899 6:00:00". The hours are not zero-padded; the minutes and seconds are.
    const qint64 seconds = std::llround(LinearSeconds(oleDate));
    const qint64 day = FloorDiv(seconds, kSecondsPerDay);
    const qint64 time = seconds - day * kSecondsPerDay;
    const QDate date = QDate::fromJulianDay(EpochJulianDay() + day);
    QString text = QStringLiteral("%1.%2.%3").arg(date.day()).arg(date.month()).arg(date.year());
    // An exact midnight leaves the time out entirely.
    if (time != 0) {
        text += QStringLiteral(" %1:%2:%3")
                    .arg(time / 3600)
                    .arg(time / 60 % 60, 2, 10, QLatin1Char('0'))
                    .arg(time % 60, 2, 10, QLatin1Char('0'));
    }
    return text;
}

std::optional<double> ParseDateText(QStringView text)
{
    // Only the day.month.year form is accepted, since that is all DateText writes.
    return ParseForm(text, false);
}

std::optional<double> ParseRecordDate(QStringView text)
{
    return ParseForm(text, true);
}

} // namespace Files
