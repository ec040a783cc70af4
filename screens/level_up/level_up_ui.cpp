/*
 * Runs the level-up popup from its intro animation to the continue button. OnEnter calls Prepare,
 * which clears the next stage and puts the general unlock text back, so Fill and SetNextStage must
 * come after it. Update then waits for the intro to stop and swaps in the looping effect and the
 * level number. Fill decides which reward rows show, and PlaceRows closes the gaps between them.
 */
#include "screens/level_up/level_up_ui.h"

#include <string>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/text_ids.h"
#include "screens/kit/floor_port.h"
#include "screens/kit/share_port.h"
#include "ui/button.h"

namespace {

const MYUI::ControlBinding<LevelUpUI> kBindings[] = {
    LB_BIND_CONTROL(LevelUpUI, SfxLevelup),     LB_BIND_CONTROL(LevelUpUI, SfxLevelupAdd),
    LB_BIND_CONTROL(LevelUpUI, SfxLevelup2),    LB_BIND_CONTROL(LevelUpUI, SfxLevelupAdd2),
    LB_BIND_CONTROL(LevelUpUI, Label21),        LB_BIND_CONTROL(LevelUpUI, Picture57),
    LB_BIND_CONTROL(LevelUpUI, Label20),        LB_BIND_CONTROL(LevelUpUI, Picture26),
    LB_BIND_CONTROL(LevelUpUI, Label1),         LB_BIND_CONTROL(LevelUpUI, Picture20),
    LB_BIND_CONTROL(LevelUpUI, Label2),         LB_BIND_CONTROL(LevelUpUI, Label3),
    LB_BIND_CONTROL(LevelUpUI, Label5),         LB_BIND_CONTROL(LevelUpUI, Label7),
    LB_BIND_CONTROL(LevelUpUI, Panel1),         LB_BIND_CONTROL(LevelUpUI, Label4),
    LB_BIND_CONTROL(LevelUpUI, Panel3),         LB_BIND_CONTROL(LevelUpUI, Panel2),
    LB_BIND_CONTROL(LevelUpUI, ShareBtn),       LB_BIND_CONTROL(LevelUpUI, PictureShareSfx),
    LB_BIND_CONTROL(LevelUpUI, btnShare),       LB_BIND_CONTROL(LevelUpUI, Panel5),
    LB_BIND_CONTROL(LevelUpUI, picMask),
};
// A control added to the class needs both its row in this table and a higher kControlCount, or the
// build stops here.
static_assert(std::size(kBindings) == LevelUpUI::kControlCount);

// The effect loops draw additively.
constexpr uint8_t kAdditive = 1;

// The reward rows' places, left to right: amount, signed amount, rate;
// each present row takes the next place.
struct RowPlaces {
  // The columns begin at x 20, 129 and 242. Each text keeps its own distance from its icon in
  // every set: 40 for the amount, 30 for the signed amount and 64 for the rate.
  int32_t amountIcon, amountText, signedIcon, signedText, rateIcon, rateText;
};
constexpr int32_t kKeep = -1;  // the row is absent: left where it is
constexpr RowPlaces kNoAmountNoSigned = {kKeep, kKeep, kKeep, kKeep, 20, 84};
constexpr RowPlaces kSignedOnly = {kKeep, kKeep, 20, 50, 129, 193};
constexpr RowPlaces kAmountOnly = {20, 60, kKeep, kKeep, 129, 193};
constexpr RowPlaces kBoth = {20, 60, 129, 159, 242, 306};

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

void SetText(MYUI::Label* label, const std::wstring& text) {
  if (label) label->SetText(text);
}

void Place(MYUI::Control* control, int32_t x) {
  if (x != kKeep) ScreenKit::SetControlX(control, x);
}

void Shown(MYUI::Control* control, bool shown) { ScreenKit::SetShown(control, shown); }

// A missing picture counts as stopped, so a layout without one intro part does not keep Update
// waiting for ever.
bool Playing(const MYUI::Control* control) { return control && control->IsLoopAnimPlaying(); }

}  // namespace

void LevelUpUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, kBindings);
}

std::span<const MYUI::ControlBinding<LevelUpUI>> LevelUpUI::Bindings() { return kBindings; }

MYUI::Window* LevelUpUI::Create() { return ScreenKit::CreateScreen<LevelUpImpl>(kScreen); }

LevelUpImpl* LevelUpImpl::Create() {
  // Comes before the constructor, which already adds a sprite set.
  ScreenKit::SetUiSpriteRoots();
  return new LevelUpImpl();
}

LevelUpImpl::LevelUpImpl() { AddSpriteSet("LevelUp"); }

void LevelUpImpl::OnEnter() {
  Prepare();
  SoundManager::GetInstance()->PlaySound(kEnterSound);
}

void LevelUpImpl::Prepare() {
  nextStage = 0;
  // Reset first, so that CanShare answers for this showing and not from the state of the last one.
  GamePlay::Shares().ResetShareState(kShareId);
  const bool canShare = GamePlay::Shares().CanShare(kShareId);
  Shown(ShareBtn, canShare);
  if (PictureShareSfx) {
    PictureShareSfx->SetLoopAnimOption(kAdditive);
    PictureShareSfx->SetVisible(canShare);
    PictureShareSfx->SetLoopAnimPlaying(true);
    // The effect must not take presses: OnTouchUp knows the share button only by its being the
    // sender.
    PictureShareSfx->SetCanPress(false);
  }
  SetText(Label3, Config()->GetTableTextW(TextId::kLevelUpUnlocks));
  SetText(Label5, Config()->GetTableTextW(TextId::kLevelUpUnlocks));
  if (btnShare) btnShare->SetText(Config()->GetTableTextW(TextId::kLevelUpContinue));
  SetText(Label7, Config()->GetTableTextW(TextId::kLevelUpHeading));
  if (SfxLevelup) {
    SfxLevelup->SetVisible(true);
    // Restarted and not just resumed, because Update takes a stopped animation as the end of the
    // intro.
    SfxLevelup->RestartLoopAnim();
  }
  if (SfxLevelupAdd) {
    SfxLevelupAdd->SetLoopAnimOption(kAdditive);
    SfxLevelupAdd->SetVisible(true);
    SfxLevelupAdd->RestartLoopAnim();
  }
  // Update reads a hidden loop as "not handed over yet", so both have to be hidden here for the
  // intro to be followed by its loops again.
  for (MYUI::Picture* loop : {SfxLevelup2, SfxLevelupAdd2}) {
    if (loop == nullptr) continue;
    loop->SetVisible(false);
    loop->SetLoopAnimPlaying(false);
  }
  Shown(Label21, false);
}

// Does its work once both intro pictures have stopped. The Visible checks make each swap happen a
// single time, though the call repeats, and a loop is shown before its intro picture is hidden, so
// the effect leaves no gap. Where a loop is missing, its intro picture stays.
void LevelUpImpl::Update(int) {
  if (Playing(SfxLevelup) || Playing(SfxLevelupAdd)) return;
  Shown(Label21, true);
  if (SfxLevelup2 && !SfxLevelup2->Visible) {
    SfxLevelup2->SetVisible(true);
    SfxLevelup2->SetLoopAnimPlaying(true);
    Shown(SfxLevelup, false);
  }
  if (SfxLevelupAdd2 && !SfxLevelupAdd2->Visible) {
    SfxLevelupAdd2->SetVisible(true);
    SfxLevelupAdd2->SetLoopAnimOption(kAdditive);
    SfxLevelupAdd2->SetLoopAnimPlaying(true);
    Shown(SfxLevelupAdd, false);
  }
}

// Call after Prepare, which would overwrite the unlock text. A value of 0 means the reward is
// absent and hides its icon and text.
void LevelUpImpl::Fill(int32_t level, int32_t signedAmount, int32_t amount, int32_t songId, int32_t rate) {
  GamePlay::GameConfig* config = Config();
  SetText(Label21, std::to_wstring(level));
  SetText(Label20, L"+" + std::to_wstring(amount));
  // The PaPa entry level shows the general unlock text: only reaching the
  // versus level names what it opens.
  const int32_t unlockText = level == config->info.PvpEnterLevel ? TextId::kLevelUpVersusUnlocked : TextId::kLevelUpUnlocks;
  SetText(Label3, config->GetTableTextW(unlockText));
  SetText(Label5, config->GetTableTextW(unlockText));
  // A negative amount shows a fixed text in place of the number. Zero leaves the old text, which
  // does no harm as the label is hidden below.
  if (signedAmount < 0)
    SetText(Label1, config->GetTableTextW(TextId::kLevelUpNegativeAmount));
  else if (signedAmount > 0)
    SetText(Label1, L"+" + std::to_wstring(signedAmount));
  // The rate is in hundredths of a percent and the division drops the rest: 1250 reads 12%.
  SetText(Label2, config->GetTableTextW(TextId::kLevelUpRate) + std::to_wstring(rate / 100) + L"%");
  // Id 0 and an id the catalogue does not know end alike: Panel2 shows in place of Panel1 and
  // Panel3.
  const GamePlay::SongRecord* song = songId != 0 ? GamePlay::SongCatalog::GetInstance()->FindSong(songId) : nullptr;
  if (song) SetText(Label4, song->wideName);
  Shown(Panel1, song != nullptr);
  Shown(Panel3, song != nullptr);
  Shown(Panel2, song == nullptr);
  Shown(Picture57, amount != 0);
  Shown(Label20, amount != 0);
  Shown(Picture26, signedAmount != 0);
  Shown(Label1, signedAmount != 0);
  Shown(Picture20, rate != 0);
  Shown(Label2, rate != 0);
  // The rate is not passed on: it is the last row, so its absence moves no other.
  PlaceRows(amount != 0, signedAmount != 0);
}

void LevelUpImpl::PlaceRows(bool amount, bool signedAmount) {
  // With no amount but a signed one, kSignedOnly puts the signed row at 20 and 50 and the rate at
  // 129 and 193; the hidden amount row keeps its old place.
  const RowPlaces& p = amount ? (signedAmount ? kBoth : kAmountOnly) : (signedAmount ? kSignedOnly : kNoAmountNoSigned);
  Place(Picture57, p.amountIcon);
  Place(Label20, p.amountText);
  Place(Picture26, p.signedIcon);
  Place(Label1, p.signedText);
  Place(Picture20, p.rateIcon);
  Place(Label2, p.rateText);
}

void LevelUpImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  // Without this return a null sender would equal a button the layout lacks and count as a press
  // on it.
  if (s == nullptr) return;
  if (s == ShareBtn) {
    ScreenKit::PlayButtonSound();
    GamePlay::Shares().OpenShareBoard(kShareId, this, -1);
  } else if (s == btnShare) {
    // Set before the stage changes, so the flag is already there when the next stage is entered.
    GamePlay::Floors().SetFloorRefetch(true);
    ScreenKit::PlayButtonSound();
    // A popup entered without a caller's word has nowhere to return to;
    // the main page is always a way on, the login screen (stage 0) is not.
    if (GamePlay::Game* game = GamePlay::Game::GetInstance())
      game->ChangeStage(nextStage > 0 ? nextStage : GamePlay::StageId::kMainPage);
  }
}

void LevelUpImpl::OnShareBoardOpen() { SetShareButtonsHidden(true); }

void LevelUpImpl::OnShareBoardClose() {
  // Brings all three controls back, continue among them; the rule that follows then hides the
  // share button and its effect again if sharing is no longer allowed.
  SetShareButtonsHidden(false);
  ShowShareButtonByRule();
}

void LevelUpImpl::OnShareEnd() { ShowShareButtonByRule(); }

void LevelUpImpl::SetShareButtonsHidden(bool hidden) {
  Shown(ShareBtn, !hidden);
  Shown(PictureShareSfx, !hidden);
  Shown(btnShare, !hidden);
}

// Asks anew each time, since a finished share may change the answer. The continue button is left
// alone, so the player can always go on.
void LevelUpImpl::ShowShareButtonByRule() {
  const bool canShare = GamePlay::Shares().CanShare(kShareId);
  Shown(ShareBtn, canShare);
  Shown(PictureShareSfx, canShare);
}
