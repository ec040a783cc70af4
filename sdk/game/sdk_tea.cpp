/*
 * Gives the SDK's callers the shared TEA packet cipher, big-endian 32-bit reads and writes that
 * step through a buffer, and the 16-byte key for server bodies.
 */
#include "sdk/game/sdk_tea.h"

#include "net/tea.h"
#include "platform/app_info.h"

void TeaEncryptBlock(const uint8_t in[8], const uint8_t key[16], uint8_t out[8]) { TeaEncipher(in, key, out); }
void TeaDecryptBlock(const uint8_t in[8], const uint8_t key[16], uint8_t out[8]) { TeaDecipher(in, key, out); }
size_t TeaEncryptedLength(size_t n) { return PacketEncryptedLength(n); }
void TeaEncrypt(const uint8_t* in, size_t length, const uint8_t key[16], uint8_t* out, size_t* outLength) {
  PacketEncrypt(in, length, key, out, outLength);
}
int TeaDecrypt(const uint8_t* in, size_t inLength, const uint8_t key[16], uint8_t* out, size_t* length) {
  return PacketDecrypt(in, inLength, key, out, length) ? 1 : 0;
}
uint8_t* PutUInt32BE(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value >> 24);
  p[1] = static_cast<uint8_t>(value >> 16);
  p[2] = static_cast<uint8_t>(value >> 8);
  p[3] = static_cast<uint8_t>(value);
  return p + 4;
}
// The shifted bytes are widened to unsigned first: p[0] would otherwise become a signed int, which
// a top byte of 0x80 or more shifted by 24 would overflow.
const uint8_t* GetUInt32BE(const uint8_t* p, uint32_t* value) {
  *value = static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
  return p + 4;
}

std::string SdkBodyKey() {
  std::string key = lb::AppInfo::StringOr("SdkBodyKey", "");
  // A configured key under 16 bytes is dropped whole, not padded.
  return key.size() >= 16 ? key.substr(0, 16) : std::string("vexavexavexavexa");
}
