// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The results server's first contact with the outside: a query string from anyone, split and
// percent-decoded by the server's HTTP library, its Result value decoded and every field checked.
#include "results/resultcoding.h"
#include "servedarguments.h"
#include "server/submission.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view query(reinterpret_cast<const char*>(data), size);
    if (const std::optional<QueryValues> values = ArgumentsAsServed(query)) {
        const SubmissionCheck check = CheckSubmission(*values, ProgramVersion{1, 6}, QDateTime(QDate(2026, 12, 10), QTime(12, 0)));
        if (check.outcome == SubmissionCheck::Outcome::Rejected && check.reason.isEmpty())
            __builtin_trap(); // every refusal says why
    }

    // The decoder on its own, on the raw bytes as a Result value.
    const auto fields = ResultCoding::DecodeResult(QString::fromLatin1(query));
    if (!fields && fields.error().isEmpty())
        __builtin_trap();
    if (fields && fields->size() != ResultCoding::kFieldCount)
        __builtin_trap();
    return 0;
}
