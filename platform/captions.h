// The captions the SDK's own views and a few game lists show, in the
// system's language: Chinese when the locale (LC_ALL, else LC_MESSAGES,
// else LANG) names Chinese ("zh..."), English otherwise. A caption the
// chosen language lacks shows in English, and that is logged once.
//
// Controls are found by their names, never by these texts, so a test or
// a development option works in every language.
#pragma once

#include <string>

namespace lb {

enum class Caption : int {
  kSystemNotice,   // the notice alert's title when the notice has none
  kClose,          // closes a notice, a page window, the pause advertisement
  kDetails,        // opens a notice's page
  kCancel,
  kOk,
  kShare,          // the page window's share button
  kOpenInBrowser,  // the page window's menu entry
  kAllAreas,       // the guild lists' entry for every area
  kGamePaused,     // the pause advertisement's title
  kCount
};

enum class CaptionLanguage : int { kEnglish, kChinese };

// The language the locale variables choose.
CaptionLanguage CaptionLanguageOfLocale();
// The caption in the chosen language (UTF-8).
const std::string& CaptionText(Caption caption);
// Tests choose the language; ResetCaptionLanguage reads the locale again.
void SetCaptionLanguage(CaptionLanguage language);
void ResetCaptionLanguage();
// Replaces one caption of one language (empty: missing), for tests of the
// fallback.
void SetCaptionForTesting(Caption caption, CaptionLanguage language, const std::string& text);

}  // namespace lb
