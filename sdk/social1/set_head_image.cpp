/*
 * Runs the screen on which a player moves and zooms a picture under a square frame and sends off
 * the part inside it. RWUiKit builds the screen, in a window or for the caller, and delivers name
 * and picture a moment later by timer. Drags and pinches all pass through setZoomAndOffset, which
 * keeps the position within limits; the choose button leads by timer to onTimer, which cuts the
 * picture and gives it to the delegate. The answer comes back through setUserHeadPicResponse,
 * which shows a panel; when the panel goes, isCancelled_ decides whether the delegate is asked to
 * close the screen.
 */
#include "sdk/social1/set_head_image.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

#include "platform/captions.h"
#include "platform/log.h"
#include "platform/note_center.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "sdk/social1/lumo_servers.h"
#include "platform/timers.h"
#include "sdk/social1/lumo_policy.h"
#include "sdk/social1/rw_web_view_kit.h"
#include "sdk/social1/ui_notify_view.h"

namespace {

using Json = nlohmann::json;
using lb::OverlayRect;

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kBand = 0x99000000;  // black at 0.6
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kToolbar = 0xB3000000;
constexpr const char* kSdkBundle = "KarvaneOpenApi_IOS_Bundle.bundle";

// A picture shown by the overlay is read from a file; each screen writes
// its own, so a cached earlier picture of the same name is never shown.
std::atomic<int> gPictureCount{0};

// Returns the path of the new PNG, or an empty string when encoding or writing fails. The result
// of fclose counts too, since buffered bytes may reach the disk only then; a partial file is
// removed.
std::string WritePicture(const lb::picture::Rgba& picture) {
  std::optional<std::vector<uint8_t>> png = lb::picture::EncodePng(picture);
  if (!png) return "";
  const std::string path = GetCachesPath() + "/lumo_headpic_" + std::to_string(++gPictureCount) + ".png";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return "";
  const bool ok = std::fwrite(png->data(), 1, png->size(), f) == png->size();
  if (std::fclose(f) != 0 || !ok) {
    std::remove(path.c_str());
    return "";
  }
  return path;
}

double NowSeconds() { return static_cast<double>(lb::Timers::Main().Now()) / 1000.0; }

std::shared_ptr<lb::OverlayView> View(OverlayRect frame, uint32_t colour) {
  auto v = std::make_shared<lb::OverlayView>(frame);
  v->backgroundColor = colour;
  return v;
}

constexpr double kBarTitleSize = 16, kBarTitleMargin = 10;

std::shared_ptr<lb::OverlayButton> BarButton(OverlayRect frame, const char* title, const char* name) {
  auto b = std::make_shared<lb::OverlayButton>(frame);
  b->title = title;
  b->name = name;
  b->titleSize = kBarTitleSize;
  b->titleColor = kWhite;
  b->backgroundColor = 0xFF2A3340;
  b->pressedBackgroundColor = 0xFF161B22;
  return b;
}

}  // namespace

// [SECTION] DestRectView

DestRectView::DestRectView(OverlayRect frame) : lb::OverlayView(frame) {
  // The frame lies over the scroll view, so taking touches here would keep drags and pinches from
  // the picture.
  userInteraction = false;
  const double w = frame.width, h = frame.height;
  for (const OverlayRect& line : {OverlayRect{0, 0, w, 1}, OverlayRect{0, h - 1, w, 1}, OverlayRect{0, 0, 1, h},
                                  OverlayRect{w - 1, 0, 1, h}})
    AddSubview(View(line, kWhite));
}

// [SECTION] SetHeadImageViewController

SetHeadImageViewController::SetHeadImageViewController(setHeadImageDelegate* delegate, const std::string& fileName,
                                                       const std::string& appId)
    : delegate_(delegate), fileName_(fileName.empty() ? "lumoPic" : fileName), appId_(appId) {}

// Callbacks given to views, timers and the note centre hold this object as a bare pointer and test
// alive_ first, so the flag falls before anything else is taken down. The screen owns its picture
// file and removes it here.
SetHeadImageViewController::~SetHeadImageViewController() {
  *alive_ = false;
  if (timer_ != 0) lb::Timers::Main().Cancel(timer_);
  if (activeObserver_ != 0) lb::NoteCenter::Default().Remove(activeObserver_);
  if (view_) view_->RemoveFromSuperview();
  if (!pictureFile_.empty()) std::remove(pictureFile_.c_str());
}

std::string SetHeadImageViewController::ResourcePath(const std::string& name) {
  return ResolveResourcePath(std::string(kSdkBundle) + "/" + name);
}

const std::shared_ptr<lb::OverlayView>& SetHeadImageViewController::view() {
  if (!view_) viewDidLoad();
  return view_;
}

void SetHeadImageViewController::viewDidLoad() {
  // B is the height of the band above and below the square: (480 - 320) / 2 = 80.
  const double W = kWidth, H = kHeight, B = (H - W) / 2;
  seq_ = -1;
  view_ = View({0, 0, W, H}, kBlack);
  view_->clipsToBounds = true;
  scrollView_ = std::make_shared<lb::OverlayScroll>(OverlayRect{0, 0, W, H});
  scrollView_->backgroundColor = kBlack;
  scrollView_->clipsToBounds = true;
  headImage_ = std::make_shared<lb::OverlayImage>(OverlayRect{0, 0, W, H});
  headImage_->userInteraction = false;
  scrollView_->AddSubview(headImage_);
  std::weak_ptr<bool> dragAlive = alive_;
  scrollView_->onDrag = [this, dragAlive](double dx, double dy) {
    if (auto a = dragAlive.lock(); a && *a && image_) scrollBy(dx, dy);
  };
  scrollView_->onPinch = [this, dragAlive](double factor) {
    if (auto a = dragAlive.lock(); a && *a && image_) zoomBy(factor);
  };
  view_->AddSubview(scrollView_);
  // Does nothing without a picture. When setImage is what builds the view, image_ is already set
  // and gets its place here.
  resetImage();

  topView_ = View({0, 0, W, B}, kBand);
  bottomView_ = View({0, W + B, W, B}, kBand);
  destRectView_ = std::make_shared<DestRectView>(OverlayRect{0, B, W, W});
  view_->AddSubview(topView_);
  view_->AddSubview(bottomView_);
  view_->AddSubview(destRectView_);

  // Placed in bottomView_'s own coordinates: y is 80 - 55 = 25, which is 425 on the screen, so the
  // bar ends at the lower edge.
  toolbar_ = View({0, B - kToolbarHeight, W, kToolbarHeight}, kToolbar);
  // Each bar button as wide as its caption with a margin either side, so
  // a longer word (another language) neither cuts nor touches the edges.
  const std::string cancelTitle = lb::CaptionText(lb::Caption::kCancel);
  const std::string chooseTitle = lb::CaptionText(lb::Caption::kChoose);
  const auto barWidth = [](const std::string& title) {
    return std::max(60.0, lb::MeasureOverlayText(title, kBarTitleSize, 0, false).width + 2 * kBarTitleMargin);
  };
  // "Retry" takes Choose's place after a failed upload.
  const double cancelWidth = barWidth(cancelTitle),
               chooseWidth = std::max(barWidth(chooseTitle), barWidth(RetryTitle()));
  cancelBtn_ = BarButton({8, 10, cancelWidth, 35}, cancelTitle.c_str(), kCancelName);
  selectBtn_ = BarButton({W - 8 - chooseWidth, 10, chooseWidth, 35}, chooseTitle.c_str(), kSelectName);
  selectBtn_->backgroundColor = 0xFF2F7DD1;
  selectBtn_->pressedBackgroundColor = 0xFF1F5A9A;
  std::weak_ptr<bool> alive = alive_;
  cancelBtn_->action = [this, alive] {
    if (auto a = alive.lock(); a && *a) cancelBtnClick();
  };
  selectBtn_->action = [this, alive] {
    // A press that arrives while the button is switched off must not start a second upload.
    if (auto a = alive.lock(); a && *a && selectBtn_->userInteraction) selectBtnClick();
  };
  // Between the two bar buttons, as wide as the bar leaves.
  const double labelLeft = 16 + cancelWidth, labelRight = W - 16 - chooseWidth;
  // With both buttons at the least width of 60, the label runs from 76 to 244, leaving 8 points to
  // each button. Long captions shrink it, at worst to zero width.
  lable_ = std::make_shared<lb::OverlayLabel>(
      OverlayRect{labelLeft, (kToolbarHeight - 30) / 2, std::max(0.0, labelRight - labelLeft), 30});
  lable_->text = lb::CaptionText(lb::Caption::kMoveAndScale);
  lable_->fontSize = 14;
  lable_->textColor = kWhite;
  lable_->align = lb::OverlayLabel::kCentre;
  lable_->userInteraction = false;
  toolbar_->AddSubview(cancelBtn_);
  toolbar_->AddSubview(selectBtn_);
  toolbar_->AddSubview(lable_);
  bottomView_->AddSubview(toolbar_);

  nickLabel_ = std::make_shared<lb::OverlayLabel>(OverlayRect{0, 25, W, B / 2});
  nickLabel_->fontSize = 18;
  nickLabel_->textColor = kWhite;
  nickLabel_->align = lb::OverlayLabel::kCentre;
  nickLabel_->userInteraction = false;
  nickLabel_->text = nick_;
  // This is the place of the logo without a name; setNick moves logo and label side by side once
  // the view exists.
  lumoImage_ = std::make_shared<lb::OverlayImage>(OverlayRect{(W - 18) / 2, 20, 18, 20});
  lumoImage_->picturePath = ResourcePath("lumoicon.png");
  lumoImage_->userInteraction = false;
  topView_->AddSubview(nickLabel_);
  topView_->AddSubview(lumoImage_);

  isSetUserPic_ = false;
  std::weak_ptr<bool> alive2 = alive_;
  activeObserver_ = lb::NoteCenter::Default().Add(lb::kNoteDidBecomeActive, [this, alive2](const std::string&) {
    if (auto a = alive2.lock(); a && *a) onClickApp();
  });
  enterTime_ = NowSeconds();

  activityView_ = std::make_shared<lb::OverlayImage>(OverlayRect{W / 2 - 18, 240 - 18, 37, 37});
  activityView_->picturePath = ResolveResourcePath("data/spinner/LoadingIcon/status1.png");
  activityView_->userInteraction = false;
  view_->AddSubview(activityView_);
  // The spinner turns on with the empty screen and stays until setImage brings the picture.
  ShowSpinner(true);
}

void SetHeadImageViewController::ShowSpinner(bool on) {
  if (activityView_) activityView_->hidden = !on;
}

void SetHeadImageViewController::Report(const char* action, std::optional<double> elapsed) {
  if (elapsed) {
    RWDataReport::reportDataWithTime(0, std::string(action), appId_, *elapsed, std::nullopt);
  } else {
    RWDataReport::reportData(0, std::string(action), appId_, std::nullopt);
  }
}

// An empty picture is ignored and the earlier one stays. The reduced copy in image_ is what later
// gets cut; the file serves only the display, so a failed write leaves the upload possible.
void SetHeadImageViewController::setImage(const lb::picture::Rgba& picture) {
  if (picture.width <= 0 || picture.height <= 0) return;
  image_ = Img::Reduce(picture);
  if (!pictureFile_.empty()) std::remove(pictureFile_.c_str());
  pictureFile_ = WritePicture(*image_);
  if (pictureFile_.empty()) LB_LOG("SetHeadImageViewController::setImage: the picture could not be written");
  if (!view_) viewDidLoad();
  headImage_->picturePath = pictureFile_;
  resetImage();
  ShowSpinner(false);
}

// Puts the picture back to the smallest zoom and the starting offset that ZoomFor gives for its
// size.
void SetHeadImageViewController::resetImage() {
  if (!image_ || !headImage_) return;
  range_ = Img::ZoomFor(image_->width, image_->height, topBand());
  setZoomAndOffset(range_.minimum, range_.offsetX, range_.offsetY);
}

// Every change of zoom or position ends here, so the limits are kept in one place. Zoom is clamped
// first because the reach of the offsets depends on it.
void SetHeadImageViewController::setZoomAndOffset(double zoom, double offsetX, double offsetY) {
  if (!image_ || range_.minimum <= 0) return;
  zoom_ = std::clamp(zoom, range_.minimum, range_.maximum);
  // The content may move as far as its insets let it: the picture always
  // covers the square.
  const double B = topBand();
  // Offsets are the content point at the view's top left corner. A 640 x 960 picture at zoom 0.5
  // measures 320 x 480, so offsetX runs from 0 to 1 and offsetY from -80 to 81; at -80 its top
  // edge meets the top of the square. The added 1 leaves a point of travel even on an exact fit.
  const double maxX = image_->width * zoom_ - kWidth + 1;
  const double maxY = image_->height * zoom_ - kHeight + B + 1;
  offsetX_ = std::clamp(offsetX, 0.0, std::max(0.0, maxX));
  // The inner max keeps the upper bound from falling below the lower one, for which std::clamp is
  // undefined.
  offsetY_ = std::clamp(offsetY, -B, std::max(-B, maxY));
  ApplyScroll();
}

// Copies zoom_ and the offsets into the views. The content size has to follow the picture's scaled
// size, or the scroll view would work with the extent of the previous zoom.
void SetHeadImageViewController::ApplyScroll() {
  if (!headImage_ || !image_) return;
  headImage_->frame = {0, 0, image_->width * zoom_, image_->height * zoom_};
  scrollView_->contentSize = {headImage_->frame.width, headImage_->frame.height};
  scrollView_->offsetX = offsetX_;
  scrollView_->offsetY = offsetY_;
}

// The picture follows the finger, so the offset moves the other way: a drag of 20 to the right
// takes offsetX from 50 to 30. dragged_ is not reset, so the report goes out once per screen, even
// if the picture changes.
void SetHeadImageViewController::scrollBy(double dx, double dy) {
  if (!dragged_) {
    dragged_ = true;
    Report("10654");
  }
  setZoomAndOffset(zoom_, offsetX_ - dx, offsetY_ - dy);
}

void SetHeadImageViewController::zoomBy(double factor) {
  // Written as a negated comparison so that NaN is turned away along with zero and negative
  // factors.
  if (!image_ || !(factor > 0)) return;
  // The point under the frame's centre stays there.
  const double B = topBand();
  // Finds the picture point under the square's centre, in unscaled pixels. At zoom 0.5 and offsetX
  // 0, cx is 160 / 0.5 = 320; doubling the zoom, if the range allows it, gives offsetX = 320 * 1 -
  // 160 = 160, and the same point is still in the middle.
  const double cx = (offsetX_ + kWidth / 2) / zoom_, cy = (offsetY_ + B + kWidth / 2) / zoom_;
  // Clamped before the offsets are computed: with the unclamped value the picture would slide when
  // a pinch goes past the limit.
  const double z = std::clamp(zoom_ * factor, range_.minimum, range_.maximum);
  setZoomAndOffset(z, cx * z - kWidth / 2, cy * z - B - kWidth / 2);
}

void SetHeadImageViewController::setNick(const std::optional<std::string>& nick) {
  if (!nick) {
    nick_.clear();
    return;
  }
  nick_ = Img::stringByRWOSDKTruncateWithDotAtLimit(kNickBudget, *nick);
  // Without a view the shortened name just waits in nick_, and viewDidLoad puts it into the label.
  if (!view_) return;
  nickLabel_->text = nick_;
  // Logo and name centred together in the top band.
  const lb::OverlaySize t = lb::MeasureOverlayText(nick_, nickLabel_->fontSize, 0, false);
  const double i = lumoImage_->frame.width;
  // A name 100 points wide beside the 18 point logo puts the logo at (320 - 100 - 18) / 2 = 101
  // and the label at 122.5.
  lumoImage_->frame.x = (kWidth - t.width - i) / 2;
  lumoImage_->frame.y = 25;
  nickLabel_->frame = {lumoImage_->frame.x + i + 3.5, 25, t.width, std::max(t.height, lumoImage_->frame.height)};
  nickLabel_->align = lb::OverlayLabel::kLeft;
}

void SetHeadImageViewController::cancelBtnClick() {
  clickTime_ = NowSeconds();
  Report("10656", clickTime_ - enterTime_);
  // Comes last because the delegate may close the screen, and with it destroy this object, during
  // the call. seq_ is -1 when no upload is under way.
  if (delegate_ != nullptr) delegate_->didCancelled(seq_);
}

// Switches the button off and leaves the real work to onTimer, 10 ms later, so the press itself
// returns quickly. The button comes back on in onTimer when nothing could be started, otherwise in
// setUserHeadPicResponse.
void SetHeadImageViewController::selectBtnClick() {
  if (!view_) return;
  selectBtn_->userInteraction = false;
  clickTime_ = NowSeconds();
  // The button's title doubles as the record of a failed attempt, so whoever changes the caption
  // changes which report is sent.
  if (selectBtn_->title == RetryTitle()) {
    Report("10657");
  } else {
    Report("10655", clickTime_ - enterTime_);
  }
  // timer_ is shared with the removal of the result panel; a press replaces a removal that is
  // still pending.
  if (timer_ != 0) lb::Timers::Main().Cancel(timer_);
  std::weak_ptr<bool> alive = alive_;
  timer_ = lb::Timers::Main().After(10, [this, alive] {
    if (auto a = alive.lock(); a && *a) {
      timer_ = 0;
      onTimer();
    }
  });
}

// Tries to start the upload. isSetUserPic_ stays true only if the delegate accepted a picture, and
// then marks an upload waiting for its answer; each early return clears it and switches the button
// on again.
void SetHeadImageViewController::onTimer() {
  timer_ = 0;
  isSetUserPic_ = true;
  if (!IsServerReachable(LumoServers::OpenApiBase())) {
    selectBtn_->userInteraction = true;
    // With this false, removeNotifyView takes away the panel but keeps the screen open for another
    // try.
    isCancelled_ = false;
    isSetUserPic_ = false;
    selectBtn_->title = RetryTitle();
    StopNotify();
    showNotify("error.png", NetworkText());
    return;
  }
  if (!image_ || delegate_ == nullptr) {
    selectBtn_->userInteraction = true;
    isSetUserPic_ = false;
    return;
  }
  std::optional<lb::picture::Rgba> cut = Img::CutOut(*image_, Img::CropRect(zoom_, offsetX_, offsetY_, topBand()));
  // -1 stands both for a cut that failed and for a delegate that started nothing; either way the
  // centre of the picture is tried once before giving up.
  seq_ = cut ? delegate_->didFinishedSetUserLocalPic(this, *cut, fileName_) : -1;
  if (seq_ == -1) {
    LB_LOG("SetHeadImageViewController::onTimer: the cut-out was refused; trying the centre");
    cut = Img::CutOut(*image_, Img::CentreCut(image_->width, image_->height));
    seq_ = cut ? delegate_->didFinishedSetUserLocalPic(this, *cut, fileName_) : -1;
    if (seq_ == -1) {
      selectBtn_->userInteraction = true;
      isSetUserPic_ = false;
      return;
    }
  }
  ShowSpinner(true);
}

// Ends the attempt whatever the answer: button on, spinner off, seq_ back to -1. isCancelled_
// starts out true, so the screen closes after the panel, and the failure branches set it to false
// to keep the screen open with the retry title.
void SetHeadImageViewController::setUserHeadPicResponse(const APIResponse* response) {
  if (selectBtn_) selectBtn_->userInteraction = true;
  seq_ = -1;
  isSetUserPic_ = false;
  isCancelled_ = true;
  ShowSpinner(false);
  if (response == nullptr || !selectBtn_) return;
  std::string icon, text;
  // The reference is const, and nlohmann's const operator[] must not be given a missing key, so
  // contains is tested before ret is read.
  const Json& json = response->jsonResponse;
  if (response->retCode != 0 || !json.is_object()) {
    isCancelled_ = false;
    icon = "error.png";
    selectBtn_->title = RetryTitle();
    text = NetworkText();
    Report("10660");
  } else if (json.contains("ret") && json["ret"].is_number()) {
    if (json["ret"] == 0) {
      icon = "success.png";
      text = lb::CaptionText(lb::Caption::kPictureSet);
      Report("10658");
    } else {
      icon = "error.png";
      isCancelled_ = false;
      selectBtn_->title = RetryTitle();
      text = lb::CaptionText(lb::Caption::kPictureNotSet);
      Report("10660");
    }
  }
  // An old panel has to go first: showNotify returns early on one that is still animating, and
  // would then set no new removal timer.
  StopNotify();
  showNotify(icon, text);
}

bool SetHeadImageViewController::setViewControllerData(const Json& data) {
  // For nlohmann an empty string value is not empty(), so the text itself is tested as well.
  // Anything but a non-empty string returns false and leaves the shown name alone.
  if (!data.is_object() || !data.contains("nick") || !data["nick"].is_string() || data["nick"].empty() ||
      data["nick"].get<std::string>().empty())
    return false;
  setNick(data["nick"].get<std::string>());
  return true;
}

bool SetHeadImageViewController::setViewControllerResponse(const APIResponse* response) {
  if (response == nullptr) return false;
  setUserHeadPicResponse(response);
  return true;
}

// Back from the background with an upload still unanswered, the picture is sent again. It calls
// selectBtnClick directly because the button is off during an upload and its action would ignore
// the press.
void SetHeadImageViewController::onClickApp() {
  if (isSetUserPic_) {
    ShowSpinner(false);
    selectBtnClick();
  }
}

// Reuses the panel if there is one, otherwise makes it, and centres it: a panel 120 wide sits at x
// = 100. The text is recorded even when there is no view to show it in.
void SetHeadImageViewController::showNotify(const std::string& icon, const std::string& text) {
  notifyText_ = text;
  if (!view_) return;
  const std::string picture = icon.empty() ? std::string() : ResourcePath(icon);
  if (notify_) {
    notify_->setImage(picture);
    notify_->setText(text);
  } else {
    notify_ = UINotifyView::notifyViewWithImage(picture, text);
  }
  notify_->frame.x = (kWidth - notify_->frame.width) / 2;
  notify_->frame.y = (kHeight - notify_->frame.height) / 2;
  if (notify_->isAnimating()) return;
  view_->AddSubview(notify_);
  notify_->presentWithDuration(1.0, 0.5, view_.get(), nullptr);
  // The removal takes over the shared timer_, so a start of onTimer still pending from
  // selectBtnClick would be cancelled here.
  if (timer_ != 0) lb::Timers::Main().Cancel(timer_);
  std::weak_ptr<bool> alive = alive_;
  timer_ = lb::Timers::Main().After(1100, [this, alive] {
    if (auto a = alive.lock(); a && *a) {
      timer_ = 0;
      removeNotifyView();
    }
  });
}

void SetHeadImageViewController::StopNotify() {
  if (!notify_) return;
  notify_->RemoveAllAnimations();
  notify_->RemoveFromSuperview();
  notify_.reset();
}

// The panel is gone before the delegate is asked, and nothing may follow that call, since closing
// the screen can destroy this object.
void SetHeadImageViewController::removeNotifyView() {
  StopNotify();
  if (isCancelled_ && delegate_ != nullptr) delegate_->didCancelled(seq_);
}

// [SECTION] RWUiKit

RWUiKit::RWUiKit(const std::string& appId) : appId_(appId) {}

// The hand-over timer holds a bare pointer to the kit. It is cancelled here as well because
// closeWindow returns at once when there is no window.
RWUiKit::~RWUiKit() {
  if (timer_ != 0) lb::Timers::Main().Cancel(timer_);
  closeWindow();
}

// The screen in the window comes before the one handed out; null when there is neither.
SetHeadImageViewController* RWUiKit::headImageViewController() const {
  return root_ ? root_.get() : headImageViewController_.get();
}

// Refuses an empty picture, and also a second window while one is open. True means the screen is
// up, not that the picture is on it yet: that follows with the timer.
bool RWUiKit::popSetHeadImageViewWnd(setHeadImageDelegate* delegate, const lb::picture::Rgba& image,
                                     const std::string& fileName, const std::optional<std::string>& userNick) {
  if (image.width <= 0 || image.height <= 0 || window_) return false;
  // The screen is portrait: its 320 x 480 space is drawn at the overlay's
  // full height, centred, on black.
  const lb::OverlaySize screen = lb::OverlayStack::Get().ScreenSize();
  window_ = std::make_shared<lb::OverlayView>(lb::OverlayRect{0, 0, screen.width, screen.height});
  window_->backgroundColor = kBlack;
  root_ = std::make_unique<SetHeadImageViewController>(delegate, fileName, appId_);
  const std::shared_ptr<lb::OverlayView>& view = root_->view();
  const double scale = screen.height / SetHeadImageViewController::kHeight;
  // The frame keeps the unscaled 320 x 480 size and only its middle is matched to the screen's. On
  // a 1600 x 960 screen it sits at (640, 240) and scale is 2.
  view->frame = {(screen.width - SetHeadImageViewController::kWidth) / 2,
                 (screen.height - SetHeadImageViewController::kHeight) / 2, SetHeadImageViewController::kWidth,
                 SetHeadImageViewController::kHeight};
  view->scale = scale;
  window_->AddSubview(view);
  lb::OverlayStack::Get().AddRoot(window_, lb::kLevelNormal);
  RWDataReport::reportData(0, std::string("10653"), appId_, std::nullopt);
  StartHandOver(10, image, userNick);
  LB_LOG("RWUiKit::popSetHeadImageViewWnd: the head-picture screen opened for a %dx%d picture", image.width,
         image.height);
  return true;
}

// The kit keeps ownership of the returned screen. The pointer ends with the next successful call,
// with doClose or with the kit, and the caller has to place the view itself.
SetHeadImageViewController* RWUiKit::getHeadImageViewController(setHeadImageDelegate* delegate,
                                                                const lb::picture::Rgba& image,
                                                                const std::string& fileName,
                                                                const std::optional<std::string>& userNick) {
  if (image.width <= 0 || image.height <= 0) return nullptr;
  headImageViewController_ = std::make_unique<SetHeadImageViewController>(delegate, fileName, appId_);
  headImageViewController_->view();
  RWDataReport::reportData(0, std::string("10653"), appId_, std::nullopt);
  StartHandOver(100, image, userNick);
  return headImageViewController_.get();
}

// Both ways of opening share one timer, so a new hand-over replaces one still waiting. The picture
// is copied because the caller's reference may be gone when the timer fires; the shared pointer
// spares further copies of the pixels along with the callback.
void RWUiKit::StartHandOver(int64_t delayMs, const lb::picture::Rgba& image, const std::optional<std::string>& nick) {
  if (timer_ != 0) lb::Timers::Main().Cancel(timer_);
  // The screen builds its views first; the picture follows.
  auto picture = std::make_shared<lb::picture::Rgba>(image);
  timer_ = lb::Timers::Main().After(delayMs, [this, picture, nick] {
    timer_ = 0;
    onTimerSetPic(*picture, nick);
  });
}

void RWUiKit::onTimerSetPic(const lb::picture::Rgba& image, const std::optional<std::string>& nick) {
  // Looked up when the timer fires, not when it was set, as the screen may have been closed in
  // between.
  SetHeadImageViewController* target = headImageViewController();
  if (target == nullptr) return;
  // No name leaves the screen's name as it is, rather than clearing it.
  if (nick) target->setNick(nick);
  target->setImage(image);
}

// One web view kit is kept and reused: later calls load the new address into it instead of making
// another.
bool RWUiKit::popWebViewWnd(const std::string& url, const std::string& webTitle, RWWebViewKitDelegate* delegate) {
  if (webViewKit_) {
    webViewKit_->openWithUrl(url, webTitle, delegate);
  } else {
    webViewKit_ = std::make_unique<RWWebViewKit>(url, webTitle, delegate);
    webViewKit_->open();
  }
  return true;
}

bool RWUiKit::setViewControllerData(const Json& data) {
  if (data.is_null()) return false;
  SetHeadImageViewController* target = headImageViewController();
  return target != nullptr && target->setViewControllerData(data);
}

bool RWUiKit::setViewControllerResponse(const APIResponse* response) {
  if (response == nullptr) return false;
  SetHeadImageViewController* target = headImageViewController();
  return target != nullptr && target->setViewControllerResponse(response);
}

// Takes down both kinds of screen, while closeWindow leaves the handed-out one alive.
void RWUiKit::doClose() {
  if (window_) closeWindow();
  headImageViewController_.reset();
}

void RWUiKit::closeWindow() {
  if (!window_) return;
  // Has to come before root_ is reset, since the code sent depends on whether the screen was given
  // a name.
  if (root_) RWDataReport::reportData(0, std::string(root_->nick().empty() ? "10661" : "10659"), appId_, std::nullopt);
  // The window leaves the overlay stack and lets go of its subviews before the screen that owns
  // those views is destroyed.
  lb::OverlayStack::Get().RemoveRoot(window_.get());
  window_->RemoveAllSubviews();
  window_.reset();
  root_.reset();
  // Stops a picture that has not been handed over yet from reaching a screen opened later.
  if (timer_ != 0) lb::Timers::Main().Cancel(timer_);
  timer_ = 0;
  LB_LOG("RWUiKit::closeWindow: the head-picture screen closed");
}
