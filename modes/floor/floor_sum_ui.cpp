#include "modes/floor/floor_sum_ui.h"

#include <initializer_list>
#include <string>

#include "app/game.h"
#include "app/game_services.h"
#include "app/native_alert.h"
#include "app/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/play/play_context.h"
#include "modes/floor/floor_game_over_ui.h"
#include "modes/floor/floor_start.h"
#include "modes/floor/floor_sum.h"
#include "modes/floor/reward_box_stage.h"
#include "platform/utf8.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/screen_links.h"
#include "ui/button.h"
#include "ui/font.h"
#include "ui/label.h"
#include "ui/window_kit.h"

namespace {

const MYUI::ControlBinding<FloorSumUI> kBindings[] = {
    LB_BIND_CONTROL(FloorSumUI, Label14),     LB_BIND_CONTROL(FloorSumUI, PassFloorTxt0),
    LB_BIND_CONTROL(FloorSumUI, PassFloorTxt1), LB_BIND_CONTROL(FloorSumUI, PassFloorTxt2),
    LB_BIND_CONTROL(FloorSumUI, FloorCondi),  LB_BIND_CONTROL(FloorSumUI, FloorCondiTxt),
    LB_BIND_CONTROL(FloorSumUI, FloorCondiBG), LB_BIND_CONTROL(FloorSumUI, Panel1),
    LB_BIND_CONTROL(FloorSumUI, Label1),      LB_BIND_CONTROL(FloorSumUI, Label2),
    LB_BIND_CONTROL(FloorSumUI, Label3),      LB_BIND_CONTROL(FloorSumUI, Label4),
    LB_BIND_CONTROL(FloorSumUI, Label5),      LB_BIND_CONTROL(FloorSumUI, Label6),
    LB_BIND_CONTROL(FloorSumUI, Label7),      LB_BIND_CONTROL(FloorSumUI, Label8),
    LB_BIND_CONTROL(FloorSumUI, Label10),     LB_BIND_CONTROL(FloorSumUI, btnExp),
    LB_BIND_CONTROL(FloorSumUI, Fail),        LB_BIND_CONTROL(FloorSumUI, ContiBtn),
    LB_BIND_CONTROL(FloorSumUI, ContiText),   LB_BIND_CONTROL(FloorSumUI, RetryBtn),
    LB_BIND_CONTROL(FloorSumUI, RetryTxt),    LB_BIND_CONTROL(FloorSumUI, RetryPic),
    LB_BIND_CONTROL(FloorSumUI, RetryBtn2),   LB_BIND_CONTROL(FloorSumUI, RetryTxt2),
    LB_BIND_CONTROL(FloorSumUI, RetryPic2),   LB_BIND_CONTROL(FloorSumUI, ReturnBtn),
    LB_BIND_CONTROL(FloorSumUI, ReturnTxt),   LB_BIND_CONTROL(FloorSumUI, Button1),
    LB_BIND_CONTROL(FloorSumUI, GotoRankTxt),
};

constexpr int kNoEnergyAlert = 8;
constexpr int kReplayAlert = 18;
constexpr int kGuestPlatform = 5;
constexpr uint32_t kPassedColour = 0xff00ff00, kFailedColour = 0xffff0000;

using ScreenKit::SetShown;

std::wstring Text(int id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }
std::string TextA(int id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }
// Counts the wire carries unsigned; one that reads as negative shows 0.
std::wstring Count(uint32_t n) { return std::to_wstring(static_cast<int32_t>(n) < 0 ? 0 : static_cast<int32_t>(n)); }

// A button's visibility, alpha and presses go together.
void SetButton(MYUI::Control* c, bool on) {
  if (!c) return;
  SetShown(c, on);
  c->Alpha = on ? 1.0f : 0.0f;
  c->SetCanPress(on);
}

void SetLabel(MYUI::Label* l, bool on, int textId) {
  if (!l) return;
  if (on) l->SetText(Text(textId));
  SetShown(l, on);
}

}  // namespace

FloorSumImpl* FloorSumUI::Create() {
  return static_cast<FloorSumImpl*>(ScreenKit::CreateScreen<FloorSumImpl>(kScreen));
}

void FloorSumUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, kBindings);
}

std::span<const MYUI::ControlBinding<FloorSumUI>> FloorSumUI::Bindings() { return kBindings; }

FloorSumImpl* FloorSumImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new FloorSumImpl();
}

FloorSumImpl::FloorSumImpl() { AddSpriteSet(kScreen); }

void FloorSumImpl::Prepare() {
  hasBox = false;
  if (GotoRankTxt) {
    GotoRankTxt->SetText(Text(TextId::kFloorRanksCaption));
    GotoRankTxt->SetCanPress(false);
  }
  for (MYUI::Label* l : {ReturnTxt, RetryTxt, RetryTxt2, ContiText})
    if (l) {
      l->SetCanPress(false);
      SetShown(l, false);
    }
  for (MYUI::Label* l : {Label10, FloorCondiTxt, Label1, Label2})
    if (l) l->SetText(L"");
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  const int mode = game ? game->playMode : 0;
  const bool floorLine = mode != GamePlay::kPlayGuildSong;
  const GamePlay::FloorStart* floor = GamePlay::FloorStart::Current();
  // TODO(i73): the friends' floor start's own floor number in mode 8.
  const int32_t number = floor ? floor->floorNumber : 0;
  SetLabel(PassFloorTxt0, floorLine, TextId::kFloorCaption);
  if (PassFloorTxt1) {
    PassFloorTxt1->SetText(std::to_wstring(number));
    SetShown(PassFloorTxt1, floorLine);
  }
  SetLabel(PassFloorTxt2, floorLine, TextId::kFloorGoalCaption);
}

void FloorSumImpl::HideAll() {
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Label10, Label14, Label3, Label4, Label5, Label6,
                                                                 Label7, Label8, Button1, GotoRankTxt, Fail,
                                                                 ContiText, RetryTxt, RetryPic, RetryTxt2,
                                                                 RetryPic2, ReturnTxt, btnExp})
    SetShown(c, false);
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{ContiBtn, RetryBtn, RetryBtn2, ReturnBtn})
    SetShown(c, false);
}

void FloorSumImpl::ShowKeyAndDifficulty(int keyMode, int difficulty) {
  if (!Label14) return;
  Label14->SetText(GamePlay::KeyAndDifficultyText(keyMode, difficulty));
  SetShown(Label14, true);
}

void FloorSumImpl::ShowWaiting() {
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  const bool friends = game && game->playMode == GamePlay::kPlayFriendsFloor;
  SetShown(ContiBtn, true);
  SetLabel(ContiText, true, friends ? TextId::kFriendsFloorNextCaption : TextId::kFloorNextCaption);
  if (ContiBtn) ContiBtn->SetCanPress(true);
}

void FloorSumImpl::FillResult(const FloorResultResponse& r, bool friendsFloor) {
  const std::pair<MYUI::Label*, uint32_t> counts[4] = {{Label5, r.value5}, {Label6, r.value6}, {Label7, r.value7},
                                                       {Label8, r.value4}};
  for (const auto& [label, n] : counts)
    if (label) {
      label->SetText(Count(n));
      SetShown(label, true);
    }
  ShowResultButtons(r.flag2 != 0, friendsFloor);
  hasBox = r.flag3 != 0;
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  const int mode = game ? game->playMode : 0;
  const bool panel = mode != GamePlay::kPlayFriendsFloor && mode != GamePlay::kPlayGuildSong;
  SetShown(Panel1, panel);
  if (!panel) return;
  const int64_t gains = static_cast<int64_t>(static_cast<int32_t>(r.value9)) + static_cast<int32_t>(r.value10) +
                        static_cast<int32_t>(r.value11);
  if (Label2) Label2->SetText(L"+" + std::to_wstring(gains < 0 ? 0 : gains));
  if (Label1) Label1->SetText(Count(r.value3));
}

void FloorSumImpl::ShowResultButtons(bool passed, bool friendsFloor) {
  const bool energyMark = GamePlay::Links().IsEnergyCharged();
  SetShown(Fail, !passed);
  SetButton(ContiBtn, passed);
  SetLabel(ContiText, passed, friendsFloor ? TextId::kFriendsFloorNextCaption : TextId::kFloorNextCaption);
  SetButton(RetryBtn, !passed);
  SetLabel(RetryTxt, !passed, TextId::kFloorTryAgainCaption);
  SetShown(RetryPic, !passed && energyMark);
  SetButton(ReturnBtn, !passed);
  SetLabel(ReturnTxt, !passed, TextId::kSettingsBack);
  SetShown(RetryBtn2, passed);
  SetLabel(RetryTxt2, passed, friendsFloor ? TextId::kFriendsFloorReplayCaption : TextId::kFloorReplayCaption);
  SetShown(RetryPic2, passed && energyMark);
}

void FloorSumImpl::ShowFloorGoal(bool shown, bool passed, int kind) {
  (void)kind;
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{FloorCondi, FloorCondiTxt, FloorCondiBG})
    SetShown(c, shown);
  if (!shown || !FloorCondiTxt) return;
  FloorCondiTxt->SetText(GamePlay::Links().GetFloorGoalText());
  const uint32_t colour = passed ? kPassedColour : kFailedColour;
  if (FloorCondiTxt->BackTextDetail.textColor != colour) {
    FloorCondiTxt->BackTextDetail.textColor = colour;
    FloorCondiTxt->InvalidateVisibleTree();
  }
}

void FloorSumImpl::ShowRankButton() {
  SetShown(Button1, true);
  SetShown(GotoRankTxt, true);
}

void FloorSumImpl::ShowExpGain(int32_t experience) {
  SetShown(btnExp, experience > 0);
  if (!btnExp || experience <= 0) return;
  btnExp->SetText(L"+" + std::to_wstring(experience));
  // The layout's width fits two digits; later results start from it, not
  // from the last widening.
  static const int32_t firstWidth = btnExp->CurrentSize.width;
  static const int32_t firstX = btnExp->Position.x;
  int32_t extra = 0;
  if (experience >= 100) {
    extra = MYUI::FontImpl::GetInstance()->GetTextWidth(std::to_wstring(experience / 100), btnExp->TextFont,
                                                        btnExp->BackTextDetail);
  }
  ScreenKit::SetControlWidth(btnExp, firstWidth + extra);
  ScreenKit::SetControlX(btnExp, firstX - extra);
}

void FloorSumImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  if (s == nullptr || game == nullptr) return;
  namespace StageId = GamePlay::StageId;
  const int mode = game->playMode;
  GamePlay::FloorStart* floor = GamePlay::FloorStart::Current();
  const int32_t shortFloor = floor ? floor->shortFloorId : 0;
  const GamePlay::FloorSum* sum = GamePlay::FloorSum::GetInstance();
  const bool extraBox = sum && sum->extraBox;
  if (s == ContiBtn || s == ReturnBtn) {
    ScreenKit::PlayButtonSound();
    if (hasBox || friendsFloorBox) {
      auto* box = dynamic_cast<GamePlay::RewardBoxStage*>(game->FindStage(StageId::kRewardBox));
      if (mode == GamePlay::kPlayFriendsFloor) {
        friendsFloorBox = false;
        if (box) box->SetBoxType(7);
      } else if (shortFloor != 0) {
        if (box && extraBox) box->returnToShortFloor = true;
        if (box) box->SetBoxType(1);
      } else if (box) {
        box->SetBoxType(0);
      }
      game->ChangeStage(StageId::kRewardBox);
      return;
    }
    if (mode == GamePlay::kPlayGuildSong) game->ChangeStage(StageId::kGuildSongStart);
    else if (mode == GamePlay::kPlayFriendsFloor) game->ChangeStage(StageId::kMap);
    else if (shortFloor != 0) game->ChangeStage(extraBox ? StageId::kShortFloorMode : StageId::kFloorStart);
    else game->ChangeStage(floor && floor->floorClosed ? StageId::kMainPage : StageId::kFloorStart);
  } else if (s == RetryBtn) {
    ScreenKit::PlayButtonSound();
    if (GamePlay::Links().GetEnergyCount() > 0) {
      game->ChangeStage(StageId::kLoading);
      return;
    }
    ShowConfirmAlert(kNoEnergyAlert, "", TextA(TextId::kNoEnergy), TextA(TextId::kConfirmOk),
                     TextA(TextId::kConfirmCancel));
    game->ChangeStage(mode == GamePlay::kPlayGuildSong      ? StageId::kGuildSongStart
                      : mode == GamePlay::kPlayFriendsFloor ? StageId::kFriendsFloorStart
                                                            : StageId::kFloorStart);
  } else if (s == RetryBtn2) {
    const int text = mode == GamePlay::kPlayFriendsFloor ? TextId::kFriendsFloorReplayQuestion
                     : mode == GamePlay::kPlayGuildSong  ? TextId::kGuildSongReplayQuestion
                                                         : TextId::kFloorReplayQuestion;
    ShowConfirmAlert(kReplayAlert, "", TextA(text), TextA(TextId::kConfirmOk), TextA(TextId::kConfirmCancel));
  } else if (s == Button1) {
    if (game->Services().GetLoginPlatform() == kGuestPlatform) {
      ShowMessageBox("", TextA(TextId::kGuestCannotRank), TextA(TextId::kMessageOk));
      return;
    }
    ScreenKit::PlayButtonSound();
    // TODO(i73): the floor rank stage's tab and kind by mode once it is built.
    const bool keep = friendsFloorBox;
    game->ChangeStage(StageId::kFloorRank);
    friendsFloorBox = keep;
  }
}
