/*
 * Runs the HTTP client against loopback servers: cpp-httplib ones that answer over HTTP or TLS,
 * and bare sockets that refuse or stay silent. The client works on the test's own thread, so after
 * get() a test has to keep calling pump() until the request is done, and then reads its status,
 * body and error. A failed request is reported through those same members, with status 0 and an
 * empty body, while bad settings and an empty URL throw. The servers pick free ports, so tests
 * don't collide over a fixed one.
 */
#include "engine/net/HttpClient.h"

#include "engine/net/Url.h"
#include "tests/engine/net/TestCertificateAuthority.h"
#include "tests/engine/store/TempFolder.h"

#include <arpa/inet.h>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <httplib.h>
#include <limits>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace lumora {
namespace {

using namespace std::chrono_literals;

// Pumps the way the frame loop does until the request is done or the deadline passes.
bool pumpUntilDone(HttpClient& client, const HttpRequest& request, std::chrono::milliseconds deadline = 10s) {
    // The steady clock doesn't jump when the system time is set. Passing the deadline only returns
    // false, which lets a test also check that a request is still pending.
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!request.isDone() && std::chrono::steady_clock::now() < end) {
        client.pump();
        std::this_thread::sleep_for(2ms);
    }
    return request.isDone();
}

// A cpp-httplib server on an ephemeral loopback port, served from its own thread.
class LocalServer {
public:
    // Takes the server ready made, so the same routes serve plain HTTP or, given an SSLServer,
    // TLS. They are registered before the thread starts, so no request can arrive ahead of its
    // route.
    explicit LocalServer(std::unique_ptr<httplib::Server> server) : server_(std::move(server)) {
        server_->Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("olá, mundo", "text/plain; charset=utf-8");
        });
        server_->Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server_->Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            // set_redirect() answers 302 unless told otherwise, the status the test expects; a
            // client that followed it would show the body of /hello instead.
            res.set_redirect("/hello");
            res.set_content("moved", "text/plain");
        });
        // A long answer, sent with its length announced or in chunks of unknown total.
        server_->Get("/long", [](const httplib::Request& req, httplib::Response& res) {
            const auto size = static_cast<std::size_t>(std::stoul(req.get_param_value("bytes")));
            if (req.get_param_value("chunked") != "1") {
                res.set_content(std::string(size, 'x'), "text/plain");
                return;
            }
            // The provider is called again with the number of bytes already produced until it
            // calls done(). Pieces hold at most 64 KiB: for 1048577 bytes that is 16 full pieces
            // and a last one of 1 byte.
            res.set_chunked_content_provider("text/plain", [size](std::size_t offset, httplib::DataSink& sink) {
                if (offset >= size) {
                    sink.done();
                    return true;
                }
                const std::string piece(std::min<std::size_t>(64 * 1024, size - offset), 'x');
                return sink.write(piece.data(), piece.size());
            });
        });
        server_->Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // The parameters arrive here already decoded, so the echo shows what a server would
            // understand and not the escaped text that was sent.
            res.set_content(req.get_param_value("usuario") + "|" + req.get_param_value("senha") + "|" +
                                req.get_header_value("User-Agent"),
                            "text/plain");
        });
        // Binding is separate from listening so that the chosen port is stored before the thread
        // starts and url() can use it as soon as the constructor returns.
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) {
            throw std::runtime_error("LocalServer: cannot bind a loopback port");
        }
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // stop() before the loop runs would be lost and leave the thread listening.
        while (!server_->is_running()) {
            std::this_thread::sleep_for(1ms);
        }
    }
    ~LocalServer() {
        // stop() makes listen_after_bind() return, which lets join() finish. A std::thread
        // destroyed while still joinable would terminate the program.
        server_->stop();
        thread_.join();
    }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    std::string url(const std::string& scheme, const std::string& pathAndQuery) const {
        return scheme + "://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
    }

private:
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::thread thread_;
};

// A loopback TCP port that refuses connections (bound, not listening) or accepts them and never answers.
class SilentPort {
public:
    explicit SilentPort(bool listening) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        // The zeroed address leaves the port at 0, which asks the system for a free one;
        // getsockname() then reads back which it chose.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            (listening && listen(fd_, 8) != 0) ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("SilentPort: cannot set up a loopback socket");
        }
        port_ = ntohs(address.sin_port);
    }
    ~SilentPort() {
        // Stays -1 unless acceptOne() has taken a connection.
        if (accepted_ >= 0) {
            close(accepted_);
        }
        close(fd_);
    }
    // A copy would close the same descriptors a second time.
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;

    std::string url(const std::string& pathAndQuery) const {
        return "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
    }
    bool acceptOne() {
        // Waits up to 5 seconds for a connection, so a client that never connects gives false
        // instead of blocking in accept().
        pollfd waiting{fd_, POLLIN, 0};
        if (poll(&waiting, 1, 5000) != 1) {
            return false;
        }
        accepted_ = accept(fd_, nullptr, nullptr);
        return accepted_ >= 0;
    }
    // True once the client has closed the accepted connection (whatever it sent before).
    bool peerClosed() const {
        char buffer[4096];
        pollfd waiting{accepted_, POLLIN, 0};
        while (poll(&waiting, 1, 5000) == 1) {
            const ssize_t got = recv(accepted_, buffer, sizeof buffer, 0);
            if (got <= 0) {
                return true;
            }
        }
        return false;
    }

private:
    int fd_;
    int port_ = 0;
    int accepted_ = -1;
};

TEST(HttpClient, ReturnsBodyAndStatusOfEveryAnswer) {
    LocalServer server(std::make_unique<httplib::Server>());
    HttpClient client(HttpSettings{});
    struct Case {
        const char* path;
        long status;
        const char* body;
    };
    const Case cases[] = {
        {"/hello", 200, "olá, mundo"},
        {"/missing", 404, "not here"}, // an error status is an answer, not a network error
        {"/moved", 302, "moved"},      // redirects are not followed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto request = client.get(server.url("http", c.path));
        ASSERT_TRUE(pumpUntilDone(client, *request));
        EXPECT_FALSE(request->isNetworkError()) << request->error();
        EXPECT_EQ(request->status(), c.status);
        EXPECT_EQ(request->body(), c.body);
        EXPECT_EQ(request->error(), "");
    }
}

TEST(HttpClient, SendsQueryValuesAndUserAgentIntact) {
    LocalServer server(std::make_unique<httplib::Server>());
    HttpClient client(HttpSettings{.caBundlePath = "", .timeoutSeconds = 20, .userAgent = "Lumora/1.0"});
    // These values hold characters that have a meaning in a query: unescaped, `&` would end the
    // value, `+` would be read as a space and `%` would begin an escape. The echo matches only if
    // each was encoded on the way out.
    const auto request = client.get(server.url(
        "http",
        "/echo?" + buildQuery({{"comando", "login"}, {"usuario", "a&b=c+d ção"}, {"senha", "p%w#?"}})));
    ASSERT_TRUE(pumpUntilDone(client, *request));
    EXPECT_EQ(request->body(), "a&b=c+d ção|p%w#?|Lumora/1.0");
}

TEST(HttpClient, AnAnswerOverTheSizeLimitIsANetworkError) {
    LocalServer server(std::make_unique<httplib::Server>());
    HttpClient client(HttpSettings{});
    // 1 MiB, the 1048576 of the message expected below. The limit itself is accepted and one byte
    // more is refused, in both forms. A chunked answer announces no total, so there the client can
    // find the excess only by counting what arrives.
    constexpr std::size_t limit = std::size_t{1} << 20;
    const struct {
        std::size_t bytes;
        bool chunked;
        bool refused;
    } cases[] = {{limit, false, false}, {limit, true, false}, {limit + 1, false, true}, {limit + 1, true, true},
                 {64 * limit, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes) + (c.chunked ? " chunked" : " with its length"));
        const auto request = client.get(server.url(
            "http", "/long?bytes=" + std::to_string(c.bytes) + (c.chunked ? "&chunked=1" : "")));
        ASSERT_TRUE(pumpUntilDone(client, *request));
        EXPECT_EQ(request->isNetworkError(), c.refused);
        // A refused answer leaves no partial body behind.
        EXPECT_EQ(request->body().size(), c.refused ? 0 : c.bytes);
        EXPECT_EQ(request->error(), c.refused ? "the answer is larger than 1048576 bytes" : "");
    }
}

TEST(HttpClient, ReportsWhenItNeedsPumping) {
    LocalServer server(std::make_unique<httplib::Server>());
    HttpClient client(HttpSettings{});
    EXPECT_FALSE(client.busy());
    // Infinity means that the client has nothing to wake up for; the same value must return once
    // the request is done.
    EXPECT_EQ(client.nextWakeSeconds(), std::numeric_limits<double>::infinity());

    const auto request = client.get(server.url("http", "/hello"));
    EXPECT_FALSE(request->isDone()) << "a request completes only in pump()";
    EXPECT_TRUE(client.busy());
    // While a request runs, the next pump may be due at once but no later than 10 ms from now,
    // which bounds how long a loop may sleep between pumps.
    EXPECT_GE(client.nextWakeSeconds(), 0.0);
    EXPECT_LE(client.nextWakeSeconds(), 0.01);

    ASSERT_TRUE(pumpUntilDone(client, *request));
    EXPECT_FALSE(client.busy());
    EXPECT_EQ(client.nextWakeSeconds(), std::numeric_limits<double>::infinity());
}

TEST(HttpClient, ReportsNetworkFailuresWithoutTheQuery) {
    // Held bound throughout the test, so that no other program can start listening on this port
    // and answer.
    SilentPort refusing(false);
    SilentPort hanging(true);
    struct Case {
        const char* name;
        std::string url;
    };
    const Case cases[] = {
        {"refused", refusing.url("/x?senha=segredo")},
        {"no answer before the timeout", hanging.url("/x?senha=segredo")},
        {"not http", "file:///etc/hostname?senha=segredo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Half a second lets the silent case time out well inside the 10 seconds pumpUntilDone()
        // allows.
        HttpClient client(HttpSettings{.caBundlePath = "", .timeoutSeconds = 0.5, .userAgent = ""});
        const auto request = client.get(c.url);
        ASSERT_TRUE(pumpUntilDone(client, *request));
        EXPECT_TRUE(request->isNetworkError());
        EXPECT_EQ(request->status(), 0);
        EXPECT_EQ(request->body(), "");
        EXPECT_NE(request->error(), "");
        // A query can carry a password, so the error text must not repeat it, whichever way the
        // request failed.
        EXPECT_EQ(request->error().find("segredo"), std::string::npos) << request->error();
    }
}

TEST(HttpClient, WaitsForASilentServerUntilTheTimeout) {
    SilentPort hanging(true);
    HttpClient client(HttpSettings{.caBundlePath = "", .timeoutSeconds = 0.5, .userAgent = ""});
    const auto request = client.get(hanging.url("/x"));
    // 200 ms is below the 500 ms timeout, so the request must still be pending here. The second
    // call goes on pumping the same request until the timeout ends it.
    EXPECT_FALSE(pumpUntilDone(client, *request, 200ms)) << "gave up before the timeout";
    ASSERT_TRUE(pumpUntilDone(client, *request));
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
}

// Ends a connected request in three ways: dropping its handle, aborting it and destroying the
// client. Each must close the connection, which the silent server's side observes.
TEST(HttpClient, CancelsARunningRequestCleanly) {
    enum class Way { ReleaseRequest, Abort, DestroyClient };
    for (const Way way : {Way::ReleaseRequest, Way::Abort, Way::DestroyClient}) {
        SCOPED_TRACE(static_cast<int>(way));
        SilentPort hanging(true);
        auto client = std::make_unique<HttpClient>(HttpSettings{});
        auto request = client->get(hanging.url("/x"));
        const auto start = std::chrono::steady_clock::now();
        // The server must hold the connection before the request is cancelled, or peerClosed()
        // would have nothing to watch.
        while (!hanging.acceptOne() && std::chrono::steady_clock::now() - start < 5s) {
            client->pump();
        }
        client->pump();
        ASSERT_FALSE(request->isDone());

        switch (way) {
        case Way::ReleaseRequest:
            request.reset();
            // The client is idle as soon as the handle is gone, before another pump(); the pump()
            // after it must cope with the request having vanished.
            EXPECT_FALSE(client->busy());
            client->pump();
            break;
        case Way::Abort:
            request->abort();
            EXPECT_FALSE(client->busy());
            client->pump();
            break;
        case Way::DestroyClient:
            client.reset();
            break;
        }
        // Null only after ReleaseRequest. In the other two ways the handle outlives the
        // cancellation, and after DestroyClient even the client, yet it must report a finished
        // request with an error.
        if (request) {
            EXPECT_TRUE(request->isDone());
            EXPECT_TRUE(request->isNetworkError());
            EXPECT_NE(request->error(), "");
            request->abort(); // no effect once done
            EXPECT_TRUE(request->isDone());
        }
        EXPECT_TRUE(hanging.peerClosed()) << "the connection was left open";
    }
}

TEST(HttpClient, VerifiesTheServerCertificateAlways) {
    TempFolder folder;
    const TestCertificateAuthority authority("Lumora Test CA");
    const TestCertificateAuthority stranger("Some Other CA");
    authority.writePem(folder / "ca.pem");
    stranger.writePem(folder / "other-ca.pem");
    struct Case {
        const char* name;
        std::string caBundle;
        const char* serverNames;
        bool works;
    };
    // The server's certificate comes from `authority` in each row; what varies is the bundle the
    // client checks against and the names in the certificate. Each failing row therefore differs
    // from the working one in a single respect.
    const Case cases[] = {
        {"trusted CA", (folder / "ca.pem").string(), "IP:127.0.0.1,DNS:localhost", true},
        {"system CAs only", "", "IP:127.0.0.1,DNS:localhost", false},
        {"another CA", (folder / "other-ca.pem").string(), "IP:127.0.0.1,DNS:localhost", false},
        {"certificate for another host", (folder / "ca.pem").string(), "DNS:elsewhere.test", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ServerCredentials credentials = authority.issueServerCertificate(c.serverNames);
        // `credentials` remains the owner and only lends its pointers; declared before the server,
        // it is destroyed after it.
        LocalServer server(
            std::make_unique<httplib::SSLServer>(credentials.certificate.get(), credentials.key.get()));
        HttpClient client(HttpSettings{.caBundlePath = c.caBundle, .timeoutSeconds = 10, .userAgent = ""});
        const auto request = client.get(server.url("https", "/hello"));
        ASSERT_TRUE(pumpUntilDone(client, *request));
        EXPECT_EQ(request->isNetworkError(), !c.works) << request->error();
        EXPECT_EQ(request->body(), c.works ? "olá, mundo" : "");
        EXPECT_EQ(request->status(), c.works ? 200 : 0);
    }
}

TEST(HttpClient, RejectsBadSettingsAndUrls) {
    // NaN compares false with every number, so a plain `timeout <= 0` test would let it through.
    // 1e9 is finite and positive but refused too, so there is also an upper bound.
    for (const double timeout : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity(), 1e9}) {
        EXPECT_THROW(HttpClient(HttpSettings{.caBundlePath = "", .timeoutSeconds = timeout, .userAgent = ""}),
                     std::invalid_argument)
            << timeout;
    }
    // A missing bundle is reported when the client is built, not by the first request that needs
    // it.
    EXPECT_THROW(HttpClient(HttpSettings{
                     .caBundlePath = "/nonexistent/ca.pem", .timeoutSeconds = 20, .userAgent = ""}),
                 std::invalid_argument);
    HttpClient client(HttpSettings{});
    EXPECT_THROW(client.get(""), std::invalid_argument);
}

} // namespace
} // namespace lumora
