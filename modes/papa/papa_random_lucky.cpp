/*
 * Runs the window shown after a won PaPa song as a small state machine driven by Start, the
 * per-frame Tick and the clicks. Start arms a countdown, and when it runs out the play's report
 * and then its result go out through the random-luck manager. A draw stops the countdown and arms
 * the light, which Tick moves once the manager has marked an answer as received; when the light
 * ends, ShowResult turns luckyValue into a text and a tile. Start has to run before a song's first
 * Tick, because it fills the ring and resets the flags the two animations share with the manager.
 */
#include "modes/papa/papa_random_lucky.h"

#include <string>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "gameplay/play/play_context.h"
#include "modes/papa/papa_random_luck_manager.h"
#include "platform/log.h"
#include "platform/utf8.h"
#include "platform/util.h"
#include "screens/kit/item_port.h"
#include "screens/kit/player_data_updater.h"
#include "screens/kit/screen_kit.h"
#include "screens/top_bar/top_bar.h"
#include "screens/top_bar/top_bar_stage.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/progress_bar.h"
#include "ui/window_kit.h"

namespace {

using GamePlay::PaPaRandomLuckManager;

const MYUI::ControlBinding<PaPaRandomLucky> kBindings[] = {
    LB_BIND_CONTROL(PaPaRandomLucky, pnlButton2), LB_BIND_CONTROL(PaPaRandomLucky, Button1),
    LB_BIND_CONTROL(PaPaRandomLucky, btnShare),   LB_BIND_CONTROL(PaPaRandomLucky, Button10),
    LB_BIND_CONTROL(PaPaRandomLucky, btnOpenEx),  LB_BIND_CONTROL(PaPaRandomLucky, pnlExp),
    LB_BIND_CONTROL(PaPaRandomLucky, prgExp),     LB_BIND_CONTROL(PaPaRandomLucky, lblExp),
    LB_BIND_CONTROL(PaPaRandomLucky, Picture19),  LB_BIND_CONTROL(PaPaRandomLucky, Picture18),
    LB_BIND_CONTROL(PaPaRandomLucky, Picture17),  LB_BIND_CONTROL(PaPaRandomLucky, Picture16),
    LB_BIND_CONTROL(PaPaRandomLucky, Picture15),  LB_BIND_CONTROL(PaPaRandomLucky, Picture14),
    LB_BIND_CONTROL(PaPaRandomLucky, Picture13),  LB_BIND_CONTROL(PaPaRandomLucky, Picture12),
    LB_BIND_CONTROL(PaPaRandomLucky, Picture11),  LB_BIND_CONTROL(PaPaRandomLucky, Picture10),
    LB_BIND_CONTROL(PaPaRandomLucky, Picture9),   LB_BIND_CONTROL(PaPaRandomLucky, Picture8),
    LB_BIND_CONTROL(PaPaRandomLucky, Picture7),   LB_BIND_CONTROL(PaPaRandomLucky, Picture6),
    LB_BIND_CONTROL(PaPaRandomLucky, Picture5),   LB_BIND_CONTROL(PaPaRandomLucky, Label14),
    LB_BIND_CONTROL(PaPaRandomLucky, Panel1),     LB_BIND_CONTROL(PaPaRandomLucky, Picture3),
    LB_BIND_CONTROL(PaPaRandomLucky, Picture1),   LB_BIND_CONTROL(PaPaRandomLucky, Picture2),
    LB_BIND_CONTROL(PaPaRandomLucky, Picture4),   LB_BIND_CONTROL(PaPaRandomLucky, picMask),
};
// Counts the entries against the layout class, so a control added to the table needs kControlCount
// raised with it.
static_assert(std::size(kBindings) == PaPaRandomLucky::kControlCount);

void Shown(MYUI::Control* c, bool shown) { ScreenKit::SetShown(c, shown); }

std::wstring Text(int id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }
std::string TextA(int id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }

void SetText(MYUI::Label* label, const std::wstring& text) {
  if (label) label->SetText(text);
}

// The top bar's window is made first if need be, so the question can be asked before the bar was
// ever shown. A bar that still has no window counts as closed, and the countdown then runs on.
bool BuyGoldOpen() {
  GamePlay::TopBarStage* bar = GamePlay::TopBarStage::GetInstance();
  bar->EnsureWindow();
  const TopBarUIImpl* w = bar->GetWindow();
  return w != nullptr && w->IsBuyGoldOpen();
}

}  // namespace

PaPaRandomLuckyImpl* PaPaRandomLucky::Create() {
  return static_cast<PaPaRandomLuckyImpl*>(ScreenKit::CreateScreen<PaPaRandomLuckyImpl>(kScreen));
}

// The control pointers are null until the binding here has filled them, and a layout may lack some
// of them, hence the null checks throughout the class.
void PaPaRandomLucky::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, kBindings);
}

std::span<const MYUI::ControlBinding<PaPaRandomLucky>> PaPaRandomLucky::Bindings() { return kBindings; }

PaPaRandomLuckyImpl* PaPaRandomLuckyImpl::Create() {
  // The sprite roots are set before the object is made, since its constructor already registers
  // the screen's sprite set.
  ScreenKit::SetUiSpriteRoots();
  return new PaPaRandomLuckyImpl();
}

PaPaRandomLuckyImpl::PaPaRandomLuckyImpl() { AddSpriteSet(kScreen); }

void PaPaRandomLuckyImpl::SetControlState(MYUI::Control* control, uint8_t option, bool visible, bool canPress,
                                          bool playing) {
  if (control == nullptr) return;
  control->SetLoopAnimOption(option);
  Shown(control, visible);
  control->SetCanPress(canPress);
  control->SetLoopAnimPlaying(playing);
}

void PaPaRandomLuckyImpl::HideRing() {
  for (MYUI::Picture* p : ring) Shown(p, false);
}

// Reads the lit tile back from the pictures themselves, so there is no separate index to keep in
// step with them. If several were visible, the lowest slot would be returned.
int PaPaRandomLuckyImpl::LitSlot() const {
  for (int i = 0; i < kRingSlots; ++i)
    if (ring[i] && ring[i]->Visible) return i;
  return -1;
}

void PaPaRandomLuckyImpl::SetDrawButtonsShown(bool shown) {
  Shown(btnShare, shown);
  Shown(btnOpenEx, shown);
}

void PaPaRandomLuckyImpl::Start() {
  BringToFront();
  if (Button1) Button1->SetText(Text(TextId::kLuckContinue));
  if (btnShare) btnShare->SetText(Text(TextId::kLuckDraw));
  if (btnOpenEx) btnOpenEx->SetText(Text(TextId::kLuckSkip));
  SetText(Label14, Text(TextId::kLuckTipFirst + RandomRange(0, TextId::kLuckTipCount)));
  Shown(Button1, false);
  // The four effect pictures are first put into one known state, whatever the last song left
  // behind. Picture3 alone then plays while the player decides; the other three wait for
  // ShowResult.
  for (MYUI::Control* c : {static_cast<MYUI::Control*>(Picture3), static_cast<MYUI::Control*>(Picture1),
                           static_cast<MYUI::Control*>(Picture2), static_cast<MYUI::Control*>(Picture4)})
    SetControlState(c, 0, false, false, false);
  if (Picture3) {
    Picture3->RestartLoopAnim();
    SetControlState(Picture3, 0, true, false, true);
  }
  // Fixes which tile a slot means: index 0 is Picture5 and index 14 is Picture19. ShowResult
  // relies on this order to find the reward's tile, so it must not change without the table's
  // slots.
  MYUI::Picture* const order[kRingSlots] = {Picture5,  Picture6,  Picture7,  Picture8,  Picture9,
                                            Picture10, Picture11, Picture12, Picture13, Picture14,
                                            Picture15, Picture16, Picture17, Picture18, Picture19};
  for (int i = 0; i < kRingSlots; ++i) ring[i] = order[i];
  HideRing();
  step = 1;
  countdownRunning = 1;
  countdown = 0;
  if (prgExp) prgExp->Progress = prgExp->Current = 1.0f;
  Shown(pnlExp, true);
  Shown(lblExp, false);
  SetDrawButtonsShown(true);
  const int32_t owned = GamePlay::Items().GetOwnedItemCount(kLuckItem);
  if (owned >= 1) {
    SetCountBadge(Button10, owned, 0, 0);
    Shown(Button10, true);
  } else {
    Shown(Button10, false);
  }
  // 1 means no light is under way. The draw button sets it to 0.
  spinDone = 1;
  spinTime = 0;
  PaPaRandomLuckManager* manager = PaPaRandomLuckManager::GetInstance();
  // The manager outlives the song, so its flags are cleared here. A resultReceived left at 1 could
  // start the light on the next draw before the server had answered it.
  manager->resultReceived = 0;
  manager->drawRequested = 0;
  luckyValue = 0;
}

void PaPaRandomLuckyImpl::Tick(int ms) {
  // A frame of 1000 ms or more is dropped whole, while one of 999 ms still counts in full.
  if (ms >= kLongFrameMs) return;
  PaPaRandomLuckManager* manager = PaPaRandomLuckManager::GetInstance();
  // Two conditions must meet: the player has pressed draw (spinDone is 0) and the answer has been
  // accepted. Until then spinTime stands still, so a slow answer does not shorten the spin.
  if (spinDone == 0 && manager->resultReceived) {
    Shown(pnlExp, false);
    spinTime += ms;
    // The tile comes from the spin time in milliseconds, not from the step count. With 16 ms
    // frames the light first moves at 64 ms, to 64 % 15 = 4, then at 112 ms to 7 and at 160 ms to
    // 10.
    const int i = spinTime % kRingSlots;
    // step is the number of the next jump and grows by one per jump, so after a slow frame the
    // light catches up one jump per frame.
    if (spinTime > step * kLightStepMs) {
      HideRing();
      Shown(ring[i], true);
      ++step;
    }
    if (spinTime > kSpinMs) {
      SoundManager::GetInstance()->PlaySound(kRewardSound);
      spinDone = 1;
      Shown(ring[i], false);
      ShowResult();
    }
  }
  // The bar waits while the gold purchase is open, so a player who lacks the price can buy gold
  // without losing the draw.
  if (countdownRunning && !BuyGoldOpen()) {
    countdown += ms;
    if (prgExp) {
      // At 2500 ms the bar stands at 0.75. The last frame can overshoot 10000 ms, so a negative
      // rest is shown as 0.
      const float left = 1.0f - static_cast<float>(countdown) / static_cast<float>(kCountdownMs);
      prgExp->Progress = prgExp->Current = left < 0 ? 0 : left;
    }
    Shown(pnlExp, true);
    Shown(lblExp, false);
    if (countdown > kCountdownMs) {
      SetVisible(false);
      countdownRunning = 0;
      // The report goes before the result, because the server can refuse a result whose reports
      // are missing.
      manager->SendReport(1);
      manager->SendResult();
    }
  }
}

void PaPaRandomLuckyImpl::ShowResult() {
  // The continue button comes up before the reward is looked up, so a missing row costs the text
  // and the tile but still leaves the player a way on.
  Shown(Button1, true);
  SetDrawButtonsShown(false);
  Shown(Picture3, false);
  SetText(Label14, L"");
  for (MYUI::Picture* p : {Picture1, Picture2, Picture4}) {
    if (!p) continue;
    p->RestartLoopAnim();
    SetControlState(p, 0, true, false, true);
  }
  HideRing();
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  // Lucky values count from 1 and table rows from 0: value 5 reads row 4.
  const GamePlay::RpRewardRow* row = tables ? tables->Row<GamePlay::RpRewardRow>(luckyValue - 1) : nullptr;
  if (row == nullptr) {
    LB_LOG("PaPaRandomLuckyImpl::ShowResult no reward row for lucky value %d", luckyValue);
    return;
  }
  SetText(Label14, Utf8ToWString(row->text.view()));
  const int32_t s = row->slot;
  // Slots count from 1 as well: slot 7 lights ring[6], which is Picture11. A slot outside 1 to 15
  // falls back to the first tile rather than reading past the ring.
  Shown(ring[s >= 1 && s <= kRingSlots ? s - 1 : 0], true);
}

// One charm is enough whatever the gold; without a charm, 300 gold passes and 299 does not.
bool PaPaRandomLuckyImpl::CanPayDraw() const {
  if (GamePlay::Items().GetOwnedItemCount(kLuckItem) >= 1) return true;
  return GamePlay::PlayerDataUpdater::GetInstance()->GetValue(GamePlay::PlayerDataUpdater::kGold) >= kDrawPrice;
}

void PaPaRandomLuckyImpl::OnClick(MYUI::Control* sender) {
  if (sender == nullptr) return;
  PaPaRandomLuckManager* manager = PaPaRandomLuckManager::GetInstance();
  if (sender == btnShare) {
    // Turned away here, the player keeps both buttons and the countdown goes on, as nothing has
    // been changed yet.
    if (!CanPayDraw()) {
      ShowConfirmAlert(kNoMeansAlert, "", TextA(TextId::kNotEnoughGold), TextA(TextId::kConfirmOk),
                       TextA(TextId::kConfirmCancel));
      return;
    }
    manager->RequestDraw();
    // This arms the light without moving it; Tick holds it until the manager's resultReceived is
    // set.
    spinDone = 0;
    Shown(Picture3, false);
    countdownRunning = 0;
    SetDrawButtonsShown(false);
    SoundManager::GetInstance()->PlaySound(ScreenKit::kButtonSound);
    SoundManager::GetInstance()->PlaySound(kDrawSound);
    GamePlay::CurrentItemView().UseItem(kLuckItem);
  } else if (sender == Button1) {
    SetVisible(false);
    ScreenKit::PlayButtonSound();
    manager->Continue();
  } else if (sender == btnOpenEx) {
    SetVisible(false);
    ScreenKit::PlayButtonSound();
    manager->SendReport(1);
    manager->SendResult();
  }
}

void PaPaRandomLuckyImpl::OnTouchUp(MYUI::UIEventArgs* args) { OnClick(args ? args->Sender : nullptr); }

// Undoes what the draw click changed: the light is disarmed, and countdown is left untouched, so a
// draw pressed after 4 seconds leaves 6 seconds to choose again.
void PaPaRandomLuckyImpl::ReopenAfterRefusal() {
  spinDone = 1;
  SetDrawButtonsShown(true);
  Shown(Picture3, true);
  countdownRunning = 1;
}
