// The game SDK's names for the connection's TEA cipher (net/tea.h): one
// implementation, these are thin calls. Keys are the first 16 bytes of
// the caller's key.
#pragma once

#include <cstddef>
#include <cstdint>

void TeaEncryptBlock(const uint8_t in[8], const uint8_t key[16], uint8_t out[8]);
void TeaDecryptBlock(const uint8_t in[8], const uint8_t key[16], uint8_t out[8]);
// n + 10 rounded up to a multiple of 8: what TeaEncrypt writes.
size_t TeaEncryptedLength(size_t n);
void TeaEncrypt(const uint8_t* in, size_t length, const uint8_t key[16], uint8_t* out, size_t* outLength);
// *length holds the capacity on entry, the plain length on success.
// 1 on success, 0 when refused (the output is then to be ignored).
int TeaDecrypt(const uint8_t* in, size_t inLength, const uint8_t key[16], uint8_t* out, size_t* length);
// Both return the pointer advanced by 4.
uint8_t* PutUInt32BE(uint8_t* p, uint32_t value);
const uint8_t* GetUInt32BE(const uint8_t* p, uint32_t* value);

#include <string>

// The key of the SDK server's bodies: the information file's "SdkBodyKey"
// (16 bytes or more; the first 16 count), else the key the SDK ships with.
std::string SdkBodyKey();
