/*
 * Gives each caller its own text measurer: MakeFonts runs the installed factory, or falls back to
 * fixed widths per character when there is none or it returns null. The factory is shared between
 * threads under a mutex, and a serial that rises after each installation lets a holder of older
 * fonts notice the change.
 */
#include "platform/page/page_fonts.h"

#include <atomic>
#include <mutex>

#include "platform/utf8.h"

namespace lb::page {

namespace {

std::mutex& FactoryLock() {
  static std::mutex m;
  return m;
}

std::atomic<int> gSerial{0};

FontsFactory& Factory() {
  static FontsFactory f;
  return f;
}

}  // namespace

bool IsWide(uint32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
         (cp >= 0xFFE0 && cp <= 0xFFE6);
}

// At size 15 a narrow character takes 8 pixels (the half rounded up) and a wide one 15, each one
// more when bold. DrawText must advance by the same amounts.
int EstimatedFonts::TextWidth(const std::string& utf8, int size, bool bold) {
  int w = 0;
  for (wchar_t c : Utf8ToWString(utf8)) {
    w += IsWide(static_cast<uint32_t>(c)) ? size : (size + 1) / 2;
    if (bold) ++w;
  }
  return w;
}

// Rounds 1.2 times the size up: 16 gives 100 / 5 = 20.
int EstimatedFonts::LineHeight(int size) { return (size * 6 + 4) / 5; }

bool EstimatedFonts::DrawText(const std::string& utf8, int size, bool bold, const Plot& plot) {
  int x = 0;
  const int top = size / 4, bottom = size;
  for (wchar_t c : Utf8ToWString(utf8)) {
    const int w = IsWide(static_cast<uint32_t>(c)) ? size : (size + 1) / 2;
    if (c != L' ')
      for (int y = top; y < bottom; ++y)
        for (int i = 1; i < w - 1; ++i) plot(x + i, y, 255);
    x += w + (bold ? 1 : 0);
  }
  return true;
}

void SetFontsFactory(FontsFactory factory) {
  std::lock_guard<std::mutex> lock(FactoryLock());
  Factory() = std::move(factory);
  ++gSerial;
}

int FontsSerial() { return gSerial.load(); }

std::unique_ptr<PageFonts> MakeFonts() {
  FontsFactory f;
  {
    std::lock_guard<std::mutex> lock(FactoryLock());
    // Copied under the lock but called after it, so a slow factory holds nobody up.
    f = Factory();
  }
  std::unique_ptr<PageFonts> fonts = f ? f() : nullptr;
  if (!fonts) fonts = std::make_unique<EstimatedFonts>();
  return fonts;
}

}  // namespace lb::page
