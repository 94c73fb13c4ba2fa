// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <functional>

#include "lang/translations.h"

using namespace Translations;

namespace {

// Checks the game's text tables, where each list function gives one string per language index with
// its entries joined by '|'. The tests split these strings, count and inspect the entries, and
// check that indexes outside the languages give empty text. They also check that window captions
// join a title entry with the version, that codes and names map both ways, and that the about and
// old-version texts carry the product web address. TextList pairs each list function with its name
// and entry count, so one loop covers them all.
struct TextList {
    const char* name;
    std::function<QString(int)> texts;
    qsizetype entries;
};

// An entry added or lost in any language shows up here as a count mismatch.
const TextList Lists[] = {
    {"MainFormTexts", MainFormTexts, 10},
    {"NewGameTexts", NewGameTexts, 9},
    {"TopResultsTexts", TopResultsTexts, 15},
    {"GameFinishTexts", GameFinishTexts, 8},
    {"LanguageFormTexts", LanguageFormTexts, 3},
    {"AboutFormTexts", AboutFormTexts, 4},
    {"ConnectionTexts", ConnectionTexts, 8},
};

QString Entry(const std::function<QString(int)>& texts, int lan, int k)
{
    // value(k) gives an empty string for k past the last entry instead of failing.
    return texts(lan).split(u'|').value(k);
}

QString Lit(const char* utf8)
{
    // Expected texts with accents are written in UTF-8 and must be converted before they are
    // compared with a QString.
    return QString::fromUtf8(utf8);
}

} // namespace

TEST(Translations, EveryListHasItsEntriesInEveryLanguage)
{
    for (const TextList& list : Lists) {
        for (int lan = 0; lan < LanguageCount; ++lan) {
            // A stray '|' at the end would add an empty entry, which the check below reports.
            const QStringList entries = list.texts(lan).split(u'|');
            EXPECT_EQ(entries.size(), list.entries) << list.name << " language " << lan;
            for (qsizetype k = 0; k < entries.size(); ++k)
                EXPECT_FALSE(entries[k].isEmpty()) << list.name << " language " << lan << " entry " << k;
        }
    }
}

TEST(Translations, IndexOutsideTheLanguagesGivesEmptyText)
{
    std::vector<std::pair<const char*, std::function<QString(int)>>> functions = {
        {"GameTitle", GameTitle}, {"EndGameQuestion", EndGameQuestion}, {"LanguageCode", LanguageCode},
        {"LanguageName", LanguageName}, {"MainFormCaption", MainFormCaption}, {"AboutFormCaption", AboutFormCaption},
        {"NewGameCaption", NewGameCaption}, {"ConnectionCaption", ConnectionCaption}};
    // The list functions join the single-text ones, so all of them are probed with the same bad
    // indexes.
    for (const TextList& list : Lists)
        functions.emplace_back(list.name, list.texts);
    for (const auto& [name, f] : functions) {
        // 5 is one past the last language, -1 is before the first, and 100 is far out.
        for (int lan : {5, -1, 100}) {
            EXPECT_TRUE(f(lan).isEmpty()) << name << " with index " << lan;
        }
        // 0 and 4 are the first and last language, so an empty text here means missing text, not
        // the range check.
        EXPECT_FALSE(f(0).isEmpty()) << name;
        EXPECT_FALSE(f(4).isEmpty()) << name;
    }
}

TEST(Translations, CaptionsJoinFirstEntryTitleAndVersion)
{
    // Every caption below ends in ' verze: ' and this version, whatever the language.
    EXPECT_EQ(VersionText(), "1.6");
    EXPECT_EQ(AboutFormCaption(0), Lit("O hře - VERKO-Deved verze: 1.6"));
    EXPECT_EQ(AboutFormCaption(4), "About the game - VERKO-Rivado verze: 1.6");
    EXPECT_EQ(MainFormCaption(4), "VERKO-RIVADO verze: 1.6");
    EXPECT_EQ(MainFormCaption(2), "VERKO-Vudez verze: 1.6");

    // Each window takes its own title entry: they differ in letter case between windows.
    EXPECT_EQ(NewGameCaption(2), "Nowa gra - VERKO-Vudez verze: 1.6");
    EXPECT_EQ(TopResultsCaption(4), "Top 20 scores - VERKO-RIVADO verze: 1.6");
    EXPECT_EQ(GameFinishCaption(2), "Aktualny wynik - VERKO-VUDEZ verze: 1.6");
    EXPECT_EQ(LanguageFormCaption(1), "Sprache - VERKO-Dovid verze: 1.6");
    EXPECT_EQ(ConnectionCaption(0), Lit("Nastavení připojení - VERKO-DEVED verze: 1.6"));
    EXPECT_EQ(ConnectionCaption(1), "Einstellung der Netz-Verbindung - VERKO-Dovid verze: 1.6");

    // The first entry of the list leads and the indexed one follows, so {a, b} at 1 gives 'a - b
    // verze: 1.6'; an index past the list, or an empty list, gives empty text.
    EXPECT_EQ(WindowCaption({"a", "b"}, 1), "a - b verze: 1.6");
    EXPECT_TRUE(WindowCaption({"a", "b"}, 2).isEmpty());
    EXPECT_TRUE(WindowCaption({}, 0).isEmpty());
}

TEST(Translations, TextsKeepTheirExactSpelling)
{
    // Double blanks and the title spellings are part of the texts.
    EXPECT_EQ(Entry(TopResultsTexts, 2, 7), Lit("Bąd  przy wczytywaniu pliku."));
    EXPECT_EQ(Entry(GameFinishTexts, 2, 5), Lit("Bąd  w danych. Spróbujesz znowu?"));
    EXPECT_EQ(Entry(MainFormTexts, 0, 2), Lit("Žebříček 20 nejlepších"));
    EXPECT_EQ(Entry(TopResultsTexts, 3, 0), Lit("Rebríček 20 najlepších"));
    EXPECT_EQ(Entry(MainFormTexts, 3, 2), Lit("Rebríček 20 nejlepších"));
    EXPECT_EQ(EndGameQuestion(3), "Si si isty kamo ze to chces zabalit? ;-)");
    EXPECT_EQ(EndGameQuestion(0), Lit("Přejete si ukončit právě probíhající hru?"));
    EXPECT_EQ(GameTitle(2), "VERKO-VUDEZ");
    EXPECT_EQ(Entry(ConnectionTexts, 4, 5), "Minutes");
}

TEST(Translations, LanguageCodesAndNames)
{
    // Index i of this array is language i: 0 Czech, 1 German, 2 Polish, 3 Slovak and 4 English,
    // the order all the tests' indexes use.
    const char* codes[] = {"CZ", "DE", "PL", "SK", "EN"};
    for (int lan = 0; lan < LanguageCount; ++lan) {
        EXPECT_EQ(LanguageCode(lan), codes[lan]);
        EXPECT_EQ(LanguageIndex(codes[lan]), lan);
    }
    // Lookup is exact and case-sensitive, so a lower-case code, the empty code and unknown codes
    // all give -1.
    EXPECT_EQ(LanguageIndex("cz"), -1);
    EXPECT_EQ(LanguageIndex(""), -1);
    EXPECT_EQ(LanguageIndex("XX"), -1);
    EXPECT_EQ(LanguageNames(), (QStringList{Lit("Čeština"), "Deutsch", "Polski", "Slovensky", "English"}));
}

TEST(Translations, OldVersionMessageNamesTheWebAddress)
{
    const QString address = ProductWebAddress();
    ASSERT_FALSE(address.isEmpty());
    // The address is spliced into '|'-joined lists, so a '|' inside it would split an entry in
    // two.
    EXPECT_FALSE(address.contains(u'|'));
    EXPECT_EQ(Entry(GameFinishTexts, 0, 7), Lit("Stará verze, prosíme aktualizovat z ") + address);
    // In German the address sits inside the sentence; in the other four languages it ends the
    // sentence.
    EXPECT_EQ(Entry(GameFinishTexts, 1, 7), "Alte Version, bitte von " + address + " aktualisieren");
    EXPECT_EQ(Entry(GameFinishTexts, 2, 7), Lit("Stara wersja, prosze aktualizovać z ") + address);
    EXPECT_EQ(Entry(GameFinishTexts, 3, 7), Lit("Stará verzia, prosíme aktualizovať z ") + address);
    EXPECT_EQ(Entry(GameFinishTexts, 4, 7), "Old version, please new install from " + address);
}

TEST(Translations, AboutTextsOpenCloseAndBreakAsDescribed)
{
    const QString address = ProductWebAddress();
    // beforeAddress and closing surround the one occurrence of the address at the end of the text.
    // paragraphs counts the blocks split at a blank line. firstEndsWithBlank says whether the
    // first block ends in a single space.
    struct Case {
        int lan;
        const char* opening;
        const char* closing; // what follows the address
        const char* beforeAddress;
        qsizetype paragraphs;
        bool firstEndsWithBlank;
    };
    const Case cases[] = {
        {0, "Stejně jako spousta jiných počítačových her prověřuje VERKO-Deved postřeh, taktiku, koncentraci.",
            " / ČR / Hry.", "Pro výsledkovou listinu a vyhlášení soutěžních kol o ceny je rezervováno spojení  ", 2, true},
        {1, "Ähnlich wie viele andere Computerspiele prüft VERKO-Dovid die Reaktion, Taktik und Konzentration.",
            "/Deutschland/Spiele vorgesehen.", "ist die Adresse ", 2, true},
        {2, "Podobnie jako wiele gier komputerowych VERKO-Vudez ćwiczą spostrzegawczość, taktykę i koncentrację.",
            " / Polska / Gry.",
            "Wyniki zostaną przesłane na centralną listę wyników umieszczoną w internecie na stronie ", 2, false},
        {3, "Rovnako ako mnoho iných počítačových hier, aj hra VERKO-Zazur preveruje postreh, taktiku, koncentráciu.",
            " / Slovensko / Hry. VERKO-Zazur",
            "Pre výsledkovú listinu a vyhlásenie súťažných kôl o ceny je rezervované spojenie ", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lan);
        // Entry 2 of the about list is the long description.
        const QString text = Entry(AboutFormTexts, c.lan, 2);
        EXPECT_TRUE(text.startsWith(Lit(c.opening)));
        EXPECT_TRUE(text.endsWith(Lit(c.beforeAddress) + address + Lit(c.closing)));
        EXPECT_EQ(text.count(address), 1);

        // Blocks are split at two line feeds, so n blocks leave 2(n-1) line feeds: 2 for Czech,
        // German and Polish, and none for Slovak.
        const QStringList paragraphs = text.split(QStringLiteral("\n\n"));
        ASSERT_EQ(paragraphs.size(), c.paragraphs);
        EXPECT_EQ(text.count(u'\n'), 2 * (c.paragraphs - 1)); // no other line feed
        if (c.paragraphs == 2) {
            EXPECT_EQ(paragraphs[0].endsWith(u' '), c.firstEndsWithBlank);
            // A first block ending in two blanks would pass the check above, so that case is ruled
            // out here.
            EXPECT_FALSE(paragraphs[0].endsWith(QStringLiteral("  ")));
        }
    }
    // The Czech second block opens with three blanks.
    EXPECT_TRUE(Entry(AboutFormTexts, 0, 2)
                    .split(QStringLiteral("\n\n"))
                    .value(1)
                    .startsWith(Lit("   Pokud s tím má problémy, nedokáže se zaregistrovat pravdivě")));
    // English has no description, only a single blank, which still passes the non-empty check of
    // the first test.
    EXPECT_EQ(Entry(AboutFormTexts, 4, 2), " ");
}
