// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// A school is found by the beginnings of the words of its name, whatever their case and accents:
// "uvoz" and "ZS uvo" both find "ZŠ Úvoz Brno". The databases keep each school's folded words in
// an indexed column, so a search reads a range of that index instead of every result.
namespace SchoolSearch {

// The words of `text` in lower case without accents, each once, in the order they first appear.
QStringList FoldedWords(const QString& text);
// The words a search looks for: those of FoldedWords, at most kMaxWords of them.
QStringList QueryWords(const QString& text);
inline constexpr int kMaxWords = 6;
// The first text after every word that begins with `prefix`: the end of its index range.
QString PrefixEnd(const QString& prefix);

} // namespace SchoolSearch
