// The in-game notice popup: the notices of table 9 as horizontal pages,
// paged as the public notice popup is. A page's button opens the notice's
// web address or leads to a place of the game. Opening it records every
// notice as seen.
#pragma once

#include <span>
#include <string>

#include "screens/kit/screen_kit.h"
#include "social/notice_pager.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class MultiPicture;
class Panel;
class Picture;
}  // namespace MYUI

namespace GamePlay {
struct InnerNotice;
}

// Layout class of "Tap/InnerPublicNotify.uilayout".
class InnerPublicNotify : public MYUI::PopupWindow {
 public:
  MYUI::ListBoxAdv* ListBoxAdv1 = nullptr;
  MYUI::MultiPicture* MultiPicture1 = nullptr;
  MYUI::MultiPicture* MultiPicture2 = nullptr;
  MYUI::MultiPicture* MultiPicture3 = nullptr;
  MYUI::MultiPicture* MultiPicture4 = nullptr;
  MYUI::MultiPicture* MultiPicture5 = nullptr;
  MYUI::Button* Button1 = nullptr;  // previous page
  MYUI::Button* Button4 = nullptr;  // previous page
  MYUI::Button* Button2 = nullptr;  // next page
  MYUI::Button* Button3 = nullptr;  // next page
  MYUI::Button* btnClose = nullptr;
  MYUI::Picture* picMask = nullptr;
  MYUI::Label* lblTitle = nullptr;
  MYUI::Panel* pnlLogoutPalaver = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<InnerPublicNotify>> Bindings();
  static MYUI::Window* Create();
};

class InnerPublicNotifyImpl : public InnerPublicNotify {
 public:
  static InnerPublicNotifyImpl* Create();
  InnerPublicNotifyImpl() = default;

  void OnLoaded() override;
  void ShowNotices();
  void Populate();
  // Hides the popup when shown and releases its sprite sets.
  void Close();
  // A downloaded picture onto a page's "Picture1" (nothing without a page).
  void SetItemPicture(MYUI::Control* page, const std::string& name);
  void Tick(float elapsedMs);
  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnClick(MYUI::UIEventArgs* args) override;
  void OnScrollX(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs* args) override;

  GamePlay::NoticePager& Pager() { return pager_; }

 private:
  void LayoutPage(MYUI::Control* page, GamePlay::InnerNotice& notice, int position, bool download);
  void SetNoticePicture(MYUI::Picture* picture, const std::string& name);
  // Hidden, its art released, the main page's marker off and the popup
  // queue's next popup let through: every way the popup closes.
  void Dismiss();

  GamePlay::NoticePager pager_;
};
