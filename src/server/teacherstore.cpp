// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/teacherstore.h"


std::unique_ptr<TeacherStore> OpenTeacherStore(const QString& database)
{
    // Only these two URL prefixes choose PostgreSQL; any other text is taken as an SQLite file
    // path.
    if (database.startsWith(u"postgresql://") || database.startsWith(u"postgres://"))
        return OpenPostgresTeacherStore(database);
    return OpenSqliteTeacherStore(database);
}

QDateTime GameDateFromStoredText(QStringView text)
{
    auto number = [&](qsizetype at, qsizetype length) { return text.mid(at, length).toInt(); };
    // The fields sit at fixed offsets: "2026-12-04 20:15:33" gives year 2026 at 0, month 12 at 5,
    // day 4 at 8, then 20, 15 and 33. Text shorter than 19 characters gives an invalid date.
    if (text.size() < 19)
        return {};
    return QDateTime(QDate(number(0, 4), number(5, 2), number(8, 2)), QTime(number(11, 2), number(14, 2), number(17, 2)),
        Qt::UTC);
}
