// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The results server's decoder of a sent Result value, on any text.
#include <QString>
#include <cstdlib>

#include "results/resultcoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString value = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto fields = ResultCoding::DecodeResult(value);
    if (fields) {
        if (fields->size() != ResultCoding::kFieldCount)
            std::abort();
        // Coding the decoded fields again gives a value that decodes to the same fields.
        const auto again = ResultCoding::DecodeResult(ResultCoding::EncodeResult(*fields));
        if (!again || *again != *fields)
            std::abort();
    } else if (fields.error().isEmpty()) {
        std::abort();
    }
    return 0;
}
