// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// libcurl opened when the first result is sent, not at start. Linked to the program it would be
// loaded at every start with what it brings (two TLS libraries, Kerberos, LDAP, SSH): some 5 MB
// of a game's memory, for a send that many games never make. The functions below stand in for
// the few of libcurl's that the submission calls and forward to the library opened at run time;
// without the library a send fails as with no network.

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <QLibrary>
#include <cstdarg>
#include <mutex>

namespace {

struct CurlFunctions {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) init = nullptr;
    decltype(&curl_easy_setopt) setopt = nullptr;
    decltype(&curl_easy_perform) perform = nullptr;
    decltype(&curl_easy_getinfo) getinfo = nullptr;
    decltype(&curl_easy_cleanup) cleanup = nullptr;
    decltype(&curl_easy_strerror) strerror = nullptr;
};

const CurlFunctions& Curl()
{
    static CurlFunctions curl;
    static std::once_flag once;
    std::call_once(once, [] {
        static QLibrary library(QStringLiteral("curl"), 4);
        if (!library.load())
            return;
        CurlFunctions found;
        const auto get = [](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
            return function != nullptr;
        };
        if (get(found.globalInit, "curl_global_init") && get(found.init, "curl_easy_init")
            && get(found.setopt, "curl_easy_setopt") && get(found.perform, "curl_easy_perform")
            && get(found.getinfo, "curl_easy_getinfo") && get(found.cleanup, "curl_easy_cleanup")
            && get(found.strerror, "curl_easy_strerror"))
            curl = found;
    });
    return curl;
}

using AnyFunction = void (*)();

} // namespace

extern "C" {

CURLcode curl_global_init(long flags)
{
    return Curl().globalInit ? Curl().globalInit(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init(void)
{
    return Curl().init ? Curl().init() : nullptr;
}

// Every option takes one value, whose type the option's number range tells.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...)
{
    if (!Curl().setopt)
        return CURLE_FAILED_INIT;
    va_list value;
    va_start(value, option);
    CURLcode code;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        code = Curl().setopt(handle, option, va_arg(value, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        code = Curl().setopt(handle, option, va_arg(value, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        code = Curl().setopt(handle, option, va_arg(value, AnyFunction));
    else if (option < CURLOPTTYPE_BLOB)
        code = Curl().setopt(handle, option, va_arg(value, curl_off_t));
    else
        code = Curl().setopt(handle, option, va_arg(value, void*));
    va_end(value);
    return code;
}

CURLcode curl_easy_perform(CURL* handle)
{
    return Curl().perform ? Curl().perform(handle) : CURLE_FAILED_INIT;
}

// Every piece of information is written through one pointer.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...)
{
    if (!Curl().getinfo)
        return CURLE_FAILED_INIT;
    va_list value;
    va_start(value, info);
    const CURLcode code = Curl().getinfo(handle, info, va_arg(value, void*));
    va_end(value);
    return code;
}

void curl_easy_cleanup(CURL* handle)
{
    if (Curl().cleanup)
        Curl().cleanup(handle);
}

const char* curl_easy_strerror(CURLcode code)
{
    return Curl().strerror ? Curl().strerror(code) : "the network library is missing";
}

} // extern "C"
