// [SECTION] index: bindings | showing | the result | touches and sharing
#include "modes/survival/survive_end_ui.h"

#include <cstring>
#include <string>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/login_platform.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/game_stage.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "gameplay/play_records.h"
#include "net/protocol/subs_451_487.h"
#include "platform/log.h"
#include "platform/text_format.h"
#include "screens/kit/direct_child.h"
#include "screens/kit/energy_port.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/role_port.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/share_port.h"
#include "ui/button.h"

namespace {

using ScreenKit::SetShown;

// [SECTION] bindings

const MYUI::ControlBinding<SurviveEnd> kBindings[] = {
    LB_BIND_CONTROL(SurviveEnd, Label9),     LB_BIND_CONTROL(SurviveEnd, btnReturn),  LB_BIND_CONTROL(SurviveEnd, btnRetry),
    LB_BIND_CONTROL(SurviveEnd, ShareBtn),   LB_BIND_CONTROL(SurviveEnd, Label6),     LB_BIND_CONTROL(SurviveEnd, Picture9),
    LB_BIND_CONTROL(SurviveEnd, Picture11),  LB_BIND_CONTROL(SurviveEnd, Picture13),  LB_BIND_CONTROL(SurviveEnd, Picture15),
    LB_BIND_CONTROL(SurviveEnd, Picture4),   LB_BIND_CONTROL(SurviveEnd, mpRank2),    LB_BIND_CONTROL(SurviveEnd, mpRank1),
    LB_BIND_CONTROL(SurviveEnd, mpRank0),    LB_BIND_CONTROL(SurviveEnd, Label5),     LB_BIND_CONTROL(SurviveEnd, Label7),
    LB_BIND_CONTROL(SurviveEnd, Label4),     LB_BIND_CONTROL(SurviveEnd, lblPrecent), LB_BIND_CONTROL(SurviveEnd, Label2),
    LB_BIND_CONTROL(SurviveEnd, Label1),     LB_BIND_CONTROL(SurviveEnd, Picture17),  LB_BIND_CONTROL(SurviveEnd, lblNonePassed),
};

constexpr int32_t kEnergyAlert = 8;
constexpr int kSoundTitleMusic = 15;
constexpr int32_t kShownDigits = 3;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

using ScreenKit::SetText;

bool IsGuest() { return GamePlay::GetLoginPlatform() == GamePlay::kPlatformGuest; }

}  // namespace

// The base class loads first; the bindings then fill the control pointers, which are null until
// this point.
void SurviveEnd::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

// The span points into a table with static lifetime, so callers may keep it.
std::span<const MYUI::ControlBinding<SurviveEnd>> SurviveEnd::Bindings() { return kBindings; }

// The window made is a SurviveEndUIImpl; SurviveEndStage::Enter relies on that when it casts the
// result down without a check.
MYUI::Window* SurviveEnd::Create() { return ScreenKit::CreateScreen<SurviveEndUIImpl>("SurviveEnd"); }

// The sprite roots are set before the object is built, because its constructor already names a
// sprite set.
SurviveEndUIImpl* SurviveEndUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new SurviveEndUIImpl();
}

SurviveEndUIImpl::SurviveEndUIImpl() { AddSpriteSet("SurviveEnd"); }

// [SECTION] showing

void SurviveEndUIImpl::Init() {
  // Only the fixed texts are set, once per window. The percentage label is missing here because
  // ShowResult fills it.
  SetText(Label1, TextId::kSurviveTime);
  SetText(Label2, TextId::kSurviveRank);
  SetText(Label5, TextId::kSecondsSuffix);
  SetText(Label4, TextId::kSurviveBetterThan);
  SetText(Label7, TextId::kSurviveOwnRecord);
  SetText(Label6, TextId::kSurvivePassed);
  SetText(lblNonePassed, TextId::kSurviveNonePassed);
  SetText(Label9, TextId::kSurviveShare);
  SetText(btnReturn, TextId::kSurviveReturn);
  SetText(btnRetry, TextId::kSurviveRetry);
}

void SurviveEndUIImpl::Show(bool fromGame) {
  // Comes before SetButtonsHidden at the end, which asks CanShare for the same id.
  GamePlay::Shares().ResetShareState(kShareId);
  if (Picture17) GamePlay::Roles().ShowCurrentRolePicture(Picture17, nullptr);
  // Until a result names the friends passed, none are.
  ShowPassedSlots(0);
  // On a return the friends are compared at once with the resultValue of the last ShowResult. A
  // guest keeps the line that says none were passed.
  if (!fromGame && !IsGuest()) {
    if (const GamePlay::GameStage* play = GamePlay::GameStage::GetInstance()) ShowPassedFriends(play->GetHoldMap());
  }
  // Paired with ReleaseSpriteSets in Hide; the sets are loaded before the window becomes visible.
  LoadSpriteSets();
  SetVisible(true);
  SetButtonsHidden(false);
}

void SurviveEndUIImpl::Hide() {
  // Hidden first, so that the window is no longer shown when its sprite sets go.
  SetVisible(false);
  ReleaseSpriteSets();
}

void SurviveEndUIImpl::SetButtonsHidden(bool hidden) {
  SetShown(btnRetry, !hidden);
  SetShown(btnReturn, !hidden);
  // Sharing is asked about at each call, so the share button and its label can stay hidden while
  // retry and return come back.
  const bool share = !hidden && GamePlay::Shares().CanShare(kShareId);
  SetShown(ShareBtn, share);
  SetShown(Label9, share);
}

// [SECTION] the result

void SurviveEndUIImpl::ShowResult(const SurviveResultResponse& result) {
  // Must be set before ShowPassedFriends, which measures each friend against it.
  resultValue = static_cast<int32_t>(result.shownNumber);
  if (!IsGuest()) {
    if (const GamePlay::GameStage* play = GamePlay::GameStage::GetInstance()) ShowPassedFriends(play->GetHoldMap());
  }
  // Mode 2 hides the unused leading pictures. A rank too large for a signed number turns negative
  // and is then not shown at all.
  SetRankDigits(static_cast<int32_t>(result.value2), 2);
  const int32_t percent = static_cast<int32_t>(result.percent);
  if (lblPrecent) {
    if (percent < 0) {
      LB_LOG("SurviveEndUIImpl::ShowResult...percentage %d is none: not shown", percent);
      // Emptied, so that the percentage of an earlier result does not stay on the screen.
      lblPrecent->SetText(L"");
    } else {
      // The doubled sign prints one percent sign: 37 gives "37%".
      lblPrecent->SetText(lb::FormatTextW("%d%%", {percent}));
    }
  }
  SetShown(Picture4, result.flag != 0);
}

void SurviveEndUIImpl::PlaceSecondsUnit(int32_t x) { ScreenKit::SetControlX(Label5, x); }

void SurviveEndUIImpl::SetRankDigits(int32_t value, int32_t mode) {
  // Ordered from the highest place down: mpRank2 takes the hundreds and mpRank0 the units.
  MYUI::MultiPicture* pictures[kShownDigits] = {mpRank2, mpRank1, mpRank0};
  const std::string text = std::to_string(value);
  if (value < 0 || static_cast<int32_t>(text.size()) > kShownDigits) {
    // Another run's digits would stand for this rank.
    LB_LOG("SurviveEndUIImpl::SetRankDigits...rank %d does not fit three digits: not shown", value);
    for (MYUI::MultiPicture* p : pictures) SetShown(p, false);
    return;
  }
  const int32_t n = static_cast<int32_t>(text.size());
  // The digits are aligned to the right. Rank 47 has n = 2, so pictures[0] is hidden, '4' goes to
  // pictures[1] and '7' to pictures[2]. In a mode other than 2 the leading pictures stay as they
  // were.
  for (int32_t i = 0; i < kShownDigits - n; ++i)
    if (mode == 2) SetShown(pictures[i], false);
  for (int32_t i = 0; i < n; ++i) {
    MYUI::MultiPicture* p = pictures[i + kShownDigits - n];
    if (p == nullptr) continue;
    p->SetState(static_cast<uint32_t>(text[static_cast<size_t>(i)] - '0'));
    // An earlier, shorter rank may have hidden this picture, so it is shown again each time.
    p->SetVisible(true);
  }
}

void SurviveEndUIImpl::ShowPassedFriends(const std::vector<GamePlay::SurvivalRival>& friends) {
  MYUI::Picture* slots[kPassedSlots] = {Picture9, Picture11, Picture13, Picture15};
  GamePlay::PlayerDataHelper* heads = GamePlay::PlayerDataHelper::GetInstance();
  const GamePlay::Game* game = GamePlay::Game::GetInstance();
  // The length is bounded by the field's size, so an id that fills the field without a closing
  // zero is not read past its end.
  const std::string own = game ? std::string(game->openId, strnlen(game->openId, sizeof game->openId)) : std::string();
  int32_t filled = 0;
  // Walks from the end of the list, so when more than four friends were passed, those nearest the
  // end get the slots.
  for (auto it = friends.rbegin(); it != friends.rend() && filled < kPassedSlots; ++it) {
    // A tie is not a pass: with a result of 60, a friend at 60 is skipped and one at 59 is taken.
    // The player's own entry is skipped as well.
    if (it->openId == own || it->seconds >= resultValue) continue;
    if (MYUI::Picture* slot = slots[filled]) heads->SetHeadPicture(it->openId, slot, 0);
    // Counts the friend even when its picture is missing from the layout, so the line for none
    // passed still stays hidden.
    ++filled;
  }
  // Replaces heads left from an earlier list in the slots that got no friend this time.
  for (int32_t i = filled; i < kPassedSlots; ++i)
    if (slots[i]) heads->SetDefaultSurviveHead(slots[i]);
  ShowPassedSlots(filled);
}

void SurviveEndUIImpl::ShowPassedSlots(int32_t filled) {
  MYUI::Picture* slots[kPassedSlots] = {Picture9, Picture11, Picture13, Picture15};
  for (int32_t i = 0; i < kPassedSlots; ++i) {
    // All four slots share one condition: with a single friend passed, the other three are shown
    // too, with the default head they got from ShowPassedFriends.
    SetShown(slots[i], filled > 0);
    // The frames have no bound members and are looked up by name, HeadFrame1 to HeadFrame4.
    SetShown(ScreenKit::DirectChild(this, ("HeadFrame" + std::to_string(i + 1)).c_str()), filled > 0);
  }
  SetShown(lblNonePassed, filled == 0);
}

// [SECTION] touches and sharing

void SurviveEndUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  SurviveEnd::OnTouchUp(args);
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  if (game == nullptr) return;
  if (btnReturn && s == btnReturn) {
    SoundManager* sound = SoundManager::GetInstance();
    // The result music ends here and the title music takes over before the stage changes.
    sound->StopBackgroundMusic();
    sound->SetBackgroundMusic("title_bgm", 1, 0, 0, "song");
    sound->PlaySound(kSoundTitleMusic);
    game->ChangeStage(GamePlay::StageId::kSurviveBegin);
  } else if (btnRetry && s == btnRetry) {
    // Energy is required only in the survival mode. With none left the alert is raised and the
    // player stays on this screen, as no play is started.
    if (game->playMode == GamePlay::kPlaySurvival && GamePlay::Energy().GetEnergyCount() < 1) {
      ShowConfirmAlert(kEnergyAlert, "", Config()->GetTableText(TextId::kNoEnergy),
                       Config()->GetTableText(TextId::kConfirmOk), Config()->GetTableText(TextId::kConfirmCancel));
      return;
    }
    GamePlay::StartPlay(*game, GamePlay::PlayAgain(*game));
  } else if (ShareBtn && s == ShareBtn) {
    ScreenKit::PlayButtonSound();
    // This window is passed as the handler whose share callbacks below hide the buttons and bring
    // them back.
    GamePlay::Shares().OpenShareBoard(kShareId, this, -1);
  }
}

void SurviveEndUIImpl::OnShareBoardOpen() {
  // Hides the buttons directly, with no question to CanShare; the two callbacks below go through
  // SetButtonsHidden, which asks it again.
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{btnRetry, btnReturn, ShareBtn, Label9}) SetShown(c, false);
}

void SurviveEndUIImpl::OnShareBoardClose() { SetButtonsHidden(false); }

void SurviveEndUIImpl::OnShareEnd() { SetButtonsHidden(false); }
