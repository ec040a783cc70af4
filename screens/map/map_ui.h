// The map screen: the 20 steps of the player's map level as stations along
// a path of 80 dots in a panel dragged sideways. A step is passed, current
// (the next to play) or locked; reaching a new step lights the path towards
// it dot by dot. Tapping a passed or the current step plays it (stage 57),
// a locked one shows its requirement for a while, and the current one with
// too few stars offers to invite friends (alert 52, answered in the map
// stage).
//
// [SECTION] index: MapUI (layout class) | MapUIImpl: set-up and showing,
// the frame, drawing the progress, the path, touches, steps, the message,
// shares
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/share_handler.h"
#include "screens/kit/screen_kit.h"
#include "ui/label.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class EditBox;
class ScrollPanel;
}  // namespace MYUI

struct MapEntryInfo;
class FloorDetailUIImpl;

// Layout class of "Tap/Map.uilayout".
class MapUI : public MYUI::FixedWindow {
 public:
  static constexpr int32_t kSteps = 20;
  static constexpr int32_t kDots = 80;

  MYUI::Picture* picMask = nullptr;
  MYUI::Label* LabTitle = nullptr;
  MYUI::Label* LalMsg = nullptr;
  MYUI::Button* btnHome = nullptr;
  MYUI::Picture* picHomeIcon = nullptr;
  MYUI::Label* LblReSetTime = nullptr;
  MYUI::Picture* PicMapHelp = nullptr;
  MYUI::Button* BtnStrut = nullptr;
  MYUI::Label* LblReSetTime2 = nullptr;
  MYUI::Button* BtnShowRanking = nullptr;
  MYUI::ScrollPanel* ScrollPanel1 = nullptr;
  MYUI::Panel* Panel1 = nullptr;
  MYUI::EditBox* EditBox1 = nullptr;
  // Per step i: "Tollgate"i, "MultiPicture"(i + 1), "Icon"i, "PicIconRect"i,
  // "PicLight"i, "PicEff"i, "CircleEff"i, "PicGifts"i.
  std::array<MYUI::MultiPicture*, kSteps> Tollgate{};
  std::array<MYUI::MultiPicture*, kSteps> StepPicture{};
  std::array<MYUI::Picture*, kSteps> Icon{};
  std::array<MYUI::Picture*, kSteps> PicIconRect{};
  std::array<MYUI::Picture*, kSteps> PicLight{};
  std::array<MYUI::Picture*, kSteps> PicEff{};
  std::array<MYUI::Picture*, kSteps> CircleEff{};
  std::array<MYUI::Picture*, kSteps> PicGifts{};
  // The path dots in path order ("MultiPicture21" on; see DotName).
  std::array<MYUI::MultiPicture*, kDots> PathDot{};

  // The control name of path dot `dot` (0 to 79). The layout's numbering
  // swaps dots 16 and 17.
  static std::string DotName(int32_t dot);

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<MapUI>> Bindings();
  static MYUI::Window* Create();
};

class MapUIImpl : public MapUI, public GamePlay::IShareHandler {
 public:
  static constexpr int32_t kShareId = 129;
  static constexpr int32_t kHelpKind = 4;
  static constexpr int32_t kDotMs = 300;
  static constexpr int32_t kMessageMs = 3000;
  static constexpr int32_t kNoStarsAlert = 52;
  // The last dot of the path that leads to step k + 1.
  static constexpr std::array<int32_t, kSteps - 1> kLastDotBefore = {3,  9,  15, 19, 23, 27, 31, 35, 39, 43,
                                                                      47, 51, 55, 59, 63, 67, 71, 75, 79};
  enum StepState : uint32_t { kLocked = 0, kPassed = 1, kCurrent = 2 };

  static MapUIImpl* Create();
  MapUIImpl();

  // [SECTION] Set-up and showing
  void InitControls();
  void PrepareGiftPictures();
  // Every entry: the share controls back, textures, an empty map.
  void Show();
  void Hide();

  // [SECTION] The frame
  void Update(int32_t frameMs);
  void StepPathAnimation(int32_t frameMs);
  void StepMessageTimer(int32_t frameMs);

  // [SECTION] Drawing the progress
  // The map answer: `count` passed steps, the first `count` of `entries`
  // naming whose head each passed step shows.
  void ApplyProgress(std::span<const MapEntryInfo> entries, int32_t count);
  void SetPassedSteps(int32_t count);
  void MarkCurrentStep(int32_t step);
  void RefreshGifts();
  void ScrollToCurrentStep();
  // The panel's offset for `passed` steps, so the current one is in view.
  static int32_t ScrollOffsetFor(int32_t passed);

  // [SECTION] The path
  // Lights the path up to the dot before the segment that leads to step
  // m + 1 and animates that segment.
  void StartPathAnimation(int32_t m);
  // Every dot unlit and nothing left to animate.
  void StopPathAnimation();
  void LightPathDots(int32_t lastLit);
  void SetDotState(int32_t dot, uint32_t state);

  // [SECTION] Touches and steps
  void OnTouchDown(MYUI::UIEventArgs* args) override;
  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnStepClicked(int32_t step);
  void ShowHelp();

  // [SECTION] The step message
  void ShowMessage(const std::wstring& text);

  // [SECTION] Shares
  void OnShareBoardOpen() override;
  void OnShareBoardShown() override {}
  void OnShareBoardClose() override;
  void OnShareEnd() override;

  int32_t ShownStepCount() const { return shownStepCount_; }
  int32_t LastLitDot() const { return lastLitDot_; }
  int32_t TargetDot() const { return targetDot_; }
  FloorDetailUIImpl* HelpPopup() const { return helpPopup_; }

 private:
  // Hides the controls that must not be on a shared picture, or shows them
  // again; stops at the first the layout lacks.
  void SetShareControlsShown(bool shown, bool withHelp);

  FloorDetailUIImpl* helpPopup_ = nullptr;
  int32_t shownStepCount_ = 0;
  int32_t lastLitDot_ = 0;
  int32_t targetDot_ = 0;
  int32_t dotTimer_ = 0;
  int32_t pressX_ = 0;
  int32_t messageTimer_ = 0;
};
