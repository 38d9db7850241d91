/*
 * Checks the stored form of a password: a salt, a round count and a digest. make() produces the
 * three and matches() derives a digest again from a candidate. The tests cover near misses, fresh
 * salts, a digest computed elsewhere, and damaged values.
 */
#include "tools/school-server/PasswordHash.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace lumora::school {
namespace {

TEST(PasswordHash, MatchesOnlyItsOwnPassword) {
    const auto hash = PasswordHash::make("segredo 1&=");
    EXPECT_TRUE(hash.matches("segredo 1&="));
    for (const char* other : {"", "segredo 1&", "segredo 1&= ", "Segredo 1&=", "segredo"}) {
        EXPECT_FALSE(hash.matches(other)) << other;
    }
}

TEST(PasswordHash, IsSaltedWithSixteenFreshBytesAndSlow) {
    const auto first = PasswordHash::make("mesma");
    const auto second = PasswordHash::make("mesma");
    EXPECT_EQ(first.salt.size(), 16u);
    EXPECT_EQ(first.digest.size(), 32u);
    EXPECT_GE(first.rounds, 100000);
    EXPECT_NE(first.salt, second.salt);
    // Same password, different salt: equal passwords can't be spotted by comparing digests.
    EXPECT_NE(first.digest, second.digest);
}

TEST(PasswordHash, IsPbkdf2HmacSha256WithTheStoredRounds) {
    // Computed independently: hashlib.pbkdf2_hmac("sha256", b"segredo", bytes(range(16)), 100000).
    PasswordHash hash;
    // Fills the salt with the bytes 0 to 15, the same as range(16) above.
    for (unsigned char i = 0; i < 16; ++i) {
        hash.salt.push_back(i);
    }
    hash.rounds = 100000;
    const unsigned char expected[] = {0x1c, 0x8d, 0xe9, 0xac, 0x56, 0xef, 0x7e, 0x6c, 0x4a, 0xef, 0x75,
                                      0xb7, 0x20, 0x80, 0x98, 0xb7, 0x13, 0xc0, 0xe6, 0x24, 0x50, 0x23,
                                      0xe4, 0xc1, 0xeb, 0x6f, 0x89, 0xaf, 0xb3, 0x9b, 0x77, 0x8c};
    hash.digest.assign(std::begin(expected), std::end(expected));
    EXPECT_TRUE(hash.matches("segredo"));
    // The stored count takes part in the derivation, so a single extra round no longer leads to
    // the same digest.
    hash.rounds = 100001;
    EXPECT_FALSE(hash.matches("segredo"));
}

TEST(PasswordHash, WeakOrDamagedHashesMatchNothing) {
    EXPECT_THROW(PasswordHash::make("x", 1000), std::invalid_argument);
    const auto good = PasswordHash::make("x");
    auto fewRounds = good;
    // make() throws for 1000 rounds, while matches() on such a hash answers false without
    // throwing.
    fewRounds.rounds = 1000;
    auto shortSalt = good;
    shortSalt.salt.pop_back();
    auto noDigest = good;
    // An empty digest must not count as equal to whatever was derived.
    noDigest.digest.clear();
    for (const auto& damaged : {fewRounds, shortSalt, noDigest}) {
        EXPECT_FALSE(damaged.matches("x"));
    }
}

} // namespace
} // namespace lumora::school
