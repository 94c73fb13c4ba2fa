// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lang/standardbuttons.h"

#include <QLibraryInfo>
#include <array>
#include <cstring>

namespace {

// Qt's file suffix of each language index; English needs no translation.
constexpr std::array<const char*, 5> kQtLanguage = {"cs", "de", "pl", "sk", nullptr};

struct OwnWords {
    const char* source; // as Qt names the button
    std::array<const char*, 4> words; // CZ, DE, PL, SK
};

// The buttons our questions use, for a system without Qt's translations.
const OwnWords kOwnWords[] = {
    {"&Yes", {"&Ano", "&Ja", "&Tak", "&Áno"}},
    {"&No", {"&Ne", "&Nein", "&Nie", "&Nie"}},
    {"OK", {"OK", "OK", "OK", "OK"}},
    {"Cancel", {"Zrušit", "Abbrechen", "Anuluj", "Zrušiť"}},
    {"Close", {"Zavřít", "Schließen", "Zamknij", "Zavrieť"}},
};

constexpr char kButtonContext[] = "QPlatformTheme";

} // namespace

StandardButtonTranslator::StandardButtonTranslator(QString qtTranslationsFolder, QObject* parent)
    : QTranslator(parent)
    , folder_(qtTranslationsFolder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                                             : std::move(qtTranslationsFolder))
{
}

void StandardButtonTranslator::SetLanguage(int lan)
{
    lan_ = lan;
    const bool translated = lan >= 0 && lan < int(kQtLanguage.size()) && kQtLanguage[size_t(lan)];
    if (!translated || !qt_.load(QStringLiteral("qtbase_%1").arg(QLatin1String(kQtLanguage[size_t(lan)])), folder_))
        (void)qt_.load(QString()); // empties it: English, or no translation installed
}

QString StandardButtonTranslator::translate(const char* context, const char* sourceText,
                                            const char* disambiguation, int n) const
{
    if (!qt_.isEmpty()) {
        const QString text = qt_.translate(context, sourceText, disambiguation, n);
        if (!text.isEmpty())
            return text;
    }
    if (lan_ < 0 || lan_ > 3 || !context || !sourceText || std::strcmp(context, kButtonContext) != 0)
        return {};
    for (const OwnWords& own : kOwnWords) {
        if (std::strcmp(own.source, sourceText) == 0)
            return QString::fromUtf8(own.words[size_t(lan_)]);
    }
    return {};
}
