/*
 * Checks the one-shot Sha2 hashes in two ways: against fixed hex digests of "abc", and against the
 * Digest functions over messages of chosen lengths. Hex turns raw digest bytes into text for the
 * first check; the second compares bytes directly and prints the length that failed.
 */
#include "platform/sdk/Sha2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdk/Digest.h"

namespace hitch::platform {
namespace {

std::string Hex(const uint8_t* bytes, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        // The high half goes first, so byte 0xba gives "ba".
        out += "0123456789abcdef"[bytes[i] >> 4];
        out += "0123456789abcdef"[bytes[i] & 15];
    }
    return out;
}

TEST(Sha2Test, KnownDigestsOfAbc) {
    const auto sha256 = Sha2::Sha256("abc", 3);
    const auto sha512 = Sha2::Sha512("abc", 3);
    EXPECT_EQ(Hex(sha256.data(), sha256.size()),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Hex(sha512.data(), sha512.size()),
              "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
              "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
}

// The padding differs around the block ends (64 bytes for SHA-256, 128 for SHA-512): one
// length byte too many or too few there spills into an extra block.
TEST(Sha2Test, MatchesOpenSslAtEveryPaddingEdge) {
    // For SHA-256, 55 bytes plus one marker byte and the 8-byte length fill 64 exactly, so 56
    // needs a second block. SHA-512 has a 16-byte length, which puts that step between 111 and
    // 112.
    for (size_t length :
         {0, 1, 55, 56, 57, 63, 64, 65, 111, 112, 113, 119, 120, 127, 128, 129, 255, 256, 1000}) {
        std::vector<uint8_t> message(length);
        // The cast wraps at 256: indices 0, 1 and 2 give 7, 138 and 13.
        for (size_t i = 0; i < length; ++i) message[i] = static_cast<uint8_t>(i * 131 + 7);
        const auto sha256 = Sha2::Sha256(message.data(), message.size());
        const auto sha512 = Sha2::Sha512(message.data(), message.size());
        EXPECT_EQ(std::vector<uint8_t>(sha256.begin(), sha256.end()),
                  Digest::Sha256(message.data(), message.size()))
            << length << " bytes";
        EXPECT_EQ(std::vector<uint8_t>(sha512.begin(), sha512.end()),
                  Digest::Sha512(message.data(), message.size()))
            << length << " bytes";
    }
}

}  // namespace
}  // namespace hitch::platform
