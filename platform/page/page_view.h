// The page area every SDK page window shares: it lays a page out on the
// page worker (never on the frame; one layout at a time, the newest text
// waiting, the last finished layout drawn until the next is done), fetches the page's pictures and style
// sheets (each under the same caps: kMaxPictureBytes, at most kMaxPictures
// under way), draws the
// result through the overlay seam, scrolls with a drag, and turns a tap
// into a link's address or a form's submission for its window to judge.
//
// Its pictures keep to the window's budget (page_pictures.h): a picture is
// fetched only while the bytes fetched and not yet decoded leave room for
// the most it may bring, so fetching waits for decoding. A page that is
// left (another page, Clear, the view's end) stops: its layout under way
// ends at its next measure, and its pictures still waiting are not decoded.
//
// Form fields are typed into through the desktop's text input (the road
// the game's edit box takes): a tap on a field focuses it, Return sends
// its form. What is typed into a password field is kept only here, drawn
// as dots and never logged.
//
// Each link and field in sight is also marked by a clear, touch-through
// view named "pageLink<N>" / "pageField<N>" (from 1, in page order: N
// counts a page's distinct addresses and its fields) over its box, and each
// link once more as "pageHref:<href as written>", so scripts can wait for a
// page and press its parts like any other control (an address linked more
// than once is marked on the first of its links in sight). Those out of
// sight have none, and at most kMaxMarks of each kind are in sight: a page
// of thirty thousand fields costs the frames what a screenful does.
//
// A page that changes (its scripts' edits, a picture or style sheet that
// came) is laid out again at most every kRelayoutGapMs, a new page at once;
// that the page had to be cut to be shown is said once a page.
//
// Main thread only.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/http.h"
#include "platform/overlay_view.h"
#include "platform/page/page_paint.h"
#include "platform/picture_codec.h"
#include "platform/text_input.h"

namespace lb::page {

struct PictureBudget;

class PageView : public TextInputSink, public http::Listener {
 public:
  static constexpr size_t kMaxPictureBytes = 4u << 20;
  static constexpr int kMaxPictures = 32;
  static constexpr size_t kMaxFieldBytes = 256;
  static constexpr int64_t kRelayoutGapMs = 250;
  static constexpr int kMaxMarks = 256;

  explicit PageView(OverlayRect frame);
  ~PageView() override;
  PageView(const PageView&) = delete;
  PageView& operator=(const PageView&) = delete;

  // What the window hangs in its page area.
  const std::shared_ptr<OverlayPage>& view() const { return view_; }

  // Lays out a page's text (its address resolves links and pictures); the
  // page shown stays until the new layout arrives.
  void Show(const std::string& html, const std::string& url);
  // The same page changed by its scripts: laid out again where it is
  // scrolled to, with what was typed into its fields kept.
  void Update(const std::string& html);
  // Empties the page area.
  void Clear();
  // The failed state: the reason and a retry button ("btnPageRetry").
  void ShowFailure(const std::string& text);
  bool ShowsFailure() const;
  // The failed state's text (empty before one was shown).
  std::string FailureText() const;

  // A tapped link, resolved against the page's address.
  std::function<void(const std::string& url)> onLink;
  // A sent form: its address (a GET's query attached), a POST's body.
  std::function<void(const std::string& url, const std::string& body, bool post)> onSubmit;
  std::function<void()> onRetry;
  // A layout arrived or a picture came in (title and progress may change).
  std::function<void()> onChange;
  // A drag began (its first move after a rest), and each move of it with
  // the offset the page reached.
  std::function<void()> onScrollBegin;
  std::function<void(double offsetY)> onScroll;
  static constexpr int64_t kDragRestMs = 150;

  // The part of the page the area shows, drawn into pixels (the page's
  // share picture); a blank page of the area's size before a layout.
  picture::Rgba Snapshot() const;

  // Whether a layout is under way (or waits for the one under way), and
  // how many pictures and style sheets are still coming.
  bool IsLayingOut() const { return layingOut_ > 0 || layoutWaiting_; }
  // How many layouts the view has started (a page that changes faster than
  // it is laid out starts far fewer than it changed).
  uint64_t LayoutsStarted() const { return layoutsStarted_; }
  int PicturesPending() const { return static_cast<int>(fetches_.size()); }
  // What the page's pictures hold now.
  const std::shared_ptr<PictureBudget>& pictureBudget() const { return budget_; }
  std::shared_ptr<const PageLayout> layout() const { return view_->layout; }
  const std::string& url() const { return url_; }

  double offsetY() const { return view_->offsetY; }
  // The area grows or shrinks in height (its bars hid or showed); the page
  // keeps its width and its place.
  void Resize(double height);
  void ScrollTo(double y);
  void ScrollBy(double dy) { ScrollTo(view_->offsetY + dy); }
  // A tap at a point of the page area (the view's own points).
  void Tap(double x, double y);
  // The text a field holds now (the page's value until typed into).
  std::string FieldValue(int index) const;
  int FocusedField() const { return focused_; }
  // Sends the form of a field as if its submit button had been pressed.
  void Submit(int fieldIndex);

  // TextInputSink
  void OnComposition(const std::string& utf8, int cursor) override;
  void OnTextCommitted(const std::string& utf8) override;
  void OnPaste(const std::string& utf8) override;
  void OnKey(TextKey key) override;

  // http::Listener (the pictures and style sheets)
  void OnResponse(int transfer, const http::Response& response) override;
  void OnData(int transfer, const char* data, size_t size) override;
  void OnDone(int transfer, bool ok, const std::string& error) override;

 private:
  // The page's text is laid out again: a new page (`now`) as soon as the
  // worker is free, a changed one once kRelayoutGapMs have passed since the
  // last layout began.
  void Relayout(bool keepScroll, bool now = false);
  void StartWaitingLayout();
  void StartLayout(bool keepScroll);
  void Adopt(std::shared_ptr<const PageLayout> layout, bool keepScroll);
  void FetchPictures(const std::vector<std::string>& urls);
  void FetchStyleSheets(const std::vector<std::string>& urls);
  // Starts one fetch; false when the address is not fetched at all.
  bool StartFetch(const std::string& url, bool sheet);
  void PictureArrived(const std::string& url, std::string bytes);
  // Lets the cache have every picture of the page again.
  void ForgetPictures();
  // Cancels every fetch, handing back what they held of the budget.
  void CancelFetches();
  // The layout under way (if any) is of a page no longer shown.
  void CancelLayout();
  bool SheetsComing() const;
  void StyleSheetArrived(const std::string& url, std::string text);
  void Focus(int index);
  void Blur();
  void UpdateFieldTexts();
  void PlaceMarks();
  std::string Resolve(const std::string& href) const;

  std::shared_ptr<OverlayPage> view_;
  std::shared_ptr<OverlayView> marks_, failure_;
  std::shared_ptr<OverlayLabel> failureLbl_;
  std::string html_, url_;
  // The pictures of the page shown, each file held in the picture cache
  // while it is here.
  PictureBook pictures_;
  uint64_t pictureEpoch_ = 0;
  int picturesNotKept_ = 0;
  std::map<std::string, std::string> styleSheets_;  // by resolved address
  struct Fetch {
    std::string url, bytes;
    bool sheet = false;  // a style sheet, else a picture
    long status = 0;
    uint64_t held = 0;  // of the budget's fetched half
  };
  std::shared_ptr<PictureBudget> budget_;
  // pictureEpoch_ as the pictures' worker sees it.
  std::shared_ptr<std::atomic<uint64_t>> liveEpoch_ = std::make_shared<std::atomic<uint64_t>>(0);
  std::shared_ptr<std::atomic<bool>> layoutCancel_ = std::make_shared<std::atomic<bool>>(false);
  bool saidWaiting_ = false;
  std::map<int, Fetch> fetches_;
  std::map<int, std::string> typed_;  // by field index
  int focused_ = -1;
  TextInputSink* previousSink_ = nullptr;
  int layingOut_ = 0;
  int64_t lastDragMs_ = -1000000;
  // The page shown: a layout started for an earlier one is not adopted.
  uint64_t generation_ = 0;
  // One layout at a time: the text that changed meanwhile waits (only the
  // newest; its layout keeps the scroll only when every change did).
  bool layoutRunning_ = false, layoutWaiting_ = false, waitingKeepsScroll_ = true;
  uint64_t layoutsStarted_ = 0;
  // When the last layout began (the game's clock), and the timer that
  // starts the waiting one once the gap has passed.
  int64_t lastLayoutMs_ = 0;
  bool laidOut_ = false;
  int gapTimer_ = 0;
  // Said once a page: it was cut to be shown, its font sizes were held.
  bool saidCut_ = false, saidSizes_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace lb::page
