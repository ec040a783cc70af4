// The daily star tasks popup: the day's tasks, the stars they earned, the
// four rewards the stars open and the way to the star mall. StarDailyUI
// binds its layout; StarDailyUIImpl is its behaviour, which the star
// manager creates and shows.
#pragma once

#include <span>

#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class MultiPicture;
class Picture;
}  // namespace MYUI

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

// Until the daily tasks are shown, the popup closes or leads to the star
// mall.
class StarDailyUIImpl : public StarDailyUI {
 public:
  static StarDailyUIImpl* Create();
  StarDailyUIImpl();
  void OnTouchUp(MYUI::UIEventArgs* args) override;
};
