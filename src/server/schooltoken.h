// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <string>

// The secret in a school's link: 32 bytes (256 bits) from the system's secure generator,
// written in URL-safe Base64 without padding (43 characters).
QByteArray NewSchoolToken();
// What the database keeps of a token: its SHA-256 in hex. Whoever reads the database cannot
// open a school's page with it.
QByteArray SchoolTokenHash(const QByteArray& token);

// The path under which a school's pages live: "/school/<token>", then "", "/" or a subpage.
inline constexpr std::string_view kSchoolPathPrefix = "/school/";
// The path as the request log shows it: a school's token replaced by "[token]".
std::string LoggedPath(const std::string& path);
