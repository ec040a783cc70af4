// TEA (16 rounds) over a padded, double-chained stream of 8-byte blocks:
// the cipher of flagged game-connection messages.
//
// Key and blocks are read as big-endian 32-bit words. The stream is a head
// byte (random high bits, padding count P in the low three), P random
// bytes, 2 random bytes, the plaintext and 7 zero bytes; each block is
// XORed with the previous cipher block before enciphering and with the
// previous mixed block after it. The closing zeros are checked on
// decryption, so a corrupted cipher text is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

void TeaEncipher(const uint8_t in[8], const uint8_t key[16], uint8_t out[8]);
void TeaDecipher(const uint8_t in[8], const uint8_t key[16], uint8_t out[8]);

// Size of the cipher text of `plainLength` bytes: at most plainLength + 17.
size_t PacketEncryptedLength(size_t plainLength);
constexpr size_t kTeaMaxGrowth = 17;

// Writes PacketEncryptedLength(length) bytes to `out` and sets *outLength.
// `randomByte` supplies the padding's random bytes; the default draws from
// a generator seeded once per process.
void PacketEncrypt(const uint8_t* plain, size_t length, const uint8_t key[16], uint8_t* out, size_t* outLength,
                   const std::function<uint8_t()>& randomByte = {});

// *outLength holds the room on entry and the plaintext size on success.
bool PacketDecrypt(const uint8_t* cipher, size_t length, const uint8_t key[16], uint8_t* out, size_t* outLength);
