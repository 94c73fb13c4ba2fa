// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "results/resultcoding.h"

#include "results/codepage.h"
#include "results/player.h"
#include "results/resultdates.h"

namespace ResultCoding {

namespace {

constexpr QChar kSeparator = u'|';

} // namespace

QString EncodeResultChar(QChar c)
{
    // ToCodePage gives exactly one byte per character ("?" when the code page lacks it), so at(0)
    // always exists.
    const QByteArray byte = CodePage::ToCodePage(QStringView(&c, 1));
    // For example, 'A' is byte 0x41, and 0x41 ^ 0xA7 = 0xE6 = 230, which is written "230". Byte
    // 0xA7 itself gives 0, which the zero padding writes as "000".
    const int value = static_cast<uint8_t>(byte.at(0)) ^ ResultMask;
    return QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0'));
}

QString EncodeField(QStringView text)
{
    const QByteArray bytes = CodePage::ToCodePage(text);
    QString coded;
    coded.reserve(bytes.size() * 3);
    // Each value is at most 255, so three digits always suffice. They are built by hand, giving
    // the same text as EncodeResultChar.
    for (char b : bytes) {
        const int value = static_cast<uint8_t>(b) ^ ResultMask;
        coded += QLatin1Char('0' + value / 100);
        coded += QLatin1Char('0' + value / 10 % 10);
        coded += QLatin1Char('0' + value % 10);
    }
    return coded;
}

QStringList ResultFields(const Player& player, QStringView versionText)
{
    // The order must match DecodeResult's callers and the header's list. The numbers are written
    // as plain decimals.
    return {player.Name(),
            player.Surname(),
            player.School(),
            QString::number(player.BornYear()),
            QString::number(player.Score()),
            QString::number(player.Difficulty()),
            Files::DateText(player.GameDate()),
            versionText.toString()};
}

QString EncodeResult(const QStringList& fields)
{
    QString result;
    for (const QString& field : fields) {
        result += EncodeField(field);
        // A separator follows every field, the last one included, so eight fields give eight bars
        // and an empty field is a bare "|".
        result += kSeparator;
    }
    return result;
}

Expected<QStringList> DecodeResult(QStringView value)
{
    // The coded fields hold only digits, so every "|" is a separator. The count and the trailing
    // bar together fix the field boundaries.
    if (value.count(kSeparator) != kFieldCount || !value.endsWith(kSeparator))
        return Unexpected(QStringLiteral("Result must hold exactly eight fields, each ended by |"));

    QStringList fields;
    QByteArray bytes;
    qsizetype start = 0;
    for (int f = 0; f < kFieldCount; ++f) {
        const qsizetype end = value.indexOf(kSeparator, start);
        const QStringView coded = value.sliced(start, end - start);
        // An empty field (size 0) passes and decodes to an empty string.
        if (coded.size() % 3 != 0)
            return Unexpected(QStringLiteral("Result field %1 is not a run of three-digit groups").arg(f + 1));
        bytes.clear();
        for (qsizetype i = 0; i < coded.size(); i += 3) {
            int group = 0;
            for (qsizetype d = i; d < i + 3; ++d) {
                const char16_t c = coded[d].unicode();
                if (c < u'0' || c > u'9')
                    return Unexpected(QStringLiteral("Result field %1 holds a character that is not a digit").arg(f + 1));
                group = group * 10 + (c - u'0');
            }
            // Three digits can reach 999, but no byte encodes above 255. XOR with the same mask
            // then restores the original byte.
            if (group > 255)
                return Unexpected(QStringLiteral("Result field %1 holds a group above 255").arg(f + 1));
            bytes += static_cast<char>(group ^ ResultMask);
        }
        fields << CodePage::FromCodePage(bytes);
        // The count check at the top guarantees that indexOf found a bar, so end is never -1.
        start = end + 1;
    }
    return fields;
}

} // namespace ResultCoding
