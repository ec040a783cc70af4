/*
 * Builds the pause or stop window: a looping picture gallery over a row of buttons, or, without
 * advertisements, a title over a column of buttons. The buttons come from a settings file, with
 * one close button as the fallback, and a press passes the button's tag to the platform's
 * observer. The gallery shows a list of any length with three picture views, which sort moves to
 * the pages around the shown one. A timer drives autoScroll, whose end runs the same page handling
 * as a scroll by hand.
 */
#include "sdk/game/advertisement_alert_view.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/app_info.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/plist_file.h"
#include "platform/timers.h"
#include "sdk/game/announcement_config.h"
#include "sdk/game/customize_view.h"
#include "sdk/game/lq_common_methods.h"
#include "sdk/game/lq_platform.h"
#include "sdk/game/orvik_logger.h"

namespace {

constexpr uint32_t kButtonAreaColor = 0xFFF1F1F1;  // 241/255 grey
constexpr uint32_t kSeparatorColor = 0xFFD9D9D9;   // 217/255 grey
// The dots stand on the window's white under the picture.
constexpr uint32_t kDotOn = 0xFF2F7DD1;
constexpr uint32_t kDotOff = 0xFFC2C8D0;
constexpr double kDot = 6, kDotStep = 12;

// The pointer leads into dict and lives as long as that entry; null means the key is missing or
// its value is no string.
const std::string* StringAt(const nlohmann::json& dict, const char* key) {
  auto it = dict.find(key);
  return it != dict.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- gallery

ImageGalleryView::ImageGalleryView(lb::OverlayRect f) : lb::OverlayView(f) {
  const double w = f.width, h = f.height;
  dotsTop_ = h - 10 - 10;
  pageCtl = std::make_shared<lb::OverlayView>(lb::OverlayRect{w / 2 - 15, dotsTop_, 30, 10});
  pageCtl->hidden = true;
  pageCtl->userInteraction = false;
  AddSubview(pageCtl);
  picScrollView = std::make_shared<lb::OverlayScroll>(bounds());
  picScrollView->clipsToBounds = true;
  AddSubview(picScrollView);
  // Three views side by side, each half as high as wide. They join the scroll view in setImgList,
  // and just as many as there are pictures.
  for (int i = 0; i < 3; ++i) {
    Page page;
    page.source = std::make_unique<ImageURLView>(ViewFrame{i * w, 0, w, w / 2});
    page.image = std::make_shared<lb::OverlayImage>(lb::OverlayRect{i * w, 0, w, w / 2});
    page.image->clipsToBounds = true;
    page.image->userInteraction = false;
    imgViews.push_back(std::move(page));
  }
  // The whole gallery is one tap target.
  auto tap = std::make_shared<lb::OverlayButton>(bounds());
  tap->name = "adPicture";
  AddSubview(tap);
  // The button lives inside the gallery: the gallery outlives its press.
  tap->action = [this] { didTap(); };
  // Moved behind the scroll view and the tap button in the order of subviews. The dots take no
  // input themselves.
  pageCtl->RemoveFromSuperview();
  AddSubview(pageCtl);
  clipsToBounds = true;
  // The list is still empty here; autoScroll returns at once until there is one.
  startTimer();
}

ImageGalleryView::~ImageGalleryView() { stopTimer(); }

std::string ImageGalleryView::PicturePath(const AdvertisementInfo& ad) {
  // A local copy of the picture wins over its address, and with neither the path is empty.
  std::optional<std::string> local = ad.getPicLocalPath();
  if (local && !local->empty()) return *local;
  return ad.adPicUrl.value_or("");
}

void ImageGalleryView::Place(size_t view, unsigned page) {
  Page& p = imgViews[view];
  // The view moves even for a page beyond the list; just its picture is left as it was.
  p.image->frame.x = page * frame.width;
  if (page >= imgList.size()) return;
  p.source->setUrlPath(PicturePath(imgList[page]));
  p.image->picturePath = p.source->ShownPicture();
}

void ImageGalleryView::setImgList(const std::vector<AdvertisementInfo>& ads) {
  const auto same = [](const AdvertisementInfo& a, const AdvertisementInfo& b) { return a.adID == b.adID; };
  // Ids and their order decide, so handing in the same list again does not throw the player back
  // to the first page. listSet_ lets a first, empty list through.
  if (listSet_ && ads.size() == imgList.size() && std::equal(ads.begin(), ads.end(), imgList.begin(), same)) return;
  listSet_ = true;
  imgList = ads;
  const double w = frame.width;
  picScrollView->contentSize = {w * ads.size(), frame.height};
  for (size_t i = 0; i < ads.size() && i < 3; ++i) {
    Page& p = imgViews[i];
    // The raw pointer is fine in the callback because the source itself holds that callback; the
    // image is held weakly, as it may go first.
    ImageURLView* source = p.source.get();
    std::weak_ptr<lb::OverlayImage> image = p.image;
    source->onPictureChanged = [source, image] {
      if (auto img = image.lock()) img->picturePath = source->ShownPicture();
    };
    // Comes after the callback is set, so a picture that changes during the request is not missed.
    Place(i, static_cast<unsigned>(i));
    if (p.image->superview() == nullptr) picScrollView->AddSubview(p.image);
  }
  ShowDots(static_cast<unsigned>(ads.size()), 0);
  // layoutSubviews does nothing without this flag; with it the gallery goes back to the first
  // page.
  needRefresh = true;
  // Lets the first page of the new list be reported even if the same page number was reported
  // last.
  reported_.reset();
  layoutSubviews();
}

void ImageGalleryView::ShowDots(unsigned count, unsigned current) {
  pageCtlCurrent_ = current;
  pageCtl->hidden = count <= 1;
  // Dots are rebuilt when their number changes; otherwise just the colours change.
  if (pageCtl->subviews().size() != count) {
    pageCtl->RemoveAllSubviews();
    // Four dots need 4 * 12 = 48 points and start at 3, 15, 27 and 39. Two need 24, so the width
    // stays 30 and they start at 6 and 18.
    const double width = std::max(30.0, count * kDotStep);
    pageCtl->frame = {dotsLeft_ + (frame.width - width) / 2, dotsTop_, width, 10};
    const double left = (width - count * kDotStep) / 2 + (kDotStep - kDot) / 2;
    for (unsigned i = 0; i < count; ++i)
      pageCtl->AddSubview(std::make_shared<lb::OverlayView>(lb::OverlayRect{left + i * kDotStep, 2, kDot, kDot}));
  }
  for (unsigned i = 0; i < count; ++i) pageCtl->subviews()[i]->backgroundColor = i == current ? kDotOn : kDotOff;
}

void ImageGalleryView::placeDots(lb::OverlayView& host, double top) {
  // Turns the x from the gallery's coordinates into the host's. Taking off the old dotsLeft_ makes
  // a second call harmless: with the gallery at 10 the first adds 10, the next 10 - 10 = 0.
  // ShowDots uses the stored left and top from then on.
  pageCtl->frame.x += frame.x - dotsLeft_;
  pageCtl->frame.y = top;
  dotsLeft_ = frame.x;
  dotsTop_ = top;
  pageCtl->RemoveFromSuperview();
  host.AddSubview(pageCtl);
}

void ImageGalleryView::setLoopTime(double seconds) {
  // Zero or less selects the default in startTimer.
  loopTime = seconds;
  startTimer();
}

void ImageGalleryView::startTimer() {
  // Stops the running timer first, so at most one is active and the new interval counts from now.
  stopTimer();
  const double seconds = loopTime > 0 ? loopTime : kDefaultLoopSeconds;
  // Cancelled by the destructor, so the gallery is there when it fires.
  timer_ = lb::Timers::Main().Every(static_cast<int64_t>(seconds * 1000), [this] { autoScroll(); }, false);
}

void ImageGalleryView::stopTimer() {
  if (timer_ != 0) lb::Timers::Main().Cancel(timer_);
  timer_ = 0;
}

unsigned ImageGalleryView::shownPage() const {
  const double w = frame.width;
  if (w <= 0 || picScrollView->offsetX <= 0) return 0;
  // Rounds down: with a width of 300, an offset of 299 is still page 0 and 300 is page 1.
  return static_cast<unsigned>(picScrollView->offsetX / w);
}

void ImageGalleryView::autoScroll() {
  const unsigned count = static_cast<unsigned>(imgList.size());
  if (count == 0) return;
  unsigned next = shownPage() + 1;
  // After the last page the gallery returns to the start: with three pictures and page 2 shown,
  // next is 3, so x and next both become 0. x must be worked out before next is reset.
  const double x = next >= count ? 0 : next * frame.width;
  if (next >= count) next = 0;
  // Tells sort to take over the new page itself; after a drag setPos does that.
  autoScrolling = true;
  ShowDots(count, next);
  lb::OverlayAnimation move;
  move.property = lb::OverlayAnimation::kOffsetX;
  move.from = picScrollView->offsetX;
  move.to = x;
  move.durationMs = kScrollMs;
  // The completion may run after the gallery is gone, so it touches this only if the weak pointer
  // still locks.
  std::weak_ptr<lb::OverlayView> weak = weak_from_this();
  move.completion = [this, weak](bool) {
    if (weak.lock()) scrollViewDidScroll();
  };
  picScrollView->RemoveAllAnimations();
  picScrollView->Animate(std::move(move));
}

void ImageGalleryView::scrollViewDidScroll() {
  const unsigned p = shownPage();
  sort(p);
  // Counted once each time a page comes to show, not for every step of
  // its movement.
  if (p < imgList.size() && reported_ != p) {
    reported_ = p;
    // Kind 1 is sent for a picture shown, kind 2 in didTap for one opened.
    LQCommonMethods::reportAdEvent(1, imgList[p].adID);
  }
}

void ImageGalleryView::scrollViewWillBeginDragging() {
  OrvikLogf("%s*** scrollViewWillBeginDragging", "-[ImageGalleryView scrollViewWillBeginDragging:]");
}

void ImageGalleryView::scrollViewDidEndDragging(bool willDecelerate) {
  // While the scroll view still glides, scrollViewDidEndDecelerating finishes the work instead.
  if (willDecelerate) return;
  // Restarted so the page reached by hand stays for a full interval.
  startTimer();
  setPos();
}

void ImageGalleryView::scrollViewDidEndDecelerating() {
  startTimer();
  setPos();
}

void ImageGalleryView::setPos() {
  const unsigned p = shownPage();
  ShowDots(static_cast<unsigned>(imgList.size()), p);
  // Recorded after the move, since sort compares the shown page with this one to find the
  // direction.
  currentScrollPage = p;
}

void ImageGalleryView::layoutSubviews() {
  if (!needRefresh) return;
  picScrollView->RemoveAllAnimations();
  picScrollView->offsetX = 0;
  ShowDots(static_cast<unsigned>(imgList.size()), 0);
  needRefresh = false;
}

void ImageGalleryView::sort(unsigned p) {
  const unsigned c = currentScrollPage;
  const unsigned count = static_cast<unsigned>(imgList.size());
  if (p == c) return;
  // The shown page and its neighbours, nearest to the old side first. Going from page 1 to 2 of
  // five asks for 1, 2 and 3; views at 0, 1 and 2 cover the first two, and the one at 0 moves to
  // 3.
  std::vector<long> pages;
  if (p < c) {
    pages = {static_cast<long>(p) + 1, static_cast<long>(p), static_cast<long>(p) - 1};
  } else if (p - 1 < count) {
    pages = {static_cast<long>(p) - 1, static_cast<long>(p), static_cast<long>(p) + 1};
  }
  for (long page : pages) {
    // Neighbours before the first or after the last page get no view.
    if (page < 0 || page >= static_cast<long>(count)) continue;
    // In a jump from page 4 back to 0, views at 2, 3 and 4 are asked for pages 1 and 0: the one at
    // 4 goes to 1, then the one at 3 to 0.
    const size_t view = resortImgView(static_cast<unsigned>(page), p < c);
    Place(view, static_cast<unsigned>(page));
  }
  if (autoScrolling) {
    currentScrollPage = p;
    autoScrolling = false;
  }
}

size_t ImageGalleryView::resortImgView(unsigned page, bool leftDirection) {
  const double w = frame.width;
  auto pageOf = [w](const Page& v) { return w > 0 ? static_cast<long>(v.image->frame.x / w) : 0L; };
  size_t pick = 0;
  for (size_t i = 0; i < imgViews.size(); ++i) {
    // A view already at the page is kept, which avoids moving a picture that is in sight.
    if (pageOf(imgViews[i]) == static_cast<long>(page)) return i;
    // Otherwise the view farthest behind the movement is taken: the highest page when going left,
    // the lowest when going right.
    const bool better = leftDirection ? pageOf(imgViews[i]) > pageOf(imgViews[pick])
                                      : pageOf(imgViews[i]) < pageOf(imgViews[pick]);
    if (better) pick = i;
  }
  // Moved at once, because the next call in sort's loop reads the positions again.
  imgViews[pick].image->frame.x = page * w;
  return pick;
}

void ImageGalleryView::didTap() {
  const unsigned page = shownPage();
  if (page >= imgList.size()) return;
  const AdvertisementInfo& ad = imgList[page];
  // A picture without a jump address ignores the tap: the window stays open and nothing is
  // reported.
  if (!ad.adJumpUrl || ad.adJumpUrl->empty()) return;
  // Keeps the gallery alive until this call returns, even if dismissing the alert drops the window
  // that holds it.
  std::shared_ptr<lb::OverlayView> keep = shared_from_this();
  const std::string url = *ad.adJumpUrl;
  const std::string id = ad.adID;
  // Closing the alert may end this gallery: take what is needed first.
  if (AHAlertView* alert = AHAlertView::getPopedView()) alert->dismiss();
  LQPlatform::GetInstance()->LQOpenUrl(url.c_str());
  LQCommonMethods::reportAdEvent(2, id);
}

// ---------------------------------------------------------------- window

std::optional<nlohmann::json> AdvertisementAlertView::getConfigData() {
  const std::string path = lb::AppInfo::PathOf(LQCommonMethods::AdConfigPath());
  // A missing file is passed over without a log line, one that does not parse is logged; both lead
  // to the single close button.
  if (!std::ifstream(path).good()) return std::nullopt;
  std::optional<nlohmann::json> root = lb::ReadPlistFile(path);
  if (!root || !root->is_object()) {
    LB_LOG("AdvertisementAlertView: %s does not parse; one close button instead", LQCommonMethods::AdConfigPath().c_str());
    return std::nullopt;
  }
  return root;
}

std::shared_ptr<AdvertisementBtn> AdvertisementAlertView::MakeButton(const nlohmann::json* d, lb::OverlayRect f) {
  auto btn = std::make_shared<AdvertisementBtn>(f);
  AdvertisementBtn* raw = btn.get();
  // Made while the window is built, before anything shares it: the window
  // holds its buttons, so it is there when one is pressed.
  btn->action = [this, raw] { tapBtn(*raw); };
  // No entry means the fallback button, which carries the resume tag.
  if (d == nullptr) {
    btn->setBtnTag(kResumeTag);
    btn->title = CloseTitle();
    btn->backgroundColor = 0xFF2F7DD1;
  } else {
    if (const std::string* tag = StringAt(*d, "tag")) {
      btn->setBtnTag(*tag);
      // The game's own tags take their words from the captions, in the
      // player's language; a title in the file still wins.
      if (*tag == kResumeTag) btn->title = lb::CaptionText(lb::Caption::kResumeGame);
      if (*tag == kExitTag) btn->title = lb::CaptionText(lb::Caption::kQuit);
    }
    if (const std::string* color = StringAt(*d, "bgColor"); color && !color->empty())
      btn->backgroundColor = AnnouncementViewConfig::getColorWithStr(*color, 1.0).ToArgb();
    if (const std::string* image = StringAt(*d, "image"); image && lb::IsSafeComponent(*image)) {
      const std::string folder = lb::AppInfo::PathOf(LQCommonMethods::AdConfigPath());
      // Keeps the folder with its slash: "Ad/x.plist" gives "Ad/" plus the image name. Without a
      // slash rfind + 1 wraps to 0 and the folder is empty.
      const std::string file = folder.substr(0, folder.rfind('/') + 1) + *image;
      // An image that cannot be opened leaves the button without a picture, and its colour and
      // title still apply.
      if (std::ifstream(file).good()) {
        btn->picture = file;
        btn->capLeft = 6;
        btn->capTop = 6;
      }
    }
    if (const std::string* title = StringAt(*d, "title"); title && !title->empty()) btn->title = *title;
  }
  btn->titleSize = 20;
  buttons.push_back(btn);
  bottomView->AddSubview(btn);
  return btn;
}

AdvertisementAlertView::AdvertisementAlertView(lb::OverlayRect f, const std::vector<AdvertisementInfo>& ads, int type) {
  frame = f;
  const double W = f.width;
  backgroundColor = 0xFFFFFFFF;
  clipsToBounds = true;
  std::optional<nlohmann::json> config = getConfigData();
  // Type 2 selects the stop list; any other value selects the pause list.
  const char* key = type == 2 ? "AD_STOP" : "AD_PAUSE";
  const nlohmann::json* list = nullptr;
  if (config) {
    auto it = config->find(key);
    // Points into config, which must therefore outlive the button loops below. A value that is no
    // array counts as missing.
    if (it != config->end() && it->is_array()) list = &*it;
  }
  bottomView = std::make_shared<lb::OverlayScroll>();
  bottomView->backgroundColor = kButtonAreaColor;
  bottomView->clipsToBounds = true;
  if (!ads.empty()) {
    // With W = 320 the picture is 300 x 150 and ends at 160; the buttons start at 170 and are 70
    // high, so the window is 240 high.
    contentView = std::make_shared<ImageGalleryView>(lb::OverlayRect{10, 10, W - 20, (W - 20) / 2});
    contentView->setImgList(ads);
    std::vector<AdvertisementPosInfo> positions = AdvertisementDBHelper::getPauseAdPosInfo();
    // The last position entry sets the pace; with none, 0 selects the gallery's default.
    contentView->setLoopTime(positions.empty() ? 0 : positions.back().loopInternal);
    AddSubview(contentView);
    contentViews.push_back(contentView);
    // In the 10 points between the picture and the buttons.
    contentView->placeDots(*this, contentView->frame.MaxY());
    bottomView->frame = {0, contentView->frame.MaxY() + 10, W, 70};
    AddSubview(bottomView);
    if (list != nullptr) {
      // An empty list counts as one to avoid dividing by zero.
      const double n = list->empty() ? 1 : static_cast<double>(list->size());
      // With W = 320 and two entries each slot is 155 wide: buttons of 145 at 10 and 165. An entry
      // that is no object still counts in n but takes no slot, so the row ends earlier.
      const double u = (W - 10) / n;
      double x = 5;
      for (const nlohmann::json& d : *list) {
        if (!d.is_object()) continue;
        MakeButton(&d, {x + 5, 10, u - 10, 50});
        x += u;
      }
      bottomView->contentSize = {x, 70};
    } else {
      MakeButton(nullptr, {5, 10, W - 10, 50});
    }
    bottomView->frame.height = 70;
    size_ = {W, bottomView->frame.MaxY()};
  } else {
    auto title = std::make_shared<CustomizeView>(lb::OverlayRect{0, 0, W, 50}, -1, 0);
    title->tag = kTitleTag;
    auto label = std::make_shared<lb::OverlayLabel>(title->bounds());
    label->text = PausedTitle();
    label->fontSize = 20;
    label->textColor = 0xFF000000;
    label->align = lb::OverlayLabel::kCentre;
    label->lines = 0;
    title->AddSubview(label);
    AddSubview(title);
    contentViews.push_back(title);
    bottomView->frame = {0, title->frame.MaxY(), W, f.height - title->frame.height};
    AddSubview(bottomView);
    double y = 20;
    if (list != nullptr) {
      for (const nlohmann::json& d : *list) {
        if (!d.is_object()) continue;
        // Each button starts 15 under the one before: two entries fill 20 to 80 and 95 to 155,
        // leaving y at 170.
        y = MakeButton(&d, {15, y, W - 30, 60})->frame.MaxY() + 15;
      }
    } else {
      y = MakeButton(nullptr, {15, 20, W - 30, 50})->frame.MaxY() + 15;
    }
    // Buttons that do not fit scroll inside the given height; otherwise the area shrinks to them,
    // and the window with it.
    if (y > bottomView->frame.height)
      bottomView->contentSize = {bottomView->frame.width, y};
    else
      bottomView->frame.height = y;
    // The 50 is the height of the title above the buttons.
    size_ = {W, bottomView->frame.height + 50};
  }
  // The final height follows from the contents, not from the frame passed in.
  frame.height = size_.height;
  // Lies on the last point above the button area and is added after it.
  separator = std::make_shared<lb::OverlayView>(lb::OverlayRect{0, bottomView->frame.y - 1, W, 1});
  separator->backgroundColor = kSeparatorColor;
  separator->userInteraction = false;
  AddSubview(separator);
  verticalViewFrame = horizontalViewFrame = {f.x, f.y, size_.width, size_.height};
}

AdvertisementAlertView::~AdvertisementAlertView() {
  // The gallery can outlive the window while didTap holds it, so its timer is stopped here as
  // well.
  if (contentView) contentView->stopTimer();
}

void AdvertisementAlertView::tapBtn(AdvertisementBtn& button) {
  LQADObserver* observer = LQPlatform::GetInstance()->LQGetADObserver();
  if (observer == nullptr) return;
  // A button without a tag reports an empty string. The tag is copied, so the callback does not
  // depend on the button.
  const std::string tag = button.btnTag.value_or("");
  observer->OnADButtonClick(tag);
}
