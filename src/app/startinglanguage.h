// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <cstdint>

namespace Settings {
class Snapshot;
}

// The language the program starts in: the one the pupil's settings file names, else the one the
// PC's settings file names, else (neither names one, or the data folder could not be written) the
// language of the system locale ("cs_CZ.UTF-8" and the like; English for any language the game
// does not speak).
int16_t StartingLanguage(const Settings::Snapshot& settings, const QString& systemLocaleName);
int16_t StartingLanguage(const Settings::Snapshot& settings);
int16_t StartingLanguage(const QString& dataDir, const QString& systemLocaleName);
