/*
 * Provides a random generator, Base64 decoding and float helpers. The generator's state is the
 * four words gX to gW: FastRandomSeed sets them, FastRandomNext shifts them along by one, and
 * RandomRange draws from it. FastRandomSeed has to run first, since with all four words at 0 every
 * draw is 0. Base64DecodedLength gives the size of what DecodeBase64 writes, and both stop at the
 * first '='.
 */
#include "platform/util.h"

#include <cmath>

#include "platform/clock.h"

namespace {
int64_t gX = 0, gY = 0, gZ = 0, gW = 0;

int Base64Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return 255;
}
}  // namespace

void FastRandomSeed() {
  gX = static_cast<int64_t>(static_cast<int32_t>(GetTimeMs()));
  gY = 842502087;
  gZ = 3579807591LL;
  gW = 273326509;
}

int32_t FastRandomNext() {
  for (;;) {
    // Shifts on the unsigned pattern (a left shift of a negative signed
    // value is undefined); the right shifts stay arithmetic on purpose.
    int64_t t = static_cast<int64_t>(static_cast<uint64_t>(gX) ^ (static_cast<uint64_t>(gX) << 11));
    gX = gY;
    gY = gZ;
    gZ = gW;
    gW = gW ^ (gW >> 19) ^ t ^ (t >> 8);
    uint32_t r = static_cast<uint32_t>(gW) & 0x7FFFFFFFu;
    // The largest 31-bit value is drawn again, so the result stays below INT32_MAX.
    if (r != 0x7FFFFFFFu) return static_cast<int32_t>(r);
  }
}

int32_t RandomRange(int32_t a, int32_t b) {
  if (a == b) return a;
  int32_t lo = a < b ? a : b;
  int32_t hi = a < b ? b : a;
  uint32_t span = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo);
  // The span cannot be 0, because equal bounds returned above. For 5 and 8 it is 3, the offset is
  // 0 to 2 and the result 5 to 7.
  uint32_t offset = static_cast<uint32_t>(FastRandomNext() / 4) % span;
  return static_cast<int32_t>(static_cast<uint32_t>(lo) + offset);
}

int32_t Base64DecodedLength(const char* text, int32_t length) {
  if (text == nullptr || length <= 0) return 0;
  // Counted up to the first '=', as the decoder reads: the same as
  // length * 6 / 8 less the trailing '=' for any well-formed text, and never
  // short of what the decoder writes when '=' stands inside the text.
  int32_t used = 0;
  while (used < length && text[used] != '=') ++used;
  // Two leftover characters carry one byte, three carry two, and a single one carries none. "TWE="
  // has three used characters, so the answer is 0 + 2.
  int32_t rest = used % 4;
  return used / 4 * 3 + (rest > 1 ? rest - 1 : 0);
}

int32_t DecodeBase64(uint8_t* out, const char* text, int32_t length) {
  if (out == nullptr) return 0;
  int32_t written = 0;
  int group[4];
  int count = 0;
  for (int32_t i = 0; text != nullptr && i < length && text[i] != '='; ++i) {
    group[count++] = Base64Value(static_cast<unsigned char>(text[i]));
    if (count == 4) {
      out[written++] = static_cast<uint8_t>((group[0] << 2) | ((group[1] >> 4) & 3));
      out[written++] = static_cast<uint8_t>((group[1] << 4) | ((group[2] >> 2) & 15));
      // Added, not OR-ed. For values below 64 both give the same, but a 255 in group[3] wraps:
      // 0x40 + 255 is stored as 0x3F.
      out[written++] = static_cast<uint8_t>(((group[2] << 6) & 0xC0) + group[3]);
      count = 0;
    }
  }
  if (count > 0) {
    for (int k = count; k < 4; ++k) group[k] = 0;
    uint8_t bytes[3] = {
        static_cast<uint8_t>((group[0] << 2) | ((group[1] >> 4) & 3)),
        static_cast<uint8_t>((group[1] << 4) | ((group[2] >> 2) & 15)),
        static_cast<uint8_t>(((group[2] << 6) & 0xC0) + group[3]),
    };
    // The groups filled with zeros above are padding, so the last bytes[] entries are left out:
    // count characters give count - 1 bytes.
    for (int k = 0; k < count - 1; ++k) out[written++] = bytes[k];
  }
  out[written] = 0;
  return written;
}

float PowF(float x, float y) { return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y))); }
float AbsF(float x) { return std::fabs(std::trunc(x)); }
float SqrtF(float x) { return std::sqrt(x); }
float CeilF(float x) { return std::ceil(x); }
float SinF(float radians) { return static_cast<float>(std::sin(static_cast<double>(radians))); }
float CosF(float radians) { return static_cast<float>(std::cos(static_cast<double>(radians))); }

bool FloatEquals(float a, float b) { return std::fabs(a - b) <= 0.01f; }

namespace lb {
void SetFastRandomStateForTesting(int64_t x, int64_t y, int64_t z, int64_t w) {
  gX = x;
  gY = y;
  gZ = z;
  gW = w;
}
}  // namespace lb
