// One part of a notice window (title, content or bottom strip): a view on
// three stretched background pictures, with an optional icon, that holds
// a text label (in a scroll view when the text is too tall), a picture, or
// a page drawn by the page library, under the loading and retry overlay
// while it loads or when it failed.
//
// Every address the page would load is kept as the current request; an
// address of the application store's web host is never loaded, whether
// the page links to it or reaches it by a redirect or a refresh: it is
// handed to the desktop (openApp), and the failure that follows shows the
// page again instead of the retry overlay. Any load that starts clears
// that mark: its own failure shows the retry overlay.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/overlay_view.h"
#include "platform/page/page_loader.h"
#include "sdk/game/ah_alert_view.h"
#include "sdk/game/announcement_config.h"
#include "sdk/game/game_web_present_view_controller.h"

class CustomizeView : public lb::OverlayView {
 public:
  static constexpr double kPieceWidth = 50;
  static constexpr int kScrollTag = 836913;

  // A strip of the plain alert: pictures "left", "mid" and "right" with the
  // position's suffix from the style folder.
  CustomizeView(lb::OverlayRect frame, int position, int style);
  // A notice part from its layout entry, in the frame of the orientation.
  explicit CustomizeView(const AnnouncementViewConfig& config);

  // 0 "_top.png", 1 "_mid.png", 2 "_bottom.png", any other value none.
  static std::optional<std::string> getSubfixPathByPos(int position);

  // A background piece; none when there is no file at the path.
  std::shared_ptr<lb::OverlayImage> addImageViewAsSubview(const std::optional<std::string>& path,
                                                          lb::OverlayRect frame, lb::OverlaySize caps);
  std::shared_ptr<lb::OverlayLabel> addLabelAsSubview(const std::string& text,
                                                      const AHAlertView::TextAttributes& attributes = {});
  // Fits the label into the text area: centred when it fits, else inside
  // a scroll view of the area.
  void setLabel(const std::shared_ptr<lb::OverlayLabel>& label, const AHAlertView::TextAttributes& attributes);

  // Loads a page into the view: the loading overlay until it is drawn, the
  // retry overlay when it fails. A loader given (the alert's page, kept
  // while the alert is rebuilt) moves into this view as it is, loaded
  // again only when its last load failed.
  void showPage(const std::string& address, std::shared_ptr<lb::page::PageLoader> reuse = nullptr);
  // A store link: to the desktop, and the next load failure is no failure.
  // One within kStoreLinkGapMs of the last is not handed on again.
  void openApp(const std::string& url);
  static constexpr int64_t kStoreLinkGapMs = StoreHandOff::kGapMs;
  // Shows a picture file fitted to the view; false (nothing shown) when it
  // does not decode.
  bool showPicture(const std::string& path);
  void needRefresh();

  struct Insets {
    double top = 0, left = 0, bottom = 0, right = 0;
  };
  Insets contentInsets;
  std::optional<AnnouncementViewConfig> viewConfig;
  int contentType = 0;
  int style = 0;
  std::shared_ptr<lb::OverlayImage> leftBgView, strechBgView, rightBgView, iconView;
  std::shared_ptr<lb::OverlayLabel> messageLbl;
  std::shared_ptr<CustomizeLoadingView> loadingView;
  // What shows a picture notice's picture.
  std::shared_ptr<lb::OverlayView> contentWebView;
  std::string currentReq;
  bool openAppHanded = false;  // a store link went to the desktop
  std::shared_ptr<lb::page::PageLoader> pageLoader;

 private:
  void Background(const std::optional<std::string>& left, const std::optional<std::string>& mid,
                  const std::optional<std::string>& right);
  void TakePage();
  StoreHandOff storeHandOff_;
};
