#pragma once

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpSettings.h"

#include <memory>
#include <string>
#include <vector>

namespace lumora {

// GET requests over one libcurl multi handle, driven by pump() on the main thread; no threads
// of our own. TLS peer and host checks are always on and redirects are never followed.
// Never logs a URL: queries may hold a password.
class HttpClient {
public:
    // Throws std::invalid_argument for a CA bundle that is not a file or a timeout that is not positive.
    explicit HttpClient(HttpSettings settings);
    // Running requests end as network errors.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    HttpClient(HttpClient&&) = delete;
    HttpClient& operator=(HttpClient&&) = delete;

    // Starts the transfer at once without waiting; only http and https URLs are fetched.
    std::shared_ptr<HttpRequest> get(const std::string& url);
    // Moves every transfer as far as it goes without blocking and completes the finished ones.
    // Called once per frame.
    void pump();
    bool busy() const { return !running_.empty(); }
    // Lets the running transfers go on for up to `seconds` of real time, returning as soon as
    // one finishes (pump() then completes it) or at once when nothing runs.
    void waitForTransfers(double seconds);
    // How long an idle loop may sleep before the next pump(); infinity when nothing runs.
    double nextWakeSeconds() const;

private:
    friend class HttpRequest;

    struct MultiCleanup {
        void operator()(void* multi) const;
    };

    // The multi handle, made (and libcurl started) on first use.
    void* multi();
    void perform();
    // Takes a running request's transfer off the multi handle.
    void detach(HttpRequest& request);

    HttpSettings settings_;
    std::unique_ptr<void, MultiCleanup> multi_;
    std::vector<HttpRequest*> running_;
};

} // namespace lumora
