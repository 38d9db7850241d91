/*
 * Runs GET transfers over one curl multi handle that is created by the first get(). get()
 * configures an easy handle, attaches it and lists the request in running_; pump() advances the
 * transfers and passes each finished one to HttpRequest::complete. running_ holds plain pointers
 * that do not keep requests alive, so a request that goes away first takes itself out through
 * detach(). A request's client_ is set after its transfer is attached and cleared on detaching.
 * waitForTransfers() moves data too, but leaves finished transfers for pump() to report.
 */
#include "engine/net/HttpClient.h"

#include "engine/net/CurlApi.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <utility>

namespace lumora {

namespace {

// At 86,400 seconds the millisecond count given to curl is at most 86,400,000, which fits even a
// 32-bit long.
constexpr double maxTimeoutSeconds = 24 * 60 * 60;
// Socket readiness is not watched between pumps, so a running transfer wants a pump this often.
constexpr double runningWakeSeconds = 0.01;

void startCurlOnce() {
    // The static runs the global start once per process and keeps its result, so after a failure
    // each later call throws again without a new attempt.
    static const CURLcode started = curl().globalInit(CURL_GLOBAL_DEFAULT);
    if (started != CURLE_OK) {
        throw std::runtime_error(std::string("HttpClient: libcurl did not start: ") +
                                 curl().easyStrerror(started));
    }
}

} // namespace

void HttpClient::MultiCleanup::operator()(void* multi) const {
    curl().multiCleanup(multi);
}

HttpClient::HttpClient(HttpSettings settings) : settings_(std::move(settings)) {
    // Written as a negated range so that NaN, for which both comparisons are false, is rejected
    // too.
    if (!(settings_.timeoutSeconds > 0 && settings_.timeoutSeconds <= maxTimeoutSeconds)) {
        throw std::invalid_argument("HttpClient: timeoutSeconds must be above 0 and at most a day, not " +
                                    std::to_string(settings_.timeoutSeconds));
    }
    if (!settings_.caBundlePath.empty() && !std::filesystem::is_regular_file(settings_.caBundlePath)) {
        throw std::invalid_argument("HttpClient: the CA bundle " + settings_.caBundlePath + " is not a file");
    }
}

// libcurl and its TLS library start with the first request: starting them costs some 2 MiB of
// memory, which a child playing offline never needs.
void* HttpClient::multi() {
    if (multi_ == nullptr) {
        startCurlOnce();
        multi_.reset(curl().multiInit());
        // A failed creation leaves multi_ null, so the next request tries again.
        if (multi_ == nullptr) {
            throw std::runtime_error("HttpClient: cannot create a curl multi handle");
        }
    }
    return multi_.get();
}

HttpClient::~HttpClient() {
    // Callers may still hold these requests, so client_ is cleared to keep their destructors from
    // calling into a dead client. detach() is not used here because it erases from running_, which
    // this loop is walking. The handles come off before multi_ is destroyed along with the
    // members.
    for (HttpRequest* request : running_) {
        curl().multiRemoveHandle(multi_.get(), request->easy_.get());
        request->client_ = nullptr;
        request->failWith("the HTTP client was closed");
    }
}

std::shared_ptr<HttpRequest> HttpClient::get(const std::string& url) {
    if (url.empty()) {
        throw std::invalid_argument("HttpClient::get: the URL is empty");
    }
    // Comes before easyInit because multi() is what starts libcurl.
    void* transfers = multi();
    CURL* easy = curl().easyInit();
    if (easy == nullptr) {
        throw std::runtime_error("HttpClient::get: cannot create a curl transfer");
    }
    // The request owns the easy handle from here on, so the throws below free it. Its client_ is
    // still null, so its destructor does not try to detach a transfer that was not added.
    std::shared_ptr<HttpRequest> request(new HttpRequest(easy, settings_.maxBodyBytes));

    CURLcode setup = CURLE_OK;
    // Keeps the first failure; later options are still set, but cannot overwrite it.
    const auto check = [&setup](CURLcode result) {
        if (setup == CURLE_OK) {
            setup = result;
        }
    };
    check(curl().easySetopt(easy, CURLOPT_URL, url.c_str()));
    check(curl().easySetopt(easy, CURLOPT_HTTPGET, 1L));
    check(curl().easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
    check(curl().easySetopt(easy, CURLOPT_FOLLOWLOCATION, 0L));
    check(curl().easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
    check(curl().easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
    if (!settings_.caBundlePath.empty()) {
        check(curl().easySetopt(easy, CURLOPT_CAINFO, settings_.caBundlePath.c_str()));
    }
    // curl reads this option as a long, which is what lround returns: 20 seconds become 20000.
    check(curl().easySetopt(easy, CURLOPT_TIMEOUT_MS, std::lround(settings_.timeoutSeconds * 1000)));
    // curl would otherwise time out name lookups with SIGALRM, unsafe in a process with other threads.
    check(curl().easySetopt(easy, CURLOPT_NOSIGNAL, 1L));
    if (!settings_.userAgent.empty()) {
        check(curl().easySetopt(easy, CURLOPT_USERAGENT, settings_.userAgent.c_str()));
    }
    // An announced length over the limit is refused before any of it arrives.
    check(curl().easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.maxBodyBytes)));
    check(curl().easySetopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::receive));
    // curl hands this address back to receive(), and pump() gets the same one through
    // CURLOPT_PRIVATE. It stays valid because a request can be neither copied nor moved.
    check(curl().easySetopt(easy, CURLOPT_WRITEDATA, request.get()));
    check(curl().easySetopt(easy, CURLOPT_ERRORBUFFER, request->errorBuffer_.data()));
    check(curl().easySetopt(easy, CURLOPT_PRIVATE, request.get()));
    if (setup != CURLE_OK) {
        throw std::runtime_error(std::string("HttpClient::get: cannot set up the transfer: ") +
                                 curl().easyStrerror(setup));
    }
    const CURLMcode added = curl().multiAddHandle(transfers, easy);
    if (added != CURLM_OK) {
        throw std::runtime_error(std::string("HttpClient::get: cannot start the transfer: ") +
                                 curl().multiStrerror(added));
    }
    // Set only once the handle is attached. If perform() throws below, the dying request sees
    // client_ and takes itself off the multi handle and out of running_.
    request->client_ = this;
    running_.push_back(request.get());
    perform();
    return request;
}

void HttpClient::pump() {
    if (multi_ == nullptr) {
        return;
    }
    perform();
    int queued = 0;
    // Each call takes one message off curl's queue; null means that the queue is empty.
    while (CURLMsg* message = curl().multiInfoRead(multi_.get(), &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        // The message is gone once its transfer is detached, so read it first.
        const CURLcode result = message->data.result;
        char* owner = nullptr;
        curl().easyGetinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
        auto* request = reinterpret_cast<HttpRequest*>(owner);
        // Detaching first clears client_, so the request no longer counts as running when it
        // completes. Its easy handle survives, as complete() still reads from it.
        detach(*request);
        request->complete(result);
    }
}

void HttpClient::waitForTransfers(double seconds) {
    using namespace std::chrono;
    const auto until = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(seconds));
    while (!running_.empty()) {
        // Truncated to whole milliseconds, so a remainder under 1 ms ends the wait.
        const auto left = duration_cast<milliseconds>(until - steady_clock::now()).count();
        if (left <= 0) {
            return;
        }
        curl().multiPoll(multi_.get(), nullptr, 0, static_cast<int>(left), nullptr);
        int stillRunning = 0;
        curl().multiPerform(multi_.get(), &stillRunning);
        // Finished transfers stay in running_ until pump() detaches them, so a lower count from
        // curl means that one is ready. With three listed and two still running, this returns; so
        // it does for a transfer that had finished before the call.
        if (static_cast<std::size_t>(stillRunning) < running_.size()) {
            return;
        }
    }
}

double HttpClient::nextWakeSeconds() const {
    if (running_.empty()) {
        return std::numeric_limits<double>::infinity();
    }
    long curlMs = -1;
    curl().multiTimeout(multi_.get(), &curlMs);
    // curl gives -1 when it has no timer set. Otherwise the earlier time wins: 4 ms gives 0.004,
    // while 250 ms is cut to 0.01.
    return curlMs < 0 ? runningWakeSeconds : std::min(static_cast<double>(curlMs) / 1000, runningWakeSeconds);
}

void HttpClient::perform() {
    int running = 0;
    const CURLMcode result = curl().multiPerform(multi_.get(), &running);
    // This result concerns the multi handle as a whole; the failure of a single transfer arrives
    // as a message in pump().
    if (result != CURLM_OK) {
        throw std::runtime_error(std::string("HttpClient: transfers failed: ") + curl().multiStrerror(result));
    }
}

// Shared by pump(), HttpRequest::abort and the request's destructor. Clearing client_ keeps a
// request from being detached twice; the easy handle stays with the request.
void HttpClient::detach(HttpRequest& request) {
    curl().multiRemoveHandle(multi_.get(), request.easy_.get());
    std::erase(running_, &request);
    request.client_ = nullptr;
}

} // namespace lumora
