// The SDK's views are freed when they leave the screen: every kind shown
// and dismissed a hundred times leaves the count of live overlay views
// where it started, and so do the awkward endings (a second alert over
// the first, an alert whose page is still loading, the stack cleared under
// a shown alert).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fakes/scripted_web_view.h"
#include "platform/overlay_view.h"
#include "sdk/game/advertisement_alert_view.h"
#include "sdk/game/ah_alert_view.h"
#include "sdk/game/announcement_manager.h"
#include "sdk/game/lq_game_web_view_controller.h"
#include "sdk_fixture.h"

namespace sdktest {
namespace {

class ViewLifetime : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    lb::OverlayStack::Get().Clear();
    lb::OverlayStack::Get().Tick(now_);
  }
  void TearDown() override {
    lb::OverlayStack::Get().Clear();
    SdkTest::TearDown();
  }
  // Lets every running animation (pop-ins, fades) reach its end.
  void Settle() {
    for (int i = 0; i < 4; ++i) {
      now_ += 500;
      lb::OverlayStack::Get().Tick(now_);
    }
  }
  // Runs `round` a hundred times and checks that no view outlived it.
  void Rounds(const char* what, const std::function<void()>& round) {
    const size_t before = lb::OverlayView::LiveCount();
    for (int i = 0; i < 100; ++i) {
      round();
      Settle();
    }
    EXPECT_EQ(lb::OverlayView::LiveCount(), before) << what;
    EXPECT_EQ(AHAlertView::getPopedView(), nullptr) << what;
  }
  static lb::OverlayButton* Button(AHAlertView& alert, const std::string& name) {
    for (const auto& v : alert.subviews())
      if (v->kind() == lb::OverlayKind::kButton && v->name == name) return static_cast<lb::OverlayButton*>(v.get());
    return nullptr;
  }
  uint32_t now_ = 1000;
};

TEST_F(ViewLifetime, EveryAlertKindIsFreedAfterItsDismissal) {
  Rounds("a plain alert dismissed by code", [] {
    auto alert = AHAlertView::initWithTitle("T", "m");
    alert->show();
    alert->dismiss();
  });
  Rounds("a text alert closed by its button", [] {
    auto alert = GameAlertView::initWithTxt("m", "t", "取消", nullptr, "确定", [] {});
    alert->show();
    ASSERT_FALSE(alert->otherButtons.empty());
    alert->otherButtons[0]->Press();
  });
  Rounds("a notice alert nobody holds, closed through the stack", [] {
    {
      auto notice = std::make_shared<AnnouncementAlertView>();
      notice->model = PushMessageDataModel{};
      notice->model->msgID = "n1";
      notice->show();
    }
    AHAlertView* up = AHAlertView::getPopedView();
    ASSERT_NE(up, nullptr);
    up->dismissWithStyle(AHAlertView::kDismissNow);
  });
  Rounds("a pause advertisement", [] {
    AdvertisementInfo ad;
    ad.adID = "1";
    auto window = std::make_shared<AdvertisementAlertView>(lb::OverlayRect{0, 0, 300, 300},
                                                           std::vector<AdvertisementInfo>{ad, ad}, 1);
    window->show();
    window->dismissWithStyle(AHAlertView::kDismissFade);
  });
}

TEST_F(ViewLifetime, AwkwardEndingsFreeEverythingAndCallNothingFreed) {
  Rounds("a second alert shown over the first", [] {
    auto first = AHAlertView::initWithTitle("1", "m");
    auto second = AHAlertView::initWithTitle("2", "m");
    first->show();
    second->show();  // refused: one alert at a time
    first->dismiss();
  });
  Rounds("the stack cleared under a shown alert", [] {
    auto alert = AHAlertView::initWithTitle("T", "m");
    alert->show();
    lb::OverlayStack::Get().Clear();
    alert->dismiss();  // nothing left to dismiss: no call on a freed backdrop
  });
  Rounds("an alert dismissed while its page is loading", [] {
    auto alert = AHAlertView::initWithTitle("T", "m");
    auto page = std::make_shared<lbtest::ScriptedWebView>();
    alert->contentPage = page;
    alert->show();
    page->Load("http://127.0.0.1/slow");
    alert->dismissWithStyle(AHAlertView::kDismissShrink);
  });
}

}  // namespace
}  // namespace sdktest
