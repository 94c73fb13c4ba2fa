// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

#include "results/codepage.h"
#include "results/player.h"
#include "results/scrambling.h"
#include "storage/files.h"

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// A fresh data folder below a temporary folder; the data folder itself does not exist yet.
struct DataFolder {
    QTemporaryDir root;
    QString dir = root.filePath(QStringLiteral("Data"));

    QString File(const char* name) const { return QDir(dir).filePath(QLatin1String(name)); }

    QByteArray Bytes(const char* name) const
    {
        QFile file(File(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void Put(const char* name, const QByteArray& bytes) const
    {
        QDir().mkpath(dir);
        QFile file(File(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    // Writes record texts ("Name|Surname|...|") as a results file the way any writer of the
    // format does: the earlier format for Game1.dat, the current one otherwise.
    void PutRecords(const char* name, const QStringList& records) const
    {
        const bool earlier = QLatin1String(name) == QLatin1String(Files::EarlierFileName);
        QByteArray bytes;
        for (const QString& record : records) {
            const QByteArray plain = CodePage::ToCodePage(record);
            QByteArray line = earlier ? Scrambling::XorBytes(plain) : Scrambling::ScrambleBytes(plain);
            line.replace('\n', QByteArrayView("***"));
            bytes += line + "\r\n";
        }
        Put(name, bytes);
    }
};

// A record text with the fields that the rules look at; the rest fixed.
inline QString Rec(const QString& name, int score, const QString& language = QStringLiteral("CZ"),
    const QString& date = QStringLiteral("1.12.2026 10:00:00"), const QString& surname = QStringLiteral("Novák"))
{
    return QStringLiteral("%1|%2|ZŠ Kunratice|2014|%3|15|%4|%5|1|6|").arg(name, surname).arg(score).arg(date, language);
}

inline std::shared_ptr<Player> NewResult(const QString& name, int16_t score,
    const QString& language = QStringLiteral("CZ"), const QString& surname = QStringLiteral("Novák"))
{
    auto p = std::make_shared<Player>();
    p->SetName(name);
    p->SetSurname(surname);
    p->SetSchool(QStringLiteral("ZŠ Kunratice"));
    p->SetBornYear(2014);
    p->SetScore(score);
    p->SetDifficulty(15);
    p->SetGameDate(*Files::ParseDateText(u"10.12.2026 18:30:00"));
    p->SetLanguage(language);
    p->SetMajorVer(1);
    p->SetMinorVer(6);
    return p;
}

// Names and scores of a list, "Name:score", for readable comparisons.
inline QStringList Summary(const Files::ResultList& list)
{
    QStringList out;
    for (const auto& p : list)
        out << QStringLiteral("%1:%2").arg(p->Name()).arg(p->Score());
    return out;
}
