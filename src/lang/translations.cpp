// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lang/translations.h"

#include <array>
#include <variant>

#include "brickwallversion.h"

#ifndef BRICKWALL_WEB_ADDRESS
#error "BRICKWALL_WEB_ADDRESS must be defined by the build"
#endif

namespace Translations {
namespace {

// One row per list entry, one column per language: CZ, DE, PL, SK, EN.
using Row = std::array<const char*, LanguageCount>;

// Asked alone through EndGameQuestion, not part of a joined list; entry 7 of MainFormTable is a
// separate row whose Czech and Slovak texts differ from this one.
constexpr Row EndGameQuestionRow = {"Přejete si ukončit právě probíhající hru?", "Laufendes Spiel beenden?", "Czy zakończyć grę?", "Si si isty kamo ze to chces zabalit? ;-)", "End current game?"};

// Main window: menus Game, NewGame, TopChart, Language, EndOfApp, Help, About; 7 the end question
// (not shown by the main window); 8 the title; 9 menu ConnectionButton.
constexpr Row MainFormTable[] = {
    {"Hra", "Spiel", "Gra", "Hra", "Game"},
    {"Nová hra", "Neues Spiel", "Nowa gra", "Nová hra", "New game"},
    {"Žebříček 20 nejlepších", "Die besten zwanzig Spieler", "Dwudziestu najlepszych", "Rebríček 20 nejlepších", "Top 20 scores"},
    {"Jazyk", "Sprache", "Język", "Jazyk", "Language"},
    {"Konec", "Ende", "Koniec", "Koniec", "End"},
    {"Nápověda", "Hilfe", "Pomoc", "Pomoc", "Help"},
    {"O hře", "Über das Spiel", "Opis gry", "O hre", "About the game"},
    {"Probíhající hru ukončit?", "Laufendes Spiel beenden?", "Czy zakończyć grę?", "Ukončiť túto hru?", "End current game?"},
    {"VERKO-DEVED", "VERKO-DOVID", "VERKO-Vudez", "VERKO-ZAZUR", "VERKO-RIVADO"},
    {"Nastavení připojení", "Einstellung der Netz-Verbindung", "Przerwanie połączenia", "Nastavenie pripojenia", "Connection properties setup"},
};

// New-game window: caption, the five field labels, Continue, the invalid-data message, title.
constexpr Row NewGameTable[] = {
    {"Nová hra", "Neues Spiel", "Nowa gra", "Nová hra", "New game"},
    {"Jméno", "Vorname", "Imię", "Meno", "First name"},
    {"Příjmení", "Name", "Nazwisko", "Priezvisko", "Surname"},
    {"Škola", "Schule", "Szkoła", "Škola", "School"},
    {"Rok narození", "Geburtsjahr", "Rok urodzenia", "Rok narodenia", "Year of birth"},
    {"Obtížnost", "Schwierigkeitsgrad", "Stopień trudności", "Stupeň náročnosti", "Level"},
    {"Pokračovat", "Fortsetzen", "Kontynuacja", "Pokračovať", "Continue"},
    {"Vámi zadané údaje jsou neplatné.", "Ungültige Angaben.", "Nieważna informacja.", "Vami zadané údaje sú neplatné.", "Data is invalid."},
    {"VERKO-DEVED", "VERKO-DOVID", "VERKO-Vudez", "VERKO-ZAZUR", "VERKO-RIVADO"},
};

// Top-20 window: caption, column headings, the read-error message, buttons, title. The column
// headings are the results server's too.
using ResultColumn = ResultTexts::Column;
using TopTenEntry = std::variant<Row, ResultColumn>;
// Each entry is either a row of texts owned here or a result column whose caption comes from
// ResultTexts::ColumnCaption; its position is its index in the joined list, so the columns stand
// at 1 to 6, 9 and 10, and the title row at 12.
constexpr TopTenEntry TopTenTable[] = {
    Row{"Žebříček 20 nejlepších", "Die besten zwanzig Spieler", "Dwudziestu najlepszych", "Rebríček 20 najlepších", "Top 20 scores"},
    ResultColumn::Name,
    ResultColumn::Surname,
    ResultColumn::School,
    ResultColumn::BornYear,
    ResultColumn::Difficulty,
    ResultColumn::Score,
    Row{"Chyba při čtení datového souboru!", "Fehler beim Lesen der Datei", "Bąd  przy wczytywaniu pliku.", "Chyba pri zasielaní údajov. Skúsiť znova?", "Error reading data file"},
    Row{"Zavřít", "Schließen", "Zamknąć", "Zavrít", "Close"},
    ResultColumn::Date,
    ResultColumn::Language,
    Row{"Odeslat označené", "Die markierte Ergebnisse verschicken", "Zaznaczony wynik wyślij", "Odoslať označené", "Send the selected"},
    Row{"VERKO-DEVED", "VERKO-DOVID", "VERKO-Vudez", "VERKO-ZAZUR", "VERKO-RIVADO"},
    Row{"Nová hra", "Neues Spiel", "Nowa gra", "Nová hra", "New game"},
    Row{"Automaticky aktualizovat", "Automatisch aktualisieren", "Automatyczna aktualizacja", "Automaticky aktualizovať", "Automatize update"},
};

// Entries 0 to 6; entry 7, the old-version message, names the web address (OldVersionMessage).
constexpr Row GameFinishTable[] = {
    {"Skóre", "Punktestand", "Aktualny wynik", "Skóre", "Score"},
    {"Žebříček 20 nejlepších", "Die besten zwanzig Spieler", "Dwudziestu najlepszych", "Rebríček 20 najlepších", "Top 20 scores"},
    {"Odeslat výsledky", "Ergebnisse verschicken", "Wyniki przysłač", "Odoslať výsledky", "Send results"},
    {"Nová hra", "Neues Spiel", "Nowa gra", "Nová hra", "New game"},
    {"Vaše výsledky byly úspěšně odeslány.", "Ihre Ergebnisse erfolgreich geschickt.", "Wasze wyniki były pomyślnie przysłane.", "Vaše výsledky boli úspešne odoslané.", "Your results sent successfully."},
    {"Chyba při zasílání údajů, zkusit znovu?", "Fehler beim Senden der Ergebnisse. Nochmals versuchen?", "Bąd  w danych. Spróbujesz znowu?", "Chyba pri zasielaní údajov. Skúsiť znova?", "Transmission error. Try again?"},
    {"VERKO-DEVED", "VERKO-DOVID", "VERKO-VUDEZ", "VERKO-ZAZUR", "VERKO-RIVADO"},
};

// Language window: caption and heading, Continue, title.
constexpr Row LanguageFormTable[] = {
    {"Jazyk", "Sprache", "Język", "Jazyk", "Language"},
    {"Pokračovat", "Fortsetzen", "Kontynuacja", "Pokračovať", "Continue"},
    {"VERKO-Deved", "VERKO-Dovid", "VERKO-Vudez", "VERKO-Zazur", "VERKO-Rivado"},
};

// Connection settings window: caption, labels, the invalid-proxy message, the minutes unit,
// Continue, title.
constexpr Row ConnectionTable[] = {
    {"Nastavení připojení", "Einstellung der Netz-Verbindung", "Przerwanie połączenia", "Nastavenie pripojenia", "Connection properties setup"},
    {"Typ připojení", "Art der Netz-Verbindung", "Typ połączenia", "Typ pripojenia", "Type of connection"},
    {"Standardní připojení", "Standard Netz-Verbindung", "Standardowe połączenie", "Štandardné pripojenie", "Standard connection"},
    {"Vypršení požadavku", "Die Zeit ist abgelaufen", "Czas minął", "Vypršanie požiadaviek", "Expiration of the requirement"},
    {"Zadaná adresa Proxy je neplatná", "Ungültige Proxy-Adresse", "Adres proxy nieważny", "Zadaná adresa Proxy je neplatná", "Submitted Proxy address invalid"},
    {"min", "Min", "min", "min", "Minutes"},
    {"Pokračovat", "Fortsetzen", "Kontynuacja", "Pokračovať", "Continue"},
    {"VERKO-DEVED", "VERKO-Dovid", "VERKO-Vudez", "VERKO-ZAZUR", "VERKO-RIVADO"},
};

// Entries 0, 1 and 3 of the about list; entry 2 is the description (AboutText).
constexpr Row AboutFormTable[] = {
    {"O hře", "Über das Spiel", "Opis gry", "O hre", "About the game"},
    {"VERKO-Deved", "VERKO-Dovid", "VERKO-Vudez", "VERKO-Zazur", "VERKO-Rivado"},
    {"Zavřít", "Schließen", "Zamknąć", "Zavrít", "Close"},
};

// Column and EntryText index a row without a check, so each public function tests the language
// with this first, through Pick, List or directly.
bool ValidLanguage(int lan)
{
    return lan >= 0 && lan < LanguageCount;
}

// The table strings are UTF-8 literals and are decoded as such.
QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QString Pick(const Row& row, int lan)
{
    // An invalid language gives an empty string rather than reading outside the row.
    return ValidLanguage(lan) ? Text(row[lan]) : QString();
}

// One entry per row in table order; row[lan] is read unchecked, so callers pass only a valid
// language.
template <std::size_t N>
QStringList Column(const Row (&table)[N], int lan)
{
    QStringList entries;
    // One slot more than the table has, for the entry GameFinishTexts appends and AboutFormTexts
    // inserts after building the list.
    entries.reserve(N + 1);
    for (const Row& row : table)
        entries << Text(row[lan]);
    return entries;
}

QString EntryText(const TopTenEntry& entry, int lan)
{
    // A result column takes its caption from ResultTexts in the same language; a row gives its own
    // text.
    if (const auto* column = std::get_if<ResultColumn>(&entry))
        return ResultTexts::ColumnCaption(*column, lan);
    return Text(std::get<Row>(entry)[lan]);
}

// Chosen over the Row overload by the element type of the array, so only TopTenTable goes through
// EntryText.
template <std::size_t N>
QStringList Column(const TopTenEntry (&table)[N], int lan)
{
    QStringList entries;
    entries.reserve(N);
    for (const TopTenEntry& entry : table)
        entries << EntryText(entry, lan);
    return entries;
}

QString OldVersionMessage(int lan)
{
    // The address is spliced in at the sentence end, or mid-sentence for German; a language
    // outside 0 to 4 gives an empty message.
    const QString address = ProductWebAddress();
    switch (lan) {
    case 0:
        return QStringLiteral(u"Stará verze, prosíme aktualizovat z ") + address;
    case 1:
        return QStringLiteral(u"Alte Version, bitte von ") + address + QStringLiteral(u" aktualisieren");
    case 2:
        return QStringLiteral(u"Stara wersja, prosze aktualizovać z ") + address;
    case 3:
        return QStringLiteral(u"Stará verzia, prosíme aktualizovať z ") + address;
    case 4:
        return QStringLiteral(u"Old version, please new install from ") + address;
    }
    return {};
}

// The game's description on the about window. Czech, German and Polish have two paragraphs
// separated by an empty line; Slovak has one; English shows a single blank.
QString AboutText(int lan)
{
    // The address is fetched once and placed before each language's trailing path text; a language
    // outside 0 to 4 gives an empty description.
    const QString address = ProductWebAddress();
    switch (lan) {
    case 0:
        return QStringLiteral(u"Stejně jako spousta jiných počítačových her prověřuje VERKO-Deved postřeh, taktiku, "
                              u"koncentraci. Místo střeliva však hráč střílí písmena z klávesnice, a tak se rychle "
                              u"ukáže, jak pohotově a přesně umí psát. ")
            + QStringLiteral(u"\n\n")
            + QStringLiteral(u"   Pokud s tím má problémy, nedokáže se zaregistrovat pravdivě, protože poctivá "
                             u"registrace pod vlastním jménem vyžaduje odvahu. Výsledky se posílají do centrální "
                             u"výsledkové listiny na internetu, podle které se také udělují ceny v soutěžních kolech. "
                             u"Pro výsledkovou listinu a vyhlášení soutěžních kol o ceny je rezervováno spojení  ")
            + address + QStringLiteral(u" / ČR / Hry.");
    case 1:
        return QStringLiteral(u"Ähnlich wie viele andere Computerspiele prüft VERKO-Dovid die Reaktion, Taktik und "
                              u"Konzentration. Statt mit Munition schießt der Spieler hier mit Buchstaben von der "
                              u"Tastatur und zeigt dabei, wie schnell und sicher er tippen kann. ")
            + QStringLiteral(u"\n\n")
            + QStringLiteral(u"Wer sich ehrlich mit seinem richtigen Namen anmeldet, beweist Mut. Die Ergebnisse "
                             u"gehen an eine zentrale Ergebnisliste im Internet, nach der auch die Preise der "
                             u"Wettbewerbsrunden vergeben werden. Für die Ergebnisliste und die Bekanntgabe der "
                             u"Wettbewerbsrunden mit Preisen ist die Adresse ")
            + address + QStringLiteral(u"/Deutschland/Spiele vorgesehen.");
    case 2:
        return QStringLiteral(u"Podobnie jako wiele gier komputerowych VERKO-Vudez ćwiczą spostrzegawczość, taktykę "
                              u"i koncentrację. Zamiast amunicji gracz strzela literami z klawiatury, a przy okazji "
                              u"sprawdza, jak szybko i dokładnie potrafi pisać.")
            + QStringLiteral(u"\n\n")
            + QStringLiteral(u"Uczciwa rejestracja pod własnym imieniem i nazwiskiem wymaga odwagi. Wyniki zostaną "
                             u"przesłane na centralną listę wyników umieszczoną w internecie na stronie ")
            + address + QStringLiteral(u" / Polska / Gry.");
    case 3:
        return QStringLiteral(u"Rovnako ako mnoho iných počítačových hier, aj hra VERKO-Zazur preveruje postreh, "
                              u"taktiku, koncentráciu. Namiesto streliva však hráč strieľa písmená z klávesnice "
                              u"a ukáže tak, ako rýchlo a presne vie písať. Zaregistrovať sa pravdivo, pod vlastným "
                              u"menom, si vyžaduje odvahu. Výsledky sa posielajú do centrálnej výsledkovej listiny "
                              u"na internete, podľa ktorej sa udeľujú aj ceny v súťažných kolách. Pre výsledkovú "
                              u"listinu a vyhlásenie súťažných kôl o ceny je rezervované spojenie ")
            + address + QStringLiteral(u" / Slovensko / Hry. VERKO-Zazur");
    case 4:
        return QStringLiteral(u" ");
    }
    return {};
}

template <typename Table>
QString List(const Table& table, int lan)
{
    // Works for both table kinds: overload resolution on the table's element type picks the
    // matching Column, and the entries are joined with '|', so no text may contain that character
    // or the list splits wrongly.
    return ValidLanguage(lan) ? Column(table, lan).join(u'|') : QString();
}

QString CaptionOf(const QString& list, int titleEntry)
{
    // An invalid language gives an empty list text; splitting that would still yield one empty
    // entry, so the empty case is answered here before WindowCaption sees it.
    return list.isEmpty() ? QString() : WindowCaption(list.split(u'|'), titleEntry);
}

} // namespace

QString EndGameQuestion(int lan)
{
    // A single text, not a '|'-joined list; empty outside the valid languages.
    return Pick(EndGameQuestionRow, lan);
}

QString MainFormTexts(int lan)
{
    return List(MainFormTable, lan);
}

QString NewGameTexts(int lan)
{
    return List(NewGameTable, lan);
}

QString TopTenTexts(int lan)
{
    // Goes through the variant overload of Column, so the result columns' captions are fetched
    // from ResultTexts in this language.
    return List(TopTenTable, lan);
}

QString GameFinishTexts(int lan)
{
    if (!ValidLanguage(lan))
        return {};
    // The seven table entries come first, so the old-version message is entry 7, as the table's
    // comment numbers it.
    QStringList entries = Column(GameFinishTable, lan);
    entries << OldVersionMessage(lan);
    return entries.join(u'|');
}

QString LanguageFormTexts(int lan)
{
    return List(LanguageFormTable, lan);
}

QString AboutFormTexts(int lan)
{
    // Checked first, since Column reads row[lan] unchecked.
    if (!ValidLanguage(lan))
        return {};
    QStringList entries = Column(AboutFormTable, lan);
    // Inserted at 2, between the title and Close, so the list reads caption, title, description,
    // Close: the order AboutForm reads with texts.value(1) to value(3).
    entries.insert(2, AboutText(lan));
    return entries.join(u'|');
}

QString ConnectionTexts(int lan)
{
    return List(ConnectionTable, lan);
}

QStringList LanguageNames()
{
    QStringList names;
    // In language-index order, so position i names language i; LanguageForm's combo box relies on
    // this.
    for (int lan = 0; lan < LanguageCount; ++lan)
        names << LanguageName(lan);
    return names;
}

QString ProductWebAddress()
{
    // The address comes from the build; the #error above stops a build that does not define it.
    return QStringLiteral(BRICKWALL_WEB_ADDRESS);
}

QString VersionText()
{
    // The version text is read as Latin-1, unlike the UTF-8 tables.
    return QString::fromLatin1(BRICKWALL_VERSION_TEXT);
}

QString WindowCaption(const QStringList& texts, int titleEntry)
{
    // An empty list or a title index outside it gives an empty caption instead of indexing past
    // the end.
    if (texts.isEmpty() || titleEntry < 0 || titleEntry >= texts.size())
        return {};
    // For a list "A|...|T" with T at titleEntry and version V the caption is "A - T verze: V".
    return texts[0] + QStringLiteral(" - ") + texts[titleEntry] + QStringLiteral(" verze: ") + VersionText();
}

QString MainFormCaption(int lan)
{
    // The main window's list is split again here, so its title index counts the end question at 7,
    // with the title at 8 in the table's own numbering.
    const QStringList texts = MainFormTexts(lan).split(u'|');
    // A list too short to hold the title entry gives an empty caption.
    if (texts.size() <= MainFormTitleEntry)
        return {};
    // Unlike WindowCaption it leaves out entry 0, which here is the Game menu's name, and the " -
    // " after it.
    return texts[MainFormTitleEntry] + QStringLiteral(" verze: ") + VersionText();
}

QString NewGameCaption(int lan)
{
    return CaptionOf(NewGameTexts(lan), NewGameTitleEntry);
}

QString TopTenCaption(int lan)
{
    return CaptionOf(TopTenTexts(lan), TopTenTitleEntry);
}

// CaptionOf splits the full list, so the title index counts the old-version message appended at 7
// and, for AboutFormCaption, the description inserted at 2.
QString GameFinishCaption(int lan)
{
    return CaptionOf(GameFinishTexts(lan), GameFinishTitleEntry);
}

QString LanguageFormCaption(int lan)
{
    // Entry 0 of the language list is both the caption and the heading, so the title bar starts
    // with the word the heading shows.
    return CaptionOf(LanguageFormTexts(lan), LanguageFormTitleEntry);
}

QString AboutFormCaption(int lan)
{
    return CaptionOf(AboutFormTexts(lan), AboutFormTitleEntry);
}

QString ConnectionCaption(int lan)
{
    return CaptionOf(ConnectionTexts(lan), ConnectionTitleEntry);
}

} // namespace Translations
