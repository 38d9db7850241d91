#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>

namespace lumora {

class HttpClient;

// One GET started by HttpClient::get. Its state changes only inside HttpClient::pump (or abort),
// so a routine can poll isDone() once per frame. Dropping the last shared_ptr of a running
// request cancels its transfer.
class HttpRequest {
public:
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    HttpRequest(HttpRequest&&) = delete;
    HttpRequest& operator=(HttpRequest&&) = delete;

    bool isDone() const { return done_; }
    // Done without an HTTP answer: refused, name not resolved, TLS failure, timeout, aborted.
    // An HTTP error status is an answer, not a network error.
    bool isNetworkError() const { return networkError_; }
    // The HTTP status of the answer; 0 while running and after a network error.
    long status() const { return status_; }
    // The answer's body; empty while running and after a network error.
    const std::string& body() const { return body_; }
    // Why a network error happened, without the URL's query; empty otherwise.
    std::string error() const { return error_; }
    // Stops a running request: it is done with a network error. No effect once done.
    void abort();

private:
    friend class HttpClient;
    static constexpr std::size_t errorBufferSize = 256;

    struct EasyCleanup {
        void operator()(void* easy) const;
    };

    HttpRequest(void* easy, std::size_t maxBodyBytes);
    static std::size_t receive(char* data, std::size_t size, std::size_t count, void* request);
    // Called by the client once the transfer is detached from it.
    void complete(int curlResult);
    void failWith(std::string message);

    HttpClient* client_ = nullptr; // set while the transfer runs on that client
    std::unique_ptr<void, EasyCleanup> easy_;
    std::array<char, errorBufferSize> errorBuffer_{};
    std::size_t maxBodyBytes_;
    bool tooLarge_ = false;
    bool done_ = false;
    bool networkError_ = false;
    long status_ = 0;
    std::string body_;
    std::string error_;
};

} // namespace lumora
