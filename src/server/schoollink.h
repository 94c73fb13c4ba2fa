// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "server/teacherstore.h"

#include <QDateTime>
#include <QString>

// `brickwall-server school-link`: makes a school's link, ends a school's links, or lists them.
struct SchoolLinkRequest {
    enum class Action { Make, Revoke, List };
    Action action = Action::Make;
    QString school;
    QString publicUrl; // scheme, host and port the pupils' pages are reached at
};

// Does what was asked and writes what the operator reads to *output: the new link (the only
// time its token is ever shown), how many links were ended, or the schools with the times their
// links were made. Returns the exit code.
int RunSchoolLink(TeacherStore& store, const SchoolLinkRequest& request, const QDateTime& now, QString* output);
