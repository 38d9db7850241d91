#pragma once

#include "tools/school-server/SchoolService.h"
#include "tools/school-server/ServerCertificates.h"
#include "tools/school-server/StudentDirectory.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace httplib {
class SSLServer;
}

namespace lumora::school {

// The school web service over HTTPS on one path, with its students, its certificates and its
// port file in one data folder.
class SchoolServer {
public:
    static constexpr const char* path = "/vestrel/ws/executa.aspx";

    using Log = std::function<void(const std::string&)>;

    // Opens the students file and makes or reuses the certificates (ServerCertificates::ensure).
    // `log` gets one line per request and a line for each file made; it is called from the
    // server's threads, one call at a time.
    SchoolServer(const std::filesystem::path& dataDir, Log log);
    ~SchoolServer();
    SchoolServer(const SchoolServer&) = delete;
    SchoolServer& operator=(const SchoolServer&) = delete;
    SchoolServer(SchoolServer&&) = delete;
    SchoolServer& operator=(SchoolServer&&) = delete;

    static std::filesystem::path studentsFile(const std::filesystem::path& dataDir);
    static std::filesystem::path portFile(const std::filesystem::path& dataDir);

    [[nodiscard]] const ServerCertificates::Files& certificates() const { return certificates_; }

    // Binds host:port (port 0: a free one), then writes the port to the port file. Returns the
    // port. Throws std::runtime_error when it cannot bind or write.
    int bind(const std::string& host, int port);
    // Serves until stop(); removes the port file when it ends. Call bind() first.
    void serve();
    // Ends serve() from any thread, also one that calls it before serve() has started.
    void stop();

private:
    void note(const std::string& line);

    std::filesystem::path dataDir_;
    Log log_;
    std::mutex logMutex_;
    StudentDirectory directory_;
    SchoolService service_;
    ServerCertificates::Files certificates_;
    std::unique_ptr<httplib::SSLServer> server_;
    bool bound_ = false;
    std::atomic<bool> stopRequested_ = false;
    std::atomic<bool> serving_ = false;
};

} // namespace lumora::school
