/*
 * Enciphers single 8-byte blocks and, on top of that, whole messages chained block to block.
 * PacketEncrypt derives each stream byte from its position and passes full blocks to TeaEncipher;
 * PacketDecrypt walks the same layout through TeaDecipher, one byte at a time. Both carry the
 * previous cipher block and the previous mixed block forward, starting from zeros, so blocks must
 * be handled in order.
 */
#include "net/tea.h"

#include <cstring>
#include <mutex>
#include <random>

#include "net/protocol/codec.h"

namespace {

constexpr uint32_t kDelta = 0x9E3779B9;
constexpr uint32_t kDecipherSum = 0xE3779B90;  // 16 * delta mod 2^32

void Keys(const uint8_t key[16], uint32_t k[4]) {
  for (int i = 0; i < 4; ++i) k[i] = proto::GetU32(key + 4 * i);
}

uint8_t DefaultRandomByte() {
  static std::mutex m;
  static std::minstd_rand gen{std::random_device{}()};
  // The generator is shared between threads, and a draw changes its state.
  std::lock_guard<std::mutex> lock(m);
  return static_cast<uint8_t>(gen());
}

void Xor8(const uint8_t* a, const uint8_t* b, uint8_t* out) {
  for (int i = 0; i < 8; ++i) out[i] = a[i] ^ b[i];
}

}  // namespace

void TeaEncipher(const uint8_t in[8], const uint8_t key[16], uint8_t out[8]) {
  uint32_t k[4];
  Keys(key, k);
  uint32_t v0 = proto::GetU32(in), v1 = proto::GetU32(in + 4), sum = 0;
  for (int i = 0; i < 16; ++i) {
    sum += kDelta;
    v0 += ((v1 << 4) + k[0]) ^ (v1 + sum) ^ ((v1 >> 5) + k[1]);
    v1 += ((v0 << 4) + k[2]) ^ (v0 + sum) ^ ((v0 >> 5) + k[3]);
  }
  proto::PutU32(out, v0);
  proto::PutU32(out + 4, v1);
}

void TeaDecipher(const uint8_t in[8], const uint8_t key[16], uint8_t out[8]) {
  uint32_t k[4];
  Keys(key, k);
  uint32_t v0 = proto::GetU32(in), v1 = proto::GetU32(in + 4), sum = kDecipherSum;
  for (int i = 0; i < 16; ++i) {
    // Undoes a round backwards: v1 was changed last, so it is restored first, from the same v0 and
    // sum.
    v1 -= ((v0 << 4) + k[2]) ^ (v0 + sum) ^ ((v0 >> 5) + k[3]);
    v0 -= ((v1 << 4) + k[0]) ^ (v1 + sum) ^ ((v1 >> 5) + k[1]);
    sum -= kDelta;
  }
  proto::PutU32(out, v0);
  proto::PutU32(out + 4, v1);
}

size_t PacketEncryptedLength(size_t n) {
  // Rounds n + 10 up to a multiple of 8: n = 5 gives 15, pad 1, total 16; n = 7 gives 17, pad 7,
  // total 24.
  size_t pad = (n + 10) % 8;
  if (pad) pad = 8 - pad;
  return n + 10 + pad;
}

void PacketEncrypt(const uint8_t* plain, size_t n, const uint8_t key[16], uint8_t* out, size_t* outLength,
                   const std::function<uint8_t()>& randomByte) {
  auto rnd = [&] { return randomByte ? randomByte() : DefaultRandomByte(); };
  const size_t total = PacketEncryptedLength(n);
  const size_t pad = total - n - 10;
  // Stream position -> byte, without building the stream.
  const size_t plainAt = 1 + pad + 2;
  uint8_t block[8], mixed[8], prevCipher[8] = {}, prevMixed[8] = {};
  size_t pos = 0;
  for (size_t b = 0; b < total / 8; ++b) {
    for (int j = 0; j < 8; ++j, ++pos) {
      // pad is at most 7, so it fits the three bits the mask clears.
      if (pos == 0) block[j] = static_cast<uint8_t>((rnd() & 0xF8) | pad);
      else if (pos < plainAt) block[j] = rnd();
      else if (pos < plainAt + n) block[j] = plain[pos - plainAt];
      else block[j] = 0;
    }
    Xor8(block, prevCipher, mixed);
    uint8_t enc[8];
    TeaEncipher(mixed, key, enc);
    Xor8(enc, prevMixed, out + b * 8);
    std::memcpy(prevCipher, out + b * 8, 8);
    std::memcpy(prevMixed, mixed, 8);
  }
  *outLength = total;
}

bool PacketDecrypt(const uint8_t* cipher, size_t length, const uint8_t key[16], uint8_t* out, size_t* outLength) {
  if (length % 8 != 0 || length < 16) return false;
  uint8_t mixed[8];
  TeaDecipher(cipher, key, mixed);
  const size_t pad = mixed[0] & 7;
  // Keeps the subtraction below from wrapping: 16 bytes with pad 7 would need 17.
  if (length < 10 + pad) return false;
  const size_t size = length - 10 - pad;
  if (size > *outLength) return false;
  *outLength = size;

  static const uint8_t kZero[8] = {};
  const uint8_t* prevCipher = kZero;
  // Skips the head byte and the padding. With pad 7, j starts at 8, so the first call of next
  // moves on to the second block.
  size_t block = 0, j = pad + 1;
  // Next plaintext byte; moves to the next block (checking it lies inside
  // the cipher text) when the current one is used up.
  auto next = [&](uint8_t* byte) {
    if (j == 8) {
      if ((block + 2) * 8 > length) return false;
      uint8_t x[8];
      // Removing the previous mixed block must come before deciphering, which then overwrites
      // mixed with the current one.
      Xor8(cipher + (block + 1) * 8, mixed, x);
      TeaDecipher(x, key, mixed);
      prevCipher = cipher + block * 8;
      ++block;
      j = 0;
    }
    *byte = mixed[j] ^ prevCipher[j];
    ++j;
    return true;
  };
  uint8_t byte;
  for (int i = 0; i < 2; ++i)
    if (!next(&byte)) return false;
  for (size_t i = 0; i < size; ++i)
    if (!next(out + i)) return false;
  // The plaintext is already in out here, so a false from this check leaves out and *outLength
  // changed.
  for (int i = 0; i < 7; ++i)
    if (!next(&byte) || byte != 0) return false;
  return true;
}
