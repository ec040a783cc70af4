// The random-luck window after a won PaPa song: ten seconds to draw a
// reward (one luck charm, or 300 gold), skip, or let the bar run out. A
// draw asks the server; its answer names a reward, and a light runs round
// the ring of fifteen reward tiles for 2.3 s before it stops on the
// reward's own tile and the continue button comes up.
//
// PaPaRandomLucky is the layout class of "Tap/PaPaRandomLucky.uilayout" (30
// named controls); PaPaRandomLuckyImpl runs it for the random-luck manager
// (papa_random_luck_manager.h), which owns it and the server exchange.
#pragma once

#include <cstdint>
#include <span>

#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class Panel;
class Picture;
class ProgressBar;
}  // namespace MYUI

class PaPaRandomLuckyImpl;

class PaPaRandomLucky : public MYUI::FixedWindow {
 public:
  static constexpr const char* kScreen = "PaPaRandomLucky";
  static constexpr int kControlCount = 30;

  // The behaviour object, hidden, added to the UI manager's root.
  static PaPaRandomLuckyImpl* Create();
  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<PaPaRandomLucky>> Bindings();

  MYUI::Panel* pnlButton2 = nullptr;
  MYUI::Button* Button1 = nullptr;
  MYUI::Button* btnShare = nullptr;
  MYUI::Button* Button10 = nullptr;
  MYUI::Button* btnOpenEx = nullptr;
  MYUI::Panel* pnlExp = nullptr;
  MYUI::ProgressBar* prgExp = nullptr;
  MYUI::Label* lblExp = nullptr;
  MYUI::Picture* Picture19 = nullptr;
  MYUI::Picture* Picture18 = nullptr;
  MYUI::Picture* Picture17 = nullptr;
  MYUI::Picture* Picture16 = nullptr;
  MYUI::Picture* Picture15 = nullptr;
  MYUI::Picture* Picture14 = nullptr;
  MYUI::Picture* Picture13 = nullptr;
  MYUI::Picture* Picture12 = nullptr;
  MYUI::Picture* Picture11 = nullptr;
  MYUI::Picture* Picture10 = nullptr;
  MYUI::Picture* Picture9 = nullptr;
  MYUI::Picture* Picture8 = nullptr;
  MYUI::Picture* Picture7 = nullptr;
  MYUI::Picture* Picture6 = nullptr;
  MYUI::Picture* Picture5 = nullptr;
  MYUI::Label* Label14 = nullptr;
  MYUI::Panel* Panel1 = nullptr;
  MYUI::Picture* Picture3 = nullptr;
  MYUI::Picture* Picture1 = nullptr;
  MYUI::Picture* Picture2 = nullptr;
  MYUI::Picture* Picture4 = nullptr;
  MYUI::Picture* picMask = nullptr;
};

class PaPaRandomLuckyImpl : public PaPaRandomLucky {
 public:
  static constexpr int kRingSlots = 15;
  // The light jumps at most once a frame, every this many ms of spin.
  static constexpr int32_t kLightStepMs = 50;
  static constexpr int32_t kSpinMs = 2300;
  static constexpr int32_t kCountdownMs = 10000;
  // A frame this long (the game was away) moves neither light nor bar.
  static constexpr int32_t kLongFrameMs = 1000;
  // What a draw costs: one luck charm, or this much of the first currency.
  static constexpr int32_t kLuckItem = 121;
  static constexpr int32_t kDrawPrice = 300;
  static constexpr int32_t kNoMeansAlert = 35;
  static constexpr int kRewardSound = 18, kDrawSound = 27;

  static PaPaRandomLuckyImpl* Create();
  PaPaRandomLuckyImpl();

  // A fresh window for this song's end: tip, buttons, the ring dark, the
  // bar full and running.
  void Start();
  void Tick(int ms);
  // The light stopped: the reward's text and its own tile.
  void ShowResult();
  void SetLuckyValue(int32_t value) { luckyValue = value; }
  void SetControlState(MYUI::Control* control, uint8_t option, bool visible, bool canPress, bool playing);
  void OnClick(MYUI::Control* sender);
  void OnTouchUp(MYUI::UIEventArgs* args) override;
  // The server refused the draw: the draw and skip buttons come back and
  // the bar goes on from where it stopped.
  void ReopenAfterRefusal();
  // Starts the light (the draw's answer was accepted).
  void StartLight() { spinDone = 0; }

  // The ring tile lit now; -1 for none.
  int LitSlot() const;

  int32_t spinTime = 0;
  int32_t countdown = 0;
  MYUI::Picture* ring[kRingSlots] = {};
  int32_t step = 1;
  uint8_t spinDone = 1;
  uint8_t countdownRunning = 0;
  int32_t luckyValue = 0;

 private:
  void HideRing();
  void SetDrawButtonsShown(bool shown);
  bool CanPayDraw() const;
};
