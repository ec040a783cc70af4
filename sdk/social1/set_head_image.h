// The head-picture screen: the player's picture on a black screen under a
// square frame, moved and zoomed, cut out under the frame when "选取" is
// pressed and handed to the login object, which uploads it and hands the
// answer back for the result panel. RWUiKit shows the screen in a window
// of its own over the game (or hands it out) and opens the story page.
//
// The screen is laid out in a 320 x 480 portrait space, drawn scaled to
// the full height of the overlay, through platform/overlay_view.h. The
// geometry is head_image_img.h's.
//
// Main thread only.
//
// [SECTION] DestRectView
// [SECTION] SetHeadImageViewController
// [SECTION] RWUiKit
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/captions.h"
#include "platform/overlay_view.h"
#include "platform/picture_codec.h"
#include "sdk/social1/head_image_img.h"
#include "sdk/social1/rw_api_tool.h"

class SetHeadImageViewController;
class UINotifyView;
class RWWebViewKit;
class RWWebViewKitDelegate;

// The login object, as the screen sees it.
class setHeadImageDelegate {
 public:
  virtual ~setHeadImageDelegate() = default;
  // The upload's sequence number, or -1 when none was started.
  virtual int didFinishedSetUserLocalPic(SetHeadImageViewController* screen, const lb::picture::Rgba& image,
                                         const std::string& fileName) = 0;
  // Asks for the screen to be closed.
  virtual bool didCancelled(int seq) = 0;
};

// [SECTION] DestRectView

// The square frame: a one-point white outline, taking no touches.
class DestRectView : public lb::OverlayView {
 public:
  explicit DestRectView(lb::OverlayRect frame);
};

// [SECTION] SetHeadImageViewController

class SetHeadImageViewController {
 public:
  static constexpr double kWidth = 320;
  static constexpr double kHeight = 480;
  static constexpr double kToolbarHeight = 55;
  static constexpr int kNickBudget = 24;
  static constexpr const char* kCancelName = "BtnHeadCancel";
  static constexpr const char* kSelectName = "BtnHeadSelect";
  // The texts, in the locale's language.
  static const std::string& RetryTitle() { return lb::CaptionText(lb::Caption::kRetry); }
  static const std::string& NetworkText() { return lb::CaptionText(lb::Caption::kNetworkTrouble); }

  SetHeadImageViewController(setHeadImageDelegate* delegate, const std::string& fileName, const std::string& appId);
  ~SetHeadImageViewController();
  SetHeadImageViewController(const SetHeadImageViewController&) = delete;
  SetHeadImageViewController& operator=(const SetHeadImageViewController&) = delete;

  // The screen's view, 320 x 480, built on first use.
  const std::shared_ptr<lb::OverlayView>& view();
  void viewDidLoad();

  void setImage(const lb::picture::Rgba& picture);
  void setNick(const std::optional<std::string>& nick);
  void resetImage();
  // Moves the picture by a drag of (dx, dy) points, kept inside the frame's
  // reach; reports the first drag.
  void scrollBy(double dx, double dy);
  // Zooms about the frame's centre, kept between the minimum and maximum.
  void zoomBy(double factor);
  void setZoomAndOffset(double zoom, double offsetX, double offsetY);

  void cancelBtnClick();
  void selectBtnClick();
  void onTimer();
  void setUserHeadPicResponse(const APIResponse* response);
  bool setViewControllerData(const nlohmann::json& data);
  bool setViewControllerResponse(const APIResponse* response);
  void showNotify(const std::string& icon, const std::string& text);
  void removeNotifyView();
  // Back in the foreground.
  void onClickApp();
  void didReceiveMemoryWarning() { cancelBtnClick(); }

  // What the screen shows and holds, for the kit and tests.
  const std::optional<lb::picture::Rgba>& image() const { return image_; }
  const std::string& nick() const { return nick_; }
  const std::string& fileName() const { return fileName_; }
  int seq() const { return seq_; }
  bool isSetUserPic() const { return isSetUserPic_; }
  bool isCancelled() const { return isCancelled_; }
  double zoom() const { return zoom_; }
  double offsetX() const { return offsetX_; }
  double offsetY() const { return offsetY_; }
  const ImgZoom& zoomRange() const { return range_; }
  double topBand() const { return (kHeight - kWidth) / 2; }
  lb::OverlayButton* selectBtn() const { return selectBtn_.get(); }
  lb::OverlayButton* cancelBtn() const { return cancelBtn_.get(); }
  lb::OverlayLabel* nickLabel() const { return nickLabel_.get(); }
  lb::OverlayImage* lumoImage() const { return lumoImage_.get(); }
  const std::string& notifyText() const { return notifyText_; }
  bool spinning() const { return activityView_ && !activityView_->hidden; }
  // Where the SDK's own pictures are.
  static std::string ResourcePath(const std::string& name);

 private:
  void ApplyScroll();
  void StopNotify();
  void ShowSpinner(bool on);
  void Report(const char* action, std::optional<double> elapsed = std::nullopt);

  setHeadImageDelegate* delegate_;
  std::string fileName_, appId_, nick_;
  std::shared_ptr<lb::OverlayView> view_;
  std::shared_ptr<lb::OverlayScroll> scrollView_;
  std::shared_ptr<lb::OverlayImage> headImage_;
  std::shared_ptr<lb::OverlayView> topView_, bottomView_, toolbar_;
  std::shared_ptr<DestRectView> destRectView_;
  std::shared_ptr<lb::OverlayButton> cancelBtn_, selectBtn_;
  std::shared_ptr<lb::OverlayLabel> lable_, nickLabel_;
  std::shared_ptr<lb::OverlayImage> lumoImage_, activityView_;
  std::shared_ptr<UINotifyView> notify_;
  std::string notifyText_;
  std::optional<lb::picture::Rgba> image_;
  std::string pictureFile_;
  ImgZoom range_;
  double zoom_ = 0, offsetX_ = 0, offsetY_ = 0;
  bool dragged_ = false;
  bool isCancelled_ = false;
  bool isSetUserPic_ = false;
  int seq_ = -1;
  double enterTime_ = 0, clickTime_ = 0;
  int timer_ = 0;
  int activeObserver_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// [SECTION] RWUiKit

class RWUiKit {
 public:
  explicit RWUiKit(const std::string& appId);  // initWithAppId:
  ~RWUiKit();
  RWUiKit(const RWUiKit&) = delete;
  RWUiKit& operator=(const RWUiKit&) = delete;

  bool popSetHeadImageViewWnd(setHeadImageDelegate* delegate, const lb::picture::Rgba& image,
                              const std::string& fileName, const std::optional<std::string>& userNick);
  SetHeadImageViewController* getHeadImageViewController(setHeadImageDelegate* delegate,
                                                         const lb::picture::Rgba& image, const std::string& fileName,
                                                         const std::optional<std::string>& userNick);
  bool popWebViewWnd(const std::string& url, const std::string& webTitle, RWWebViewKitDelegate* delegate);
  bool setViewControllerData(const nlohmann::json& data);
  bool setViewControllerResponse(const APIResponse* response);
  void doClose();
  void closeWindow();
  void onTimerSetPic(const lb::picture::Rgba& image, const std::optional<std::string>& nick);

  // The screen of the window, or the one handed out.
  SetHeadImageViewController* headImageViewController() const;
  bool hasWindow() const { return window_ != nullptr; }
  const std::shared_ptr<lb::OverlayView>& window() const { return window_; }
  RWWebViewKit* webViewKit() const { return webViewKit_.get(); }

 private:
  SetHeadImageViewController* Target() const;
  void StartHandOver(int64_t delayMs, const lb::picture::Rgba& image, const std::optional<std::string>& nick);

  std::string appId_;
  std::shared_ptr<lb::OverlayView> window_;
  std::unique_ptr<SetHeadImageViewController> root_;
  std::unique_ptr<SetHeadImageViewController> headImageViewController_;
  std::unique_ptr<RWWebViewKit> webViewKit_;
  int timer_ = 0;
};
