/*
 * Holds the state of one transfer, from its first bytes to its end. While curl runs, receive()
 * gathers the body; then complete() either records the HTTP status or turns curl's error into a
 * message for failWith(). A non-null client_ means that the transfer is still attached, and both
 * abort() and the destructor detach it before going on.
 */
#include "engine/net/HttpRequest.h"

#include "engine/net/CurlApi.h"
#include "engine/net/HttpClient.h"

#include <cstring>
#include <string_view>
#include <utility>

namespace lumora {

namespace {

// curl's messages name hosts, not queries; this keeps it so whatever a curl version writes.
std::string withoutQuery(std::string message, const char* url) {
    if (url == nullptr) {
        return message;
    }
    const std::string_view full(url);
    const auto mark = full.find('?');
    if (mark == std::string_view::npos) {
        return message;
    }
    const auto query = full.substr(mark + 1, full.find('#', mark) - mark - 1);
    // An empty query would match at each position and keep the loop below from ending.
    if (query.empty()) {
        return message;
    }
    for (auto at = message.find(query); at != std::string::npos; at = message.find(query, at)) {
        message.replace(at, query.size(), "...");
    }
    return message;
}

} // namespace

void HttpRequest::EasyCleanup::operator()(void* easy) const {
    curl().easyCleanup(easy);
}

HttpRequest::HttpRequest(void* easy, std::size_t maxBodyBytes) : easy_(easy), maxBodyBytes_(maxBodyBytes) {
    // curl may write CURL_ERROR_SIZE bytes into the buffer, whose size the header sets without
    // including curl.
    static_assert(errorBufferSize >= CURL_ERROR_SIZE);
}

HttpRequest::~HttpRequest() {
    // The handle must leave the multi handle before easy_ frees it, and running_ must not keep a
    // pointer to this object.
    if (client_ != nullptr) {
        client_->detach(*this);
    }
}

void HttpRequest::abort() {
    if (client_ == nullptr) {
        return;
    }
    client_->detach(*this);
    failWith("aborted");
}

std::size_t HttpRequest::receive(char* data, std::size_t size, std::size_t count, void* self) {
    auto& request = *static_cast<HttpRequest*>(self);
    const std::size_t bytes = size * count;
    // The body never exceeds the limit, so the subtraction cannot wrap. With a limit of 1048576
    // and 1048000 bytes held, 576 more fit and 577 are refused.
    if (bytes > request.maxBodyBytes_ - request.body_.size()) {
        request.tooLarge_ = true;
        return 0; // curl ends the transfer with a write error
    }
    request.body_.append(data, bytes);
    return bytes;
}

void HttpRequest::complete(int curlResult) {
    const auto result = static_cast<CURLcode>(curlResult);
    // A status such as 404 also lands here, since curl treats it as a completed transfer.
    if (result == CURLE_OK) {
        done_ = true;
        curl().easyGetinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status_);
        return;
    }
    // tooLarge_ covers a body that outgrew the limit while arriving; the curl code covers a length
    // announced in advance.
    if (tooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
        failWith("the answer is larger than " + std::to_string(maxBodyBytes_) + " bytes");
        return;
    }
    // The buffer starts zeroed, so a length of 0 means curl left no detail and its general text
    // for the code is used.
    const std::size_t detailLength = strnlen(errorBuffer_.data(), errorBuffer_.size());
    std::string message = detailLength > 0 ? std::string(errorBuffer_.data(), detailLength)
                                           : std::string(curl().easyStrerror(result));
    char* url = nullptr;
    curl().easyGetinfo(easy_.get(), CURLINFO_EFFECTIVE_URL, &url);
    failWith(withoutQuery(std::move(message), url));
}

void HttpRequest::failWith(std::string message) {
    done_ = true;
    networkError_ = true;
    status_ = 0;
    // Drops a partly received body so that it cannot pass for an answer.
    body_.clear();
    error_ = std::move(message);
}

} // namespace lumora
