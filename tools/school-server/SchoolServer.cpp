/*
 * Runs the HTTPS server, which answers GET requests on one path through the service and logs them.
 * The constructor loads the certificates and installs the handlers; bind then takes a port and
 * publishes it in the port file, and serve blocks in the listener and removes that file at the
 * end. bind must come before serve, while stop is meant for another thread and may come before or
 * during serve. Log lines from all of these go through note.
 */
#include "tools/school-server/SchoolServer.h"

#include "tools/school-server/RequestLog.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <httplib.h>
#include <stdexcept>
#include <thread>
#include <utility>

namespace lumora::school {

// note() may already be called while certificates_ is being initialised, so log_ and logMutex_
// have to be declared before it in the class, just as directory_ has to come before service_. The
// handlers capture this, so the object must stay at its address while the server lives.
SchoolServer::SchoolServer(const std::filesystem::path& dataDir, Log log)
    : dataDir_(dataDir), log_(std::move(log)), directory_(studentsFile(dataDir)), service_(directory_),
      certificates_(ServerCertificates::ensure(dataDir, [this](const std::string& line) { note(line); })) {
    server_ = std::make_unique<httplib::SSLServer>(certificates_.serverCertificate.c_str(),
                                                   certificates_.serverKey.c_str());
    if (!server_->is_valid()) {
        throw std::runtime_error("SchoolServer: cannot load " + certificates_.serverCertificate.string() +
                                 " and " + certificates_.serverKey.string());
    }
    server_->Get(path, [this](const httplib::Request& request, httplib::Response& response) {
        // An exception from the service is turned into a 500 here, so one failed request does not
        // stop the server. Its text goes to the log and not to the client.
        try {
            const auto answer = service_.answer(request.params);
            response.status = answer.status;
            response.set_content(answer.page, "text/html; charset=utf-8");
        } catch (const std::exception& error) {
            // No Label1 in the page: the client reports a server error instead of a result.
            note(std::string("error: ") + error.what());
            response.status = 500;
            response.set_content("Erro interno do servidor.\n", "text/plain; charset=utf-8");
        }
    });
    server_->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        note(RequestLog::line(request.remote_addr, request.method, request.target, request.params, response.status));
    });
}

SchoolServer::~SchoolServer() = default;

std::filesystem::path SchoolServer::studentsFile(const std::filesystem::path& dataDir) {
    return dataDir / "students.sqlite";
}

std::filesystem::path SchoolServer::portFile(const std::filesystem::path& dataDir) {
    return dataDir / "port";
}

int SchoolServer::bind(const std::string& host, int port) {
    if (host.empty()) {
        throw std::invalid_argument("SchoolServer: the host is empty");
    }
    if (port < 0 || port > 65535) {
        throw std::invalid_argument("SchoolServer: port " + std::to_string(port) + " is not 0 to 65535");
    }
    if (bound_) {
        throw std::logic_error("SchoolServer: already bound");
    }
    // A port file left by an earlier run must not send anyone to the wrong port.
    std::filesystem::remove(portFile(dataDir_));
    // bind_to_any_port returns the port it chose, but bind_to_port only tells success, so the
    // requested number is used there. Either way a negative result means failure.
    const int bound =
        port == 0 ? server_->bind_to_any_port(host) : (server_->bind_to_port(host, port) ? port : -1);
    if (bound < 0) {
        throw std::runtime_error("SchoolServer: cannot listen on " + host + ":" + std::to_string(port));
    }
    bound_ = true;
    // Renamed into place, so a reader never sees half a number.
    const auto temporary = portFile(dataDir_).string() + ".tmp";
    std::ofstream out(temporary, std::ios::trunc);
    out << bound << "\n";
    // Closing before the test flushes the buffer, so a write that fails only then is noticed too.
    out.close();
    if (!out || std::rename(temporary.c_str(), portFile(dataDir_).c_str()) != 0) {
        throw std::runtime_error("SchoolServer: cannot write " + portFile(dataDir_).string());
    }
    return bound;
}

void SchoolServer::serve() {
    if (!bound_) {
        throw std::logic_error("SchoolServer: serve() before bind()");
    }
    // Set before stopRequested_ is read, the reverse of the order in stop(). A stop that arrives
    // around here either makes serve() skip the listener or finds serving_ set and waits.
    serving_ = true;
    if (!stopRequested_) {
        server_->listen_after_bind();
    }
    serving_ = false;
    // With an error code the removal does not throw, so a port file that cannot be deleted does
    // not turn a normal end into a failure.
    std::error_code ignored;
    std::filesystem::remove(portFile(dataDir_), ignored);
}

void SchoolServer::stop() {
    // Nothing here clears this flag again, so a serve() that starts after stop() returns without
    // listening.
    stopRequested_ = true;
    // The listener only stops once it runs; serve() may be between its check and that point.
    while (serving_ && !server_->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    server_->stop();
}

void SchoolServer::note(const std::string& line) {
    // httplib handles requests on several threads, so the lock lets the log callback run for one
    // line at a time.
    const std::lock_guard lock(logMutex_);
    log_(line);
}

} // namespace lumora::school
