/*
 * Draws a panel of a notice: a background of up to three stretched pieces, and over it a text, a
 * picture or a web page. For a page, showPage makes or takes over a loader, and TakePage binds the
 * loader's callbacks to this view; these then switch between the page and the loading view.
 * currentReq carries the address to retry from one callback to the next, and openAppHanded tells a
 * refused store link from a real failure. The callbacks reach the view through weak pointers, so a
 * shared_ptr must own it before showPage is called.
 */
#include "sdk/game/customize_view.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "sdk/game/announcement_manager.h"
#include "sdk/game/game_web_present_view_controller.h"

// Position and stem make the file name: position 0 asks for "left_top.png", "mid_top.png" and
// "right_top.png" in the style's folder. An unknown position gives no names, and the view stays
// without a background.
CustomizeView::CustomizeView(lb::OverlayRect f, int position, int styleValue) : lb::OverlayView(f), style(styleValue) {
  const std::optional<std::string> suffix = getSubfixPathByPos(position);
  auto piece = [&](const char* stem) -> std::optional<std::string> {
    if (!suffix) return std::nullopt;
    return AnnouncementManager::getPathByStyle(style, stem + *suffix);
  };
  Background(piece("left"), piece("mid"), piece("right"));
}

// An orientation that is not known counts as portrait. The frame must be settled in the base
// class, since Background reads it to place the pieces.
CustomizeView::CustomizeView(const AnnouncementViewConfig& config)
    : lb::OverlayView(IsPortrait(StatusBarOrientation()) || StatusBarOrientation() == kOrientationUnknown
                          ? config.verticalViewFrame
                          : config.horizontalViewFrame),
      viewConfig(config),
      style(config.style) {
  Background(config.backgroundLeftImgPath, config.backgroundMidImgPath, config.backgroundRightImgPath);
  if (config.iconConfig) {
    iconView = std::make_shared<lb::OverlayImage>(config.iconConfig->viewFrame);
    if (config.iconConfig->backgroundImgPath) iconView->picturePath = *config.iconConfig->backgroundImgPath;
    iconView->backgroundColor = config.iconConfig->backgroundColor;
    iconView->aspectFit = true;
    AddSubview(iconView);
  }
  // Without a configured colour the value 0 has no alpha either, so the view is see-through rather
  // than black.
  backgroundColor = config.backgroundColor ? config.backgroundColor->ToArgb() : 0;
}

std::optional<std::string> CustomizeView::getSubfixPathByPos(int position) {
  switch (position) {
    case 0: return std::string("_top.png");
    case 1: return std::string("_mid.png");
    case 2: return std::string("_bottom.png");
    default: return std::nullopt;
  }
}

void CustomizeView::Background(const std::optional<std::string>& left, const std::optional<std::string>& mid,
                               const std::optional<std::string>& right) {
  const double w = frame.width, h = frame.height;
  // The three pieces stretch at the same row, so a band across them (the
  // title's underline) meets itself where the ends join the middle.
  constexpr double kStretchRow = 15;
  // The ends are made before the middle because its place and width depend on which of them exist.
  // A missing end counts as width 0 and the middle runs on to that edge; a view narrower than its
  // two ends gets a middle of width 0, not a negative one.
  leftBgView = addImageViewAsSubview(left, {0, 0, kPieceWidth, h}, {kPieceWidth, kStretchRow});
  rightBgView = addImageViewAsSubview(right, {w - kPieceWidth, 0, kPieceWidth, h}, {kPieceWidth, kStretchRow});
  const double leftW = leftBgView ? leftBgView->frame.width : 0;
  const double rightW = rightBgView ? rightBgView->frame.width : 0;
  strechBgView = addImageViewAsSubview(mid, {leftW, 0, std::max(0.0, w - leftW - rightW), h}, {15, kStretchRow});
}

std::shared_ptr<lb::OverlayImage> CustomizeView::addImageViewAsSubview(const std::optional<std::string>& path,
                                                                       lb::OverlayRect f, lb::OverlaySize caps) {
  // A piece without a path or file is left out and reported as null, which callers must allow for.
  if (!path || !lb::IsRegularFile(*path)) return nullptr;
  auto image = std::make_shared<lb::OverlayImage>(f);
  image->picturePath = *path;
  image->stretch = true;
  image->capLeft = static_cast<int>(caps.width);
  image->capTop = static_cast<int>(caps.height);
  // The pieces lie behind whatever the view holds.
  InsertSubviewAtBack(image);
  return image;
}

std::shared_ptr<lb::OverlayLabel> CustomizeView::addLabelAsSubview(const std::string& text,
                                                                   const AHAlertView::TextAttributes& attributes) {
  // One label serves every call: a later text replaces the earlier one instead of lying over it.
  if (!messageLbl) {
    messageLbl = std::make_shared<lb::OverlayLabel>();
    messageLbl->align = lb::OverlayLabel::kCentre;
    messageLbl->lines = 0;
  }
  messageLbl->text = text;
  setLabel(messageLbl, attributes);
  return messageLbl;
}

void CustomizeView::setLabel(const std::shared_ptr<lb::OverlayLabel>& label,
                             const AHAlertView::TextAttributes& attributes) {
  if (!label) return;
  const lb::OverlayRect area{contentInsets.left, contentInsets.top,
                             frame.width - contentInsets.left - contentInsets.right,
                             frame.height - contentInsets.top - contentInsets.bottom};
  // Must come before the measuring below, which uses the label's font size.
  AHAlertView::applyTextAttributes(attributes, *label);
  // An earlier call may have put the label inside a scroll view, so it is detached before it gets
  // a new parent.
  label->RemoveFromSuperview();
  const double t = lb::MeasureOverlayText(label->text, label->fontSize, area.width, true).height;
  if (t <= area.height) {
    AddSubview(label);
    label->frame = {area.x, area.y, area.width, t};
    // Centred in the area, as a label's centre is set.
    label->frame.x = 0;
    label->frame.y = area.height / 2 - t / 2;
    return;
  }
  // Text taller than the area goes into a scroll view of the area's size. A text 300 high in an
  // area of 200 starts at 0, and the content size leaves 100 to scroll.
  auto scroll = std::make_shared<lb::OverlayScroll>(area);
  AddSubview(scroll);
  label->frame = {0, std::max((area.height - t) / 2, 0.0), area.width, t};
  scroll->AddSubview(label);
  scroll->contentSize = {label->frame.width, label->frame.height};
}

// Shows the address in a new loader, or goes on with the one handed in. A reused loader that has
// failed falls through and loads the address afresh.
void CustomizeView::showPage(const std::string& address, std::shared_ptr<lb::page::PageLoader> reuse) {
  if (!loadingView) {
    loadingView = std::make_shared<CustomizeLoadingView>(bounds(), style);
    // The loading view belongs to this view and holds the callback; a strong pointer in it would
    // keep both alive for good.
    std::weak_ptr<lb::OverlayView> weak = weak_from_this();
    loadingView->needRefresh = [weak] {
      if (auto self = weak.lock()) static_cast<CustomizeView*>(self.get())->needRefresh();
    };
  }
  if (reuse) {
    pageLoader = std::move(reuse);
    TakePage();
    // A page that is shown, or on its way, stays as it is.
    if (!pageLoader->Failed()) {
      // The loading view covers a reused page only while that page is still on its way. currentReq
      // is not set on this path, so until a navigation fills it a refresh means a plain reload.
      loadingView->hidden = pageLoader->web().IsLoading() ? false : true;
      if (!loadingView->hidden) AddSubview(loadingView);
      return;
    }
  } else {
    pageLoader = std::make_shared<lb::page::PageLoader>(bounds());
    TakePage();
  }
  // Kept before the load starts, so that a refresh after a failure knows what to ask for.
  currentReq = address;
  AddSubview(loadingView);  // in front
  loadingView->hidden = false;
  loadingView->showLoadingTips();
  pageLoader->Load(address);
}

// Moves the loader's page into this view and replaces the callbacks, so a loader handed over from
// elsewhere now reports here.
void CustomizeView::TakePage() {
  const std::shared_ptr<lb::OverlayPage>& page = pageLoader->page().view();
  page->RemoveFromSuperview();
  AddSubview(page);
  contentWebView = page;
  std::weak_ptr<lb::OverlayView> weak = weak_from_this();
  auto self = [weak]() -> CustomizeView* {
    std::shared_ptr<lb::OverlayView> v = weak.lock();
    return static_cast<CustomizeView*>(v.get());
  };
  pageLoader->shouldStart = [self](const std::string& url, lb::WebNavigation) {
    CustomizeView* view = self();
    if (view == nullptr) return true;
    // Recorded for store links too, even though they are refused just below; needRefresh therefore
    // checks the address before loading it again.
    view->currentReq = url;
    if (GameWebPresentViewController::IsStoreLink(url)) {
      view->openApp(url);
      return false;
    }
    return true;
  };
  pageLoader->onStart = [self] {
    CustomizeView* view = self();
    if (view == nullptr) return;
    // A new load is no store link's: its failure is a failure, however
    // the mark was set before.
    view->openAppHanded = false;
    // The page stays hidden from the start of a load until it finishes, with the loading view in
    // front meanwhile.
    view->contentWebView->hidden = true;
    if (!view->loadingView) return;
    view->AddSubview(view->loadingView);
    view->loadingView->hidden = false;
    view->loadingView->showLoadingTips();
  };
  pageLoader->onFinish = [self] {
    CustomizeView* view = self();
    if (view == nullptr) return;
    view->contentWebView->hidden = false;
    if (view->loadingView) view->loadingView->hidden = true;
  };
  pageLoader->onFail = [self](const std::string& error) {
    CustomizeView* view = self();
    if (view == nullptr) return;
    // A store link reached by a redirect or a refresh fails here, as a
    // direct one would: the page comes back either way.
    if (view->openAppHanded || error == "redirect not followed") {
      // The failure of the refused store link: the page comes back.
      view->openAppHanded = false;
      view->contentWebView->hidden = false;
      if (view->loadingView) view->loadingView->hidden = true;
      LB_LOG("CustomizeView: the load after a store link failed (%s); the page stays", error.c_str());
      return;
    }
    LB_LOG("CustomizeView: the notice's page did not load (%s)", error.c_str());
    // For a real failure the page is hidden and the loading view offers a refresh, which leads
    // back to needRefresh.
    view->contentWebView->hidden = true;
    if (view->loadingView) {
      view->AddSubview(view->loadingView);
      view->loadingView->hidden = false;
      view->loadingView->showRefresh();
    }
  };
}

void CustomizeView::openApp(const std::string& url) {
  if (url.empty()) return;
  // Set before the hand-off is allowed or denied: the navigation is refused in both cases, and the
  // failure that may follow must bring the page back.
  openAppHanded = true;
  if (!storeHandOff_.Allow("CustomizeView")) return;
  // No store runs here: the desktop's handler gets the link (logged).
  LB_LOG("CustomizeView: an application store link is handed to the desktop, not loaded");
  ::OpenUrl(url.c_str());
}

// The picture is measured first, so a file that does not decode adds no view and returns false. On
// success the picture takes the place of the page in contentWebView.
bool CustomizeView::showPicture(const std::string& path) {
  lb::OverlaySize size;
  if (!lb::OverlayPictureSize(path, &size) || size.width <= 0 || size.height <= 0) {
    LB_LOG("CustomizeView: picture %s does not decode; the content stays empty", path.c_str());
    return false;
  }
  auto picture = std::make_shared<lb::OverlayImage>(bounds());
  picture->picturePath = path;
  picture->aspectFit = true;
  AddSubview(picture);
  contentWebView = picture;
  return true;
}

// Does nothing before showPage has provided a loader. If the last address was a store link,
// loading it would only be refused again, so the loader reloads its own page; the same happens
// when no address is known.
void CustomizeView::needRefresh() {
  if (!pageLoader) return;
  if (loadingView) loadingView->showLoadingTips();
  if (!currentReq.empty() && !GameWebPresentViewController::IsStoreLink(currentReq))
    pageLoader->Load(currentReq);
  else
    pageLoader->Reload();
}
