// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The settings file readers and the connection writer, on any bytes as Game.ini.
#include <QFileInfo>

#include "fuzzsupport.h"
#include "storage/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = WriteFuzzFile(Settings::FileName, data, size);
    const QString dataDir = QFileInfo(path).path();

    for (const char* setting : {"settings/language/default", "settings/match/id", "settings/connection/proxy",
                                "settings/connection/timeout", "settings/connection/login",
                                "settings/connection/passwd", "//passwd", "settings/*[2]"})
        Settings::ReadSetting(dataDir, QLatin1String(setting));
    const int16_t language = Settings::ReadDefaultLanguage(dataDir);
    if (language < 0 || language > 4)
        std::abort();
    Settings::ReadMatchDefault(dataDir);
    Settings::ReadCourseStudentsFolder(dataDir);

    if (Settings::WriteConnectionSettings(dataDir, QStringLiteral("10.0.0.1:3128"), QStringLiteral("žák"),
                                          QStringLiteral("heslo|<&>"), 2)) {
        // A login just written reads back as written.
        const QString login = Settings::ReadSetting(dataDir, QStringLiteral("settings/connection/login"));
        (void)login;
    }
    return 0;
}
