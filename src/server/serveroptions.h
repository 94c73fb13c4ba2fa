// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "server/httpserver.h"
#include "server/schoollink.h"

#include <QString>
#include <QStringList>
#include <optional>

// The command line of brickwall-server, after the configuration file that --config names.
struct ServerOptions {
    enum class Command { Serve, DeletePupil, Backup, SchoolLink };
    Command command = Command::Serve;
    ServerConfig config;
    QString database; // a postgresql:// address or an SQLite file
    QString name, surname, school; // of the pupil to delete
    QString backupFile;            // where backup writes the copy
    int keepDays = 730;            // games older than this are deleted: two school years
    SchoolLinkRequest schoolLink;
};

// Reads the arguments (argv[0] first). On a mistake or --help/--version returns nothing with
// the text to print in *message and whether that is an error in *failed.
std::optional<ServerOptions> ParseServerOptions(const QStringList& arguments, QString* message, bool* failed);
