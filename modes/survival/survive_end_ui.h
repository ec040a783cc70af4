// The survival result screen (the window of stage 53): the rank in three
// digit pictures, the percentage of friends beaten, the mark of a new
// record, the friends passed in this run, the current role, and the
// return, retry and share buttons. The survived seconds roll in digit
// boards that the stage draws over it.
//
// [SECTION] layout class
// [SECTION] behaviour class
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "app/share_handler.h"
#include "ui/control_binding.h"
#include "ui/label.h"
#include "ui/window.h"

namespace MYUI {
class Button;
}

namespace GamePlay {
struct SurvivalRival;
}

struct SurviveResultResponse;

// [SECTION] layout class

// Layout class of "Tap/SurviveEnd.uilayout".
class SurviveEnd : public MYUI::FixedWindow {
 public:
  MYUI::Label* Label9 = nullptr;
  MYUI::Button* btnReturn = nullptr;
  MYUI::Button* btnRetry = nullptr;
  MYUI::Button* ShareBtn = nullptr;
  MYUI::Label* Label6 = nullptr;
  MYUI::Picture* Picture9 = nullptr;
  MYUI::Picture* Picture11 = nullptr;
  MYUI::Picture* Picture13 = nullptr;
  MYUI::Picture* Picture15 = nullptr;
  MYUI::Picture* Picture4 = nullptr;
  MYUI::MultiPicture* mpRank2 = nullptr;
  MYUI::MultiPicture* mpRank1 = nullptr;
  MYUI::MultiPicture* mpRank0 = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Label* Label7 = nullptr;
  MYUI::Label* Label4 = nullptr;
  MYUI::Label* lblPrecent = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Picture* Picture17 = nullptr;
  MYUI::Label* lblNonePassed = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<SurviveEnd>> Bindings();
  static MYUI::Window* Create();
};

// [SECTION] behaviour class

class SurviveEndUIImpl : public SurviveEnd, public GamePlay::IShareHandler {
 public:
  static constexpr int32_t kShareId = 105;
  static constexpr int32_t kPassedSlots = 4;

  static SurviveEndUIImpl* Create();
  SurviveEndUIImpl();

  void Init();
  // `fromGame`: arriving from the game stage (the friends wait for 455).
  void Show(bool fromGame);
  void Hide();
  void ShowResult(const SurviveResultResponse& result);
  // The seconds' word goes straight after the rolled number, whose digits
  // end at `x`.
  void PlaceSecondsUnit(int32_t x);
  // The rank's digits; a rank below 0 or of more than three digits hides
  // them all.
  void SetRankDigits(int32_t value, int32_t mode);
  // The heads of up to four friends this run passed, the slots after them
  // with the default head; none passed (or a guest, who has no friends)
  // shows the line that says so instead of empty frames.
  void ShowPassedFriends(const std::vector<GamePlay::SurvivalRival>& friends);
  void SetButtonsHidden(bool hidden);

  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnShareBoardOpen() override;
  void OnShareBoardClose() override;
  void OnShareEnd() override;

  int32_t GetResultValue() const { return resultValue; }

 private:
  // The first `filled` slots shown with their frames; with none, the line.
  void ShowPassedSlots(int32_t filled);

  int32_t resultValue = 0;
};
