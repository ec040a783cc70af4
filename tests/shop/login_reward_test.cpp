// The login reward popup and the noble tips through their shipped layouts,
// art and tables: which column is today for a login day number, the member
// bonus and when it applies, the noble panel, the claim; the expiry tip's
// days and when the check shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/login_platform.h"
#include "core/native_alert.h"
#include "data/download_file.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_ids.h"
#include "net/recon_process.h"
#include "screens/kit/account_request.h"
#include "shop/noble_data_manager.h"
#include "shop/noble_ui_manager.h"
#include "shop/rewards/active_login_icons.h"
#include "shop/rewards/active_login_ui.h"
#include "shop/rewards/lumo_vip_ui.h"
#include "shop/rewards/noble_tips.h"
#include "shop/rewards/wheel_fortune.h"
#include "support/screen_test.h"
#include "tools/spritepack/page_image.h"
#include "ui/button.h"
#include "ui/image_ref.h"
#include "ui/label.h"
#include "ui/ui_manager.h"

namespace {

// [SECTION] login reward

class LoginRewardTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    GamePlay::NobleDataManager::GetInstance()->Clear();
    popup = ActiveLoginUI::Create();
    ASSERT_NE(popup, nullptr);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      GamePlay::ReconProcess::GetInstance()->RemoveResponseTimeout(ActiveLoginUIImpl::kClaimTimeoutId, 0);
      HideLoading();
    }
    lbtest::ScreenTest::TearDown();
  }
  void Show(int day, int memberFlag) {
    popup->LoadSpriteSets();
    popup->SetVisible(true);
    popup->Refresh(day, memberFlag);
    popup->RefreshNoble();
    Frames(2);
    ClearRecords();
  }
  // 'p' past, 't' today, 'f' future, by what each column shows.
  std::string States() const {
    std::string out;
    for (int i = 0; i < ActiveLoginUI::kDays; ++i) {
      const ActiveLoginUI::DayColumn c = popup->Column(i);
      const bool past = c.titlePast->Visible && c.taken->Visible && !c.accept->Visible;
      const bool today = c.titleToday->Visible && c.accept->Visible && c.caption->Visible && !c.taken->Visible;
      const bool future = c.titleFuture->Visible && !c.taken->Visible && !c.accept->Visible;
      out += past + today + future == 1 ? (past ? 'p' : today ? 't' : 'f') : '?';
    }
    return out;
  }
  std::wstring Amount(int day) const { return popup->Column(day - 1).amount->Text; }

  ActiveLoginUIImpl* popup = nullptr;
};

TEST_F(LoginRewardTest, TodayFollowsTheLoginDayNumber) {
  const struct {
    int day;
    const char* states;
  } cases[] = {{1, "tffffff"},  {2, "ptfffff"},  {7, "ppppppt"},  {8, "ppppppt"}, {13, "ppppppt"},
               {14, "tffffff"}, {0, "tffffff"},  {15, "tffffff"}, {21, "ppppppt"}, {255, "pptffff"}};
  for (const auto& c : cases) {
    popup->Refresh(c.day, 0);
    EXPECT_EQ(States(), c.states) << "day " << c.day;
  }
}

TEST_F(LoginRewardTest, ColumnsColourAndNameTheirDays) {
  Show(3, 0);
  const uint32_t want[] = {0xFF659DB6, 0xFF659DB6, 0xFFFFFFFF, 0xFFB7B7B7, 0xFFB7B7B7, 0xFFB7B7B7, 0xFFB7B7B7};
  for (int i = 0; i < ActiveLoginUI::kDays; ++i) {
    const ActiveLoginUI::DayColumn c = popup->Column(i);
    EXPECT_EQ(c.name->BackTextDetail.textColor, want[i]) << i;
    EXPECT_EQ(c.name->Text, L"Day " + std::to_wstring(i + 1));
    EXPECT_FALSE(c.name->AcceptInput || c.taken->AcceptInput || c.caption->AcceptInput) << i;
  }
  EXPECT_EQ(popup->Column(2).caption->Text, L"Receive");
  EXPECT_EQ(popup->lblTitle->Text, L"Login reward");
  EXPECT_EQ(Amount(1), L"X100");
  EXPECT_EQ(Amount(3), L"X5");
  EXPECT_FALSE(popup->Picture2->Visible || popup->VipInfo1->Visible || popup->LabelBonusPer->Visible);
  EXPECT_TRUE(DrawnApart(popup, {"lblTitle", "InfoTxt", "CurDay3", "Multi3", "BtnLabel3", "LabelNobleAward"}));
}

TEST_F(LoginRewardTest, MemberAmountsRoundUpOnlyForAMemberOnTheRightPlatform) {
  const struct {
    int32_t amount;
    int32_t shown;
  } amounts[] = {{5, 6}, {7, 9}, {3, 4}, {100, 120}, {0, 0}};
  for (const auto& a : amounts) EXPECT_EQ(ActiveLoginUIImpl::ShownAmount(a.amount, true), a.shown) << a.amount;
  EXPECT_EQ(ActiveLoginUIImpl::ShownAmount(7, false), 7);

  SetTableRows("vireo_SysParam_client", {{"194", "1"}, {"191", "0"}});
  game->loginPlatform = GamePlay::kPlatformLumo;
  Show(2, 1);
  EXPECT_EQ(Amount(1), L"X120");
  EXPECT_EQ(Amount(3), L"X6");
  EXPECT_TRUE(popup->Picture2->Visible && popup->VipInfo1->Visible && popup->LabelBonusPer->Visible);
  EXPECT_TRUE(popup->Column(1).member->Visible) << "today's member mark";
  EXPECT_FALSE(popup->Column(0).member->Visible);
  SaveScreen("login_reward_member");

  const struct {
    int platform;
    const char* param194;
    int flag;
  } plain[] = {{GamePlay::kPlatformGuest, "1", 1}, {GamePlay::kPlatformLumo, "0", 1}, {GamePlay::kPlatformLumo, "1", 0}};
  for (const auto& p : plain) {
    SetTableRows("vireo_SysParam_client", {{"194", p.param194}, {"191", "0"}});
    game->loginPlatform = p.platform;
    popup->Refresh(2, p.flag);
    EXPECT_EQ(Amount(3), L"X5") << p.platform << " " << p.param194 << " " << p.flag;
    EXPECT_FALSE(popup->Picture2->Visible || popup->Column(1).member->Visible);
  }
}

TEST_F(LoginRewardTest, TheNoblePanelAdvertisesOrShowsTheBonus) {
  Show(1, 0);
  EXPECT_FALSE(popup->MPicNoble->Visible);
  EXPECT_TRUE(popup->LabelNobleTips1->Visible && popup->LabelNobleTips2->Visible);
  EXPECT_EQ(popup->LabelAwardNum->Text, L"10") << "level 2's login bonus, as an advert";
  EXPECT_EQ(popup->LabelNobleAward->Text, L"Noble bonus");
  SaveScreen("login_reward");

  NobleListNotify levels;
  levels.nobleCount = 1;
  levels.nobles[0] = {1, static_cast<uint32_t>(-1)};
  const MessageRecord held = SubMessage(NobleListNotify::kId, levels);
  GamePlay::NobleDataManager::GetInstance()->HanderMessage(&held);
  popup->RefreshNoble();
  EXPECT_TRUE(popup->MPicNoble->Visible);
  EXPECT_FALSE(popup->LabelNobleTips1->Visible);
  EXPECT_EQ(popup->LabelAwardNum->Text, L"5");

  SetTableRows("vireo_SysParam_client", {{"191", "1"}});
  popup->RefreshNoble();
  EXPECT_FALSE(popup->PanelNoble->Visible);
}

TEST_F(LoginRewardTest, TodaysAcceptClaimsAndNothingElseDoes) {
  // A wait box that goes while the line is down waited in vain: the press
  // comes back. Here the line stands, so only an answer or a time-out
  // gives it back.
  SetConnected(true);
  Show(4, 0);
  ASSERT_TRUE(Press("picLoginBack"));
  EXPECT_TRUE(Requests().empty());
  EXPECT_TRUE(Sounds().empty());

  ASSERT_TRUE(Press("BtnAccept4"));
  EXPECT_EQ(RequestIds(), std::vector<int32_t>{MsgId::kActiveLoginRequest});
  EXPECT_TRUE(GamePlay::ReconProcess::GetInstance()->HasResponseTimeout(ActiveLoginUIImpl::kClaimTimeoutId, 0));
  EXPECT_TRUE(IsLoadingShown());
  EXPECT_EQ(Sounds(), std::vector<int>{2});
  EXPECT_TRUE(popup->Visible) << "the stage closes it once answered";

  // A second press while the claim is on its way sends nothing, nor one
  // after the wait box went while the popup has shown no result; the popup
  // shown afresh (after the claim's time-out, or the next day) claims again.
  ClearRecords();
  ASSERT_TRUE(Press("BtnAccept4"));
  EXPECT_TRUE(RequestIds().empty()) << "the wait box takes the press";
  HideLoading();
  Frames(3);
  Press("BtnAccept4");
  EXPECT_TRUE(RequestIds().empty()) << "the button is spent until the result shows";
  Show(4, 0);
  ASSERT_TRUE(Press("BtnAccept4"));
  EXPECT_EQ(RequestIds(), std::vector<int32_t>{MsgId::kActiveLoginRequest});

  // A press on a popup that was closed meanwhile is ignored.
  HideLoading();
  Frames(1);
  MYUI::Control* accept = MYUI::FindVisibleControl("BtnAccept4");
  ASSERT_NE(accept, nullptr);
  popup->SetVisible(false);
  EXPECT_FALSE(ScreenKit::SendAccountRequest(accept, [] { ADD_FAILURE() << "sent from a closed popup"; }));
}

// Each day drawn as what it grants: the served reward pictures lie in the
// caches as their downloads leave them, the popup draws them, and each
// day's picture on the screen is nearest the drawing of its own kind among
// every reward drawing (the energy day once showed the role trial's
// picture, diamonds the item box, songs the energy bolt, roles diamonds).
TEST_F(LoginRewardTest, EachDayIsDrawnAsWhatItGrants) {
  const struct {
    int type, id;
    const char* kind;  // assets/art/icons/<kind>.svg
  } days[] = {{2, 0, "energy"}, {7, 0, "diamond"}, {1, 0, "gold"}, {3, 5, "song"},
              {9, 1, "role"},   {5, 2, "item_2"},  {4, 0, "keys"}};
  std::vector<std::vector<std::string>> rows;
  for (int d = 0; d < ActiveLoginUI::kDays; ++d) {
    char reward[19];
    std::snprintf(reward, sizeof reward, "%02x%02x0000000a000000", days[d].type, days[d].id);
    rows.push_back({std::to_string(d + 1), "1", std::to_string(d + 1), "0", std::string(18, '0'), reward,
                    std::string(18, '0')});
  }
  SetTableRows("vireo.active_client", rows);
  for (const char* folder : {"icon/luckyturn", "icon/item"}) {
    const std::string from = std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/" + folder;
    const std::string to = GamePlay::DownloadFile::CachesResRoot() + "/" + folder;
    ASSERT_TRUE(lb::MakeDirs(to));
    for (const auto& e : std::filesystem::directory_iterator(from))
      std::filesystem::copy_file(e.path(), to + "/" + e.path().filename().string());
  }

  // What lies under the pictures, then the pictures over it.
  auto shot = [this] {
    Frames(1);
    lbtest::DrawPendingFrame();
    lb::FrameImage image;
    EXPECT_TRUE(lb::ReadFrame(0, 0, lbtest::kGlWidth, lbtest::kGlHeight, &image));
    return image;
  };
  // Day 1 is today: no taken mark lies over a picture.
  Show(1, 0);
  for (int d = 0; d < ActiveLoginUI::kDays; ++d) popup->Column(d).icon->SetVisible(false);
  const lb::FrameImage under = shot();
  for (int d = 0; d < ActiveLoginUI::kDays; ++d) popup->Column(d).icon->SetVisible(true);
  const lb::FrameImage drawn = shot();

  std::map<std::string, spritepack::PageImage> art;
  for (const char* kind : {"energy", "diamond", "gold", "song", "song_alt", "role", "role_alt", "item_box",
                           "mystery", "item_2", "item_801", "keys", "exp", "points"}) {
    std::string why;
    ASSERT_TRUE(art[kind].RenderSvg(std::string(LANEBEAT_SOURCE_DIR) + "/assets/art/icons/" + kind + ".svg", 64, 64,
                                    &why))
        << why;
  }
  // Mean difference per channel between a day's 64 x 64 on the screen and
  // a drawing laid over what lies there.
  auto distance = [&](const MYUI::Point& at, const spritepack::PageImage& picture) {
    double sum = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const uint32_t p = picture.At(x, y), seen = drawn.PixelAt(at.x + x, at.y + y),
                       back = under.PixelAt(at.x + x, at.y + y);
        const double a = (p & 0xFF) / 255.0;
        for (int shift : {24, 16, 8}) {
          const double want = ((p >> shift) & 0xFF) * a + ((back >> shift) & 0xFF) * (1 - a);
          sum += std::abs(want - ((seen >> shift) & 0xFF));
        }
      }
    return sum / (64 * 64 * 3);
  };
  for (int d = 0; d < ActiveLoginUI::kDays; ++d) {
    SCOPED_TRACE("day " + std::to_string(d + 1) + ", reward type " + std::to_string(days[d].type));
    const std::string name = ActiveLoginIcomMgr::GetIconName(days[d].type, days[d].id);
    const std::string path = ActiveLoginIcomMgr::GetLocalIconPath(days[d].type, days[d].id);
    EXPECT_EQ(popup->Column(d).icon->BackImageA.frame, MYUI::ImageRef::FromPicture(path).frame)
        << "the day shows picture " << name;
    const MYUI::Point at = popup->Column(d).icon->GetScreenPosition();
    std::string nearest;
    double best = 1e9, next = 1e9;
    for (const auto& [kind, picture] : art) {
      const double dist = distance(at, picture);
      if (dist < best) next = best, best = dist, nearest = kind;
      else next = std::min(next, dist);
    }
    EXPECT_EQ(nearest, days[d].kind) << "picture " << name << " is drawn as " << nearest;
    // Filtering leaves a drawing a few levels off itself; any other lies
    // twenty and more away.
    EXPECT_LT(best, 10.0) << "and as that drawing";
    EXPECT_GT(next - best, 10.0) << "with no other drawing near it";
  }
  SaveScreen("login_reward_kinds");
}

// [SECTION] noble tips

class NobleTipsTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    GamePlay::NobleDataManager::GetInstance()->Clear();
  }
  void TearDown() override {
    if (!IsSkipped()) {
      GamePlay::NobleDataManager::GetInstance()->Clear();
      if (NobleExpireTipImpl* tip = Manager()->GetExpireTip()) tip->Hide();
    }
    lbtest::ScreenTest::TearDown();
  }
  static GamePlay::NobleUIManager* Manager() { return GamePlay::NobleUIManager::GetInstance(); }
  void Hold(std::vector<std::pair<uint8_t, int32_t>> levels) {
    NobleListNotify list;
    for (const auto& [level, seconds] : levels)
      list.nobles[list.nobleCount++] = {level, static_cast<uint32_t>(seconds)};
    const MessageRecord held = SubMessage(NobleListNotify::kId, list);
    GamePlay::NobleDataManager::GetInstance()->HanderMessage(&held);
  }
  bool TipShown() const { return Manager()->GetExpireTip() && Manager()->GetExpireTip()->Visible; }
};

TEST_F(NobleTipsTest, DaysLeftRoundUp) {
  const struct {
    int32_t seconds, days;
  } cases[] = {{86400, 1}, {86401, 2}, {1, 1}, {3 * 86400, 3}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(NobleExpireTipImpl::DaysLeft(c.seconds), c.days) << c.seconds;
}

TEST_F(NobleTipsTest, TheCheckShowsOneTipForTheHighestDueLevel) {
  Hold({{1, 3600}, {2, 7200}});
  Manager()->CheckExpiry();
  ASSERT_TRUE(TipShown());
  NobleExpireTipImpl* tip = Manager()->GetExpireTip();
  EXPECT_EQ(tip->MPNobleIcon->State, 2u);
  EXPECT_EQ(tip->LabelTip1->Text, L"1 day");
  tip->Hide();

  GamePlay::NobleDataManager::GetInstance()->Clear();
  Hold({{1, 3 * 86400}, {2, -1}});
  Manager()->CheckExpiry();
  ASSERT_TRUE(TipShown()) << "level 2 for ever, level 1 within three days";
  EXPECT_EQ(tip->MPNobleIcon->State, 1u);
  EXPECT_EQ(tip->LabelTip1->Text, L"3 days");
  EXPECT_EQ(tip->ButtonOK->Text, L"Renew");
  Frames(2);
  EXPECT_TRUE(DrawnApart(tip, {"LabelTip0", "LabelTip1", "LabelTip2", "ButtonOK", "MPNobleIcon"}));
  SaveScreen("noble_expire");
}

TEST_F(NobleTipsTest, NoTipOutsideTheWarningPeriod) {
  Hold({{1, 3 * 86400 + 1}, {2, -1}});
  Manager()->CheckExpiry();
  EXPECT_FALSE(TipShown()) << "more than three days";

  SetTableRows("vireo_SysParam_client", {{"188", "0"}, {"191", "0"}});
  GamePlay::NobleDataManager::GetInstance()->Clear();
  Hold({{1, 60}});
  Manager()->CheckExpiry();
  EXPECT_FALSE(TipShown()) << "no warning period";
}

TEST_F(NobleTipsTest, RenewLeadsToTheTopUpAndCloses) {
  Hold({{2, 600}});
  Manager()->CheckExpiry();
  ASSERT_TRUE(TipShown());
  Frames(2);
  ClearRecords();
  ASSERT_TRUE(Press("ButtonOK"));
  EXPECT_FALSE(TipShown());
  EXPECT_EQ(links.openedTabs, std::vector<int32_t>{3});
  EXPECT_EQ(Sounds(), std::vector<int>{2});
}

// [SECTION] layouts whose behaviour comes later

class RewardLayoutsTest : public lbtest::ScreenTest {};

// Every name binds with its kind (the shipped-layout test covers that
// nothing stays unbound); here the counts and what the behaviours will
// rely on beyond the bound names.
TEST_F(RewardLayoutsTest, WheelAndMembershipCarryWhatTheirBehavioursUse) {
  EXPECT_EQ(WheelFortune::Bindings().size(), 41u);
  EXPECT_EQ(LumoVIPUI::Bindings().size(), 37u);
  EXPECT_EQ(ActiveLoginUI::Bindings().size(), 85u);

  auto* vip = static_cast<LumoVIPUI*>(LumoVIPUI::Create());
  ASSERT_NE(vip, nullptr);
  EXPECT_FALSE(vip->Visible);
  EXPECT_NE(vip->FindControlByName("pnlOpen"), nullptr);
  for (int slot = 0; slot < 3; ++slot) {
    EXPECT_NE(vip->MemberGiftIcon(slot), nullptr) << slot;
    EXPECT_NE(vip->HaloGiftCount(slot), nullptr) << slot;
  }
  EXPECT_EQ(vip->MemberGiftIcon(3), nullptr);
  EXPECT_EQ(vip->HaloGiftCount(-1), nullptr);
  EXPECT_EQ(vip->MemberGiftCount(0), vip->lblNum1);
  EXPECT_EQ(vip->HaloGiftIcon(2), vip->Picture6);

  MYUI::Window* wheel = WheelFortune::Create();
  ASSERT_NE(wheel, nullptr);
  EXPECT_FALSE(wheel->Visible);
}

}  // namespace
