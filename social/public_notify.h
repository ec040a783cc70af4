// The public notice popup: the due notices as horizontal pages with page
// dots and arrows. Before its first showing it fetches the picture
// notices' pictures behind the loading indicator. Closing it, or finding
// nothing to show, lets the login go on.
#pragma once

#include <cstdint>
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
struct PublicNotice;
}

// Layout class of "Tap/PublicNotify.uilayout".
class PublicNotify : public NoticePopupLayout {
 public:
  static MYUI::Window* Create();
};

class PublicNotifyImpl : public PublicNotify {
 public:
  static PublicNotifyImpl* Create();
  PublicNotifyImpl() = default;

  // The picture of the notice at 1-based position p ("publicnotify1.png"...).
  static std::string PictureName(int position);

  void OnLoaded() override;
  void ShowNotices();
  void OnPictureDownloaded(const std::string& name);
  void OnPictureFailed(const std::string& name);
  void Populate(bool leaveOutRaces = true);
  void Tick(float elapsedMs);
  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnClick(MYUI::UIEventArgs* args) override;
  void OnScrollX(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs* args) override;

  GamePlay::NoticePager& Pager() { return pager_; }
  int PicturesRequested() const { return picturesRequested_; }
  bool IsWaitingForPictures() const { return waiting_; }

 private:
  void PictureArrived(const std::string& name);
  void LayoutPage(MYUI::Control* page, GamePlay::PublicNotice& notice, int position);

  GamePlay::NoticePager pager_;
  int picturesRequested_ = 0;
  int picturesFinished_ = 0;
  bool firstShowing_ = true;
  bool waiting_ = false;
};
