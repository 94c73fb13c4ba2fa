// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The results file readers and the merge that rewrites the file, on any bytes. The first byte
// chooses the file (the current format Game-1.dat or the earlier Game1.dat), the language the
// lists are read for, and whether a new result is merged in (that writes the file anew, which
// is slow, so not every time).
#include <QFileInfo>

#include "fuzzsupport.h"
#include "storage/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool earlier = data[0] & 1;
    const char* name = earlier ? Files::EarlierFileName : Files::ResultsFileName;
    const QString path = WriteFuzzFile(name, data + 1, size - 1);
    const QString dataDir = QFileInfo(path).path();

    Files::ParseResultLine(QByteArrayView(data + 1, static_cast<qsizetype>(size - 1)), path);
    const QString language = Files::LanguageCodes().value((data[0] >> 2) % 5);
    Files::LoadCurrentLanguageResults(dataDir, language);
    Files::LoadOtherLanguageResults(dataDir, language);

    if (!(data[0] & 2))
        return 0;
    auto player = std::make_shared<Player>();
    player->SetName(QStringLiteral("Jana"));
    player->SetSurname(QStringLiteral("Nováková"));
    player->SetSchool(QStringLiteral("ZŠ"));
    player->SetLanguage(QStringLiteral("CZ"));
    player->SetScore(100);
    Files::SaveOptions options;
    options.lockTimeoutMs = 0;
    if (Files::AddResult(dataDir, player, options) == Files::Status::Ok) {
        // What the program wrote it must read back.
        if (Files::LoadCurrentLanguageResults(dataDir, QStringLiteral("CZ")).status != Files::Status::Ok)
            std::abort();
    }
    return 0;
}
