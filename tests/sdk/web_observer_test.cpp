// What the page window's observer shows as tips, and the store item a
// page's link names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/game/game_web_present_view_controller.h"
#include "sdk/game/game_web_view_observer.h"
#include "sdk/game/lq_game_web_view_controller.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

class RecordingPage : public LQGameWebViewController {
 public:
  void showTips(const std::string& text) override { tips.push_back(text); }
  std::vector<std::string> tips;
};

TEST(WebObserver, SharesAndLoginsBecomeTipsOnThePage) {
  lbtest::ScopedCaptionLanguage english(lb::CaptionLanguage::kEnglish);
  lbtest::ScopedLogMute mute;
  lbtest::TempDir dir;
  lbtest::ScopedFolders folders(dir.path() + "/bundle", dir.path() + "/data");
  struct Case {
    int flag;
    bool share;  // else a login
    const char* tip;  // "" for none
  };
  for (const Case c : {Case{0, true, "Shared"}, Case{2002, true, "Share cancelled"}, Case{-7, true, ""},
                       Case{0, false, "Logged in"}, Case{1002, false, ""}}) {
    RecordingPage page;
    GameWebViewObserver observer;
    observer.controller = &page;
    if (c.share) {
      ShareRet ret;
      ret.flag = c.flag;
      observer.OnShareNotify(ret);
    } else {
      LoginRet ret;
      ret.flag = c.flag;
      observer.OnLoginNotify(ret);
    }
    const std::vector<std::string> want = *c.tip ? std::vector<std::string>{c.tip} : std::vector<std::string>{};
    EXPECT_EQ(page.tips, want) << c.flag << (c.share ? " share" : " login");
  }
}

TEST(WebObserver, AStoreLinkNamesItsItemByEightToTwentyDigits) {
  struct Case {
    const char* link;
    const char* item;
  };
  for (const Case c : {Case{"https://store.example/app/ID123456789?x=1", "123456789"},
                       Case{"https://store.example/app/id1234567", ""},
                       Case{"id12345678901234567890123", "12345678901234567890"},
                       Case{"https://store.example/x/idabc/id87654321", "87654321"}}) {
    EXPECT_EQ(GameWebPresentViewController::ItemIdOf(c.link), c.item) << c.link;
  }
  lbtest::ScopedLogMute mute;
  GameWebPresentViewController store;
  store.openApp("store:id1234567");
  EXPECT_FALSE(store.presented);
  EXPECT_EQ(store.urlStr, "store:id1234567");
}

}  // namespace
