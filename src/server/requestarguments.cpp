// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/requestarguments.h"

#include <microhttpd.h>

QueryValues RequestArguments(MHD_Connection* connection)
{
    QueryValues values;
    // With their lengths: the values without them would end at a NUL byte.
    MHD_get_connection_values_n(
        connection, MHD_GET_ARGUMENT_KIND,
        [](void* out, MHD_ValueKind, const char* key, size_t keySize, const char* value, size_t valueSize) -> MHD_Result {
            static_cast<QueryValues*>(out)->emplace(std::string(key, keySize), value ? std::string(value, valueSize) : std::string());
            return MHD_YES;
        },
        &values);
    return values;
}
