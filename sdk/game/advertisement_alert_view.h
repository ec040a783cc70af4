// The pause advertisement: an SDK alert with a paged, self-advancing
// gallery of the pause ads over a row of buttons configured in
// "AdvertisementConfig.plist". A button reports its tag to the game's ad
// observer and leaves closing to the game; a picture closes the window and
// opens its ad's page.
//
// The gallery recycles three picture views however many ads there are:
// the pages next to the one shown always have a view.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/captions.h"
#include "platform/overlay_view.h"
#include "sdk/game/advertisement_store.h"
#include "sdk/game/ah_alert_view.h"
#include "sdk/game/image_url_view.h"

class AdvertisementBtn : public lb::OverlayButton {
 public:
  explicit AdvertisementBtn(lb::OverlayRect frame = {}) : lb::OverlayButton(frame) {}
  // Scripts press the button by its tag.
  void setBtnTag(const std::string& tag) {
    btnTag = tag;
    name = tag;
  }
  std::optional<std::string> btnTag;
};

class ImageGalleryView : public lb::OverlayView {
 public:
  static constexpr double kDefaultLoopSeconds = 3;
  static constexpr uint32_t kScrollMs = 300;

  explicit ImageGalleryView(lb::OverlayRect frame);
  ~ImageGalleryView() override;

  void setImgList(const std::vector<AdvertisementInfo>& ads);
  void setLoopTime(double seconds);
  // Moves the page dots into `host` (the gallery's parent), centred under
  // the gallery with their row's top at `top`: over the picture they sat
  // on what the picture says at its foot.
  void placeDots(lb::OverlayView& host, double top);
  void startTimer();
  void stopTimer();
  void autoScroll();
  // Puts the three views on the pages around `page`.
  void sort(unsigned page);
  // The index in imgViews of the view to use for `page`.
  size_t resortImgView(unsigned page, bool leftDirection);
  void setPos();
  void didTap();

  // What the scroll view tells its delegate.
  void scrollViewDidScroll();
  void scrollViewWillBeginDragging();
  void scrollViewDidEndDragging(bool willDecelerate);
  void scrollViewDidEndDecelerating();
  // The next drawing: a new list goes back to its first page.
  void layoutSubviews();

  // The page the scroll offset shows.
  unsigned shownPage() const;
  unsigned currentPage() const { return pageCtlCurrent_; }
  bool timerRunning() const { return timer_ != 0; }

  struct Page {
    std::unique_ptr<ImageURLView> source;
    std::shared_ptr<lb::OverlayImage> image;
  };
  std::shared_ptr<lb::OverlayView> pageCtl;
  std::shared_ptr<lb::OverlayScroll> picScrollView;
  std::vector<Page> imgViews;
  std::vector<AdvertisementInfo> imgList;
  bool needRefresh = false;
  unsigned currentScrollPage = 0;
  bool autoScrolling = false;
  double loopTime = 0;

 private:
  void ShowDots(unsigned count, unsigned current);
  static std::string PicturePath(const AdvertisementInfo& ad);
  void Place(size_t view, unsigned page);
  int timer_ = 0;
  unsigned pageCtlCurrent_ = 0;
  double dotsLeft_ = 0, dotsTop_ = 0;  // the dots' row in pageCtl's parent
  std::optional<unsigned> reported_;  // the page whose showing was counted last
  bool listSet_ = false;
};

class AdvertisementAlertView : public AHAlertView {
 public:
  static constexpr int kTitleTag = 6001;
  static constexpr const char* kResumeTag = "AD_RESUME";
  static constexpr const char* kExitTag = "AD_EXIT";
  static const std::string& CloseTitle() { return lb::CaptionText(lb::Caption::kClose); }
  static const std::string& PausedTitle() { return lb::CaptionText(lb::Caption::kGamePaused); }

  // Type 2 takes the "AD_STOP" buttons, every other type "AD_PAUSE".
  AdvertisementAlertView(lb::OverlayRect frame, const std::vector<AdvertisementInfo>& ads, int type);
  ~AdvertisementAlertView() override;

  // The configuration's root dictionary; none when the file is missing
  // or does not parse.
  static std::optional<nlohmann::json> getConfigData();
  void tapBtn(AdvertisementBtn& button);

  lb::OverlaySize size_;
  std::shared_ptr<ImageGalleryView> contentView;
  std::shared_ptr<lb::OverlayScroll> bottomView;
  std::shared_ptr<lb::OverlayView> separator;
  std::vector<std::shared_ptr<AdvertisementBtn>> buttons;

 private:
  std::shared_ptr<AdvertisementBtn> MakeButton(const nlohmann::json* description, lb::OverlayRect frame);
};
