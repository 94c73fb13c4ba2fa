// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "server/submission.h"

#include <cstddef>

struct MHD_Connection;

// Bytes libmicrohttpd may use for one connection. The request line and its headers must fit
// in it, so it also bounds the length of a query that reaches RequestArguments.
inline constexpr size_t kConnectionMemoryLimit = 16 * 1024;

// The query arguments of a request as libmicrohttpd hands them over, already split at "&" and
// "=" and decoded by the library ("+" a blank, %XX a byte). A value keeps every byte it holds,
// a NUL byte too, so that the checks see it whole; a name without "=" has an empty value; the
// first of repeated names counts.
QueryValues RequestArguments(MHD_Connection* connection);
