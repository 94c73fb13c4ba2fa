// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "results/codepage.h"

#include <QHash>
#include <QStringDecoder>

#include <array>
#include <cstdint>
#include <iconv.h>

namespace CodePage {

namespace {

// The code page as two tables, built once.
struct Tables {
    // Indexed by byte value, this holds the UTF-16 unit that the byte stands for. It is filled
    // either from Qt's decoder or from iconv.
    std::array<char16_t, 256> toUnicode {};
    // This is the reverse of toUnicode. ToCodePage looks each character up here, and a character
    // without an entry becomes "?".
    QHash<char16_t, uint8_t> fromUnicode;

    Tables()
    {
        QByteArray all(256, '\0');
        for (int b = 0; b < 256; ++b)
            all[b] = static_cast<char>(b);

        // The Stateless flag makes the single decode call independent of any earlier input.
        QStringDecoder decoder("windows-1250", QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.isValid() ? decoder.decode(all) : QString();
        // Qt's result is taken only when it is exactly one character per byte with no error.
        // Otherwise the whole table comes from iconv instead.
        if (decoded.size() == 256 && !decoder.hasError()) {
            for (int b = 0; b < 256; ++b)
                toUnicode[b] = decoded[b].unicode();
        } else {
            FillFromIconv();
        }
        // This walks downwards so that, where two bytes decode to the same unit, the lower byte is
        // inserted last and wins, because QHash::insert replaces.
        for (int b = 255; b >= 0; --b)
            fromUnicode.insert(toUnicode[b], static_cast<uint8_t>(b));
    }

    // Qt built without ICU knows no Windows code pages; glibc's iconv does. The five byte
    // values that Windows-1250 leaves unassigned keep their own code, as Windows does.
    void FillFromIconv()
    {
        // If iconv_open fails it returns (iconv_t)-1, and every byte then keeps its own value as
        // its unit.
        iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1250");
        for (int b = 0; b < 256; ++b) {
            char16_t unit = static_cast<char16_t>(b);
            if (cd != reinterpret_cast<iconv_t>(-1)) {
                char in = static_cast<char>(b);
                char out[4] = {};
                char* inPtr = &in;
                char* outPtr = out;
                size_t inLeft = 1;
                size_t outLeft = sizeof out;
                // An outLeft of 2 means exactly one UTF-16 unit (two of the four bytes) was
                // written. Any other outcome leaves the byte's own value.
                if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)
                    && outLeft == 2) {
                    // UTF-16LE puts the low byte first, so out[0] is the low half of the unit.
                    unit = static_cast<char16_t>(static_cast<uint8_t>(out[0])
                        | (static_cast<uint8_t>(out[1]) << 8));
                }
                // Resetting the conversion state keeps one byte's conversion from affecting the
                // next.
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
            }
            toUnicode[b] = unit;
        }
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }
};

const Tables& Table()
{
    // A function-local static is built once, on first use, and C++ makes its initialisation
    // thread-safe.
    static const Tables table;
    return table;
}

} // namespace

QByteArray ToCodePage(QStringView text)
{
    const Tables& table = Table();
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // Units below 0x80 are ASCII, which Windows-1250 keeps unchanged, so they skip the hash
        // lookup.
        if (unit < 0x80) {
            bytes.append(static_cast<char>(unit));
            continue;
        }
        // A character beyond the 16-bit plane is one character, so one "?".
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        // A surrogate unit is never in the table, so a character beyond the 16-bit plane falls
        // through to "?".
        const auto found = table.fromUnicode.constFind(unit);
        bytes.append(found != table.fromUnicode.cend() ? static_cast<char>(*found) : '?');
    }
    return bytes;
}

QString FromCodePage(QByteArrayView bytes)
{
    const Tables& table = Table();
    // The string is sized to one character per byte, and every position is written below.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(table.toUnicode[static_cast<uint8_t>(bytes[i])]);
    return text;
}

} // namespace CodePage
