#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace lumora::school {

// The server's own certificate authority and its certificate for "localhost" and 127.0.0.1,
// kept as PEM files in the data folder. Clients trust the authority's certificate; the server
// certificate can be replaced at any time because nothing trusts it directly.
class ServerCertificates {
public:
    struct Files {
        std::filesystem::path caCertificate;
        std::filesystem::path caKey;
        std::filesystem::path serverCertificate;
        std::filesystem::path serverKey;
    };

    ServerCertificates() = delete;

    static Files filesIn(const std::filesystem::path& dataDir);
    // Makes what is missing and reuses the rest: a new authority only when neither of its files
    // exists, a new server certificate when its files are missing, do not match each other or
    // were not signed by the authority. Private keys are written with mode 0600. Each file made
    // is reported through `note`. Throws std::runtime_error naming the file when only one of the
    // authority's files exists or a file cannot be read or written.
    static Files ensure(const std::filesystem::path& dataDir,
                        const std::function<void(const std::string&)>& note);
};

} // namespace lumora::school
