#pragma once

#include <filesystem>
#include <memory>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <string>

namespace lumora {

struct X509Free {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using CertificatePtr = std::unique_ptr<X509, X509Free>;
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;

struct ServerCredentials {
    KeyPtr key;
    CertificatePtr certificate;
};

// A throwaway certificate authority made in memory for TLS tests (P-256 keys, valid for a day).
class TestCertificateAuthority {
public:
    explicit TestCertificateAuthority(const std::string& commonName);

    // `altNames` in OpenSSL's form, e.g. "IP:127.0.0.1,DNS:localhost".
    ServerCredentials issueServerCertificate(const std::string& altNames) const;
    // Writes the CA certificate as PEM, the form a CA bundle file takes.
    void writePem(const std::filesystem::path& file) const;

private:
    KeyPtr key_;
    CertificatePtr certificate_;
};

} // namespace lumora
