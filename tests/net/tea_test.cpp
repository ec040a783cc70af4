/*
 * Exercises the packet cipher by its observable contract: sizes, round trips, injected padding and
 * refusals. Each test encrypts under one shared key, and where it decrypts, it passes the length
 * that encryption reported, since that length exceeds the plaintext's. The length argument of
 * PacketDecrypt works both ways: it carries the room in the output buffer in and the plaintext
 * length out, so it is set again before each call.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/tea.h"

namespace {
const uint8_t kKey[16] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef,
                          0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54, 0x32, 0x10};
}

TEST(Tea, PacketRoundTripsForLengths0To40) {
  for (size_t n = 0; n <= 40; ++n) {
    SCOPED_TRACE(n);
    std::vector<uint8_t> plain(n);
    // 31 is odd, so up to 40 bytes of this pattern are all different and a shifted or swapped byte
    // shows up.
    for (size_t i = 0; i < n; ++i) plain[i] = static_cast<uint8_t>(i * 31 + 7);
    std::vector<uint8_t> cipher(n + kTeaMaxGrowth);
    size_t cipherLen = 0;
    PacketEncrypt(plain.data(), n, kKey, cipher.data(), &cipherLen);
    EXPECT_EQ(cipherLen % 8, 0u);
    EXPECT_EQ(cipherLen, PacketEncryptedLength(n));
    EXPECT_LE(cipherLen, n + kTeaMaxGrowth);
    std::vector<uint8_t> back(64);
    size_t backLen = back.size();
    ASSERT_TRUE(PacketDecrypt(cipher.data(), cipherLen, kKey, back.data(), &backLen));
    ASSERT_EQ(backLen, n);
    EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.begin() + n), plain);
  }
  // These sizes fit n + 10 rounded up to a multiple of 8: 6 gives 16, 7 gives 17 and so 24.
  EXPECT_EQ(PacketEncryptedLength(6), 16u);
  EXPECT_EQ(PacketEncryptedLength(0), 16u);
  EXPECT_EQ(PacketEncryptedLength(7), 24u);
}

TEST(Tea, RandomPaddingIsInjectedAndChangesTheCipherText) {
  const uint8_t plain[5] = {1, 2, 3, 4, 5};
  auto encrypt = [&](uint8_t seed) {
    // A fresh counter per call, so equal seeds feed equal padding bytes.
    uint8_t s = seed;
    std::vector<uint8_t> out(32);
    size_t len = 0;
    PacketEncrypt(plain, sizeof plain, kKey, out.data(), &len, [&s] { return s++; });
    out.resize(len);
    return out;
  };
  EXPECT_EQ(encrypt(9), encrypt(9));
  EXPECT_NE(encrypt(9), encrypt(10));
}

TEST(Tea, CorruptedOrMisSizedCipherTextIsRefused) {
  const uint8_t plain[13] = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', 0};
  uint8_t cipher[32];
  size_t len = 0;
  PacketEncrypt(plain, sizeof plain, kKey, cipher, &len);
  ASSERT_EQ(len, 24u);
  uint8_t out[64];
  // Only the last block is damaged, bytes 16 to 23, one bit at a time.
  for (size_t i = len - 8; i < len; ++i) {
    uint8_t bad[32];
    std::memcpy(bad, cipher, len);
    bad[i] ^= 0x40;
    size_t outLen = sizeof out;
    EXPECT_FALSE(PacketDecrypt(bad, len, kKey, out, &outLen)) << "byte " << i;
  }
  uint8_t wrongKey[16] = {};
  size_t outLen = sizeof out;
  EXPECT_FALSE(PacketDecrypt(cipher, len, wrongKey, out, &outLen));
  // 8 is a whole block but below the smallest packet of 16, and 20 is no multiple of 8.
  for (size_t badLen : {size_t{8}, size_t{20}, size_t{0}}) {
    outLen = sizeof out;
    EXPECT_FALSE(PacketDecrypt(cipher, badLen, kKey, out, &outLen)) << badLen;
  }
  outLen = 5;  // less room than the plaintext
  EXPECT_FALSE(PacketDecrypt(cipher, len, kKey, out, &outLen));
}
