// The captions the SDK's own views and a few game lists show, in the
// system's language: Chinese when the locale (LC_ALL, else LC_MESSAGES,
// else LANG) names Chinese ("zh..."), English otherwise. A caption the
// chosen language lacks shows in English, and that is logged once.
//
// Controls are found by their names, never by these texts, so a test or
// a development option works in every language.
#pragma once

#include <string>
#include <vector>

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
  kNotice,           // a notice alert's title the caller gives none for
  kLoading,          // beside a page notice's spinner, a page window's title
  kLoadFailedRetry,  // a page notice that failed; a tap retries
  kPageLoadFailed,   // the line on a page that failed to load
  kReload,           // the button under that line
  kBack,             // the page window's tool bar
  kForward,
  kHome,
  kRefresh,
  kStop,
  kRecommend,
  kSharedLink,       // a page window's title (and shared title) when the page has none
  kAddressNotOpenable,  // a page address the system browser cannot take
  kAddressInvalid,      // a page address the window refuses
  kLoggedIn,            // the page window's tips after the SDK's answers
  kShared,
  kShareCancelled,
  kShareToTidepool,     // the page window's share menu
  kShareToFenwick,
  kPalaverFriends,
  kLumoFriends,
  kNetworkError,        // the Lumo login's alert when there is no network
  kNoNetwork,
  kGotIt,
  kShareFailed,         // the Lumo share's alert for a share without a title
  kTitleMissing,
  kChoose,              // the Lumo head-picture screen
  kMoveAndScale,
  kPictureSet,
  kPictureNotSet,
  kRetry,
  kNetworkTrouble,
  kError,               // the NR login page's title when its page failed
  kAccept,              // the invitation notification's action
  kResumeGame,          // the advertisement buttons tagged AD_RESUME and AD_EXIT
  kQuit,
  kPageCouldNotLoad,    // a page that failed, before its reason
  kCount
};

enum class CaptionLanguage : int { kEnglish, kChinese };

// The language the locale variables choose.
CaptionLanguage CaptionLanguageOfLocale();
// The caption in the chosen language (UTF-8).
const std::string& CaptionText(Caption caption);
// Every language's text of each caption whose text in some language is
// `shown` (UTF-8); empty when `shown` is no caption. A check that meets a
// caption on the screen measures the texts the other languages put there.
std::vector<std::string> CaptionTextsLike(const std::string& shown);
// Tests choose the language; ResetCaptionLanguage reads the locale again.
void SetCaptionLanguage(CaptionLanguage language);
void ResetCaptionLanguage();
// Replaces one caption of one language (empty: missing), for tests of the
// fallback.
void SetCaptionForTesting(Caption caption, CaptionLanguage language, const std::string& text);

}  // namespace lb
