// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Where the data files live, in this order: the folder given on the command line (made when
// missing); "Data" beside the executable when that folder already exists (a portable install);
// else "Data" in the user's own data location (made when missing). A folder beside the
// executable is never made: an installed program sits in a system folder.
QString ResolveDataDirectory(const QString& requested);

// The same rule with the two candidate places handed in, for tests.
QString ResolveDataDirectory(const QString& requested, const QString& executableDir, const QString& perUserDir);
