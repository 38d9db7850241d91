#pragma once

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lumora::app::testing {

// A plain HTTP server on loopback that answers the web service path with whatever the test
// sets, answers "/" (the probe) with a page, and keeps the decoded parameters of each request.
class CraftedServer {
public:
    CraftedServer() {
        server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            if (request.path != "/vestrel/ws/executa.aspx") {
                response.set_content("<html>ok</html>", "text/html");
                return;
            }
            std::map<std::string, std::string> params;
            for (const auto& [name, value] : request.params) {
                params[name] = value;
            }
            requests_.push_back(params);
            response.status = status_;
            response.set_content(body_, "text/html");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        // Bound and listening already: early requests wait in the backlog.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~CraftedServer() {
        server_.stop();
        thread_.join();
    }
    CraftedServer(const CraftedServer&) = delete;
    CraftedServer& operator=(const CraftedServer&) = delete;

    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    void answer(int status, std::string body) {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
    }
    static std::string page(const std::string& label) {
        return "<html><body><form><span id=\"Label1\">" + label + "</span></form></body></html>";
    }
    std::vector<std::map<std::string, std::string>> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    int port_ = 0;
    int status_ = 200;
    std::string body_;
    std::vector<std::map<std::string, std::string>> requests_;
};

} // namespace lumora::app::testing
