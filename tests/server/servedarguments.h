// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "server/submission.h"

#include <optional>
#include <string_view>

// The arguments that brickwall-server gets for the result request
// "POST /RegisterResult.aspx?<query>": the request goes, over a socket pair, to a real
// libmicrohttpd daemon that splits and decodes it as the server's does, and the server's own
// RequestArguments collects them. None when the library refuses the request before it reaches
// the server (a query holding a line end, or one too long for the memory of a request).
std::optional<QueryValues> ArgumentsAsServed(std::string_view query);
