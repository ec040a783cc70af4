/*
 * Runs a prize wheel popup from its ready view through a timed spin to the result view. The spin
 * button asks the handler for a spin; StartSpin then locks the buttons and clears the stop slot,
 * which the owner names later through SetStopSlot. Tick adds frame time to elapsed_, turns the
 * slots by AngleAt, holds them at rest, then shows the result, or resets the view if no slot was
 * named. Open comes first, as it sets the handler, loads the sprites and resets the view; Close
 * undoes this and moves the popup queue on.
 */
#include "shop/rewards/wheel_fortune.h"

#include <cmath>
#include <iterator>
#include <string>

#include "app/sound/sound_manager.h"
#include "core/native_alert.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "platform/log.h"
#include "platform/utf8.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/server_error.h"
#include "screens/popup_queue.h"
#include "ui/button.h"
#include "ui/font.h"
#include "ui/label.h"

namespace {

const MYUI::ControlBinding<WheelFortune> kBindings[] = {
    LB_BIND_CONTROL(WheelFortune, Button2),
    LB_BIND_CONTROL(WheelFortune, Label12),
    LB_BIND_CONTROL(WheelFortune, picRewardEff),
    LB_BIND_CONTROL(WheelFortune, Picture11),
    LB_BIND_CONTROL(WheelFortune, plReward),
    LB_BIND_CONTROL(WheelFortune, Label11),
    LB_BIND_CONTROL(WheelFortune, lblLimit),
    LB_BIND_CONTROL(WheelFortune, lblName),
    LB_BIND_CONTROL(WheelFortune, picReward),
    LB_BIND_CONTROL(WheelFortune, btnContinue),
    LB_BIND_CONTROL(WheelFortune, Label10),
    LB_BIND_CONTROL(WheelFortune, Button1),
    LB_BIND_CONTROL(WheelFortune, plReady),
    LB_BIND_CONTROL(WheelFortune, Panel9),
    LB_BIND_CONTROL(WheelFortune, plFree),
    LB_BIND_CONTROL(WheelFortune, lblFree),
    LB_BIND_CONTROL(WheelFortune, plCharge),
    LB_BIND_CONTROL(WheelFortune, Label9),
    LB_BIND_CONTROL(WheelFortune, lblMoney),
    LB_BIND_CONTROL(WheelFortune, lblTime),
    LB_BIND_CONTROL(WheelFortune, btnGetWF),
    LB_BIND_CONTROL(WheelFortune, Picture12),
    LB_BIND_CONTROL(WheelFortune, BtnClose),
    LB_BIND_CONTROL(WheelFortune, Label1),
    LB_BIND_CONTROL(WheelFortune, Label2),
    LB_BIND_CONTROL(WheelFortune, Label3),
    LB_BIND_CONTROL(WheelFortune, Label4),
    LB_BIND_CONTROL(WheelFortune, Label5),
    LB_BIND_CONTROL(WheelFortune, Label6),
    LB_BIND_CONTROL(WheelFortune, Label7),
    LB_BIND_CONTROL(WheelFortune, Label8),
    LB_BIND_CONTROL(WheelFortune, Picture1),
    LB_BIND_CONTROL(WheelFortune, Picture2),
    LB_BIND_CONTROL(WheelFortune, Picture3),
    LB_BIND_CONTROL(WheelFortune, Picture4),
    LB_BIND_CONTROL(WheelFortune, Picture5),
    LB_BIND_CONTROL(WheelFortune, Picture6),
    LB_BIND_CONTROL(WheelFortune, Picture7),
    LB_BIND_CONTROL(WheelFortune, Picture8),
    LB_BIND_CONTROL(WheelFortune, picPoint),
    LB_BIND_CONTROL(WheelFortune, picMask),
};

}  // namespace

void WheelFortune::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<WheelFortune>> WheelFortune::Bindings() { return kBindings; }

MYUI::Window* WheelFortune::Create() { return ScreenKit::CreateScreen<WheelFortuneImpl>("WheelFortune"); }

// [SECTION] behaviour

namespace {

// Whole turns per second in each of the first five seconds of a spin.
constexpr int32_t kTurnsPerSecond[] = {2, 3, 4, 2, 1};
// 2 + 3 + 4 + 2 + 1 = 12. A change to the table must be carried over here, or the wheel jumps
// where the glide takes over.
constexpr float kFullTurns = 12;  // the sum of the table: where the glide starts
// Eight slots share the circle, 360 / 8 = 45. The stop angles lie at half slots: 22.5 for slot 1,
// 337.5 for slot 8.
constexpr float kSlotDegrees = 45;
constexpr float kDisabledCloseAlpha = 0.2f, kDisabledBuyAlpha = 0.5f;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

void SetButton(MYUI::Control* c, bool enabled, float alpha) {
  if (c == nullptr) return;
  c->SetEnabled(enabled);
  c->Alpha = alpha;
  c->Invalidate();
}

void SetLabel(MYUI::Label* label, const std::string& text) {
  if (label) label->SetTextA(text);
}

void StopLoop(MYUI::Control* c) {
  if (c == nullptr) return;
  c->SetLoopAnimPlaying(false);
  c->SetVisible(false);
}

void PlayOnce(MYUI::Control* c) {
  if (c == nullptr) return;
  c->SetLoopAnimOption(1);
  c->SetVisible(true);
  c->RestartLoopAnim();
}

}  // namespace

WheelFortuneImpl::WheelFortuneImpl() { AddSpriteSet("WheelFortune"); }

WheelFortuneImpl::~WheelFortuneImpl() { MuteLoopSound(); }

WheelFortuneImpl* WheelFortuneImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new WheelFortuneImpl();
}

// Gives the wheel's angle at a moment of the spin, in degrees that grow past 360. Before 0 and
// from kRestAtMs on it returns false and leaves degrees untouched; Tick then holds the wheel or
// ends the spin.
bool WheelFortuneImpl::AngleAt(int32_t elapsedMs, int32_t stopSlot, float* degrees) {
  if (elapsedMs < 0 || elapsedMs >= kRestAtMs) return false;
  if (elapsedMs < kGlideAtMs) {
    // Turns of the full seconds past, plus the share of the current one. At 2500 ms second is 2,
    // turns is 2 + 3 = 5, and half a second at 4 turns adds 2: 7 turns, 2520 degrees. kGlideAtMs
    // may not exceed 5000, since second indexes a table of five.
    const int32_t second = elapsedMs / 1000;
    int32_t turns = 0;
    for (int32_t i = 0; i < second; ++i) turns += kTurnsPerSecond[i];
    *degrees = 360.0f * static_cast<float>(turns) +
               360.0f * static_cast<float>(kTurnsPerSecond[second]) * static_cast<float>(elapsedMs - 1000 * second) /
                   1000.0f;
    return true;
  }
  // A straight glide from the last full turn onto the stop slot's centre.
  *degrees = 360.0f * kFullTurns + kSlotDegrees * (static_cast<float>(stopSlot) - 0.5f) *
                                       static_cast<float>(elapsedMs - kGlideAtMs) /
                                       static_cast<float>(kRestAtMs - kGlideAtMs);
  return true;
}

// The glide's formula with its time share at 1, so AngleAt hands over without a jump. Slot 3 gives
// 4320 + 45 * 2.5 = 4432.5, which TurnSlots reduces to 112.5.
float WheelFortuneImpl::RestAngle(int32_t stopSlot) {
  return 360.0f * kFullTurns + kSlotDegrees * (static_cast<float>(stopSlot) - 0.5f);
}

// Swings the slots' controls around the wheel's centre by setting their positions; the controls
// themselves are not rotated. An angle of 0 puts them back at the layout's places, which ResetView
// relies on.
void WheelFortuneImpl::TurnSlots(float degrees) {
  if (Panel9 == nullptr) return;
  const MYUI::Point panel = Panel9->GetScreenPosition();
  // kWheelX and kWheelY are screen coordinates, while control positions count from the parent, so
  // the panel's own screen position is taken off.
  const float cx = kWheelX - static_cast<float>(panel.x), cy = kWheelY - static_cast<float>(panel.y);
  const auto centreOf = [](const MYUI::Control* c, float* x, float* y) {
    *x = static_cast<float>(c->Position.x) + static_cast<float>(c->CurrentSize.width) / 2;
    *y = static_cast<float>(c->Position.y) + static_cast<float>(c->CurrentSize.height) / 2;
  };
  if (slotPlaces_.empty()) {
    // The layout's places, taken once: every turn starts from them. A
    // slot's icon and name keep their places on its disc, upright.
    for (int32_t slot = 1; slot <= kSlots; ++slot) {
      MYUI::Control* disc = FindControlByName("Disc" + std::to_string(slot));
      if (disc == nullptr || disc->Parent != Panel9) continue;
      float dx = 0, dy = 0;
      centreOf(disc, &dx, &dy);
      for (MYUI::Control* c : {disc, static_cast<MYUI::Control*>(SlotPicture(slot)),
                               static_cast<MYUI::Control*>(SlotLabel(slot))}) {
        if (c == nullptr || c->Parent != Panel9) continue;
        float x = 0, y = 0;
        centreOf(c, &x, &y);
        // The first pair is the disc's place from the wheel's centre, which gets turned. The
        // second is the control's offset from its disc, which is added unturned and is 0 for the
        // disc itself.
        slotPlaces_.push_back({c, dx - cx, dy - cy, x - dx, y - dy});
      }
    }
  }
  slotAngle_ = std::fmod(degrees, 360.0f);
  const float radians = slotAngle_ * 3.14159265f / 180.0f;
  const float cosine = std::cos(radians), sine = std::sin(radians);
  // A disc 100 above the centre (dx 0, dy -100) comes at 90 degrees to 100 right of it and level
  // with it.
  for (const SlotPlace& p : slotPlaces_) {
    // The disc's centre turned clockwise on the screen, whose y runs down.
    const float x = cx + p.dx * cosine - p.dy * sine + p.ox, y = cy + p.dx * sine + p.dy * cosine + p.oy;
    ScreenKit::SetControlX(p.control, static_cast<int32_t>(std::lround(x - p.control->CurrentSize.width / 2.0f)));
    ScreenKit::SetControlY(p.control, static_cast<int32_t>(std::lround(y - p.control->CurrentSize.height / 2.0f)));
  }
}

MYUI::Label* WheelFortuneImpl::SlotLabel(int32_t slot) const {
  MYUI::Label* const labels[kSlots] = {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8};
  return slot >= 1 && slot <= kSlots ? labels[slot - 1] : nullptr;
}

MYUI::Picture* WheelFortuneImpl::SlotPicture(int32_t slot) const {
  MYUI::Picture* const pictures[kSlots] = {Picture1, Picture2, Picture3, Picture4,
                                           Picture5, Picture6, Picture7, Picture8};
  return slot >= 1 && slot <= kSlots ? pictures[slot - 1] : nullptr;
}

void WheelFortuneImpl::Open(GamePlay::WheelFortuneImplEvent* handler) {
  SoundManager::GetInstance()->PlaySound(kSoundOpen);
  handler_ = handler;
  LoadSpriteSets();
  ResetView();
  if (!Visible) SetVisible(true);
}

void WheelFortuneImpl::Close() {
  SoundManager::GetInstance()->PlaySound(kSoundClose);
  if (Visible) SetVisible(false);
  elapsed_ = spinning_ = stopSlot_ = 0;
  MuteLoopSound();
  ReleaseSpriteSets();
  // The queue moves on whether or not it opened the wheel.
  IMutex* owner = dynamic_cast<IMutex*>(handler_);
  // The owner is read out before the handler is dropped; the cast gives null for a null handler or
  // one that is no IMutex. PopFront comes last, when this window is hidden and its spin state
  // cleared.
  handler_ = nullptr;
  PopupQueue::GetInstance()->PopFront(owner);
}

void WheelFortuneImpl::MuteLoopSound() {
  if (loopChannel_ < 0) return;
  SoundManager::GetInstance()->MuteChannel(loopChannel_);
  loopChannel_ = -1;
}

// Also ends a running spin, since spinning_ goes to 0. It leaves stopSlot_ as it is; StartSpin and
// Close clear that.
void WheelFortuneImpl::ResetView() {
  elapsed_ = spinning_ = 0;
  MuteLoopSound();
  StopLoop(Picture11);
  TurnSlots(0);
  ScreenKit::SetPressable(picRewardEff, false);
  ScreenKit::SetShown(Picture12, false);
  SetButton(btnGetWF, true, 1.0f);
  SetButton(BtnClose, true, 1.0f);
  SetButton(Button2, true, 1.0f);
  ScreenKit::SetShown(plReward, false);
  ScreenKit::SetShown(plReady, true);
  ScreenKit::SetShown(picPoint, true);
  ScreenKit::SetShown(Panel9, true);
  ScreenKit::SetText(lblFree, TextId::kWheelFree);
  ScreenKit::SetShown(lblFree, true);
  ScreenKit::SetText(Label9, TextId::kWheelCharge);
  ScreenKit::SetText(btnContinue, TextId::kWheelContinue);
}

void WheelFortuneImpl::ShowResultView() {
  ScreenKit::SetShown(plReward, true);
  ScreenKit::SetShown(plReady, false);
  // Keeps the alpha the button has, as StartSpin disabled it without dimming it. BtnClose and
  // Button2 stay disabled until ResetView.
  SetButton(btnGetWF, true, btnGetWF ? btnGetWF->Alpha : 1.0f);
  ScreenKit::SetShown(Picture12, true);
}

void WheelFortuneImpl::StartSpin() {
  SetButton(BtnClose, false, kDisabledCloseAlpha);
  SetButton(Button2, false, kDisabledBuyAlpha);
  if (btnGetWF) btnGetWF->SetEnabled(false);
  SoundManager::GetInstance()->PlaySound(kSoundSpinStart);
  // The slots stay in sight: the player watches them turn and land.
  ScreenKit::SetShown(picPoint, false);
  PlayOnce(Picture11);
  elapsed_ = 0;
  spinning_ = 1;
  // 0 stands for no slot named yet. Because it is cleared here, SetStopSlot must come after this
  // call to count for the spin.
  stopSlot_ = 0;
  loopStarted_ = 0;
}

void WheelFortuneImpl::Tick(int deltaMs) {
  if (spinning_ != 0) {
    elapsed_ += deltaMs;
    // MuteLoopSound resets the channel once the wheel rests, while this time test still holds.
    // Without loopStarted_ the loop would start again during the rest.
    if (loopStarted_ == 0 && elapsed_ >= kLoopSoundAtMs) {
      loopChannel_ = SoundManager::GetInstance()->PlaySound(kSoundSpinLoop);
      loopStarted_ = 1;
    }
    float angle = 0;
    if (AngleAt(elapsed_, stopSlot_, &angle)) {
      TurnSlots(angle);
    } else if (elapsed_ < kEndAtMs) {
      // At rest, exactly on the won slot, however the frames fell.
      TurnSlots(RestAngle(stopSlot_));
      MuteLoopSound();
    } else {
      elapsed_ = spinning_ = 0;
      if (stopSlot_ != 0) {
        ShowResultView();
      } else {
        // No slot was ever named: without this the close, buy and spin
        // buttons would stay disabled for good.
        ResetView();
      }
      MuteLoopSound();
      loopStarted_ = 0;
      StopLoop(Picture11);
      if (stopSlot_ != 0) {
        PlayOnce(picRewardEff);
        SoundManager::GetInstance()->PlaySound(kSoundReward);
      }
    }
  }
  // Runs on every tick, spinning or not, because the reward effect starts as the spin ends and
  // plays on after it.
  if (picRewardEff && picRewardEff->Visible && !picRewardEff->IsLoopAnimPlaying()) picRewardEff->SetVisible(false);
}

void WheelFortuneImpl::SetCostPanel(bool free, const std::string& text) {
  ScreenKit::SetShown(plFree, free);
  ScreenKit::SetShown(plCharge, !free);
  if (!free) SetLabel(lblMoney, text);
}

void WheelFortuneImpl::SetCountdownText(const std::string& text) { SetLabel(lblTime, text); }

void WheelFortuneImpl::SetKeyCount(int32_t count) { SetLabel(Label12, lb::FormatText("x%d", {count})); }

void WheelFortuneImpl::SetSlotName(int32_t slot, const std::string& text) { SetLabel(SlotLabel(slot), text); }

namespace {

// A picture file into a picture control; one that does not decode leaves
// what the control shows.
void ShowPictureFile(MYUI::Picture* picture, const std::string& path) {
  if (picture == nullptr) return;
  const MYUI::ImageRef image = MYUI::ImageRef::FromPicture(path);
  if (image.IsEmpty() || image.frame == picture->BackImageA.frame) return;
  picture->BackImageA = image;
  picture->Invalidate();
}

}  // namespace

void WheelFortuneImpl::SetSlotIcon(int32_t slot, const std::string& iconName, const std::string& path) {
  (void)iconName;
  ShowPictureFile(SlotPicture(slot), path);
}

void WheelFortuneImpl::SetRewardIcon(const std::string& group, const std::string& iconName, const std::string& path) {
  (void)group;
  (void)iconName;
  ShowPictureFile(picReward, path);
}

// Shows the name on one line, or over Label10 and Label11 when it is too wide for Label10. The cut
// goes by characters that fit, not by words: if 8 of 12 fit, Label11 gets the last 4. The name
// takes the place of title and limit.
void WheelFortuneImpl::SetRewardName(const std::string& text) {
  const std::wstring wide = Utf8ToWString(text);
  MYUI::FontImpl* fonts = MYUI::FontImpl::GetInstance();
  if (Label10 != nullptr &&
      fonts->GetTextWidth(wide, Label10->TextFont, Label10->BackTextDetail) > Label10->CurrentSize.width) {
    const int32_t fit = fonts->GetCharCountAtWidth(wide, Label10->TextFont, Label10->BackTextDetail,
                                                   Label10->CurrentSize.width);
    const size_t cut = static_cast<size_t>(std::max<int32_t>(fit, 0));
    Label10->SetText(wide.substr(0, cut));
    if (Label11) Label11->SetText(wide.size() > cut ? wide.substr(cut) : std::wstring());
    ScreenKit::SetShown(Label10, true);
    ScreenKit::SetShown(Label11, true);
  } else {
    if (Label10) Label10->SetText(wide);
    ScreenKit::SetShown(Label10, true);
    ScreenKit::SetShown(Label11, false);
  }
  ScreenKit::SetShown(lblName, false);
  ScreenKit::SetShown(lblLimit, false);
}

// Hides the name's two lines but not lblLimit, so title and limit can show together, set in either
// order.
void WheelFortuneImpl::SetRewardTitle(const std::string& text) {
  SetLabel(lblName, text);
  ScreenKit::SetShown(lblName, true);
  ScreenKit::SetShown(Label10, false);
  ScreenKit::SetShown(Label11, false);
}

void WheelFortuneImpl::SetRewardLimit(const std::string& text) {
  SetLabel(lblLimit, text);
  ScreenKit::SetShown(lblLimit, true);
  ScreenKit::SetShown(Label10, false);
  ScreenKit::SetShown(Label11, false);
}

void WheelFortuneImpl::SetStopSlot(int32_t slot) {
  // A slot above kSlots, such as 9, is logged and taken as 1, so the wheel still lands on a slot
  // it has.
  if (slot > kSlots) {
    LB_LOG("WheelFortune index error %d", slot);
    slot = 1;
  }
  stopSlot_ = slot;
  // During a spin the result waits for Tick. Without one, as when the answer comes after the spin
  // has run out, it shows at once.
  if (spinning_ == 0) ShowResultView();
}

// The reset comes first for every code, ending the spin and enabling the buttons it had locked.
// Codes other than 1, 3 and 4 show no message.
void WheelFortuneImpl::ShowError(int32_t code) {
  ResetView();
  switch (code) {
    case 1:
      ShowConfirmAlert(kNoKeysAlert, "", Config()->GetTableText(TextId::kWheelNoKeys),
                       Config()->GetTableText(TextId::kConfirmOk), Config()->GetTableText(TextId::kConfirmCancel));
      break;
    case 3:
      ScreenKit::ShowServerError(ErrorId::kWheelBusy);
      break;
    case 4:
      ScreenKit::ShowServerError(ErrorId::kWheelClosed);
      break;
    default:
      break;
  }
}

void WheelFortuneImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr) return;
  MYUI::Control* s = args->Sender;
  if (s == BtnClose || s == picMask) {
    // StartSpin disables BtnClose but not picMask, so spinning_ is tested here as well. The window
    // only reports the wish to close; the handler decides.
    if (spinning_ == 0 && handler_) handler_->OnClose();
  } else if (s == btnGetWF) {
    if (handler_ && handler_->RequestSpin() != 1) return;
    StartSpin();
  } else if (s == btnContinue || s == Button1) {
    // The view returns to ready before the handler is told, so the reset cannot overwrite what the
    // handler then sets on it.
    ResetView();
    if (handler_) handler_->OnReceiveReward();
  } else if (s == Button2) {
    if (handler_) handler_->OnBuyKeys();
  }
}
