/*
 * Makes and checks salted password hashes with OpenSSL. make and matches both go through derive,
 * so the same password, salt and round count lead to the same digest.
 */
#include "tools/school-server/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>
#include <string>

namespace lumora::school {

namespace {

std::vector<unsigned char> derive(std::string_view password, const std::vector<unsigned char>& salt,
                                  int rounds) {
    std::vector<unsigned char> digest(PasswordHash::digestSize);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), rounds, EVP_sha256(),
                          static_cast<int>(digest.size()), digest.data()) != 1) {
        throw std::runtime_error("PasswordHash: PBKDF2 failed");
    }
    return digest;
}

} // namespace

PasswordHash PasswordHash::make(std::string_view password, int rounds) {
    // matches() refuses hashes below this minimum, so one made with fewer rounds could never be
    // matched.
    if (rounds < minimumRounds) {
        throw std::invalid_argument("PasswordHash: " + std::to_string(rounds) +
                                    " rounds is below the minimum of " + std::to_string(minimumRounds));
    }
    PasswordHash hash;
    hash.rounds = rounds;
    hash.salt.resize(saltSize);
    // The salt must be filled before derive runs, since the digest depends on it.
    if (RAND_bytes(hash.salt.data(), static_cast<int>(hash.salt.size())) != 1) {
        throw std::runtime_error("PasswordHash: no random bytes for the salt");
    }
    hash.digest = derive(password, hash.salt, rounds);
    return hash;
}

bool PasswordHash::matches(std::string_view password) const {
    // The sizes are checked first because the comparison below reads digestSize bytes from the
    // stored digest, and a shorter one would be read past its end.
    if (salt.size() != saltSize || digest.size() != digestSize || rounds < minimumRounds) {
        return false;
    }
    // Uses the stored round count, not the default, so hashes made with another count still match.
    const auto candidate = derive(password, salt, rounds);
    return CRYPTO_memcmp(candidate.data(), digest.data(), digestSize) == 0;
}

} // namespace lumora::school
