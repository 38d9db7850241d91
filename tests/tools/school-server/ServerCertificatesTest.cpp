/*
 * Checks the certificate files a server keeps in its folder: an authority with its key, and a
 * localhost certificate signed by it. ensure() makes what is missing and reports each creation
 * through a note, so the tests count notes to see what was made. A damaged server pair is
 * replaced, but a damaged authority is an error, because clients trust that very certificate.
 * OpenSSL serves as an independent judge of the results.
 */
#include "tools/school-server/ServerCertificates.h"

#include "tests/engine/store/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

namespace lumora::school {
namespace {

using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

// A file that can't be opened reads as an empty string.
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Holds null when the file can't be opened or contains no PEM certificate.
Certificate certificate(const std::filesystem::path& file) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_file(file.c_str(), "r"), &BIO_free);
    return {bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr, &X509_free};
}

// Chain check as a client does it: trusts `authority`, wants a TLS server certificate.
bool verifies(const std::filesystem::path& server, const std::filesystem::path& authority) {
    const auto leaf = certificate(server);
    const auto root = certificate(authority);
    std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> store(X509_STORE_new(), &X509_STORE_free);
    std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> context(X509_STORE_CTX_new(),
                                                                            &X509_STORE_CTX_free);
    // The store takes its own reference to the root, so `root` still frees its own. No
    // intermediate certificates are passed, so the authority must have signed the server's
    // certificate directly.
    if (!leaf || !root || X509_STORE_add_cert(store.get(), root.get()) != 1 ||
        X509_STORE_CTX_init(context.get(), store.get(), leaf.get(), nullptr) != 1) {
        return false;
    }
    // Set after the init call, which resets the context's parameters.
    X509_STORE_CTX_set_purpose(context.get(), X509_PURPOSE_SSL_SERVER);
    return X509_verify_cert(context.get()) == 1;
}

mode_t modeOf(const std::filesystem::path& file) {
    // Zeroed, so a failed stat gives mode 0, which fails a comparison with 0600.
    struct stat info {};
    stat(file.c_str(), &info);
    // Keeps the permission bits and drops the file type.
    return info.st_mode & 0777;
}

class ServerCertificatesTest : public ::testing::Test {
protected:
    ServerCertificates::Files ensure() {
        return ServerCertificates::ensure(folder_.path(),
                                          [this](const std::string& note) { notes_.push_back(note); });
    }

    TempFolder folder_;
    std::vector<std::string> notes_;
};

TEST_F(ServerCertificatesTest, FirstUseMakesAnAuthorityAndALocalhostCertificateItSigned) {
    const auto files = ensure();
    // One note for the authority and one for the server certificate.
    EXPECT_EQ(notes_.size(), 2u);
    EXPECT_TRUE(verifies(files.serverCertificate, files.caCertificate));
    EXPECT_EQ(modeOf(files.caKey), 0600u);
    EXPECT_EQ(modeOf(files.serverKey), 0600u);

    const auto authority = certificate(files.caCertificate);
    // 1 means a version 3 certificate marked as an authority; the server's own must give 0, so
    // that it can't sign others.
    EXPECT_EQ(X509_check_ca(authority.get()), 1);
    const auto server = certificate(files.serverCertificate);
    EXPECT_EQ(X509_check_ca(server.get()), 0);
    // Length 0 lets OpenSSL measure the name itself.
    EXPECT_EQ(X509_check_host(server.get(), "localhost", 0, 0, nullptr), 1);
    EXPECT_EQ(X509_check_ip_asc(server.get(), "127.0.0.1", 0), 1);
    EXPECT_NE(X509_check_host(server.get(), "example.com", 0, 0, nullptr), 1);
}

TEST_F(ServerCertificatesTest, LaterUsesKeepEveryFile) {
    const auto files = ensure();
    // Comparing whole contents also catches a file rewritten with a new key under the same names.
    const std::string before[] = {contents(files.caCertificate), contents(files.caKey),
                                  contents(files.serverCertificate), contents(files.serverKey)};
    // Forgets the two notes of the first use, so an empty list means that nothing was made.
    notes_.clear();
    ensure();
    EXPECT_TRUE(notes_.empty());
    EXPECT_EQ(contents(files.caCertificate), before[0]);
    EXPECT_EQ(contents(files.caKey), before[1]);
    EXPECT_EQ(contents(files.serverCertificate), before[2]);
    EXPECT_EQ(contents(files.serverKey), before[3]);
}

TEST_F(ServerCertificatesTest, MakesTheServerCertificateAgainFromTheSameAuthority) {
    TempFolder other;
    const auto foreign = ServerCertificates::ensure(other.path(), [](const std::string&) {});
    struct Case {
        const char* what;
        // The lambdas below capture nothing, which lets them convert to a plain function pointer;
        // the folders come in as arguments.
        void (*damage)(const ServerCertificates::Files& files, const ServerCertificates::Files& foreign);
    };
    const Case cases[] = {
        {"key missing", [](const auto& files, const auto&) { std::filesystem::remove(files.serverKey); }},
        {"certificate missing",
         [](const auto& files, const auto&) { std::filesystem::remove(files.serverCertificate); }},
        {"signed by another authority",
         [](const auto& files, const auto& from) {
             // Certificate and key are copied together and fit each other, so just the signature
             // shows that they are foreign.
             std::filesystem::copy_file(from.serverCertificate, files.serverCertificate,
                                        std::filesystem::copy_options::overwrite_existing);
             std::filesystem::copy_file(from.serverKey, files.serverKey,
                                        std::filesystem::copy_options::overwrite_existing);
         }},
        {"key of another certificate",
         [](const auto& files, const auto& from) {
             // Here the certificate stays valid and the key is the part that doesn't belong to it.
             std::filesystem::copy_file(from.serverKey, files.serverKey,
                                        std::filesystem::copy_options::overwrite_existing);
         }},
        {"not PEM",
         [](const auto& files, const auto&) { std::ofstream(files.serverCertificate) << "garbage"; }},
    };
    const auto files = ensure();
    const auto authority = contents(files.caCertificate);
    for (const auto& c : cases) {
        // Each round starts from the pair repaired in the round before, so the damage doesn't add
        // up.
        c.damage(files, foreign);
        notes_.clear();
        ensure();
        // A single note: the server certificate was made again and the authority was not.
        EXPECT_EQ(notes_.size(), 1u) << c.what;
        EXPECT_EQ(contents(files.caCertificate), authority) << c.what;
        EXPECT_TRUE(verifies(files.serverCertificate, files.caCertificate)) << c.what;
        EXPECT_EQ(modeOf(files.serverKey), 0600u) << c.what;
    }
}

TEST_F(ServerCertificatesTest, NeverReplacesAnAuthorityThatIsHalfThereOrMismatched) {
    TempFolder other;
    const auto foreign = ServerCertificates::ensure(other.path(), [](const std::string&) {});
    const auto files = ensure();
    const auto key = contents(files.caKey);
    // Three broken states follow one another in the same folder; the first is a key without its
    // certificate.
    std::filesystem::remove(files.caCertificate);
    EXPECT_THROW(ensure(), std::runtime_error);
    // The refusal leaves the folder as it was, with no new certificate written for the old key.
    EXPECT_FALSE(std::filesystem::exists(files.caCertificate));
    EXPECT_EQ(contents(files.caKey), key);

    // Second state: both files exist, but the certificate belongs to another key.
    std::filesystem::copy_file(foreign.caCertificate, files.caCertificate);
    EXPECT_THROW(ensure(), std::runtime_error);
    EXPECT_EQ(contents(files.caKey), key);

    // Third state: a certificate without a key. It is the foreign one copied above, hence the
    // comparison with that file.
    std::filesystem::remove(files.caKey);
    EXPECT_THROW(ensure(), std::runtime_error);
    EXPECT_EQ(contents(files.caCertificate), contents(foreign.caCertificate));
}

} // namespace
} // namespace lumora::school
