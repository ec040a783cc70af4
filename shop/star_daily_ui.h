// The daily star tasks popup: the day's tasks, the stars they earned, the
// four rewards the stars open and the way to the star mall. StarDailyUI
// binds its layout; StarDailyUIImpl is its behaviour, which the star
// manager creates and shows.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/down_result_handler.h"
#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class MultiPicture;
class Picture;
}  // namespace MYUI

namespace GamePlay {
struct DailyTask;
}

class StarDailyUIImpl;

// Layout class of "Tap/StarDaily.uilayout".
class StarDailyUI : public MYUI::PopupWindow {
 public:
  MYUI::Button* ButtonClose = nullptr;
  MYUI::Label* LabelTitle = nullptr;
  MYUI::ListBoxAdv* ListBoxAdvActivity = nullptr;
  MYUI::Picture* PictureRed = nullptr;
  MYUI::Button* ButtonStarMall = nullptr;
  MYUI::MultiPicture* MultiPictureStar0 = nullptr;
  MYUI::MultiPicture* MultiPictureStar1 = nullptr;
  MYUI::MultiPicture* MultiPictureStar2 = nullptr;
  MYUI::MultiPicture* MultiPictureStar3 = nullptr;
  MYUI::MultiPicture* MultiPictureStar4 = nullptr;
  MYUI::MultiPicture* MultiPictureStar5 = nullptr;
  MYUI::MultiPicture* MultiPictureStar6 = nullptr;
  MYUI::MultiPicture* MultiPictureStar7 = nullptr;
  MYUI::MultiPicture* MultiPictureStar8 = nullptr;
  MYUI::MultiPicture* MultiPictureStar9 = nullptr;
  MYUI::Label* LabelStarValue0 = nullptr;
  MYUI::Label* LabelStarValue1 = nullptr;
  MYUI::Label* LabelStarValue2 = nullptr;
  MYUI::Label* LabelStarValue3 = nullptr;
  MYUI::MultiPicture* MultiPictureBox0 = nullptr;
  MYUI::MultiPicture* MultiPictureBox1 = nullptr;
  MYUI::MultiPicture* MultiPictureBox2 = nullptr;
  MYUI::MultiPicture* MultiPictureBox3 = nullptr;
  MYUI::Label* LabelDailyStar = nullptr;
  MYUI::Picture* PicMask = nullptr;

  // The popup base binds its own parts first; a control the layout lacks
  // is left null.
  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<StarDailyUI>> Bindings();
  // The popup, built from its layout, appended to the UI root, hidden;
  // null when it cannot be made.
  static StarDailyUIImpl* Create();
};

// Reads every value from the star manager and sends the task and chest
// reward requests through it; task icons are fetched on demand.
class StarDailyUIImpl : public StarDailyUI, public GamePlay::DownResultHandler {
 public:
  static constexpr int kSegments = 10;
  static constexpr int kStarsPerSegment = 10;
  static constexpr int kChests = 4;

  static StarDailyUIImpl* Create();
  StarDailyUIImpl();
  ~StarDailyUIImpl() override;

  // Once after creation: fixed texts, chest thresholds, one row per task
  // (the rows stay those of the tasks known then).
  void Init();
  // Shows the popup and asks for fresh data.
  void Show();
  void Hide();
  void RefreshTaskList();
  void RefreshStars();
  // Fills a row; with no row, appends one first.
  void FillTaskRow(MYUI::Control* row, const GamePlay::DailyTask* task);
  void SetTaskIcon(MYUI::Picture* picture, const std::string& name, bool downloadAllowed);

  // Lit segments of the star bar for the day's stars.
  static int32_t LitSegments(int32_t dailyStars);
  // A chest's picture state: 0 locked, 1 to be taken, 2 taken.
  static uint32_t ChestState(int32_t dailyStars, int32_t threshold, int32_t received);
  // The star mall offers an affordable item of the period not yet
  // exchanged.
  static bool MallHasOffer();

  void OnTouchDown(MYUI::UIEventArgs* args) override;
  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnClick(MYUI::UIEventArgs* args) override { (void)args; }
  void OnFinish(const std::string& fileName) override;

  MYUI::MultiPicture* StarSegment(int i) const;
  MYUI::MultiPicture* Chest(int i) const;
  MYUI::Label* ChestValue(int i) const;
};
