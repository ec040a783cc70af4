// The survival start screen (the window of stage 52): the activity's text,
// the player's own record, the friends' ranking filled page by page from
// the stage's answers (heads asked for only for the rows in view, a
// further page when the list is pulled past its end), a marquee naming a
// random ranked friend, the rules and the start. A start spends one energy
// and flies it from the top bar to the start button; when the second is
// over the screen says it is done and the stage starts the game.
//
// [SECTION] layout class
// [SECTION] behaviour class
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "screens/kit/energy_flight.h"
#include "ui/control_binding.h"
#include "ui/label.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class ListBoxAdv;
class Panel;
}  // namespace MYUI

namespace GamePlay {
class GameBoard;
}

class FloorDetailUIImpl;
struct SurviveBeginResponse;

// [SECTION] layout class

// Layout class of "Tap/SurviveBegin.uilayout".
class SurviveBegin : public MYUI::FixedWindow {
 public:
  MYUI::Picture* StartSfx = nullptr;
  MYUI::Label* ShowText = nullptr;
  MYUI::Panel* pnlRank = nullptr;
  MYUI::Button* BtnRankTab = nullptr;
  MYUI::ListBoxAdv* ListTotalRank = nullptr;
  MYUI::Label* LabelNoRankTips = nullptr;
  MYUI::Label* lblNoFriendTips = nullptr;
  MYUI::Button* btnHelp = nullptr;
  MYUI::Button* BtnStart = nullptr;
  MYUI::Picture* Picture5 = nullptr;
  MYUI::Picture* SelfRecord = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Label* Label4 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Label* ActiveTime = nullptr;
  MYUI::Picture* picEffBarLight = nullptr;
  MYUI::Picture* Picture6 = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<SurviveBegin>> Bindings();
  static MYUI::Window* Create();
};

// [SECTION] behaviour class

class SurviveBeginUIImpl : public SurviveBegin {
 public:
  static constexpr int32_t kPageRows = 25;
  // The marquee crosses from x 900 to -900 in this time, then picks again.
  static constexpr int32_t kMarqueeMs = 30000;
  // Where the energy lands: the start button's centre.
  static constexpr int32_t kFlightEndX = 740;
  static constexpr int32_t kFlightEndY = 540;
  // Touches are ignored this long after an accepted start.
  static constexpr uint32_t kPressLockMs = 3001;

  static SurviveBeginUIImpl* Create();
  SurviveBeginUIImpl();

  void Init();
  void Show();
  void Hide();
  void Update(int32_t elapsedMs);
  using SurviveBegin::Update;

  void SetRankPage(const SurviveBeginResponse& page);
  void AddRankRow(int32_t rank, const std::string& openId, const std::string& nickname, int32_t score);
  void ClearRankList();
  void ResetHeadMarks();
  void LoadVisibleHeads();

  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs* args) override;

  // A start that cannot go on (its cover failed meanwhile): the sequence
  // stops where it is, the start button takes touches again.
  void CancelStart();

  bool IsStartDone() const { return startDone; }
  bool IsListComplete() const { return listComplete; }
  GamePlay::GameBoard* GetEnergyBoard() const { return energyBoard; }
  const ScreenKit::EnergyFlight& GetFlight() const { return flight; }
  const std::vector<bool>& GetHeadMarks() const { return headMarks; }
  int32_t GetMarqueeTimer() const { return marqueeTimer; }
  // The pull offset is one for the whole program, -1 when none is kept.
  static int32_t& PullOffset();

 private:
  void OnStart();
  void OnHelp();
  void UpdateMarquee(int32_t elapsedMs);
  void UpdateFlight(int32_t elapsedMs);
  void PickMarqueeRow();

  std::vector<bool> headMarks;
  ScreenKit::EnergyFlight flight;
  int32_t animationKind = 0;
  bool startDone = false;
  bool startPressed = false;
  uint32_t pressTime = 0;
  bool listComplete = false;
  int32_t marqueeTimer = 0;
  bool rankDataPresent = false;
  GamePlay::GameBoard* energyBoard = nullptr;
  FloorDetailUIImpl* helpPopup = nullptr;
};
