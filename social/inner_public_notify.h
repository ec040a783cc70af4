// The in-game notice popup: the notices of table 9 as horizontal pages,
// paged as the public notice popup is. A page's button opens the notice's
// web address or leads to a place of the game. Opening it records every
// notice as seen.
#pragma once

#include <span>
#include <string>

#include "screens/kit/screen_kit.h"
#include "social/notice_pager.h"
#include "social/notice_popup_layout.h"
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
class InnerPublicNotify : public NoticePopupLayout {
 public:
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
