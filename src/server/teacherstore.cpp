// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/teacherstore.h"

std::unique_ptr<TeacherStore> OpenTeacherStore(const QString& database)
{
    if (database.startsWith(u"postgresql://") || database.startsWith(u"postgres://"))
        return OpenPostgresTeacherStore(database);
    return OpenSqliteTeacherStore(database);
}
