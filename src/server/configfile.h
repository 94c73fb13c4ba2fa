// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The configuration file of brickwall-server: one option a line, "name = value", with the
// names of the command-line options; "#" starts a comment. A switch takes yes or no.
namespace ConfigFile {

// The options a file may set. The pupil options of delete, --config itself and --help do not
// belong in a file.
QStringList KnownOptions();

// The file's lines as command-line arguments ("--listen", "[::]:8080", "--full-names", ...),
// to be placed before the real command line, whose options then win. On a bad line returns
// nothing with "FILE:LINE: what is wrong" in *error.
std::optional<QStringList> ToArguments(const QByteArray& text, const QString& fileName, QString* error);

// Reads the file and converts it as above.
std::optional<QStringList> ReadArguments(const QString& path, QString* error);

} // namespace ConfigFile
