/*
 * Makes short-lived X.509 certificates with OpenSSL, so TLS tests need no certificate files
 * prepared beforehand. One helper builds and signs both kinds: the authority's own, signed with
 * its own key, and server certificates signed with the authority's key. They differ in their
 * issuer and their list of extensions. A failing OpenSSL call becomes an exception that names the
 * step.
 */
#include "tests/engine/net/TestCertificateAuthority.h"

#include <cstdint>
#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>
#include <stdexcept>
#include <utility>
#include <vector>

namespace lumora {

namespace {

void require(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("TestCertificateAuthority: ") + what);
    }
}

KeyPtr makeKey() {
    // The curve name is a variadic argument that this call expects after the type "EC".
    KeyPtr key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    require(key != nullptr, "cannot make a key");
    return key;
}

// Signs `subjectKey` under `commonName`; a null issuer makes the certificate self-signed.
CertificatePtr makeCertificate(EVP_PKEY* subjectKey, const std::string& commonName, X509* issuer,
                               EVP_PKEY* issuerKey,
                               const std::vector<std::pair<int, std::string>>& extensions) {
    CertificatePtr certificate(X509_new());
    require(certificate != nullptr, "cannot allocate a certificate");
    X509* cert = certificate.get();
    // An issuer's certificates should differ in serial number. Dropping one of the 32 random bits
    // leaves at most 2147483647, which stays positive even where long has 32 bits.
    std::uint32_t serial = 0;
    require(RAND_bytes(reinterpret_cast<unsigned char*>(&serial), sizeof serial) == 1, "no random serial");
    // The times are in seconds from now: valid since an hour ago, so a clock slightly behind still
    // accepts it, and until 86400 s, one day, ahead.
    require(X509_set_version(cert, X509_VERSION_3) == 1 &&
                ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(serial >> 1)) == 1 &&
                X509_gmtime_adj(X509_getm_notBefore(cert), -3600) &&
                X509_gmtime_adj(X509_getm_notAfter(cert), 86400) && X509_set_pubkey(cert, subjectKey) == 1,
            "cannot fill the certificate");
    // This points into the certificate, which keeps ownership, so adding the entry changes the
    // certificate itself. The name has to be complete before it is copied as the issuer of a
    // self-signed certificate.
    X509_NAME* subject = X509_get_subject_name(cert);
    require(X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                                       reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1,
                                       0) == 1 &&
                X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : subject) == 1,
            "cannot name the certificate");
    X509V3_CTX context;
    // The values "hash" and "keyid" are worked out from the certificates given here, so the public
    // key must already be set. A self-signed certificate stands as its own issuer.
    X509V3_set_ctx(&context, issuer ? issuer : cert, cert, nullptr, nullptr, 0);
    for (const auto& [nid, value] : extensions) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
        require(extension != nullptr, "cannot make an extension");
        // X509_add_ext() stores a copy, so the extension is freed here in either case, before
        // require() may throw.
        const int added = X509_add_ext(cert, extension, -1);
        X509_EXTENSION_free(extension);
        require(added == 1, "cannot add an extension");
    }
    // Signing comes last because the signature covers the fields and extensions above. X509_sign()
    // returns the signature's length, hence the test for more than 0.
    require(X509_sign(cert, issuerKey, EVP_sha256()) > 0, "cannot sign");
    return certificate;
}

} // namespace

TestCertificateAuthority::TestCertificateAuthority(const std::string& commonName) : key_(makeKey()) {
    // The key identifier comes first: the authority identifier of a self-signed certificate copies it.
    certificate_ = makeCertificate(key_.get(), commonName, nullptr, key_.get(),
                                   {{NID_subject_key_identifier, "hash"},
                                    {NID_authority_key_identifier, "keyid:always"},
                                    {NID_basic_constraints, "critical,CA:TRUE"},
                                    {NID_key_usage, "critical,keyCertSign,cRLSign"}});
}

// Each call makes a new key, and the result owns both key and certificate. The common name is
// fixed; the hosts a client may accept are given by `altNames`.
ServerCredentials TestCertificateAuthority::issueServerCertificate(const std::string& altNames) const {
    KeyPtr key = makeKey();
    CertificatePtr certificate = makeCertificate(key.get(), "test server", certificate_.get(), key_.get(),
                                                 {{NID_subject_key_identifier, "hash"},
                                                  {NID_authority_key_identifier, "keyid:always"},
                                                  {NID_basic_constraints, "critical,CA:FALSE"},
                                                  {NID_key_usage, "critical,digitalSignature"},
                                                  {NID_ext_key_usage, "serverAuth"},
                                                  {NID_subject_alt_name, altNames}});
    return {std::move(key), std::move(certificate)};
}

void TestCertificateAuthority::writePem(const std::filesystem::path& file) const {
    BIO* out = BIO_new_file(file.c_str(), "w");
    require(out != nullptr, "cannot create the PEM file");
    const int written = PEM_write_bio_X509(out, certificate_.get());
    // Freed before the result is checked, so the file is closed even when require() throws.
    BIO_free(out);
    require(written == 1, "cannot write the PEM file");
}

} // namespace lumora
