// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "lang/standardbuttons.h"

namespace {

// Checks StandardButtonTranslator, which gives the Yes, No and Cancel words of Qt's standard
// buttons in the game's language. It takes them from Qt's installed translations when its folder
// is the default, and from its own table when the folder holds none. It gives nothing for English
// or for other contexts. Words is the expected row for one language index.
struct Words {
    int lan;
    const char* yes;
    const char* no;
    const char* cancel;
};

// Qt's own words where its translation has them, ours elsewhere (Qt's Slovak file has no
// standard buttons).
const Words kWords[] = {
    {0, "&Ano", "&Ne", "Zrušit"},
    {1, "&Ja", "&Nein", "Abbrechen"},
    {2, "&Tak", "&Nie", "Anuluj"},
    {3, "&Áno", "&Nie", "Zrušiť"},
};

QString Button(const StandardButtonTranslator& words, const char* source)
{
    // QPlatformTheme is the context of Qt's standard button texts, and an empty result leaves Qt's
    // source text in use.
    return words.translate("QPlatformTheme", source);
}

TEST(StandardButtons, SpeakTheGamesLanguageWithOrWithoutQtsTranslations)
{
    QTemporaryDir noQtTranslations;
    // Each check runs twice: once with the empty folder and once with an empty temporary folder
    // that has no Qt translation files.
    for (const QString& folder : {QString(), noQtTranslations.path()}) {
        StandardButtonTranslator words(folder);
        for (const Words& w : kWords) {
            words.SetLanguage(w.lan);
            const auto label = ::testing::Message() << "language " << w.lan << (folder.isEmpty() ? " (Qt)" : " (ours)");
            EXPECT_EQ(Button(words, "&Yes"), QString::fromUtf8(w.yes)) << label;
            EXPECT_EQ(Button(words, "&No"), QString::fromUtf8(w.no)) << label;
            EXPECT_EQ(Button(words, "Cancel"), QString::fromUtf8(w.cancel)) << label;
        }
        // English is Qt's own text; other texts are left alone.
        words.SetLanguage(4);
        EXPECT_EQ(Button(words, "&Yes"), QString()) << folder.toStdString();
        words.SetLanguage(1);
        EXPECT_EQ(words.translate("QLineEdit", "&Yes"), QString());
    }
}

TEST(StandardButtons, QtsTranslationIsUsedWhereInstalled)
{
    StandardButtonTranslator words;
    for (const int lan : {0, 1, 2}) {
        words.SetLanguage(lan);
        // Passes only where Qt's translation files are installed for the tests.
        EXPECT_TRUE(words.QtTranslationLoaded()) << "qt6-translations-l10n is installed with the tests, " << lan;
    }
    words.SetLanguage(4);
    EXPECT_FALSE(words.QtTranslationLoaded());
}

} // namespace
