// The module behind CurlApi: the only code that links libcurl.
#include "engine/net/CurlApi.h"

// Exports a C-linkage symbol that hands out libcurl's entry points as a table of function
// pointers, so callers reach curl through the table and need no link to it. The table is a
// function-local static: the returned pointer is never null, stays the same between calls, and
// must not be freed.
extern "C" __attribute__((visibility("default"))) const lumora::CurlApi* lumora_curl() {
    static const lumora::CurlApi api{
        .globalInit = &curl_global_init,
        .easyInit = &curl_easy_init,
        .easyCleanup = &curl_easy_cleanup,
        .easySetopt = &curl_easy_setopt,
        .easyGetinfo = &curl_easy_getinfo,
        .easyStrerror = &curl_easy_strerror,
        .multiInit = &curl_multi_init,
        .multiCleanup = &curl_multi_cleanup,
        .multiAddHandle = &curl_multi_add_handle,
        .multiRemoveHandle = &curl_multi_remove_handle,
        .multiPerform = &curl_multi_perform,
        .multiPoll = &curl_multi_poll,
        .multiInfoRead = &curl_multi_info_read,
        .multiTimeout = &curl_multi_timeout,
        .multiStrerror = &curl_multi_strerror,
    };
    return &api;
}
