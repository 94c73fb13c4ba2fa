// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "online/curllibrary.h"

#include "platform/runtimelibrary.h"

namespace Curl {

// Function-local statics are built once even when two threads call at the same time; library is
// declared first, so it exists before functions resolves from it.
const Functions& Library()
{
    // Both built once, on whichever thread sends first; the library stays open from then on.
    static RuntimeLibrary library({"libcurl.so.4"});
    static const Functions functions = [] {
        Functions found;
        library.Resolve({
            {"curl_global_init", found.globalInit},
            {"curl_easy_init", found.easyInit},
            {"curl_easy_setopt", found.easySetopt},
            {"curl_easy_perform", found.easyPerform},
            {"curl_easy_getinfo", found.easyGetinfo},
            {"curl_easy_cleanup", found.easyCleanup},
            {"curl_easy_strerror", found.easyStrerror},
        });
        return found;
    }();
    return functions;
}

CURLcode GlobalInit(long flags)
{
    const auto globalInit = Library().globalInit;
    // Each wrapper checks its own pointer, so without the library a send gets CURLE_FAILED_INIT, a
    // null handle or the fixed text below, as with no network.
    return globalInit ? globalInit(flags) : CURLE_FAILED_INIT;
}

CURL* EasyInit()
{
    const auto easyInit = Library().easyInit;
    return easyInit ? easyInit() : nullptr;
}

CURLcode EasyPerform(CURL* handle)
{
    const auto easyPerform = Library().easyPerform;
    return easyPerform ? easyPerform(handle) : CURLE_FAILED_INIT;
}

void EasyCleanup(CURL* handle)
{
    // With no library the cleanup does nothing, since no handle can have been made.
    if (const auto easyCleanup = Library().easyCleanup)
        easyCleanup(handle);
}

const char* EasyStrerror(CURLcode code)
{
    const auto easyStrerror = Library().easyStrerror;
    return easyStrerror ? easyStrerror(code) : "the network library is missing";
}

} // namespace Curl
