/*
 * Computes SHA-256 and SHA-512 with one shared algorithm, written as templates over a parameter
 * struct that supplies word type, round count, constants and rotation amounts. Each public
 * function sets up its own eight-word starting state and passes it to Hash, which runs Compress
 * over the full blocks, then over a padded tail, and writes the state out as bytes. The state
 * lives on the caller's stack and the tables are constant, so calls share nothing that changes.
 */
#include "platform/sdk/Sha2.h"

#include <cstring>

namespace hitch::platform {

namespace {

template <typename Word>
Word RotateRight(Word x, int n) {
    // n must lie between 1 and the word's width minus 1: at 0 the left shift would be by the full
    // width, which is undefined.
    return static_cast<Word>((x >> n) | (x << (sizeof(Word) * 8 - n)));
}

// Round i adds entry i, so the order matters as much as the values.
constexpr uint32_t k256[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr uint64_t k512[80] = {
    0x428a2f98d728ae22, 0x7137449123ef65cd, 0xb5c0fbcfec4d3b2f, 0xe9b5dba58189dbbc, 0x3956c25bf348b538,
    0x59f111f1b605d019, 0x923f82a4af194f9b, 0xab1c5ed5da6d8118, 0xd807aa98a3030242, 0x12835b0145706fbe,
    0x243185be4ee4b28c, 0x550c7dc3d5ffb4e2, 0x72be5d74f27b896f, 0x80deb1fe3b1696b1, 0x9bdc06a725c71235,
    0xc19bf174cf692694, 0xe49b69c19ef14ad2, 0xefbe4786384f25e3, 0x0fc19dc68b8cd5b5, 0x240ca1cc77ac9c65,
    0x2de92c6f592b0275, 0x4a7484aa6ea6e483, 0x5cb0a9dcbd41fbd4, 0x76f988da831153b5, 0x983e5152ee66dfab,
    0xa831c66d2db43210, 0xb00327c898fb213f, 0xbf597fc7beef0ee4, 0xc6e00bf33da88fc2, 0xd5a79147930aa725,
    0x06ca6351e003826f, 0x142929670a0e6e70, 0x27b70a8546d22ffc, 0x2e1b21385c26c926, 0x4d2c6dfc5ac42aed,
    0x53380d139d95b3df, 0x650a73548baf63de, 0x766a0abb3c77b2a8, 0x81c2c92e47edaee6, 0x92722c851482353b,
    0xa2bfe8a14cf10364, 0xa81a664bbc423001, 0xc24b8b70d0f89791, 0xc76c51a30654be30, 0xd192e819d6ef5218,
    0xd69906245565a910, 0xf40e35855771202a, 0x106aa07032bbd1b8, 0x19a4c116b8d2d0c8, 0x1e376c085141ab53,
    0x2748774cdf8eeb99, 0x34b0bcb5e19b48a8, 0x391c0cb3c5c95a63, 0x4ed8aa4ae3418acb, 0x5b9cca4f7763e373,
    0x682e6ff3d6b2b8a3, 0x748f82ee5defb2fc, 0x78a5636f43172f60, 0x84c87814a1f0ab72, 0x8cc702081a6439ec,
    0x90befffa23631e28, 0xa4506cebde82bde9, 0xbef9a3f7b2c67915, 0xc67178f2e372532b, 0xca273eceea26619c,
    0xd186b8c721c0c207, 0xeada7dd6cde0eb1e, 0xf57d4f7fee6ed178, 0x06f067aa72176fba, 0x0a637dc5a2c898a6,
    0x113f9804bef90dae, 0x1b710b35131c471b, 0x28db77f523047d84, 0x32caab7b40c72493, 0x3c9ebe0a15c9bebc,
    0x431d67c49c100d4c, 0x4cc5d4becb3e42b6, 0x597f299cfc657e2a, 0x5fcb6fab3ad6faec, 0x6c44198c4a475817};

// The two functions differ only in word size, round count, constants and rotation amounts.
struct Params256 {
    using Word = uint32_t;
    static constexpr int kRounds = 64;
    static constexpr const uint32_t* kK = k256;
    // kS0 and kS1 hold three rotations each; in kG0 and kG1 the third number is a plain shift,
    // which drops bits instead of wrapping them.
    static constexpr int kS0[3] = {2, 13, 22}, kS1[3] = {6, 11, 25}, kG0[3] = {7, 18, 3},
                         kG1[3] = {17, 19, 10};
};
struct Params512 {
    using Word = uint64_t;
    static constexpr int kRounds = 80;
    static constexpr const uint64_t* kK = k512;
    static constexpr int kS0[3] = {28, 34, 39}, kS1[3] = {14, 18, 41}, kG0[3] = {1, 8, 7},
                         kG1[3] = {19, 61, 6};
};

// Mixes one block of 16 words into h in place. The block must be fully readable; h carries the
// result from block to block, so blocks have to be fed in message order.
template <typename P>
void Compress(typename P::Word (&h)[8], const uint8_t* block) {
    using Word = typename P::Word;
    constexpr size_t kBytes = sizeof(Word);
    Word w[P::kRounds];
    for (int i = 0; i < 16; ++i) {
        Word v = 0;
        // Words are read high byte first whatever the machine's byte order: 61 62 63 80 becomes
        // 0x61626380.
        for (size_t b = 0; b < kBytes; ++b) v = static_cast<Word>((v << 8) | block[i * kBytes + b]);
        w[i] = v;
    }
    // Stretches the 16 message words to one per round. Each new word looks back at most 16 places,
    // so w[16] uses w[0], w[1], w[9] and w[14], already filled.
    for (int i = 16; i < P::kRounds; ++i) {
        const Word a = w[i - 15], b = w[i - 2];
        const Word g0 =
            RotateRight(a, P::kG0[0]) ^ RotateRight(a, P::kG0[1]) ^ static_cast<Word>(a >> P::kG0[2]);
        const Word g1 =
            RotateRight(b, P::kG1[0]) ^ RotateRight(b, P::kG1[1]) ^ static_cast<Word>(b >> P::kG1[2]);
        w[i] = static_cast<Word>(w[i - 16] + g0 + w[i - 7] + g1);
    }
    Word v[8];
    std::memcpy(v, h, sizeof v);
    // The rounds work on the copy v, because the untouched h is needed again at the end.
    for (int i = 0; i < P::kRounds; ++i) {
        const Word s1 =
            RotateRight(v[4], P::kS1[0]) ^ RotateRight(v[4], P::kS1[1]) ^ RotateRight(v[4], P::kS1[2]);
        const Word ch = static_cast<Word>((v[4] & v[5]) ^ (~v[4] & v[6]));
        const Word t1 = static_cast<Word>(v[7] + s1 + ch + P::kK[i] + w[i]);
        const Word s0 =
            RotateRight(v[0], P::kS0[0]) ^ RotateRight(v[0], P::kS0[1]) ^ RotateRight(v[0], P::kS0[2]);
        const Word maj = static_cast<Word>((v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]));
        const Word t2 = static_cast<Word>(s0 + maj);
        // Moves from the top down so that each word is copied before it is overwritten. Afterwards
        // v[4] holds the old v[3], which is what t1 is added to; t1 and t2 must be computed before
        // the move.
        for (int j = 7; j > 0; --j) v[j] = v[j - 1];
        v[4] = static_cast<Word>(v[4] + t1);
        v[0] = static_cast<Word>(t1 + t2);
    }
    // Adding the state from before the rounds keeps the block step from being simply run
    // backwards.
    for (int j = 0; j < 8; ++j) h[j] = static_cast<Word>(h[j] + v[j]);
}

// Message, a 1 bit, zeros, and the bit length in the block's last 2 words (only the low 64 bits
// matter for any message that fits in memory).
template <typename P, size_t N>
std::array<uint8_t, N> Hash(typename P::Word (&h)[8], const void* data, size_t size) {
    using Word = typename P::Word;
    constexpr size_t kBlock = 16 * sizeof(Word);
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t done = 0;
    // Full blocks are read straight from the caller's memory without a copy. done never passes
    // size, so the unsigned subtraction cannot wrap.
    for (; size - done >= kBlock; done += kBlock) Compress<P>(h, bytes + done);
    uint8_t tail[2 * kBlock] = {};
    const size_t rest = size - done;
    // An empty message may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (rest) std::memcpy(tail, bytes + done, rest);
    tail[rest] = 0x80;
    // The 0x80 byte and the two length words must fit behind the rest. For SHA-256, 55 left-over
    // bytes give 55 + 1 + 8 = 64 and one block; 56 bytes need a second one.
    const size_t tailSize = rest + 1 + 2 * sizeof(Word) <= kBlock ? kBlock : 2 * kBlock;
    const uint64_t bits = static_cast<uint64_t>(size) * 8;
    // Written from the last byte backwards, so the length ends up high byte first: 3 bytes are 24
    // bits and the last byte is 0x18. SHA-512's length field is 16 bytes, and its upper 8 stay
    // zero from the initialiser.
    for (int b = 0; b < 8; ++b) tail[tailSize - 1 - b] = static_cast<uint8_t>(bits >> (8 * b));
    for (size_t off = 0; off < tailSize; off += kBlock) Compress<P>(h, tail + off);
    std::array<uint8_t, N> out{};
    // Words leave high byte first too: for SHA-256, byte 5 comes from h[1] shifted right by 8 * (3
    // - 1) = 16.
    for (size_t i = 0; i < N; ++i)
        out[i] = static_cast<uint8_t>(h[i / sizeof(Word)] >> (8 * (sizeof(Word) - 1 - i % sizeof(Word))));
    return out;
}

}  // namespace

std::array<uint8_t, 32> Sha2::Sha256(const void* data, size_t size) {
    uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                     0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    return Hash<Params256, 32>(h, data, size);
}

std::array<uint8_t, 64> Sha2::Sha512(const void* data, size_t size) {
    uint64_t h[8] = {0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b, 0xa54ff53a5f1d36f1,
                     0x510e527fade682d1, 0x9b05688c2b3e6c1f, 0x1f83d9abfb41bd6b, 0x5be0cd19137e2179};
    return Hash<Params512, 64>(h, data, size);
}

}  // namespace hitch::platform
