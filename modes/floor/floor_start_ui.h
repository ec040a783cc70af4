// The floor start screen (the window of stage 16): the floor's song with
// its cover, key mode, difficulty, goal and play style, the floor number
// and how far the next reward box is, the owned pass items and the play
// speed. Its touches are the stage's actions: start (one energy, flown
// from the top bar's spent unit to the start button), pass the floor,
// open the waiting box, the rules, the speed and the membership popup.
//
// [SECTION] layout class
// [SECTION] behaviour class
#pragma once

#include <cstdint>
#include <span>

#include "screens/kit/screen_kit.h"
#include "ui/control_binding.h"
#include "ui/label.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class MultiPicture;
}  // namespace MYUI

namespace GamePlay {
class GameBoard;
}

// [SECTION] layout class

// Layout class of "Tap/FloorStart.uilayout".
class FloorStartUI : public MYUI::FixedWindow {
 public:
  // song
  MYUI::Label* SongName = nullptr;
  MYUI::Label* ArtistName = nullptr;
  MYUI::Picture* SongPic = nullptr;
  MYUI::Label* Label10 = nullptr;
  MYUI::Label* Label11 = nullptr;
  // goal
  MYUI::Label* ConditionTxt = nullptr;
  // short floor
  MYUI::Label* MissionName = nullptr;
  MYUI::Picture* picFloorBlue = nullptr;
  // play style
  MYUI::Picture* PicEclipseUp = nullptr;
  MYUI::Picture* PicEclipseDown = nullptr;
  MYUI::Picture* PicBlink = nullptr;
  MYUI::Picture* PicMirror = nullptr;
  // floor and box
  MYUI::Label* Label5 = nullptr;
  MYUI::Button* btnGotoChestOpen = nullptr;
  MYUI::Picture* ChestSfx = nullptr;
  MYUI::Label* BaoXiangTxt = nullptr;
  MYUI::Label* Label6 = nullptr;
  MYUI::Label* Label7 = nullptr;
  MYUI::Label* Label8 = nullptr;
  MYUI::Label* Label9 = nullptr;
  MYUI::Picture* Picture13 = nullptr;
  // start
  MYUI::Button* StartBtn = nullptr;
  MYUI::Picture* StartSfx = nullptr;
  MYUI::Picture* StartSfxLoop = nullptr;
  // pass
  MYUI::Button* PassLevelBtn = nullptr;
  MYUI::Label* btnPasstNum = nullptr;
  MYUI::Picture* Picture1 = nullptr;
  MYUI::Picture* Picture30 = nullptr;
  MYUI::Picture* PassLevelSfx = nullptr;
  // speed
  MYUI::Button* SpeedBtn = nullptr;
  MYUI::Picture* Speed1 = nullptr;
  MYUI::Picture* Speed2 = nullptr;
  MYUI::Picture* Speed3 = nullptr;
  MYUI::Picture* Speed4 = nullptr;
  // rules
  MYUI::Button* Button2 = nullptr;
  MYUI::Picture* PictureSfxHide = nullptr;
  MYUI::Picture* PictureSfxShow = nullptr;
  // platform membership
  MYUI::Button* btnLumoVip = nullptr;
  MYUI::MultiPicture* mpicLumoVip = nullptr;
  // other
  MYUI::Label* Label1 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Picture* picBGEffect = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<FloorStartUI>> Bindings();
  static MYUI::Window* Create();
};

// [SECTION] behaviour class

class FloorDetailUIImpl;

namespace GamePlay {

class FloorStartImpl : public FloorStartUI {
 public:
  // The flying energy: frame 22 of sprite 63, drawn over everything.
  static constexpr int32_t kFlightMs = 1000;
  static constexpr int32_t kIdleFlight = -500;
  static constexpr int32_t kBlinkMs = 350;
  static constexpr uint32_t kStartLockMs = 3000;
  static constexpr uint32_t kPassLockMs = 1000;
  // Where a start flight lands: the start button.
  static constexpr int32_t kStartToX = 803;
  static constexpr int32_t kStartToY = 578;
  static constexpr int32_t kPassItem = 403;
  enum FlightMode : int32_t { kFlightIdle = 0, kFlightStart = 1, kFlightPass = 2 };

  static FloorStartImpl* Create();
  FloorStartImpl();

  void Init();
  void SetSpeed(int32_t value);
  void InitBoxTexts();
  void ShowNodeInfo();
  void ShowFloorProgress(int32_t floor, bool pending);
  void ShowStyle(int32_t style);
  // False when the cover file is missing or does not decode.
  bool ShowCover();
  void HideCover();
  void ShowNodeMissing(int32_t nodeId);
  void RefreshPassItems();
  void ShowVipMark(int32_t level);
  void PlayPassEffect();
  void OpenGoldExchange();
  void Update(int32_t elapsedMs);
  using FloorStartUI::Update;
  void Close();
  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnItemLimitChanged() {}
  void OnPassed() {}

  // [SECTION] state
  int32_t speed = 1;
  int32_t flightTime = kIdleFlight;
  int32_t blinkTime = kBlinkMs;
  bool blinkOn = false;
  bool startReady = false;
  bool passLocked = false;
  uint32_t passLockTime = 0;
  GameBoard* energyBoard = nullptr;
  int32_t flightMode = kFlightIdle;
  int32_t flightFromX = 0, flightFromY = 0;
  int32_t flightToX = 0, flightToY = 0;
  MYUI::Window* buyGold = nullptr;
  FloorDetailUIImpl* rulesPopup = nullptr;
  bool startLocked = false;
  uint32_t startLockTime = 0;

 private:
  void OnStart();
  void OnPass();
  void StepFlight(int32_t elapsedMs);
  void StepStartFlight(int32_t elapsedMs);
  // Where the energy sits in the top bar's row for `energy` units.
  void SetFlightFrom(int32_t energy);
};

}  // namespace GamePlay
