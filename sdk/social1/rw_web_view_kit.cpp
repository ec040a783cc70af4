/*
 * Slides a full-screen page window in over the game, loads a web address in it and passes what
 * happens there to a delegate. RWWebViewKit owns the window and makes both the page controller and
 * the bar around it. Addresses to approve, failed loads and the close report travel from the web
 * view to the controller, from there to the kit, and then to the kit's own delegate. Closing
 * reports first, slides the windows back and only then takes the window apart. Delegates may
 * destroy the kit inside a callback, so code that runs after one checks a weak pointer to alive_
 * first.
 */
#include "sdk/social1/rw_web_view_kit.h"

#include <algorithm>
#include <utility>

#include "platform/captions.h"
#include "platform/page/page_loader.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/timers.h"

namespace {

constexpr uint32_t kBackground = 0xFF11161D;
constexpr uint32_t kBar = 0xFF24375A;
constexpr uint32_t kButton = 0xFF2A3340;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kSpinnerPulseMs = 800;

// The address as the page area shows it: no query, no fragment.
std::string Shown(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

// ---------------------------------------------------------------- [SECTION] RWWebViewController

RWWebViewController::~RWWebViewController() {
  *alive_ = false;
  // The delegate is taken off before Stop, so that nothing the stop triggers can call back into a
  // controller that is being destroyed.
  if (webview) {
    webview->SetDelegate(nullptr);
    webview->Stop();
  }
}

// Sorts the web view's failure text by case-sensitive pieces, and the first match wins. A text
// such as "connect timed out" therefore becomes -1001 and not -1004. The pieces leave out the
// first letter of "timed" and "timeout" so that a capital T matches too. Text that fits no test
// gets -1, and the full text is kept as the description in every case.
KarvaneError RWWebViewController::ErrorOfLoad(const std::string& failure) {
  KarvaneError e;
  e.domain = KarvaneError::kUrlLoadingDomain;
  e.description = failure;
  if (failure == "cancelled") {
    e.code = kCancelledCode;
  } else if (failure == "redirect not followed") {
    // Only this case leaves the URL-loading domain; the kit tests domain and code together to keep
    // a refused navigation quiet.
    e.domain = kPageDomain;
    e.code = kInterruptedCode;
  } else if (Contains(failure, "imed out") || Contains(failure, "imeout")) {
    e.code = -1001;
  } else if (Contains(failure, "resolve")) {
    e.code = -1003;
  } else if (Contains(failure, "connect")) {
    e.code = -1004;
  } else if (Contains(failure, "only http")) {
    e.code = -1002;  // an address no one fetches
  } else if (Contains(failure, "redirects")) {
    e.code = -1007;
  } else {
    e.code = -1;
  }
  return e;
}

// Builds the page area, then the web view, and starts the first load last. The labels and the
// spinner must exist by then, because the load's callbacks write to them, and the delegate must be
// set or those callbacks would not arrive here.
void RWWebViewController::viewDidLoad(lb::OverlaySize size) {
  view = std::make_shared<lb::OverlayView>(lb::OverlayRect{0, 0, size.width, size.height});
  view->backgroundColor = kBackground;
  page = std::make_unique<lb::page::PageView>(lb::OverlayRect{0, 0, size.width, size.height});
  // Links and forms drawn by the page go back through the web view rather than being loaded here,
  // so they meet the same ShouldStartLoad question as other addresses.
  page->onLink = [this](const std::string& url) {
    if (webview) webview->OpenFromPage(url, lb::WebNavigation::kLinkClicked);
  };
  page->onSubmit = [this](const std::string& url, const std::string& body, bool post) {
    if (webview) webview->SubmitForm(url, body, post);
  };
  page->onRetry = [this] {
    if (!webview) return;
    // With no current address there is nothing to reload, as when the very first load failed, so
    // the retry starts again from requestURLStr.
    if (webview->CurrentUrl().empty())
      loadURL();
    else
      webview->Reload();
  };
  view->AddSubview(page->view());
  pageTitleLabel = std::make_shared<lb::OverlayLabel>();
  addressLabel = std::make_shared<lb::OverlayLabel>();
  // Half of the 40 by 40 size is taken off the middle: in an area 1280 wide the spinner runs from
  // x 620 to 660.
  activityIndicatorView = std::make_shared<lb::OverlayImage>(lb::OverlayRect{size.width / 2 - 20, size.height / 2 - 20, 40, 40});
  const std::string spinner = lb::BundleDir() + "/data/spinner/LoadingIcon/status1.png";
  // Without the picture file the image simply has no picture; the page still loads.
  if (lb::IsRegularFile(spinner)) activityIndicatorView->picturePath = spinner;
  activityIndicatorView->aspectFit = true;
  activityIndicatorView->hidden = true;
  activityIndicatorView->userInteraction = false;
  view->AddSubview(activityIndicatorView);

  webview = lb::WebView::Create();
  webview->SetDelegate(this);
  ShowPageFacts();
  loadURL();
}

// Does nothing until viewDidLoad has made the web view, so an address set earlier waits in
// requestURLStr and is loaded from there.
void RWWebViewController::loadURL() {
  if (!webview || requestURLStr.empty()) return;
  webview->Load(requestURLStr);
  ShowPageFacts();
}

void RWWebViewController::stopLoad() {
  if (webview) webview->Stop();
}

// Makes the close report at most once per delegate. The delegate is let go before it is called, so
// when the call leads back here through closeWindow and viewDidDisappear, the second pass finds no
// one to tell. The error passed on is the one the latest failed load left, or null if none failed.
void RWWebViewController::Report() {
  RWWebViewControllerDelegate* d = delegate_.get();
  delegate_.reset();
  if (d != nullptr) d->webViewControllerDidCloseWithLastError(this, error ? &*error : nullptr);
}

void RWWebViewController::doClose() {
  finished = true;
  Report();
}

// Covers a window that goes away without the close button; after doClose has reported, this does
// nothing.
void RWWebViewController::viewDidDisappear() { Report(); }

void RWWebViewController::SpinnerOn(bool on) {
  if (!activityIndicatorView) return;
  // A new load may start while the spinner still pulses. The old animation is removed first so
  // that pulses do not pile up, and alpha goes back to 1 because the pulse may have stopped at a
  // dimmer value.
  activityIndicatorView->RemoveAllAnimations();
  activityIndicatorView->hidden = !on;
  activityIndicatorView->alpha = 1;
  if (!on) return;
  lb::OverlayAnimation pulse;
  pulse.property = lb::OverlayAnimation::kAlpha;
  pulse.keyValues = {1.0, 0.3, 1.0};
  pulse.durationMs = kSpinnerPulseMs;
  pulse.repeatForever = true;
  activityIndicatorView->Animate(std::move(pulse));
}

// The document's own title wins and webTitle fills in when it is empty; likewise the current
// address wins over the requested one. It returns early while the labels have not been built.
void RWWebViewController::ShowPageFacts() {
  if (!pageTitleLabel) return;
  std::string title = webview ? webview->Title() : std::string();
  if (title.empty()) title = webTitle.value_or("");
  pageTitleLabel->text = title;
  std::string address = webview ? webview->CurrentUrl() : std::string();
  if (address.empty()) address = requestURLStr;
  // Everything from the first "?" or "#" is cut, so "host/a?x=1#b" shows as "host/a".
  addressLabel->text = Shown(address);
}

// Without a delegate each address is allowed.
bool RWWebViewController::ShouldStartLoad(lb::WebView&, const std::string& url, lb::WebNavigation type) {
  RWWebViewControllerDelegate* d = delegate_.get();
  return d == nullptr || d->webViewControllerShouldStartLoadWithRequest(this, url, type);
}

void RWWebViewController::DidStartLoad(lb::WebView&) { SpinnerOn(true); }

void RWWebViewController::DidFinishLoad(lb::WebView& shown) {
  SpinnerOn(false);
  if (page) page->Show(shown.Html(), shown.CurrentUrl());
  ShowPageFacts();
  // An empty webTitle still counts as given; only an unset one is filled from the document.
  if (webTitle) return;
  // Without a title of its own, the window takes the document's.
  std::weak_ptr<bool> alive = alive_;
  // The answer may come after this controller is gone or after the kit's loadURL has set a title,
  // so both are checked again inside the callback.
  shown.EvaluateScript("document.title", [this, alive](const std::string& title) {
    if (alive.expired() || webTitle) return;
    webTitle = title;
    ShowPageFacts();
  });
}

void RWWebViewController::DidChangeDocument(lb::WebView& shown) {
  // The document changed without a new load, so the drawn page is updated and the spinner is left
  // as it is.
  if (page) page->Update(shown.Html());
  ShowPageFacts();
}

void RWWebViewController::DidFailLoad(lb::WebView&, const std::string& failure) {
  SpinnerOn(false);
  // Kept in the member because the close report hands it on later; a load that succeeds afterwards
  // does not clear it.
  error = ErrorOfLoad(failure);
  // A load stopped or turned away by the watchers is no failure to show.
  if (page && error->code != kCancelledCode && error->code != kInterruptedCode) page->ShowFailure(lb::page::FailureText(failure));
  ShowPageFacts();
  if (RWWebViewControllerDelegate* d = delegate_.get()) d->webViewControllerDidFailLoadWithError(this, *error);
}

// ---------------------------------------------------------------- [SECTION] RWWebNavigationController

std::optional<std::string> RWWebNavigationController::BarPicture() {
  // Each step that finds nothing usable returns none, and the bar then keeps its plain colour. The
  // type is tested before the text is read, because reading a JSON value of another type as a
  // string throws.
  const std::optional<nlohmann::json> settings = RwApiTool::getAppDefinePath();
  if (!settings) return std::nullopt;
  auto it = settings->find("NavigationBar");
  if (it == settings->end() || !it->is_string() || it->get<std::string>().empty()) return std::nullopt;
  const std::string name = it->get<std::string>();
  // A name of the bundle's own files only: one relative path, never up.
  if (!lb::IsSafeRelativePath(name)) {
    LB_LOG("RWWebNavigationController: the NavigationBar setting is no bundle file; the plain bar stays");
    return std::nullopt;
  }
  const std::string path = lb::BundleDir() + "/" + name;
  if (!lb::IsRegularFile(path)) return std::nullopt;
  return path;
}

RWWebNavigationController::RWWebNavigationController(std::shared_ptr<RWWebViewController> root)
    : rootViewController(std::move(root)) {}

// The page gets what the bar leaves: on a screen 720 high it is 664 high and starts at y 56. The
// bar is added after the page and so lies above it.
void RWWebNavigationController::viewDidLoad(lb::OverlaySize size) {
  view = std::make_shared<lb::OverlayView>(lb::OverlayRect{0, 0, size.width, size.height});
  view->backgroundColor = kBackground;
  if (rootViewController) {
    rootViewController->viewDidLoad({size.width, size.height - kBarHeight});
    rootViewController->view->frame.y = kBarHeight;
    view->AddSubview(rootViewController->view);
  }
  navigationBar = std::make_shared<lb::OverlayView>(lb::OverlayRect{0, 0, size.width, kBarHeight});
  navigationBar->backgroundColor = kBar;
  if (const std::optional<std::string> picture = BarPicture()) {
    // Stretchable with the bar's own width and height as its caps: a
    // picture smaller than the bar stretches its last column and row.
    barPicture = std::make_shared<lb::OverlayImage>(navigationBar->bounds());
    barPicture->picturePath = *picture;
    barPicture->stretch = true;
    barPicture->capLeft = static_cast<int>(size.width);
    barPicture->capTop = static_cast<int>(kBarHeight);
    barPicture->userInteraction = false;
    navigationBar->AddSubview(barPicture);
  }
  // The 150 left free on both sides keeps the title centred and clear of the close button, which
  // ends at x 132.
  titleLabel = std::make_shared<lb::OverlayLabel>(lb::OverlayRect{150, 0, size.width - 300, kBarHeight});
  titleLabel->fontSize = 24;
  titleLabel->textColor = kWhite;
  titleLabel->align = lb::OverlayLabel::kCentre;
  titleLabel->text = rootViewController ? rootViewController->webTitle.value_or("") : std::string();
  navigationBar->AddSubview(titleLabel);
  // The button has no action yet; RWWebViewKit::open sets it once this method has returned.
  closeButton = std::make_shared<lb::OverlayButton>(lb::OverlayRect{12, 6, 120, 44});
  closeButton->name = kCloseName;
  closeButton->title = lb::CaptionText(lb::Caption::kClose);
  closeButton->titleSize = 20;
  closeButton->backgroundColor = kButton;
  navigationBar->AddSubview(closeButton);
  view->AddSubview(navigationBar);
}

// ---------------------------------------------------------------- [SECTION] RWWebViewKit

RWWebViewKit::RWWebViewKit(const std::string& url, const std::optional<std::string>& title,
                           RWWebViewKitDelegate* delegate)
    : requestUrl_(url), webTitle_(title), delegate_(delegate) {}

// Both delegates are let go before closeWindow, so destroying the kit sends no close report. The
// controller needs this as well, since it can outlive the kit until the next turn of the loop or
// in the hands of a getViewControllerWithUrl caller.
RWWebViewKit::~RWWebViewKit() {
  *alive_ = false;
  delegate_.reset();
  if (webViewController_) webViewController_->setDelegate(nullptr);
  closeWindow();
}

// Roots that have died since are skipped. The pointers returned are bare and own nothing, so use
// them only while the roots live.
std::vector<const lb::OverlayView*> RWWebViewKit::windowsArray() const {
  std::vector<const lb::OverlayView*> out;
  for (const auto& w : kept_)
    if (auto v = w.lock()) out.push_back(v.get());
  return out;
}

// The controller has no web view until its viewDidLoad runs; loadURL of the kit relies on that to
// tell whether it can reuse the page.
std::shared_ptr<RWWebViewController> RWWebViewKit::MakeController() {
  auto controller = std::make_shared<RWWebViewController>();
  controller->requestURLStr = requestUrl_;
  controller->webTitle = webTitle_;
  controller->setDelegate(this);
  controller->fullScreenLayout = true;
  return controller;
}

// The new window starts one screen width to the left and slides to 0. The controller has to exist
// before the bar, which builds the page area and starts the load, and the close button can be
// wired only after the bar is built.
bool RWWebViewKit::open() {
  closeWindow();
  const lb::OverlaySize screen = lb::OverlayStack::Get().ScreenSize();
  window_ = std::make_shared<lb::OverlayView>(lb::OverlayRect{-screen.width, 0, screen.width, screen.height});
  window_->backgroundColor = kBackground;
  lb::OverlayStack::Get().AddRoot(window_, lb::kLevelNormal);
  MoveWindowIntoFrame();
  webViewController_ = MakeController();
  navigation_ = std::make_unique<RWWebNavigationController>(webViewController_);
  navigation_->viewDidLoad(screen);
  std::weak_ptr<bool> alive = alive_;
  // The bar lives on until the next turn of the loop after a close, so its button can outlast the
  // kit; the weak pointer covers that.
  navigation_->closeButton->action = [this, alive] {
    if (!alive.expired()) onClickClose();
  };
  window_->AddSubview(navigation_->view);
  // The window is entered first, and the next call adds the roots that are already off the screen.
  kept_.clear();
  kept_.push_back(window_);
  MoveOtherWindowOutOfFrame();
  LB_LOG("RWWebViewKit::open: the page window opens");
  return true;
}

void RWWebViewKit::openWithUrl(const std::string& url, const std::optional<std::string>& title,
                               RWWebViewKitDelegate* delegate) {
  requestUrl_ = url;
  webTitle_ = title;
  delegate_ = delegate;
  // The qualified call is deliberate in effect: a plain open() would reach a subclass's override,
  // such as the one in RWLoginViewKit, instead of showing this address.
  RWWebViewKit::open();
}

void RWWebViewKit::loadURL(const std::string& url, const std::optional<std::string>& title,
                           RWWebViewKitDelegate* delegate) {
  requestUrl_ = url;
  webTitle_ = title;
  delegate_ = delegate;
  // A page can be reused only when its web view exists; otherwise the stored request opens in a
  // new window.
  if (!webViewController_ || !webViewController_->webview) {
    RWWebViewKit::open();
    return;
  }
  webViewController_->webTitle = title;
  // The controller drops its delegate once it has made its close report, so it is set again for
  // the new page.
  webViewController_->setDelegate(this);
  webViewController_->requestURLStr = url;
  webViewController_->loadURL();
}

std::shared_ptr<RWWebViewController> RWWebViewKit::getViewControllerWithUrl(const std::string& url,
                                                                           const std::optional<std::string>& title,
                                                                           RWWebViewKitDelegate* delegate) {
  requestUrl_ = url;
  webTitle_ = title;
  delegate_ = delegate;
  // The earlier controller may still be held elsewhere; without this its reports would keep
  // arriving here as if they came from the new page. The new one has no view until the caller runs
  // its viewDidLoad.
  if (webViewController_) webViewController_->setDelegate(nullptr);
  webViewController_ = MakeController();
  return webViewController_;
}

void RWWebViewKit::onClickClose() {
  std::weak_ptr<bool> alive = alive_;
  // The local shared pointer keeps the controller alive during its own report. That report already
  // leads to doClose through webViewControllerDidCloseWithLastError; the call below matters when
  // the controller had no delegate left to tell.
  if (std::shared_ptr<RWWebViewController> controller = webViewController_) controller->doClose();
  if (alive.expired()) return;
  doClose();
}

// Starts both slides together. isClosing_ stays set until closeWindow has finished, so further
// calls during the slide do not start it again.
void RWWebViewKit::doClose() {
  if (!window_ || isClosing_) return;
  isClosing_ = true;
  MoveOhterWindowIntoFrame(true);
  MoveWindowOutOfFrame(true);
}

void RWWebViewKit::doCloseWithNotAnimation() {
  if (!window_ || isClosing_) return;
  isClosing_ = true;
  MoveOhterWindowIntoFrame(false);
  // Without animation the window is already taken apart when this returns.
  MoveWindowOutOfFrame(false);
}

void RWWebViewKit::MoveOtherWindowOutOfFrame() {
  const lb::OverlaySize screen = lb::OverlayStack::Get().ScreenSize();
  moved_.clear();
  for (const lb::OverlayStack::Root& root : lb::OverlayStack::Get().Roots()) {
    // Alerts and what lies above them stay put, as the keyboard does.
    if (root.level < lb::kLevelNormal || root.level >= lb::kLevelAlert || root.view == window_) continue;
    // Off the screen: no part of it shows. A root that only touches an
    // edge counts as off, and one larger than the screen as on.
    const lb::OverlayRect f = root.view->frame;
    // A root 1280 wide at x -1280 has its right edge at 0 and counts as off. It goes into kept_
    // and not moved_, so closing does not pull it onto the screen.
    if (f.MaxX() <= 0 || f.x >= screen.width || f.MaxY() <= 0 || f.y >= screen.height) {
      kept_.push_back(root.view);
      continue;
    }
    moved_.push_back(root.view);
  }
  for (const auto& w : moved_) {
    std::shared_ptr<lb::OverlayView> v = w.lock();
    if (!v) continue;
    lb::OverlayAnimation slide;
    slide.property = lb::OverlayAnimation::kX;
    slide.from = v->frame.x;
    // Each root moves by a whole screen width from where it stands, so one at x 100 on a screen
    // 1280 wide ends at 1380 and roots keep their places relative to each other.
    slide.to = v->frame.x + screen.width;
    slide.durationMs = kMoveOutMs;
    v->Animate(std::move(slide));
  }
}

void RWWebViewKit::MoveOhterWindowIntoFrame(bool animated) {
  const lb::OverlaySize screen = lb::OverlayStack::Get().ScreenSize();
  for (const auto& w : moved_) {
    std::shared_ptr<lb::OverlayView> v = w.lock();
    if (!v) continue;
    v->RemoveAllAnimations();
    // Takes back the shift made on opening: a root at 1380 on a screen 1280 wide goes home to 100.
    const double home = v->frame.x - screen.width;
    if (!animated) {
      v->frame.x = home;
      continue;
    }
    lb::OverlayAnimation slide;
    slide.property = lb::OverlayAnimation::kX;
    slide.from = v->frame.x;
    slide.to = home;
    slide.durationMs = kMoveOutMs;
    v->Animate(std::move(slide));
  }
  // With the list emptied, a second call cannot shift the same roots again.
  moved_.clear();
  kept_.clear();
}

void RWWebViewKit::MoveWindowIntoFrame() {
  if (!window_) return;
  lb::OverlayAnimation slide;
  slide.property = lb::OverlayAnimation::kX;
  slide.from = window_->frame.x;
  slide.to = 0;
  slide.durationMs = kMoveInMs;
  window_->Animate(std::move(slide));
}

void RWWebViewKit::MoveWindowOutOfFrame(bool animated) {
  if (!window_) return;
  const double out = -lb::OverlayStack::Get().ScreenSize().width;
  // Ends a slide-in that may still be running, which would otherwise work on the same x position.
  window_->RemoveAllAnimations();
  if (!animated) {
    window_->frame.x = out;
    closeWindow();
    return;
  }
  lb::OverlayAnimation slide;
  slide.property = lb::OverlayAnimation::kX;
  slide.from = window_->frame.x;
  slide.to = out;
  slide.durationMs = kMoveOutMs;
  std::weak_ptr<bool> alive = alive_;
  // closeWindow waits for the end of the slide, and the weak pointer covers a kit destroyed in the
  // meantime.
  slide.completion = [this, alive](bool finished) {
    if (!alive.expired()) animationFinished(kMoveOutOfFrame, finished);
  };
  window_->Animate(std::move(slide));
}

// The finished flag is ignored, so the window is also closed when the slide was cut short.
void RWWebViewKit::animationFinished(const std::string& name, bool) {
  if (name == kMoveOutOfFrame) closeWindow();
}

// Takes the window apart at once, without a slide. The members are moved into locals first: a
// delegate that calls back in from the report below finds window_ null, and both this method and
// doClose then return straight away.
void RWWebViewKit::closeWindow() {
  if (!window_) return;
  std::shared_ptr<lb::OverlayView> window = std::move(window_);
  std::shared_ptr<RWWebViewController> controller = std::move(webViewController_);
  std::unique_ptr<RWWebNavigationController> navigation = std::move(navigation_);
  window->RemoveAllAnimations();
  lb::OverlayStack::Get().RemoveRoot(window.get());
  kept_.clear();
  // The page's view went away: its close report, unless one was made.
  std::weak_ptr<bool> alive = alive_;
  if (controller) controller->viewDidDisappear();
  // The page may be in the middle of telling us something: it goes at
  // the next turn of the loop, not inside its own call.
  if (controller || navigation) {
    auto last = std::make_shared<std::pair<std::shared_ptr<RWWebViewController>,
                                           std::unique_ptr<RWWebNavigationController>>>(std::move(controller),
                                                                                         std::move(navigation));
    // The lambda owns the pair, which keeps the controller and bar alive until the timer runs. The
    // bar goes first because it also holds the controller.
    lb::Timers::Main().After(0, [last] { last->second.reset(), last->first.reset(); });
  }
  if (alive.expired()) return;
  // Cleared last, so that the next window can be closed again.
  isClosing_ = false;
}

void RWWebViewKit::webViewControllerDidCloseWithLastError(RWWebViewController*, const KarvaneError* error) {
  std::weak_ptr<bool> alive = alive_;
  // The delegate hears of the close while the window is still in place, and may destroy the kit
  // here, hence the check before doClose.
  if (RWWebViewKitDelegate* d = delegate_.get()) d->webViewKitDidFinishedWithError(this, error);
  if (alive.expired()) return;
  doClose();
}

// Sorts a failed load into cancelled, refused navigation or anything else, and tells the delegate
// of the first and last only. None of the branches closes the window.
void RWWebViewKit::webViewControllerDidFailLoadWithError(RWWebViewController*, const KarvaneError& error) {
  RWWebViewKitDelegate* d = delegate_.get();
  if (d == nullptr) return;
  if (error.domain == KarvaneError::kUrlLoadingDomain && error.code == RWWebViewController::kCancelledCode) {
    d->webViewKitDidLoadWithContentError(this, error);
  } else if (error.domain == RWWebViewController::kPageDomain &&
             error.code == RWWebViewController::kInterruptedCode) {
    // A navigation the page was told not to follow: nothing went wrong.
  } else {
    d->webViewKitDidLoadWithNetworkError(this, error);
  }
}

bool RWWebViewKit::webViewControllerShouldStartLoadWithRequest(RWWebViewController*, const std::string& url,
                                                               lb::WebNavigation type) {
  // As in the controller, no delegate means yes.
  RWWebViewKitDelegate* d = delegate_.get();
  return d == nullptr || d->webViewKitShouldStartLoadWithRequest(this, url, type);
}

bool RWWebViewKit::webViewControllerShouldAutorotate(RWWebViewController*, int orientation) {
  RWWebViewKitDelegate* d = delegate_.get();
  return d == nullptr || d->webViewKitShouldAutorotate(this, orientation);
}
