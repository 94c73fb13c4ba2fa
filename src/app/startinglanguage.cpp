// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/startinglanguage.h"

#include <QLocale>

#include "storage/settings.h"

int16_t StartingLanguage(const Settings::Snapshot& settings, const QString& systemLocaleName)
{
    // Only whether the key exists decides; when it does, its value comes from DefaultLanguage.
    if (settings.Find(QStringLiteral("settings/language/default")))
        return settings.DefaultLanguage();
    return Settings::LanguageForLocale(systemLocaleName);
}

int16_t StartingLanguage(const Settings::Snapshot& settings)
{
    // The system locale's name, such as "cs_CZ", picks the language when the settings name none.
    return StartingLanguage(settings, QLocale::system().name());
}

int16_t StartingLanguage(const QString& dataDir, const QString& systemLocaleName)
{
    // Loads the settings from the data folder first.
    return StartingLanguage(Settings::Snapshot::Load(dataDir), systemLocaleName);
}
