/*
 * Runs the popup that offers a revive for a price or for free. Show stores the price, pay kind and
 * free count and sets every control from them; OnTouchUp later reads the same fields to check the
 * balance and send the request. Show works in layers, where a later step overrides the visibility
 * an earlier one set, so the order of its blocks matters. One Show allows one request: the pending
 * flag is set on sending and cleared by the next Show.
 */
#include "gameplay/screens/revive_ui.h"

#include <string>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/table_helper.h"
#include "data/table_reader.h"
#include "data/text_ids.h"
#include "gameplay/game_stage.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "net/message_manager.h"
#include "net/request_sources.h"
#include "platform/text_format.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/window_kit.h"

namespace {

using MYUI::Bind;

const MYUI::ControlBinding<ReviveUI> kBindings[] = {
    LB_BIND_CONTROL(ReviveUI, PanelNobleTips),  LB_BIND_CONTROL(ReviveUI, LabelNobleTips1),
    LB_BIND_CONTROL(ReviveUI, LabelNobleTips2), LB_BIND_CONTROL(ReviveUI, LabelNobleTips3),
    LB_BIND_CONTROL(ReviveUI, Picture14),       LB_BIND_CONTROL(ReviveUI, LabelFree),
    LB_BIND_CONTROL(ReviveUI, LblReviveTimes1), LB_BIND_CONTROL(ReviveUI, LblReviveTimes2),
    LB_BIND_CONTROL(ReviveUI, LblReviveTimes3), LB_BIND_CONTROL(ReviveUI, MPicNoble),
    LB_BIND_CONTROL(ReviveUI, picDiamond2),     LB_BIND_CONTROL(ReviveUI, picDiamond1),
    LB_BIND_CONTROL(ReviveUI, MultiPicture1),   LB_BIND_CONTROL(ReviveUI, picGold2),
    LB_BIND_CONTROL(ReviveUI, Button2),         LB_BIND_CONTROL(ReviveUI, btnFreeTimes),
    LB_BIND_CONTROL(ReviveUI, Button1),         LB_BIND_CONTROL(ReviveUI, Label2),
    LB_BIND_CONTROL(ReviveUI, picGold1),        LB_BIND_CONTROL(ReviveUI, Label1),
};

// Used for two lookups: the player's own highest value of this privilege, and the level 2 value
// quoted in the offer to players without it.
constexpr int kFreeRevivePrivilege = 7;
// Id of the system parameter row whose nonzero value hides the noble parts of the popup.
constexpr int kNobleOffParam = 191;
constexpr int kGoldAlert = 35, kDiamondAlert = 43;
constexpr int kReviveSound = 2;

template <class C>
void SetShown(C* c, bool visible) {
  if (c) c->SetVisible(visible);
}

// Buttons are passed here too, as MYUI::Button converts to Label. The control fields start null
// and are set by the binding in OnLoaded, hence the check.
void SetText(MYUI::Label* label, const std::wstring& text) {
  if (label) label->SetText(text);
}

std::wstring Text(int id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }
std::string TextA(int id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }

// Answers kNone when there is no game object, so callers can compare stages without a check of
// their own.
int CurrentStage() {
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  return game ? game->GetCurrentStageId() : GamePlay::StageId::kNone;
}

}  // namespace

ReviveUIImpl* ReviveUI::Create() {
  return static_cast<ReviveUIImpl*>(ScreenKit::CreateScreen<ReviveUIImpl>(kScreen));
}

// The base class loads first; the table then fills the control fields that Show and OnTouchUp use.
void ReviveUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, kBindings);
}

std::span<const MYUI::ControlBinding<ReviveUI>> ReviveUI::Bindings() { return kBindings; }

// The sprite roots are set before construction because the constructor already adds the screen's
// sprite set.
ReviveUIImpl* ReviveUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new ReviveUIImpl();
}

ReviveUIImpl::ReviveUIImpl() { AddSpriteSet(kScreen); }

void ReviveUIImpl::Show(int32_t givenPrice, int32_t givenPayKind, int32_t givenFree) {
  using GamePlay::CurrentShopView;
  // The popup, with what the stage says is left free.
  if (!Visible) SetVisible(true);
  // A negative count is stored as 0, so -1 leads to the paid branch below, and 0 is also what the
  // request will carry.
  freeRevives = givenFree < 0 ? 0 : givenFree;
  // The noble texts: the free revives of a level-2 noble, or the offer.
  MYUI::Label* times[3] = {LblReviveTimes1, LblReviveTimes2, LblReviveTimes3};
  // This block chooses between the player's own allowance and the offer. What it does to MPicNoble
  // and the three times labels is not final: the price block below shows or hides them again by
  // the number of free revives.
  if (CurrentShopView().HasNobleLevelTwo()) {
    SetShown(PanelNobleTips, false);
    SetText(LblReviveTimes1, Text(TextId::kNobleFreeRevives));
    SetText(LblReviveTimes2, std::to_wstring(CurrentShopView().GetMaxPrivilegeValue(kFreeRevivePrivilege)));
    SetText(LblReviveTimes3, Text(TextId::kLeftToday));
  } else {
    SetShown(MPicNoble, false);
    for (MYUI::Label* l : times) SetShown(l, false);
    SetShown(PanelNobleTips, true);
    SetText(LabelNobleTips1, Text(TextId::kNoblesReviveFree));
    SetText(LabelNobleTips2, Text(TextId::kNobleDailyRevives));
    // A downloaded text: filled by the project's formatter, never printf.
    const int32_t value = GamePlay::TableHelper::GetInstance()->GetNobleValue(2, kFreeRevivePrivilege);
    SetText(LabelNobleTips3, lb::FormatTextW(TextA(TextId::kFreeRevivesPerDay), {value}));
  }
  // The price, or the free revives.
  if (freeRevives >= 1) {
    SetShown(MPicNoble, true);
    for (MYUI::Label* l : times) SetShown(l, true);
    for (MYUI::Picture* p : {picDiamond1, picDiamond2, picGold1, picGold2}) SetShown(p, false);
    SetShown(btnFreeTimes, true);
    SetText(btnFreeTimes, std::to_wstring(freeRevives));
    SetShown(Label2, false);
    SetShown(LabelFree, true);
    SetText(LabelFree, Text(TextId::kFree));
    // A price of 0 lets the balance checks in OnTouchUp pass for any balance of 0 or more. payKind
    // keeps its former value here, which is harmless with that price.
    price = 0;
  } else {
    SetShown(MPicNoble, false);
    for (MYUI::Label* l : times) SetShown(l, false);
    payKind = givenPayKind;
    // Any pay kind other than kDiamonds is drawn with the gold pictures.
    const bool diamonds = payKind == kDiamonds;
    SetShown(picDiamond1, diamonds);
    SetShown(picDiamond2, diamonds);
    SetShown(picGold1, !diamonds);
    SetShown(picGold2, !diamonds);
    SetShown(LabelFree, false);
    SetShown(Label2, true);
    SetText(Label2, L"X" + std::to_wstring(givenPrice));
    SetShown(btnFreeTimes, false);
    price = givenPrice;
  }
  // No request waits yet; the rising animation starts over.
  requestPending = 0;
  if (Picture14) {
    Picture14->SetVisible(true);
    Picture14->SetCanPress(false);
    Picture14->SetLoopAnimOption(1);
    Picture14->RestartLoopAnim();
  }
  // The title and buttons of the mode (the PaPa game has its own title).
  const bool papa = CurrentStage() == GamePlay::StageId::kPaPaGame;
  SetText(Label1, Text(papa ? TextId::kOutOfLifePaPa : TextId::kOutOfLife));
  if (MultiPicture1) MultiPicture1->SetState(papa ? 1 : 0);
  SetText(Button1, Text(TextId::kGiveUp));
  SetText(Button2, Text(TextId::kRevive));
  // The noble feature switched off.
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  // A missing table reader or a missing row counts as the feature being on.
  const GamePlay::SysParamRow* off = tables ? tables->Find<GamePlay::SysParamRow>(kNobleOffParam) : nullptr;
  // Has to stay the last step, since the blocks above may just have made these same controls
  // visible.
  if (off && off->value != 0) {
    SetShown(PanelNobleTips, false);
    SetShown(MPicNoble, false);
    for (MYUI::Label* l : times) SetShown(l, false);
    SetShown(btnFreeTimes, false);
  }
}

void ReviveUIImpl::Hide() {
  if (Picture14) Picture14->SetLoopAnimPlaying(false);
  ReleaseSpriteSets();
  if (Visible) SetVisible(false);
}

// The two buttons share the sound at the end; any other sender returns before it. A press on
// Button2 still sounds when it only raises an alert or when a request is already waiting.
void ReviveUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  if (s == Button1) {
    Hide();
    // The popup is already hidden when the handler runs. Without a handler only the key-mode stage
    // is ended; in any other stage the press just closes the popup.
    if (onGiveUp) {
      onGiveUp();
    } else if (CurrentStage() == GamePlay::StageId::kGame) {
      if (GamePlay::GameStage* stage = GamePlay::GameStage::GetInstance()) stage->GameOver();
    }
  } else if (s == Button2) {
    const GamePlay::PlayShopView& values = GamePlay::CurrentShopView();
    // The comparison is strict, so a balance equal to the price is enough: 20 gold pays a price of
    // 20, while 19 brings the alert and sends nothing.
    if (payKind == kGold && values.GetGold() < price) {
      ShowConfirmAlert(kGoldAlert, "", TextA(TextId::kNotEnoughGold), TextA(TextId::kConfirmOk),
                       TextA(TextId::kConfirmCancel));
    } else if (payKind == kDiamonds && values.GetDiamonds() < price) {
      ShowConfirmAlert(kDiamondAlert, "", TextA(TextId::kNotEnoughDiamonds), TextA(TextId::kConfirmOk),
                       TextA(TextId::kConfirmCancel));
    } else if (!requestPending) {
      // Stays 0 when no started song is found; the request is sent all the same.
      int32_t songId = 0;
      if (CurrentStage() == GamePlay::StageId::kPaPaGame) {
        if (const GamePlay::PapaSongRow* row = GamePlay::StartedPaPaSongRow()) songId = row->id;
      } else if (const GamePlay::SongRecord* song = GamePlay::StartedSong()) {
        songId = song->songId;
      }
      // Blocks a second request from repeated presses. Nothing else in this class clears it but
      // Show, so the button sends nothing more until the popup is shown anew.
      requestPending = 1;
      GamePlay::MessageManager::GetInstance()->SendRevive(songId, freeRevives);
    }
  } else {
    return;
  }
  SoundManager::GetInstance()->PlaySound(kReviveSound);
}
