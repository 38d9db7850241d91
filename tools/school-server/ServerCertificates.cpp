/*
 * Makes and checks a small certificate authority and a server certificate signed by it, using
 * OpenSSL. ensure() loads or creates the authority first, because its key both tests the stored
 * server certificate and signs a new one. A certificate is built in a fixed order: common fields,
 * extensions, then the signature, which covers all that came before. Files are encoded in memory
 * and written through one routine that replaces the target by a rename. Failures travel as
 * std::runtime_error, but a read error in the server's own pair becomes a reason to make a new
 * pair.
 */
#include "tools/school-server/ServerCertificates.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace lumora::school {

namespace {

struct CertificateFree {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using CertificatePtr = std::unique_ptr<X509, CertificateFree>;
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using BioPtr = std::unique_ptr<BIO, BioFree>;

constexpr long authorityDays = 3650;
constexpr long serverDays = 825;

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error("ServerCertificates: " + what);
}

KeyPtr newKey() {
    KeyPtr key(EVP_EC_gen("P-256"));
    if (!key) {
        fail("cannot make a P-256 key");
    }
    return key;
}

// Builds the extension from OpenSSL's text form, such as "critical,CA:FALSE". `issuer` supplies
// the data for the authority key identifier; for a self-signed certificate it is the certificate
// itself.
void addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (extension == nullptr) {
        fail(std::string("cannot make the extension ") + OBJ_nid2sn(nid) + " = " + value);
    }
    // X509_add_ext stores a copy, so the extension made here is freed whether or not it was added;
    // -1 puts it after the existing ones.
    const int added = X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
    if (added != 1) {
        fail(std::string("cannot add the extension ") + OBJ_nid2sn(nid));
    }
}

// The common fields of both certificates; the issuer's extensions and the signature are added
// by the caller. `issuer` null: self-signed.
CertificatePtr newCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, long days) {
    CertificatePtr certificate(X509_new());
    std::unique_ptr<BIGNUM, decltype(&BN_free)> serial(BN_new(), &BN_free);
    // The checks stop at the first failure, so later calls never see a null object. The serial has
    // at most 127 random bits, so it is not negative and fits in 16 bytes. The authority's 3650
    // days become 315360000 seconds, which fits even a 32-bit long.
    if (!certificate || !serial || X509_set_version(certificate.get(), X509_VERSION_3) != 1 ||
        BN_rand(serial.get(), 127, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) != 1 ||
        BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(certificate.get())) == nullptr ||
        // An hour back, so a client whose clock runs slightly behind accepts it at once.
        X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600) == nullptr ||
        X509_gmtime_adj(X509_getm_notAfter(certificate.get()), days * 24 * 3600) == nullptr ||
        X509_set_pubkey(certificate.get(), key) != 1) {
        fail(std::string("cannot fill the certificate for ") + commonName);
    }
    // This pointer belongs to the certificate, so the entries change its subject in place. They
    // must be complete before the name is copied as the issuer of a self-signed certificate.
    // Otherwise the issuer is the authority's subject, which is how a client links the two
    // certificates.
    X509_NAME* subject = X509_get_subject_name(certificate.get());
    if (X509_NAME_add_entry_by_txt(subject, "O", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>("Lumora demo school"), -1, -1,
                                   0) != 1 ||
        X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0) != 1 ||
        X509_set_issuer_name(certificate.get(),
                             issuer != nullptr ? X509_get_subject_name(issuer) : subject) != 1) {
        fail(std::string("cannot name the certificate for ") + commonName);
    }
    return certificate;
}

void sign(X509* certificate, EVP_PKEY* issuerKey) {
    // X509_sign returns the signature's length, not 1, so 0 is the failure value. Any later change
    // to the certificate's contents would make the signature invalid.
    if (X509_sign(certificate, issuerKey, EVP_sha256()) == 0) {
        fail("cannot sign a certificate");
    }
}

CertificatePtr newAuthority(EVP_PKEY* key) {
    auto certificate = newCertificate(key, "Lumora demo school CA", nullptr, authorityDays);
    // pathlen:0 lets the authority sign server certificates but no further authorities below it.
    addExtension(certificate.get(), certificate.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    addExtension(certificate.get(), certificate.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(certificate.get(), certificate.get(), NID_subject_key_identifier, "hash");
    // keyid:always copies the issuer's subject key identifier, and here the issuer is this same
    // certificate, so the line above must have run first.
    addExtension(certificate.get(), certificate.get(), NID_authority_key_identifier, "keyid:always");
    sign(certificate.get(), key);
    return certificate;
}

CertificatePtr newServerCertificate(EVP_PKEY* key, X509* authority, EVP_PKEY* authorityKey) {
    auto certificate = newCertificate(key, "localhost", authority, serverDays);
    addExtension(certificate.get(), authority, NID_basic_constraints, "critical,CA:FALSE");
    addExtension(certificate.get(), authority, NID_key_usage, "critical,digitalSignature");
    addExtension(certificate.get(), authority, NID_ext_key_usage, "serverAuth");
    // Clients compare the host they connect to with these entries, so another name or address
    // fails that check even when the signature is good.
    addExtension(certificate.get(), authority, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    addExtension(certificate.get(), authority, NID_subject_key_identifier, "hash");
    addExtension(certificate.get(), authority, NID_authority_key_identifier, "keyid:always");
    sign(certificate.get(), authorityKey);
    return certificate;
}

std::string pemText(const std::function<int(BIO*)>& write, const std::filesystem::path& file) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || write(bio.get()) != 1) {
        fail("cannot encode " + file.string());
    }
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    // `data` points into the buffer owned by `bio`; the returned string copies it before `bio` is
    // freed.
    return {data, static_cast<std::size_t>(size)};
}

// Written to a temporary file and renamed over the target, so a crash never leaves half a key.
void writeFile(const std::filesystem::path& file, const std::string& text, mode_t mode) {
    const std::filesystem::path temporary = file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) {
        fail("cannot write " + temporary.string() + ": " + std::strerror(errno));
    }
    // Holds the first failure. Later steps are skipped once it is set, except close(), which must
    // still release the descriptor. errno is copied at once because the next call may change it.
    std::string problem;
    // An old temporary file keeps its mode through O_TRUNC; set it again.
    if (::fchmod(fd, mode) != 0) {
        problem = std::strerror(errno);
    }
    for (std::size_t done = 0; problem.empty() && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno != EINTR) {
            problem = std::strerror(errno);
        }
        // A short write advances by what was taken: 200 of 300 bytes leaves 100 for the next turn.
        // An interrupted call adds 0 and is tried again.
        done += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    // The bytes must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (problem.empty() && ::fsync(fd) != 0) {
        problem = std::strerror(errno);
    }
    if (::close(fd) != 0 && problem.empty()) {
        problem = std::strerror(errno);
    }
    if (problem.empty() && std::rename(temporary.c_str(), file.c_str()) != 0) {
        problem = std::strerror(errno);
    }
    if (!problem.empty()) {
        std::error_code ignored;
        // The target still has its old content here. An error while removing is ignored, so the
        // first problem is the one reported.
        std::filesystem::remove(temporary, ignored);
        fail("cannot write " + file.string() + ": " + problem);
    }
}

void writeCertificate(const std::filesystem::path& file, X509* certificate) {
    writeFile(file, pemText([certificate](BIO* bio) { return PEM_write_bio_X509(bio, certificate); }, file),
              0644);
}

void writeKey(const std::filesystem::path& file, EVP_PKEY* key) {
    writeFile(file,
              pemText(
                  [key](BIO* bio) {
                      return PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
                  },
                  file),
              0600);
}

BioPtr openForReading(const std::filesystem::path& file) {
    BioPtr bio(BIO_new_file(file.c_str(), "r"));
    if (!bio) {
        fail("cannot read " + file.string());
    }
    return bio;
}

CertificatePtr readCertificate(const std::filesystem::path& file) {
    // The temporary BIO lives until the end of the full expression, so it is still open while
    // OpenSSL reads from it.
    CertificatePtr certificate(PEM_read_bio_X509(openForReading(file).get(), nullptr, nullptr, nullptr));
    if (!certificate) {
        fail(file.string() + " holds no PEM certificate");
    }
    return certificate;
}

KeyPtr readKey(const std::filesystem::path& file) {
    KeyPtr key(PEM_read_bio_PrivateKey(openForReading(file).get(), nullptr, nullptr, nullptr));
    if (!key) {
        fail(file.string() + " holds no PEM private key");
    }
    return key;
}

// Why the server certificate must be made again, or nothing when it can be reused.
std::optional<std::string> serverProblem(const ServerCertificates::Files& files, EVP_PKEY* authorityKey) {
    if (!std::filesystem::exists(files.serverCertificate) || !std::filesystem::exists(files.serverKey)) {
        return "it was missing";
    }
    try {
        const auto certificate = readCertificate(files.serverCertificate);
        const auto key = readKey(files.serverKey);
        if (X509_check_private_key(certificate.get(), key.get()) != 1) {
            return "its key did not match";
        }
        if (X509_verify(certificate.get(), authorityKey) != 1) {
            return "it was not signed by the authority";
        }
    } catch (const std::runtime_error& error) {
        // A damaged or unreadable server file is a reason to make a new pair. The same error in
        // the authority's files leaves ensure() as an exception instead, since clients trust that
        // certificate.
        return error.what();
    }
    return std::nullopt;
}

} // namespace

ServerCertificates::Files ServerCertificates::filesIn(const std::filesystem::path& dataDir) {
    return {dataDir / "ca.pem", dataDir / "ca-key.pem", dataDir / "server.pem", dataDir / "server-key.pem"};
}

ServerCertificates::Files ServerCertificates::ensure(const std::filesystem::path& dataDir,
                                                     const std::function<void(const std::string&)>& note) {
    if (dataDir.empty()) {
        throw std::invalid_argument("ServerCertificates: the data folder is empty");
    }
    std::filesystem::create_directories(dataDir);
    Files files = filesIn(dataDir);
    const bool haveCertificate = std::filesystem::exists(files.caCertificate);
    const bool haveKey = std::filesystem::exists(files.caKey);
    if (haveCertificate != haveKey) {
        const auto& missing = haveCertificate ? files.caKey : files.caCertificate;
        const auto& present = haveCertificate ? files.caCertificate : files.caKey;
        fail(missing.string() + " is missing; remove " + present.string() +
             " to make a new authority (clients must then trust the new one)");
    }
    KeyPtr authorityKey;
    CertificatePtr authority;
    if (haveCertificate) {
        authorityKey = readKey(files.caKey);
        authority = readCertificate(files.caCertificate);
        if (X509_check_private_key(authority.get(), authorityKey.get()) != 1) {
            fail(files.caKey.string() + " is not the key of " + files.caCertificate.string());
        }
    } else {
        authorityKey = newKey();
        authority = newAuthority(authorityKey.get());
        // If the run ends between these two writes, the key stands alone and the next call stops
        // at the check above, asking for its removal.
        writeKey(files.caKey, authorityKey.get());
        writeCertificate(files.caCertificate, authority.get());
        note("made the certificate authority " + files.caCertificate.string());
    }
    // A newly made authority is covered too: an old server certificate fails against the new key
    // and is replaced.
    if (const auto problem = serverProblem(files, authorityKey.get())) {
        const auto key = newKey();
        const auto certificate = newServerCertificate(key.get(), authority.get(), authorityKey.get());
        // A crash after this line leaves the new key beside the old certificate or beside none;
        // the next call finds a mismatch or a missing file and makes the pair again.
        writeKey(files.serverKey, key.get());
        writeCertificate(files.serverCertificate, certificate.get());
        note("made the server certificate " + files.serverCertificate.string() + " (" + *problem + ")");
    }
    return files;
}

} // namespace lumora::school
