// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// libcurl opened when the first result is sent, not at start. Linked to the program it would be
// loaded at every start with what it brings (two TLS libraries, Kerberos, LDAP, SSH): some 5 MB
// of a game's memory, for a send that many games never make. The sending calls libcurl through
// the functions below, under names of our own, so that a program that also links libcurl (a
// test's client) keeps libcurl's own; without the library a send fails as with no network.

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

namespace Curl {

// libcurl's functions the sending uses, all or none: null while the library could not be
// opened or lacks one of them.
struct Functions {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
};

// Opens the library at the first call.
const Functions& Library();

CURLcode GlobalInit(long flags);
CURL* EasyInit();
CURLcode EasyPerform(CURL* handle);
void EasyCleanup(CURL* handle);
const char* EasyStrerror(CURLcode code);

// The value goes on as given, as a direct call would pass it: its type is the option's.
template <typename Value>
CURLcode EasySetopt(CURL* handle, CURLoption option, Value value)
{
    const auto setopt = Library().easySetopt;
    return setopt ? setopt(handle, option, value) : CURLE_FAILED_INIT;
}

template <typename Out>
CURLcode EasyGetinfo(CURL* handle, CURLINFO info, Out* out)
{
    const auto getinfo = Library().easyGetinfo;
    return getinfo ? getinfo(handle, info, out) : CURLE_FAILED_INIT;
}

} // namespace Curl
