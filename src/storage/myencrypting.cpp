// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/myencrypting.h"

#include <QHash>
#include <QStringDecoder>

#include <array>
#include <cstdint>
#include <iconv.h>

namespace MyEncrypting {

namespace {

constexpr char kKey[] = "pzk";
// Must equal the number of characters in kKey before its terminator.
constexpr int kKeyLength = 3;

// Key letter for the character at 0-based position i: the first character takes the second
// key letter.
inline uint8_t KeyAt(qsizetype i)
{
    // Position 0 takes key index 1, position 1 takes index 2, and position 2 takes index 0; the
    // pattern then repeats.
    return static_cast<uint8_t>(kKey[(i + 1) % kKeyLength]);
}

// The code page as two tables, built once.
struct CodePage {
    // Maps each byte value to one UTF-16 unit; fromUnicode holds the reverse mapping.
    std::array<char16_t, 256> toUnicode {};
    QHash<char16_t, uint8_t> fromUnicode;

    CodePage()
    {
        // All 256 byte values are decoded in a single call.
        QByteArray all(256, '\0');
        for (int b = 0; b < 256; ++b)
            all[b] = static_cast<char>(b);

        QStringDecoder decoder("windows-1250", QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.isValid() ? decoder.decode(all) : QString();
        // Each byte must decode to exactly one unit; otherwise the iconv table is used.
        if (decoded.size() == 256 && !decoder.hasError()) {
            for (int b = 0; b < 256; ++b)
                toUnicode[b] = decoded[b].unicode();
        } else {
            FillFromIconv();
        }
        // Filling from 255 downwards means that when two bytes decode to the same unit, the lower
        // byte is inserted last and wins.
        for (int b = 255; b >= 0; --b)
            fromUnicode.insert(toUnicode[b], static_cast<uint8_t>(b));
    }

    // Qt built without ICU knows no Windows code pages; glibc's iconv does. The five byte
    // values that Windows-1250 leaves unassigned keep their own code, as Windows does.
    void FillFromIconv()
    {
        // If the converter cannot be opened, every byte maps to its own value.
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
                // With 2 of 4 bytes left, exactly one UTF-16 unit was written. A failed conversion
                // keeps the byte's own value.
                if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)
                    && outLeft == 2) {
                    // The unit is little-endian, so the low byte comes first.
                    unit = static_cast<char16_t>(static_cast<uint8_t>(out[0])
                        | (static_cast<uint8_t>(out[1]) << 8));
                }
                // Resets the conversion state before the next byte.
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
            }
            toUnicode[b] = unit;
        }
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }
};

const CodePage& Table()
{
    // A function-local static is built once on first use; C++ makes that first initialisation
    // thread-safe.
    static const CodePage table;
    return table;
}

template <typename Combine>
QByteArray Combined(QByteArrayView bytes, Combine combine)
{
    // Each output byte depends only on the input byte and its position, so the length stays the
    // same.
    QByteArray result(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<uint8_t>(bytes[i]);
        result[i] = static_cast<char>(combine(c, KeyAt(i)));
    }
    return result;
}

} // namespace

QByteArray ToCodePage(QStringView text)
{
    const CodePage& table = Table();
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // ASCII passes through unchanged without a table lookup.
        if (unit < 0x80) {
            bytes.append(static_cast<char>(unit));
            continue;
        }
        // A character beyond the 16-bit plane is one character, so one "?".
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        // A unit the code page has no byte for, including a lone or high surrogate, becomes '?'.
        const auto found = table.fromUnicode.constFind(unit);
        bytes.append(found != table.fromUnicode.cend() ? static_cast<char>(*found) : '?');
    }
    return bytes;
}

QString FromCodePage(QByteArrayView bytes)
{
    const CodePage& table = Table();
    // Each byte maps to exactly one unit, so the string has as many characters as there are bytes.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(table.toUnicode[static_cast<uint8_t>(bytes[i])]);
    return text;
}

QByteArray EncryptBytes(QByteArrayView bytes)
{
    // Addition and subtraction modulo 256 undo each other. With c = 250 and k = 10, encrypting
    // gives 260 & 0xFF = 4, and decrypting gives (4 - 10) & 0xFF = 250.
    return Combined(bytes, [](uint8_t c, uint8_t k) { return (c + k) & 0xFF; });
}

QByteArray DecryptBytes(QByteArrayView bytes)
{
    return Combined(bytes, [](uint8_t c, uint8_t k) { return (c - k) & 0xFF; });
}

QByteArray XorBytes(QByteArrayView bytes)
{
    // XOR with the same key byte undoes itself, so one function serves both ways.
    return Combined(bytes, [](uint8_t c, uint8_t k) { return c ^ k; });
}

QString EncryptText(const QString& text)
{
    // Characters that have no byte become '?' before the key is applied, so decrypting cannot
    // bring them back.
    return FromCodePage(EncryptBytes(ToCodePage(text)));
}

QString DecryptText(const QString& text)
{
    return FromCodePage(DecryptBytes(ToCodePage(text)));
}

QString XorText(const QString& text)
{
    return FromCodePage(XorBytes(ToCodePage(text)));
}

} // namespace MyEncrypting
