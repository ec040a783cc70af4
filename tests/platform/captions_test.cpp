// The SDK views' captions follow the system's language: Chinese for a
// Chinese locale, English for every other one (or none), and a caption the
// chosen language lacks shows in English with one log line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/captions.h"
#include "platform/log.h"
#include "support/scoped_state.h"

namespace {

// Runs caption lookups under a controlled locale and checks which language comes out. Setup saves
// and clears the three locale variables, and teardown puts them back, so neither the machine's own
// locale nor one test's choice reaches another test. The chosen language is kept between lookups,
// hence the reset after a change of environment.
class Captions : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* v = std::getenv(name);
      // The value is copied because the pointer from getenv may not survive later changes to the
      // environment. nullopt keeps a variable that was unset apart from one set to an empty
      // string, so teardown can restore either.
      saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name, value->c_str(), 1);
      else unsetenv(name);
    }
    // Comes after the variables are back, so that no language chosen or forced by a test outlives
    // it.
    lb::ResetCaptionLanguage();
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(Captions, TheLocaleChoosesTheLanguage) {
  const struct {
    const char* lang;
    const char* lcAll;
    lb::CaptionLanguage want;
  } cases[] = {
      {nullptr, nullptr, lb::CaptionLanguage::kEnglish},       {"C.UTF-8", nullptr, lb::CaptionLanguage::kEnglish},
      {"en_GB.UTF-8", nullptr, lb::CaptionLanguage::kEnglish}, {"zh_CN.UTF-8", nullptr, lb::CaptionLanguage::kChinese},
      {"zh_TW", nullptr, lb::CaptionLanguage::kChinese},       {"zh_CN.UTF-8", "de_DE", lb::CaptionLanguage::kEnglish},
      {"en_US", "zh_CN", lb::CaptionLanguage::kChinese},
  };
  // Both variables are set or unset on every pass, or a value from the row before would leak in.
  // LC_ALL outranks LANG: zh_CN.UTF-8 under an LC_ALL of de_DE gives English.
  for (const auto& c : cases) {
    if (c.lang) setenv("LANG", c.lang, 1);
    else unsetenv("LANG");
    if (c.lcAll) setenv("LC_ALL", c.lcAll, 1);
    else unsetenv("LC_ALL");
    EXPECT_EQ(lb::CaptionLanguageOfLocale(), c.want) << (c.lang ? c.lang : "-") << " " << (c.lcAll ? c.lcAll : "-");
  }
  setenv("LANG", "zh_CN.UTF-8", 1);
  unsetenv("LC_ALL");
  lb::ResetCaptionLanguage();
  EXPECT_EQ(lb::CaptionText(lb::Caption::kClose), "\xE5\x85\xB3\xE9\x97\xAD");
  setenv("LANG", "en_US.UTF-8", 1);
  lb::ResetCaptionLanguage();
  EXPECT_EQ(lb::CaptionText(lb::Caption::kClose), "Close");
}

TEST_F(Captions, EveryCaptionHasBothLanguages) {
  // Runs up to kCount, so a caption added before it is checked without touching this test.
  for (int i = 0; i < static_cast<int>(lb::Caption::kCount); ++i) {
    const auto c = static_cast<lb::Caption>(i);
    lb::SetCaptionLanguage(lb::CaptionLanguage::kEnglish);
    const std::string english = lb::CaptionText(c);
    lb::SetCaptionLanguage(lb::CaptionLanguage::kChinese);
    const std::string chinese = lb::CaptionText(c);
    EXPECT_FALSE(english.empty()) << i;
    EXPECT_NE(english, chinese) << i;
    // A first byte below 0x80 is ASCII; Chinese text in UTF-8 starts with a higher byte, so this
    // catches the two languages being swapped.
    EXPECT_LT(static_cast<unsigned char>(english[0]), 0x80) << i;
  }
  lb::SetCaptionLanguage(lb::CaptionLanguage::kChinese);
  EXPECT_EQ(lb::CaptionText(lb::Caption::kAllAreas), "\xE5\x85\xA8\xE5\x9B\xBD");
}

TEST_F(Captions, AMissingCaptionFallsBackToEnglishWithOneLogLine) {
  lbtest::ScopedLogMute mute;
  lb::SetCaptionLanguage(lb::CaptionLanguage::kChinese);
  // Kept before the override, because the caption table outlives the test and teardown resets only
  // the language.
  const std::string kept = lb::CaptionText(lb::Caption::kDetails);
  lb::SetCaptionForTesting(lb::Caption::kDetails, lb::CaptionLanguage::kChinese, "");
  // Counted just before the first fallback, so that the line it logs is the only one between the
  // two counts. Muted lines still count.
  const unsigned before = lb::LogLineCount();
  EXPECT_EQ(lb::CaptionText(lb::Caption::kDetails), "Details");
  EXPECT_EQ(lb::CaptionText(lb::Caption::kDetails), "Details");
  EXPECT_EQ(lb::LogLineCount(), before + 1) << "one line, not one per use";
  lb::SetCaptionForTesting(lb::Caption::kDetails, lb::CaptionLanguage::kChinese, kept);
  EXPECT_EQ(lb::CaptionText(lb::Caption::kDetails), kept);
}

}  // namespace
