// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/schoolsearch.h"

namespace SchoolSearch {

namespace {

// Letters that carry their stroke inside the letter itself, so taking the accents off the
// decomposed form leaves them as they are, and the sharp s, which Qt's simple case folding keeps.
QString PlainLetter(QChar c)
{
    switch (c.unicode()) {
    case u'ł':
        return QStringLiteral("l");
    case u'đ':
        return QStringLiteral("d");
    case u'ø':
        return QStringLiteral("o");
    case u'ħ':
        return QStringLiteral("h");
    case u'ß':
        return QStringLiteral("ss");
    default:
        return QString(c);
    }
}

} // namespace

QStringList FoldedWords(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD).toCaseFolded();
    QStringList words;
    QString word;
    auto finish = [&] {
        if (!word.isEmpty() && !words.contains(word))
            words << word;
        word.clear();
    };
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const char32_t code = decomposed.at(i).isHighSurrogate() && i + 1 < decomposed.size()
            ? QChar::surrogateToUcs4(decomposed.at(i), decomposed.at(i + 1))
            : decomposed.at(i).unicode();
        const int units = code > 0xFFFF ? 2 : 1;
        if (QChar::category(code) == QChar::Mark_NonSpacing || QChar::category(code) == QChar::Mark_SpacingCombining
            || QChar::category(code) == QChar::Mark_Enclosing) {
            i += units - 1;
            continue;
        }
        if (QChar::isLetterOrNumber(code))
            word += units == 1 ? PlainLetter(QChar(code)) : decomposed.mid(i, 2);
        else
            finish();
        i += units - 1;
    }
    finish();
    return words;
}

QStringList QueryWords(const QString& text)
{
    return FoldedWords(text).mid(0, kMaxWords);
}

QString PrefixEnd(const QString& prefix)
{
    // No folded word holds U+10FFFF, and both databases compare these words byte by byte in
    // UTF-8, where it sorts after every other character.
    return prefix + QString::fromUcs4(U"\U0010FFFF", 1);
}

} // namespace SchoolSearch
