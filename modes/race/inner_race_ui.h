// The race notice popup: one notice per page of a horizontally paged list,
// with page buttons and up to five page dots. A notice's button asks for
// the information of its race (316); the answer closes the popup.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "screens/kit/screen_kit.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class MultiPicture;
class Panel;
class Picture;
}  // namespace MYUI

// Layout class of "Tap/InnerRace.uilayout".
class InnerRace : public MYUI::PopupWindow {
 public:
  MYUI::Button* Button1 = nullptr;  // previous page
  MYUI::Button* Button4 = nullptr;  // previous page
  MYUI::Button* Button2 = nullptr;  // next page
  MYUI::Button* Button3 = nullptr;  // next page
  MYUI::ListBoxAdv* ListBoxAdv1 = nullptr;
  MYUI::MultiPicture* MultiPicture1 = nullptr;
  MYUI::MultiPicture* MultiPicture2 = nullptr;
  MYUI::MultiPicture* MultiPicture3 = nullptr;
  MYUI::MultiPicture* MultiPicture4 = nullptr;
  MYUI::MultiPicture* MultiPicture5 = nullptr;
  MYUI::Panel* pnlLogoutPalaver = nullptr;
  MYUI::Button* btnClose = nullptr;
  MYUI::Label* lblTitle = nullptr;
  MYUI::Picture* picMask = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<InnerRace>> Bindings();
  static MYUI::Window* Create();
};

class InnerRaceImpl : public InnerRace {
 public:
  static constexpr int kDots = 5;
  // Dots are centred on this x, one every kDotStep pixels.
  static constexpr int kDotsCentreX = 480;
  static constexpr int kDotStep = 20;

  static InnerRaceImpl* Create();
  InnerRaceImpl() = default;

  void ShowNotices();
  void BuildNoticeList();
  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnClick(MYUI::UIEventArgs* args) override;
  void OnScrollX(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs* args) override;
  void Update(int frameMs);

  void RefreshPager(int page);
  void SetCurrentDot(int page);
  void ShowDots(int n);
  void PlaceDots(int n);
  void SetNoticePicture(MYUI::Picture* picture, const std::string& fileName);
  void SetRowPicture(MYUI::Control* row, const std::string& fileName);
  void SetNoticeText(MYUI::Control* row, const std::string& text);
  void SetNoticeTitle(MYUI::Control* row, const std::string& title);
  void SetRowTextVisible(MYUI::Control* row, bool visible);

  MYUI::MultiPicture* Dot(int k) const;

  int noticeCount = 0;
  int pageCount = 0;
  int currentPage = 0;
  bool dragged = false;
  bool snapPending = false;

 private:
  void ShowPrevious(bool shown);
  void ShowNext(bool shown);
  int PageWidth() const;
  int PageShown() const;
  void GoToPage(int page);
};
