// The level-up popup: an intro animation, then the new level over a
// looping effect, up to three reward rows (amount, signed amount, rate)
// placed left to right as they are present, what the level unlocks and the
// song it brings, if any. Share (id 120) and continue, which goes on to the
// stage the result screen named.
#pragma once

#include <cstdint>
#include <span>

#include "app/share_handler.h"
#include "screens/kit/screen_kit.h"
#include "ui/label.h"
#include "ui/window.h"

namespace MYUI {
class Button;
}

// Layout class of "Tap/LevelUp.uilayout".
class LevelUpUI : public MYUI::FixedWindow {
 public:
  static constexpr const char* kScreen = "LevelUp";
  static constexpr int kControlCount = 23;

  MYUI::Picture* SfxLevelup = nullptr;
  MYUI::Picture* SfxLevelupAdd = nullptr;
  MYUI::Picture* SfxLevelup2 = nullptr;
  MYUI::Picture* SfxLevelupAdd2 = nullptr;
  MYUI::Label* Label21 = nullptr;
  MYUI::Picture* Picture57 = nullptr;
  MYUI::Label* Label20 = nullptr;
  MYUI::Picture* Picture26 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Picture* Picture20 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Label* Label7 = nullptr;
  MYUI::Panel* Panel1 = nullptr;
  MYUI::Label* Label4 = nullptr;
  MYUI::Panel* Panel3 = nullptr;
  MYUI::Panel* Panel2 = nullptr;
  MYUI::Button* ShareBtn = nullptr;
  MYUI::Picture* PictureShareSfx = nullptr;
  MYUI::Button* btnShare = nullptr;
  MYUI::Panel* Panel5 = nullptr;
  MYUI::Picture* picMask = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<LevelUpUI>> Bindings();
  static MYUI::Window* Create();
};

class LevelUpImpl : public LevelUpUI, public GamePlay::IShareHandler {
 public:
  static constexpr int32_t kShareId = 120;
  static constexpr int kEnterSound = 18;  // "song/getitem.wav"

  static LevelUpImpl* Create();
  LevelUpImpl();

  // Entry: Prepare, then the entry sound.
  void OnEnter();
  // No next stage, sharing reset, the intro restarted with the level hidden.
  void Prepare();
  // Hands the intro over to the loops in the first frame both have stopped.
  void Update(int elapsedMs);
  void Fill(int32_t level, int32_t signedAmount, int32_t amount, int32_t songId, int32_t rate);
  void SetNextStage(int32_t stage) { nextStage = stage; }

  void OnTouchUp(MYUI::UIEventArgs* args) override;

  void OnShareBoardOpen() override;
  void OnShareBoardClose() override;
  void OnShareEnd() override;
  // The share and continue buttons must not be on the board's screenshot.
  void SetShareButtonsHidden(bool hidden);

  // Where continue goes; 0 until the caller sets it after the change.
  int32_t nextStage = 0;

 private:
  void ShowShareButtonByRule();
  void PlaceRows(bool amount, bool signedAmount);
};
