/*
 * Turns page text into a drawn, scrollable view by passing state between the main thread and two
 * workers. Relayout and StartWaitingLayout decide when StartLayout may copy the page's state to
 * the layout worker, and Adopt installs the result on the main thread and starts the fetches it
 * reports missing. What arrives goes into pictures_ or styleSheets_ and leads back to Relayout, so
 * a page settles over several rounds. Results from a page left behind are told apart by
 * generation_, pictureEpoch_, the shared cancel flag and alive_. Typed text lives beside the
 * layout in typed_, so a new layout does not lose it.
 */
#include "platform/page/page_view.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/captions.h"
#include "platform/log.h"
#include "platform/page/page_engine.h"
#include "platform/page/page_fonts.h"
#include "platform/page/page_pictures.h"
#include "platform/page/page_raster.h"
#include "platform/paths.h"
#include "platform/picture_codec.h"
#include "platform/process_stats.h"
#include "platform/serial_queue.h"
#include "platform/strings.h"
#include "platform/timers.h"
#include "platform/utf8.h"
#include "platform/web_view.h"

namespace lb::page {

namespace {

constexpr uint32_t kPageBackground = 0xFFFFFFFF;

// One worker for every page's layouts (their pictures have their own,
// page_pictures.h).
SerialQueue& Worker() {
  static SerialQueue queue("page");
  return queue;
}

// The worker's own fonts, made again when the factory changes.
PageFonts& WorkerFonts() {
  // These statics have no lock, so this may be called only from jobs on Worker(); Snapshot makes
  // fonts of its own for that reason.
  static std::unique_ptr<PageFonts> fonts;
  static int serial = -1;
  if (!fonts || serial != FontsSerial()) {
    // The serial is read before the fonts are made, so a change that happens while they are being
    // made shows as a mismatch on the next call and they are made again.
    serial = FontsSerial();
    fonts = MakeFonts();
  }
  return *fonts;
}

std::string Trim(const std::string& s) {
  // The range [a, b) shrinks from both ends, and a string of nothing but spaces ends with a == b
  // and gives an empty result. The casts are needed because isspace is undefined for negative char
  // values.
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

}  // namespace

PageView::PageView(OverlayRect frame) : budget_(std::make_shared<PictureBudget>()) {
  view_ = std::make_shared<OverlayPage>(frame);
  view_->pictureBudget = budget_;
  view_->backgroundColor = kPageBackground;
  view_->clipsToBounds = true;
  // The window may hold view_ longer than this object lives, so the handlers keep a weak reference
  // and test it before they touch a member.
  std::weak_ptr<bool> alive = alive_;
  view_->onDrag = [this, alive](double, double dy) {
    if (alive.expired()) return;
    const int64_t now = Timers::Main().Now();
    // Moves at 1000 and 1100 ms belong to one drag; a next one at 1300 ms comes 200 ms later, past
    // kDragRestMs, and begins a new drag. The far negative start value of lastDragMs_ makes the
    // very first move a beginning.
    const bool begins = now - lastDragMs_ > kDragRestMs;
    lastDragMs_ = now;
    if (begins && onScrollBegin) onScrollBegin();
    // Tested again because onScrollBegin runs the window's code, which may have destroyed this
    // view.
    if (alive.expired()) return;
    // The sign turns round: dragging down (positive dy) brings the page's earlier part into view,
    // which is a smaller offset.
    ScrollBy(-dy);
    if (onScroll) onScroll(view_->offsetY);
  };
  view_->onTap = [this, alive](double x, double y) {
    if (!alive.expired()) Tap(x, y);
  };
  marks_ = std::make_shared<OverlayView>(view_->bounds());
  // The marks lie over the page, so they must let touches through or taps and drags would not
  // reach view_.
  marks_->userInteraction = false;
  view_->AddSubview(marks_);
}

// Jobs already queued still carry this pointer and find alive_ expired once the members are gone.
// What others hold for the view is undone here by hand: the text input sink, the transfers, the
// budget's bytes and the cache's holds on picture files.
PageView::~PageView() {
  *alive_ = false;
  if (gapTimer_ != 0) Timers::Main().Cancel(gapTimer_);
  Blur();
  CancelFetches();
  CancelLayout();
  ForgetPictures();
  view_->onDrag = nullptr;
  view_->onTap = nullptr;
}

void PageView::Show(const std::string& html, const std::string& url) {
  // Focus, typed text, fetches and layout all refer to the old page's field numbers or addresses,
  // so they are dropped before html_ and url_ change.
  Blur();
  CancelFetches();
  CancelLayout();
  typed_.clear();
  // A page keeps its pictures when it is shown again (a reload, a
  // script's change); another page lets them go.
  if (url != url_ || pictures_.size() > 256) ForgetPictures();
  // Sheets are keyed by resolved address and kept from page to page, so pages sharing a sheet
  // fetch it once; past 64 the whole store is emptied to bound it.
  if (styleSheets_.size() > 64) styleSheets_.clear();
  html_ = html;
  url_ = url;
  // From here on a layout started for the old text fails the generation test in StartLayout's
  // reply and is not adopted.
  ++generation_;
  saidCut_ = saidSizes_ = false;
  if (failure_) failure_->hidden = true;
  Relayout(false, true);
}

void PageView::Update(const std::string& html) {
  // Unchanged text costs no layout, and while the failure panel shows there is no page to change.
  // The generation stays as it is, so a layout already under way for this page is still adopted.
  if (html == html_ || ShowsFailure()) return;
  html_ = html;
  Relayout(true);
}

void PageView::Clear() {
  Blur();
  CancelFetches();
  CancelLayout();
  typed_.clear();
  // Swapping with an empty string frees the buffer, where clear() would keep its capacity.
  std::string().swap(html_);
  ForgetPictures();
  ++generation_;
  saidCut_ = saidSizes_ = false;
  view_->layout.reset();
  view_->offsetY = 0;
  view_->fieldTexts.clear();
  // With the layout gone this just removes the old marks.
  PlaceMarks();
}

void PageView::ShowFailure(const std::string& text) {
  Clear();
  // The panel is built at the first failure and then reused, so its size and place follow the
  // frame of that moment. A 400 by 600 frame gives a 360 wide panel at x 20, y 200.
  if (!failure_) {
    const double w = std::min(560.0, view_->frame.width - 40), h = 200;
    failure_ = std::make_shared<OverlayView>(
        OverlayRect{(view_->frame.width - w) / 2, std::max(10.0, (view_->frame.height - h) / 2), w, h});
    failure_->backgroundColor = 0xFFF1F1F1;
    failureLbl_ = std::make_shared<OverlayLabel>(OverlayRect{20, 20, w - 40, 90});
    failureLbl_->fontSize = 20;
    failureLbl_->textColor = 0xFF333333;
    failureLbl_->align = OverlayLabel::kCentre;
    failureLbl_->lines = 0;
    failure_->AddSubview(failureLbl_);
    auto retry = std::make_shared<OverlayButton>(OverlayRect{(w - 180) / 2, 124, 180, 52});
    retry->name = "btnPageRetry";
    retry->title = CaptionText(Caption::kReload);
    retry->backgroundColor = 0xFF2F80ED;
    retry->pressedBackgroundColor = 0xFF1C5FB8;
    std::weak_ptr<bool> alive = alive_;
    retry->action = [this, alive] {
      if (alive.expired()) return;
      // Hidden before onRetry runs, because Update ignores new text and PlaceMarks places nothing
      // while the panel shows.
      failure_->hidden = true;
      if (onRetry) onRetry();
    };
    failure_->AddSubview(retry);
    view_->AddSubview(failure_);
  }
  failureLbl_->text = text;
  failure_->hidden = false;
}

bool PageView::ShowsFailure() const { return failure_ && !failure_->hidden; }

// The label keeps its text after the panel is hidden, so this returns the last failure's text, not
// a sign that one is showing; ShowsFailure tells that.
std::string PageView::FailureText() const { return failureLbl_ ? failureLbl_->text : std::string(); }

void PageView::Relayout(bool keepScroll, bool now) {
  // Only the newest text is laid out next: a page that changes every frame
  // keeps one layout under way and one text waiting, not a queue.
  waitingKeepsScroll_ = layoutWaiting_ ? waitingKeepsScroll_ && keepScroll : keepScroll;
  layoutWaiting_ = true;
  // Clearing laidOut_ switches off the gap test for the next start; a layout still running must
  // report back first all the same.
  if (now) laidOut_ = false;
  StartWaitingLayout();
}

// Called from Relayout, from the gap timer and when a layout ends. It does nothing unless one is
// waiting and none runs, so an extra call does no harm.
void PageView::StartWaitingLayout() {
  if (!layoutWaiting_ || layoutRunning_) return;
  const int64_t now = Timers::Main().Now();
  // If the last layout began at 1000 ms and it is now 1100, the timer is set for 150 ms; requests
  // made meanwhile find it scheduled and add no second one.
  if (laidOut_ && now < lastLayoutMs_ + kRelayoutGapMs) {
    if (gapTimer_ == 0 || !Timers::Main().IsScheduled(gapTimer_)) {
      std::weak_ptr<bool> alive = alive_;
      gapTimer_ = Timers::Main().After(lastLayoutMs_ + kRelayoutGapMs - now, [this, alive] {
        if (alive.expired()) return;
        gapTimer_ = 0;
        StartWaitingLayout();
      });
    }
    return;
  }
  layoutWaiting_ = false;
  laidOut_ = true;
  lastLayoutMs_ = now;
  StartLayout(waitingKeepsScroll_);
}

void PageView::StartLayout(bool keepScroll) {
  // Captured on the main thread and compared when the result returns, since Show or Clear may have
  // moved generation_ on in between.
  const uint64_t generation = generation_;
  layoutRunning_ = true;
  ++layoutsStarted_;
  ++layingOut_;
  // The worker reads these copies and not the members, which the main thread goes on changing. The
  // cancel flag alone is shared, so that CancelLayout can reach a layout already running.
  auto input = std::make_shared<LayoutInput>();
  input->html = html_;
  input->baseUrl = url_;
  input->width = static_cast<int>(view_->frame.width);
  input->height = static_cast<int>(view_->frame.height);
  input->pictures = pictures_;
  input->styleSheets = styleSheets_;
  input->cancelled = layoutCancel_;
  std::weak_ptr<bool> alive = alive_;
  Worker().Async([this, alive, input, generation, keepScroll] {
    std::shared_ptr<const PageLayout> layout;
    if (!alive.expired() && !LayoutsAbandoned() && !input->cancelled->load()) layout = LayOut(*input, WorkerFonts());
    // The page's text goes with the worker's copy, not with the frame.
    std::string().swap(input->html);
    // A layout no one waits for (its page left, its window closed) is let
    // go here, and what it took goes back to the system as it ends: the
    // window gave its memory back before this layout was done.
    if (layout && (input->cancelled->load() || alive.expired()) && !LayoutsAbandoned()) {
      layout.reset();
      ReturnFreeMemory();
    }
    // Posted even when no layout came of it, because layoutRunning_ is reset here; without that no
    // waiting layout could start again.
    Timers::PostToMain([this, alive, layout, generation, keepScroll] {
      if (alive.expired()) return;
      --layingOut_;
      layoutRunning_ = false;
      // Every finished layout of the page shown is newer than the one drawn.
      if (layout && !LayoutsAbandoned() && generation == generation_) Adopt(layout, keepScroll);
      StartWaitingLayout();
    });
  });
}

void PageView::Adopt(std::shared_ptr<const PageLayout> layout, bool keepScroll) {
  // Read before the layout is replaced; ScrollTo then clamps it to the new page's height, so a
  // page that became shorter ends at its last screenful.
  const double offset = keepScroll ? view_->offsetY : 0;
  if (layout->trimmed && !saidCut_) {
    saidCut_ = true;
    Log("page: a page of %zu bytes was cut to be shown (too long, too large or nested too deep)", html_.size());
  }
  if (layout->sizesHeld && !saidSizes_) {
    saidSizes_ = true;
    Log("page: %s asks for font sizes past %d px; they are drawn at %d px", HostForLog(url_).c_str(), kMaxFontSize,
        kMaxFontSize);
  }
  view_->layout = std::move(layout);
  ScrollTo(offset);
  // The texts are keyed by field index, so they must be rebuilt against the new layout's fields.
  UpdateFieldTexts();
  FetchStyleSheets(view_->layout->missingStyleSheets);
  FetchPictures(view_->layout->missingPictures);
  if (onChange) onChange();
}

bool PageView::StartFetch(const std::string& url, bool sheet) {
  http::Request request;
  request.url = url;
  request.maxBodyBytes = kMaxPictureBytes;
  request.idleTimeoutSeconds = WebView::kTimeoutSeconds;
  request.wholeTimeoutSeconds = WebView::kTimeoutSeconds;
  const int id = http::IsHttpUrl(url) ? http::Start(request, this) : 0;
  if (id == 0) return false;
  // The entry starts with nothing held of the budget; FetchPictures sets held for a picture, while
  // sheets leave it at zero.
  fetches_[id] = Fetch{url, {}, sheet};
  return true;
}

void PageView::FetchPictures(const std::vector<std::string>& urls) {
  int started = 0;
  bool waits = false;
  for (const std::string& url : urls) {
    // An entry counts even when its picture is empty, so an address that failed or is being
    // decoded is not fetched twice.
    if (pictures_.count(url) != 0) continue;
    if (std::any_of(fetches_.begin(), fetches_.end(), [&](const auto& f) { return f.second.url == url; })) continue;
    // Sheets under way count against this limit too. Addresses not reached get another chance when
    // a later layout still lists them as missing.
    if (static_cast<int>(fetches_.size()) >= kMaxPictures) break;
    // Room for the most a picture may bring, held until it is decoded:
    // the page fetches no faster than its pictures are decoded.
    if (!budget_->fetched.Take(kMaxPictureBytes)) {
      waits = true;
      break;
    }
    if (const std::optional<std::string> file = BundleFileOfUrl(url)) {
      std::string bytes;
      if (!ReadWholeFile(*file, &bytes, kMaxPictureBytes)) bytes.clear();
      // The full 4 MB was taken above, so a 1 MB file gives 3 MB back at once and the last 1 MB
      // when PictureArrived's job is done with it.
      budget_->fetched.Give(kMaxPictureBytes - bytes.size());
      pictures_[url] = {};  // until the worker has looked at it
      PictureArrived(url, std::move(bytes));
      continue;
    }
    if (StartFetch(url, false)) {
      // The last entry of the map is the one just started only as long as each new transfer id is
      // larger than those under way.
      fetches_.rbegin()->second.held = kMaxPictureBytes;
      ++started;
    } else {
      budget_->fetched.Give(kMaxPictureBytes);
      // The empty entry marks the address as dealt with, or the next layout would bring it here
      // again.
      pictures_[url] = {};
    }
  }
  if (waits && !saidWaiting_) {
    saidWaiting_ = true;
    // Shifting by 20 turns bytes into whole megabytes: 12582912 is logged as 12.
    Log("page: pictures of %s wait for those fetched to be decoded (%llu MB held)", HostForLog(url_).c_str(),
        static_cast<unsigned long long>(budget_->fetched.Held() >> 20));
  }
  if (started > 0 && onChange) onChange();
}

void PageView::FetchStyleSheets(const std::vector<std::string>& urls) {
  int started = 0, read = 0;
  for (const std::string& url : urls) {
    if (styleSheets_.count(url) != 0) continue;
    if (std::any_of(fetches_.begin(), fetches_.end(), [&](const auto& f) { return f.second.url == url; })) continue;
    if (static_cast<int>(fetches_.size()) >= kMaxPictures) break;
    if (const std::optional<std::string> file = BundleFileOfUrl(url)) {
      std::string text;
      if (!ReadWholeFile(*file, &text, kMaxPictureBytes)) text.clear();
      styleSheets_[url] = std::move(text);
      ++read;
      continue;
    }
    if (StartFetch(url, true)) {
      ++started;
    } else {
      Log("page: a style sheet of a %s address is not fetched", url.substr(0, url.find(':')).c_str());
      // An empty sheet is stored so that the address counts as known and is not tried again.
      styleSheets_[url].clear();
    }
  }
  if (started > 0 && onChange) onChange();
  // Sheets read from the bundle (or refused) need no wait.
  if (read > 0 && !SheetsComing()) Relayout(true);
}

bool PageView::SheetsComing() const {
  return std::any_of(fetches_.begin(), fetches_.end(), [](const auto& f) { return f.second.sheet; });
}

void PageView::ForgetPictures() {
  // Entries without a path hold no file in the cache and have nothing to release.
  for (const auto& [url, picture] : pictures_)
    if (!picture.path.empty()) PictureCache::Get().Release(picture.path);
  pictures_.clear();
  // Both copies move together: the worker compares the shared one before it decodes, the main
  // thread compares pictureEpoch_ when the picture returns.
  liveEpoch_->store(++pictureEpoch_);
  picturesNotKept_ = 0;
  saidWaiting_ = false;
}

void PageView::CancelFetches() {
  for (const auto& [id, fetch] : fetches_) {
    http::Cancel(id);
    budget_->fetched.Give(fetch.held);
  }
  // With its entry gone, a transfer that still reports is not found by OnResponse, OnData or
  // OnDone and is ignored.
  fetches_.clear();
}

void PageView::CancelLayout() {
  layoutWaiting_ = false;
  layoutCancel_->store(true);
  // The old flag stays true for the layout that holds it, while layouts started later get a fresh
  // one; resetting the same flag would let the cancelled layout run on.
  layoutCancel_ = std::make_shared<std::atomic<bool>>(false);
}

void PageView::StyleSheetArrived(const std::string& url, std::string text) {
  styleSheets_[url] = std::move(text);
  if (onChange) onChange();
  // The look waits for every sheet; pictures come in on their own.
  if (!SheetsComing()) Relayout(true);
}

void PageView::OnResponse(int transfer, const http::Response& response) {
  auto it = fetches_.find(transfer);
  if (it != fetches_.end()) it->second.status = response.status;
}

void PageView::OnData(int transfer, const char* data, size_t size) {
  auto it = fetches_.find(transfer);
  if (it != fetches_.end()) it->second.bytes.append(data, size);
}

void PageView::OnDone(int transfer, bool ok, const std::string& error) {
  auto it = fetches_.find(transfer);
  if (it == fetches_.end()) return;
  // Taken out of the map first, because SheetsComing looks through fetches_ and would otherwise
  // count the sheet that has just finished.
  Fetch fetch = std::move(it->second);
  fetches_.erase(it);
  if (!ok || fetch.status < 200 || fetch.status > 299) {
    // An error page in place of a sheet would be read as rules.
    Log("page: a %s did not arrive (%s)", fetch.sheet ? "style sheet" : "picture",
        ok ? ("HTTP " + std::to_string(fetch.status)).c_str() : error.c_str());
    fetch.bytes.clear();
  }
  if (fetch.sheet) return StyleSheetArrived(fetch.url, std::move(fetch.bytes));
  // What came stays held until the worker has decoded it.
  budget_->fetched.Give(fetch.held - std::min<uint64_t>(fetch.held, fetch.bytes.size()));
  // Known until the worker has looked at it: a layout meanwhile (another
  // picture's) does not ask for it again.
  pictures_.emplace(fetch.url, PagePicture{});
  PictureArrived(fetch.url, std::move(fetch.bytes));
}

void PageView::PictureArrived(const std::string& url, std::string bytes) {
  // Pictures being decoded share the counter with layouts, so IsLayingOut stays true until they
  // are in.
  ++layingOut_;
  const uint64_t epoch = pictureEpoch_;
  const int areaWidth = static_cast<int>(view_->frame.width);
  std::weak_ptr<bool> alive = alive_;
  // Moved, not copied, to the worker, and handed back to the budget once
  // decoded (or not decoded at all: a page left meanwhile).
  auto fetched = std::make_shared<std::string>(std::move(bytes));
  OnPictureWorker([this, alive, url, fetched, epoch, areaWidth, budget = budget_, live = liveEpoch_] {
    // Its destructor runs on each way out of the job, so the budget gets its bytes back whether
    // the picture was decoded or skipped. Give must come before the swap, which leaves the size at
    // zero. The budget is held by the job itself and so outlives the view if need be.
    struct Hand {
      std::shared_ptr<PictureBudget> budget;
      std::shared_ptr<std::string> bytes;
      ~Hand() {
        budget->fetched.Give(bytes->size());
        std::string().swap(*bytes);
      }
    } hand{budget, fetched};
    // Left at the end of the process: nothing to draw, nothing broken. A
    // page no longer shown needs nothing decoded.
    if (alive.expired() || LayoutsAbandoned()) return;
    if (live->load() != epoch) {
      Timers::PostToMain([this, alive] {
        if (!alive.expired()) --layingOut_;
      });
      return;
    }
    bool stopped = false;
    const PagePicture picture = StorePicture(url, *fetched, areaWidth, &stopped);
    if (stopped) return;
    if (picture.width == 0 && !fetched->empty()) Log("page: a picture of %zu bytes does not decode", fetched->size());
    Timers::PostToMain([this, alive, url, picture, epoch] {
      // The hold that came with the picture has no owner once the view is gone, so it is released
      // here.
      if (alive.expired()) {
        if (!picture.path.empty()) PictureCache::Get().Release(picture.path);
        return;
      }
      --layingOut_;
      // The worker's test came before decoding; ForgetPictures may have run since.
      if (epoch != pictureEpoch_) {
        // A picture of a page no longer shown.
        if (!picture.path.empty()) PictureCache::Get().Release(picture.path);
        return;
      }
      // The picture comes with a hold of its own: the one it replaces goes.
      PagePicture& kept = pictures_[url];
      if (!kept.path.empty()) PictureCache::Get().Release(kept.path);
      kept = picture;
      // A width without a path means it was decoded but has no file in the cache. The count rises
      // only for such pictures, and the first after a ForgetPictures is logged.
      if (picture.width > 0 && picture.path.empty() && picturesNotKept_++ == 0)
        Log("page: the picture cache has no room beside the pictures shown; pictures of %s are not drawn",
            HostForLog(url_).c_str());
      if (onChange) onChange();
      // Each picture is drawn as it comes: one that is slow (or never
      // comes) holds none of the others back.
      Relayout(true);
    });
  });
}

picture::Rgba PageView::Snapshot() const {
  // Resize can bring the height down to zero, so both sides are held to at least one pixel.
  const int w = std::max(1, static_cast<int>(view_->frame.width)), h = std::max(1, static_cast<int>(view_->frame.height));
  const std::shared_ptr<const PageLayout> layout = view_->layout;
  std::unique_ptr<PageFonts> fonts = MakeFonts();
  if (!layout || ShowsFailure()) return RenderPage(PageLayout{}, 0, w, h, *fonts, {}, kPageBackground);
  return RenderPage(*layout, view_->offsetY, w, h, *fonts, view_->fieldTexts, kPageBackground);
}

void PageView::Resize(double height) {
  view_->frame.height = std::max(0.0, height);
  // The page is not laid out again, since its width is unchanged; ScrollTo brings the offset
  // within the new limit and places the marks anew.
  marks_->frame = view_->bounds();
  ScrollTo(view_->offsetY);
}

void PageView::ScrollTo(double y) {
  const std::shared_ptr<const PageLayout>& layout = view_->layout;
  // A page 1000 high in an area of 600 scrolls at most to 400; one that fits, or no page at all,
  // stays at 0.
  const double most = layout ? std::max(0.0, layout->height - view_->frame.height) : 0;
  view_->offsetY = std::clamp(y, 0.0, most);
  PlaceMarks();
}

void PageView::PlaceMarks() {
  // Marks are rebuilt whole at each scroll, since their boxes are relative to the area's top.
  marks_->RemoveAllSubviews();
  const std::shared_ptr<const PageLayout>& layout = view_->layout;
  if (!layout || ShowsFailure()) return;
  const double top = view_->offsetY, height = view_->frame.height;
  const auto inSight = [&](const Box& box) {
    // The box's middle decides. Scrolled to 100, a box at y 90 and 30 high has its middle at 5 and
    // is marked; one at y 80 has it at -5 and is not.
    const double mid = box.y - top + box.height / 2.0;
    return mid >= 0 && mid < height;
  };
  auto mark = [&](const Box& box, const std::string& name) {
    auto v = std::make_shared<OverlayView>(OverlayRect{static_cast<double>(box.x), box.y - top,
                                                       static_cast<double>(box.width), static_cast<double>(box.height)});
    v->name = name;
    v->userInteraction = false;
    marks_->AddSubview(v);
  };
  // One mark an address, on the first of its links in sight.
  std::set<int> marked;
  for (const PageLink& link : layout->links) {
    if (static_cast<int>(marked.size()) >= kMaxMarks) break;
    // The sight test comes first, so a link out of sight does not use up its number and a later
    // link to the same address can still be marked.
    if (!inSight(link.box) || !marked.insert(link.number).second) continue;
    mark(link.box, "pageLink" + std::to_string(link.number));
    if (link.href.size() <= 200) mark(link.box, "pageHref:" + link.href);
  }
  int n = 0, fields = 0;
  for (const PageField& field : layout->fields) {
    if (field.kind == PageField::kHidden) continue;
    // Counted before the sight test, so a field keeps its number while the page scrolls; hidden
    // fields take no number.
    ++n;
    if (!inSight(field.box)) continue;
    if (++fields > kMaxMarks) break;
    mark(field.box, "pageField" + std::to_string(n));
  }
}

std::string PageView::Resolve(const std::string& href) const {
  const std::string h = Trim(href);
  // An empty address or one that leads only within the page gives an empty result, which Tap
  // ignores.
  if (h.empty() || h[0] == '#') return {};
  return ResolveUrl(url_, h);
}

void PageView::Tap(double x, double y) {
  const std::shared_ptr<const PageLayout> layout = view_->layout;
  if (!layout || ShowsFailure()) return;
  // Boxes are in page coordinates, so the scroll offset is added to y; the page does not scroll
  // sideways.
  const int px = static_cast<int>(x), py = static_cast<int>(y + view_->offsetY);
  // Fields are tried before links, so where the two overlap the field gets the tap.
  for (size_t i = 0; i < layout->fields.size(); ++i) {
    const PageField& f = layout->fields[i];
    if (f.kind == PageField::kHidden || !f.box.Contains(px, py)) continue;
    if (f.kind == PageField::kSubmit)
      Submit(static_cast<int>(i));
    else
      Focus(static_cast<int>(i));
    return;
  }
  Blur();
  for (const PageLink& link : layout->links) {
    if (!link.box.Contains(px, py)) continue;
    const std::string url = Resolve(link.href);
    if (!url.empty() && onLink) onLink(url);
    return;
  }
}

std::string PageView::FieldValue(int index) const {
  auto typed = typed_.find(index);
  if (typed != typed_.end()) return typed->second;
  const std::shared_ptr<const PageLayout>& layout = view_->layout;
  if (!layout || index < 0 || index >= static_cast<int>(layout->fields.size())) return {};
  return layout->fields[static_cast<size_t>(index)].value;
}

// Works on any field of a form: with Return the index is that of the field being typed into, so no
// submit button's value is sent. A field without a name is left out, and a hidden one with a name
// is sent.
void PageView::Submit(int fieldIndex) {
  const std::shared_ptr<const PageLayout> layout = view_->layout;
  if (!layout || fieldIndex < 0 || fieldIndex >= static_cast<int>(layout->fields.size())) return;
  // A form index outside the list means the field belongs to no form, and nothing is sent.
  const int form = layout->fields[static_cast<size_t>(fieldIndex)].form;
  if (form < 0 || form >= static_cast<int>(layout->forms.size())) return;
  std::string query;
  size_t sent = 0;
  for (size_t i = 0; i < layout->fields.size(); ++i) {
    const PageField& f = layout->fields[i];
    if (f.form != form || f.name.empty()) continue;
    // Of the submit buttons only the one pressed travels.
    if (f.kind == PageField::kSubmit && static_cast<int>(i) != fieldIndex) continue;
    if (!query.empty()) query += '&';
    query += PercentEscape(f.name) + "=" + PercentEscape(FieldValue(static_cast<int>(i)));
    ++sent;
  }
  const PageForm& f = layout->forms[static_cast<size_t>(form)];
  std::string action = f.action.empty() ? url_ : Resolve(f.action);
  if (action.empty()) action = url_;
  Blur();
  Log("page: a form is sent (%s, %zu fields)", f.post ? "POST" : "GET", sent);
  if (!onSubmit) return;
  if (f.post) return onSubmit(action, query, true);
  // A GET's fields replace the query the address had and drop its fragment: with q=tea, an action
  // ending in /find?x=1#top ends in /find?q=tea.
  const size_t cut = action.find_first_of("?#");
  if (cut != std::string::npos) action.resize(cut);
  onSubmit(query.empty() ? action : action + "?" + query, std::string(), false);
}

void PageView::Focus(int index) {
  // The earlier sink is saved only on the way in from no focus; moving from field to field would
  // otherwise save this view as its own predecessor.
  if (focused_ < 0) {
    previousSink_ = SetTextInputSink(this);
    StartTextInput();
  }
  focused_ = index;
  view_->focusedField = index;
  const std::shared_ptr<const PageLayout>& layout = view_->layout;
  if (layout && index >= 0 && index < static_cast<int>(layout->fields.size())) {
    const Box& b = layout->fields[static_cast<size_t>(index)].box;
    // From page to window place: with the area at y 80, a box at 300 and the page scrolled by 200,
    // the text input is told 180.
    SetTextInputRect(static_cast<int>(view_->frame.x) + b.x, static_cast<int>(view_->frame.y + b.y - view_->offsetY),
                     b.width, b.height);
  }
  UpdateFieldTexts();
}

void PageView::Blur() {
  if (focused_ < 0) return;
  // Cleared before UpdateFieldTexts below, so that an untouched empty field loses its entry along
  // with the focus.
  focused_ = -1;
  view_->focusedField = -1;
  TextInputSink* mine = SetTextInputSink(previousSink_);
  if (mine != this) SetTextInputSink(mine);  // another took it since: leave it theirs
  previousSink_ = nullptr;
  StopTextInput();
  UpdateFieldTexts();
}

void PageView::UpdateFieldTexts() {
  view_->fieldTexts.clear();
  const std::shared_ptr<const PageLayout>& layout = view_->layout;
  if (!layout) return;
  for (size_t i = 0; i < layout->fields.size(); ++i) {
    const PageField& f = layout->fields[i];
    // What draws nothing is not kept (a page of thirty thousand empty
    // fields): the focused field draws its caret after its text.
    if (f.value.empty() && typed_.count(static_cast<int>(i)) == 0 && static_cast<int>(i) != focused_) continue;
    const std::string value = FieldValue(static_cast<int>(i));
    if (f.kind == PageField::kPassword) {
      std::string dots;
      // One dot for each wide character, not for each byte, so the row does not grow by several
      // dots for one accented letter.
      for (size_t n = Utf8ToWString(value).size(); n > 0; --n) dots += "\u2022";
      view_->fieldTexts[static_cast<int>(i)] = dots;
    } else if (f.kind == PageField::kText || (f.kind == PageField::kSubmit && layout->fields[i].box.width > 0)) {
      view_->fieldTexts[static_cast<int>(i)] = value;
    }
  }
}

// Text still being composed is not shown; a field changes when the text is committed.
void PageView::OnComposition(const std::string&, int) {}

void PageView::OnTextCommitted(const std::string& utf8) {
  if (focused_ < 0) return;
  // The first edit starts from the page's own value, so typing adds to it; later edits find the
  // entry already there.
  std::string& v = typed_.try_emplace(focused_, FieldValue(focused_)).first->second;
  for (char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) v += c;
  if (v.size() > kMaxFieldBytes) CutUtf8(v, kMaxFieldBytes);
  UpdateFieldTexts();
}

void PageView::OnPaste(const std::string& utf8) { OnTextCommitted(utf8); }

void PageView::OnKey(TextKey key) {
  if (focused_ < 0) return;
  switch (key) {
    case TextKey::kBackspace: {
      std::string& v = typed_.try_emplace(focused_, FieldValue(focused_)).first->second;
      while (!v.empty()) {
        const unsigned char last = static_cast<unsigned char>(v.back());
        v.pop_back();
        // Continuation bytes have the form 10xxxxxx, so removal goes on until a lead or ASCII byte
        // is gone: for C3 A9 both bytes go. The entry stays even when emptied, so the page's own
        // value does not come back.
        if ((last & 0xC0) != 0x80) break;  // a whole character is gone
      }
      UpdateFieldTexts();
      break;
    }
    case TextKey::kReturn: Submit(focused_); break;
    case TextKey::kEscape: Blur(); break;
    default: break;
  }
}

}  // namespace lb::page
