#pragma once

#include <curl/curl.h>

namespace lumora {

// The libcurl functions the HTTP client calls. libcurl and the TLS, Kerberos, LDAP and SSH
// libraries it brings cost some 4 MiB of resident memory and start-up work, and a child who is
// logged in makes no request at all; so they are reached through a module of our own
// (liblumora_curl.so, found as the picture and video module is), loaded with the first request.
struct CurlApi {
    CURLcode (*globalInit)(long flags);
    CURL* (*easyInit)();
    void (*easyCleanup)(CURL* easy);
    CURLcode (*easySetopt)(CURL* easy, CURLoption option, ...);
    CURLcode (*easyGetinfo)(CURL* easy, CURLINFO info, ...);
    const char* (*easyStrerror)(CURLcode code);
    CURLM* (*multiInit)();
    CURLMcode (*multiCleanup)(CURLM* multi);
    CURLMcode (*multiAddHandle)(CURLM* multi, CURL* easy);
    CURLMcode (*multiRemoveHandle)(CURLM* multi, CURL* easy);
    CURLMcode (*multiPerform)(CURLM* multi, int* running);
    CURLMcode (*multiPoll)(CURLM* multi, curl_waitfd extra[], unsigned int extraCount, int timeoutMs,
                           int* ready);
    CURLMsg* (*multiInfoRead)(CURLM* multi, int* queued);
    CURLMcode (*multiTimeout)(CURLM* multi, long* timeoutMs);
    const char* (*multiStrerror)(CURLMcode code);
};

// The module's functions, loaded on the first call. Throws std::runtime_error (with the error
// logged) when the module cannot be loaded.
const CurlApi& curl();

} // namespace lumora
