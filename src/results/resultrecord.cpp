// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "results/resultrecord.h"

#include "results/codepage.h"
#include "results/resultdates.h"
#include "results/resultlinereading.h"
#include "results/resulttexts.h"
#include "results/scrambling.h"

#include <QList>
#include <QStringView>

#include <limits>
#include <optional>

namespace Files {

namespace {

// Only the end of the name decides, and the comparison is case-sensitive: "x-1.dat" is read as the
// current format, while "x-1.DAT" and "x.dat" are read as the earlier one.
bool IsCurrentFormat(const QString& path)
{
    return path.endsWith(QLatin1String("-1.dat"));
}

// The text is taken by value, so the caller's string keeps its bars. Removing every "|" stops a
// field from splitting into two when the line is read back.
QString WithoutSeparator(QString text)
{
    text.remove(QLatin1Char('|'));
    return text;
}

} // namespace

std::optional<int16_t> FieldNumber(QStringView text)
{
    bool ok = false;
    // toInt fails on blank text and on text like "12a", so these give nullopt. The int is then
    // range-checked, so "40000" is refused instead of wrapping to a negative 16-bit value.
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(value);
}

const QStringList& LanguageCodes()
{
    // The list is built once, on the first call, from the ResultTexts table. Its order therefore
    // matches the language index that SplitRecords uses for its counters.
    static const QStringList codes = [] {
        QStringList all;
        for (int lan = 0; lan < ResultTexts::LanguageCount; ++lan)
            all << ResultTexts::LanguageCode(lan);
        return all;
    }();
    return codes;
}

QString StoredText(const QString& text)
{
    // The text goes through the code page and back, so the result equals what ParseResultLine
    // would read from the file for this field.
    return CodePage::FromCodePage(CodePage::ToCodePage(WithoutSeparator(text)));
}

QString RecordText(const Player& player)
{
    const QChar bar = QLatin1Char('|');
    return WithoutSeparator(player.Name()) + bar + WithoutSeparator(player.Surname()) + bar
        + WithoutSeparator(player.School()) + bar + QString::number(player.BornYear()) + bar
        + QString::number(player.Score()) + bar + QString::number(player.Difficulty()) + bar
        + DateText(player.GameDate()) + bar + WithoutSeparator(player.Language()) + bar
        + QString::number(player.MajorVer()) + bar + QString::number(player.MinorVer()) + bar;
}

QByteArray ResultLine(const Player& player)
{
    // The text is encoded before it is scrambled, so the scrambling works on code-page bytes. A
    // scrambled byte can come out as a line feed, and writing it as "***" keeps it from ending the
    // line early.
    QByteArray line = Scrambling::ScrambleBytes(CodePage::ToCodePage(RecordText(player)));
    line.replace('\n', QByteArrayView("***"));
    return line;
}

std::shared_ptr<Player> ParseResultLine(QByteArrayView line, const QString& path)
{
    auto player = std::make_shared<Player>();
    const QString text = CodePage::FromCodePage(UnscrambleResultLine(line, IsCurrentFormat(path)));
    // RecordText ends every field with "|", so a complete record splits into eleven pieces, the
    // last one empty. This is why the version checks below need 10 and 11 pieces.
    const QList<QStringView> pieces = QStringView(text).split(QLatin1Char('|'));
    // An index past the split gives an empty view, which FieldNumber rejects, so a short line
    // leaves those numbers at their defaults.
    const auto piece = [&](int i) { return i < pieces.size() ? pieces[i] : QStringView(); };

    if (pieces.size() > 0)
        player->SetName(piece(0).toString());
    if (pieces.size() > 1)
        player->SetSurname(piece(1).toString());
    if (pieces.size() > 2)
        player->SetSchool(piece(2).toString());
    if (auto v = FieldNumber(piece(3)))
        player->SetBornYear(*v);
    if (auto v = FieldNumber(piece(4)))
        player->SetScore(*v);
    if (auto v = FieldNumber(piece(5)))
        player->SetDifficulty(*v);
    if (auto v = ParseRecordDate(piece(6)))
        player->SetGameDate(*v);
    if (pieces.size() > 7)
        player->SetLanguage(piece(7).toString());
    // The version fields count only when the line has a piece after them.
    if (pieces.size() >= 10) {
        if (auto v = FieldNumber(piece(8)))
            player->SetMajorVer(*v);
    }
    if (pieces.size() >= 11) {
        if (auto v = FieldNumber(piece(9)))
            player->SetMinorVer(*v);
    }
    return player;
}

} // namespace Files
