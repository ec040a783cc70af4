// Small shared helpers: the fast random generator, Base64 decoding, float
// wrappers of the C mathematics functions and the tolerant float compare.
#pragma once

#include <cstdint>

// The generator is process-wide and unlocked: draw on the main thread only.
// Seeded once at start-up from the millisecond clock.
void FastRandomSeed();
// 0 ... 2147483646.
int32_t FastRandomNext();
// a when a == b, else a value from min(a, b) to max(a, b) - 1.
int32_t RandomRange(int32_t a, int32_t b);

// Bytes DecodeBase64 writes for `text` (before its closing 0 byte); never
// negative.
int32_t Base64DecodedLength(const char* text, int32_t length);
// Decodes standard Base64 up to the end or the first '='; a character
// outside the alphabet counts as 255 (nothing is skipped or rejected). Writes
// a 0 byte after the data, so `out` needs Base64DecodedLength() + 1 bytes.
// Returns the number of decoded bytes.
int32_t DecodeBase64(uint8_t* out, const char* text, int32_t length);

float PowF(float x, float y);
// |x| truncated toward zero: -2.7 gives 2.
float AbsF(float x);
float SqrtF(float x);
float CeilF(float x);
float SinF(float radians);
float CosF(float radians);

// Equal within 0.01, inclusive.
bool FloatEquals(float a, float b);

namespace lb {
// The generator's words, for tests that pin a sequence.
void SetFastRandomStateForTesting(int64_t x, int64_t y, int64_t z, int64_t w);
}  // namespace lb
