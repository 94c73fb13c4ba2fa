// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/schooltoken.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <array>

QByteArray NewSchoolToken()
{
    std::array<quint32, 8> words{};
    // Eight 32-bit words fill the 32 bytes.
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bytes(reinterpret_cast<const char*>(words.data()), sizeof words);
    // Unpadded URL-safe Base64 of 32 bytes is 43 characters, with no "+", "/" or "=" to escape in
    // a path.
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray SchoolTokenHash(const QByteArray& token)
{
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex();
}

std::string LoggedPath(const std::string& path)
{
    if (!path.starts_with(kSchoolPathPrefix))
        return path;
    // The token ends at the next "/": "/school/abc/results.csv" logs as
    // "/school/[token]/results.csv", and "/school/abc" as "/school/[token]".
    const size_t tokenEnd = path.find('/', kSchoolPathPrefix.size());
    return std::string(kSchoolPathPrefix) + "[token]" + (tokenEnd == std::string::npos ? std::string() : path.substr(tokenEnd));
}
