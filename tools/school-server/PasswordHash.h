#pragma once

#include <string_view>
#include <vector>

namespace lumora::school {

// A salted PBKDF2-HMAC-SHA256 password hash. The round count is kept with each hash so it can
// be raised later without locking out students whose hashes were made with fewer.
struct PasswordHash {
    static constexpr int defaultRounds = 200000;
    static constexpr int minimumRounds = 100000;
    static constexpr std::size_t saltSize = 16;
    static constexpr std::size_t digestSize = 32;

    std::vector<unsigned char> salt;
    std::vector<unsigned char> digest;
    int rounds = defaultRounds;

    // A fresh random salt and the digest of `password` with it. Throws std::runtime_error when
    // the system cannot give random bytes.
    static PasswordHash make(std::string_view password, int rounds = defaultRounds);
    // Recomputes the digest with this salt and round count and compares in constant time.
    // A hash with a wrong salt or digest size, or too few rounds, matches nothing.
    [[nodiscard]] bool matches(std::string_view password) const;
};

} // namespace lumora::school
