// The controls of the two notice popups' layouts ("Tap/PublicNotify.uilayout"
// and "Tap/InnerPublicNotify.uilayout" hold the same ones), bound once here.
#pragma once

#include <span>

#include "social/notice_pager.h"
#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class MultiPicture;
class Panel;
class Picture;
}  // namespace MYUI

class NoticePopupLayout : public MYUI::PopupWindow {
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
  static std::span<const MYUI::ControlBinding<NoticePopupLayout>> Bindings();

 protected:
  // The pager over the bound controls.
  void BindPager(GamePlay::NoticePager& pager);
};
