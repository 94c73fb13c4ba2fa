// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/startinglanguage.h"

#include <QLocale>

#include "storage/settings.h"

int16_t StartingLanguage(const QString& dataDir, const QString& systemLocaleName)
{
    if (Settings::FindSetting(dataDir, QStringLiteral("settings/language/default")))
        return Settings::ReadDefaultLanguage(dataDir);
    return Settings::LanguageForLocale(systemLocaleName);
}

int16_t StartingLanguage(const QString& dataDir)
{
    return StartingLanguage(dataDir, QLocale::system().name());
}
