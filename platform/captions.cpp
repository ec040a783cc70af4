#include "platform/captions.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <initializer_list>

#include "platform/log.h"

namespace lb {

namespace {

struct Row {
  const char* english;
  const char* chinese;  // null or empty: falls back to English
};

constexpr std::array<Row, static_cast<size_t>(Caption::kCount)> kRows = {{
    {"System notice", "\xE7\xB3\xBB\xE7\xBB\x9F\xE5\x85\xAC\xE5\x91\x8A"},
    {"Close", "\xE5\x85\xB3\xE9\x97\xAD"},
    {"Details", "\xE8\xAF\xA6\xE6\x83\x85"},
    {"Cancel", "\xE5\x8F\x96\xE6\xB6\x88"},
    {"OK", "\xE7\xA1\xAE\xE5\xAE\x9A"},
    {"Share", "\xE5\x88\x86\xE4\xBA\xAB"},
    {"Open in browser", "\xE6\xB5\x8F\xE8\xA7\x88\xE5\x99\xA8\xE6\x89\x93\xE5\xBC\x80"},
    {"All areas", "\xE5\x85\xA8\xE5\x9B\xBD"},
    {"Game paused", "\xE6\xB8\xB8\xE6\x88\x8F\xE6\x9A\x82\xE5\x81\x9C"},
}};

// -1 until the locale was read.
std::atomic<int> g_language{-1};
std::atomic<bool> g_missingLogged[static_cast<size_t>(Caption::kCount)];

const char* FirstSet(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const char* v = std::getenv(name);
    if (v != nullptr && v[0] != '\0') return v;
  }
  return "";
}

// Made once from the table; only a test changes an entry, before it reads.
std::array<std::array<std::string, 2>, kRows.size()>& Texts() {
  static std::array<std::array<std::string, 2>, kRows.size()> texts = [] {
    std::array<std::array<std::string, 2>, kRows.size()> out;
    for (size_t i = 0; i < kRows.size(); ++i) {
      out[i][0] = kRows[i].english;
      out[i][1] = kRows[i].chinese ? kRows[i].chinese : "";
    }
    return out;
  }();
  return texts;
}

}  // namespace

CaptionLanguage CaptionLanguageOfLocale() {
  const std::string locale = FirstSet({"LC_ALL", "LC_MESSAGES", "LANG"});
  return locale.rfind("zh", 0) == 0 ? CaptionLanguage::kChinese : CaptionLanguage::kEnglish;
}

void SetCaptionLanguage(CaptionLanguage language) { g_language = static_cast<int>(language); }
void ResetCaptionLanguage() { g_language = -1; }

void SetCaptionForTesting(Caption caption, CaptionLanguage language, const std::string& text) {
  const size_t index = static_cast<size_t>(caption);
  if (index >= kRows.size()) return;
  Texts()[index][static_cast<size_t>(language)] = text;
  g_missingLogged[index] = false;
}

const std::string& CaptionText(Caption caption) {
  static const std::string kEmpty;
  const size_t index = static_cast<size_t>(caption);
  if (index >= kRows.size()) return kEmpty;
  int language = g_language.load();
  if (language < 0) {
    language = static_cast<int>(CaptionLanguageOfLocale());
    g_language = language;
  }
  const auto& texts = Texts();
  const std::string& chosen = texts[index][language == static_cast<int>(CaptionLanguage::kChinese) ? 1 : 0];
  if (!chosen.empty()) return chosen;
  if (!g_missingLogged[index].exchange(true))
    LB_LOG("Captions...caption %zu has no text in the locale's language; shown in English", index);
  return texts[index][0];
}

}  // namespace lb
