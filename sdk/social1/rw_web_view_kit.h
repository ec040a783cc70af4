// The Lumo SDK's page window: a full-screen window that slides in over the
// game with a bar (the title and "关闭") above the page.
//
// The page area draws the page through the page library (its links and
// forms are put to ShouldStartLoad like every other address, so the web
// login's redirect watchers see them), with a spinner while it loads and
// a retry button when the load failed. The window is a root of
// the overlay stack at the normal level: while it is open the other normal
// roots slide out to the right and come back when it closes; alerts and
// everything above the normal band stay where they are, and a root that
// was already entirely off the screen is left alone both ways.
//
// RWWebViewController is the page, RWWebNavigationController the bar
// around it, RWWebViewKit the window that owns both and reports to its
// delegate. Main thread only.
//
// [SECTION] delegates
// [SECTION] RWWebViewController
// [SECTION] RWWebNavigationController
// [SECTION] RWWebViewKit
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/overlay_view.h"
#include "platform/page/page_view.h"
#include "platform/web_view.h"
#include "sdk/social1/karvane_delegates.h"
#include "sdk/social1/rw_api_tool.h"

class RWWebViewController;
class RWWebViewKit;

// [SECTION] delegates

// Errors are KarvaneError: a cancelled load is the URL-loading domain's
// -999, a load cut short by a navigation the delegate refused is
// kPageDomain's 102. A null error is "none".
class RWWebViewControllerDelegate : public virtual KarvaneWeakTarget {
 public:
  virtual void webViewControllerDidCloseWithLastError(RWWebViewController* controller, const KarvaneError* error) {
    (void)controller, (void)error;
  }
  virtual void webViewControllerDidFailLoadWithError(RWWebViewController* controller, const KarvaneError& error) {
    (void)controller, (void)error;
  }
  virtual bool webViewControllerShouldStartLoadWithRequest(RWWebViewController* controller, const std::string& url,
                                                           lb::WebNavigation type) {
    (void)controller, (void)url, (void)type;
    return true;
  }
  virtual bool webViewControllerShouldAutorotate(RWWebViewController* controller, int orientation) {
    (void)controller, (void)orientation;
    return true;
  }
};

class RWWebViewKitDelegate : public virtual KarvaneWeakTarget {
 public:
  // The page was closed: its last load error, or none.
  virtual void webViewKitDidFinishedWithError(RWWebViewKit* kit, const KarvaneError* error) { (void)kit, (void)error; }
  // A cancelled load.
  virtual void webViewKitDidLoadWithContentError(RWWebViewKit* kit, const KarvaneError& error) {
    (void)kit, (void)error;
  }
  // Any other failed load; the page stays open.
  virtual void webViewKitDidLoadWithNetworkError(RWWebViewKit* kit, const KarvaneError& error) {
    (void)kit, (void)error;
  }
  // Asked for every address the page would go to, of any scheme.
  virtual bool webViewKitShouldStartLoadWithRequest(RWWebViewKit* kit, const std::string& url, lb::WebNavigation type) {
    (void)kit, (void)url, (void)type;
    return true;
  }
  virtual bool webViewKitShouldAutorotate(RWWebViewKit* kit, int orientation) {
    (void)kit, (void)orientation;
    return true;
  }
};

// [SECTION] RWWebViewController

class RWWebViewController : public lb::WebViewDelegate {
 public:
  static constexpr const char* kPageDomain = "WebPageErrorDomain";
  static constexpr int kCancelledCode = -999;
  static constexpr int kInterruptedCode = 102;

  RWWebViewController() = default;
  ~RWWebViewController() override;
  RWWebViewController(const RWWebViewController&) = delete;
  RWWebViewController& operator=(const RWWebViewController&) = delete;

  // Builds the page area `size` big and its web view, then loadURL.
  void viewDidLoad(lb::OverlaySize size);
  // Loads requestURLStr (never from a cache) once the web view exists.
  void loadURL();
  void stopLoad();
  // The close report (once), then the delegate is let go.
  void doClose();
  void viewDidDisappear();

  // The error a web view's failure text stands for.
  static KarvaneError ErrorOfLoad(const std::string& failure);

  bool ShouldStartLoad(lb::WebView& view, const std::string& url, lb::WebNavigation type) override;
  void DidStartLoad(lb::WebView& view) override;
  void DidFinishLoad(lb::WebView& view) override;
  void DidFailLoad(lb::WebView& view, const std::string& failure) override;
  void DidChangeDocument(lb::WebView& view) override;

  void setDelegate(RWWebViewControllerDelegate* delegate) { delegate_ = delegate; }
  RWWebViewControllerDelegate* delegate() const { return delegate_.get(); }

  std::unique_ptr<lb::WebView> webview;
  // The page area: the drawn page and the spinner; the title and address
  // labels keep the page's facts for the bar and for tests.
  std::shared_ptr<lb::OverlayView> view;
  std::unique_ptr<lb::page::PageView> page;
  std::shared_ptr<lb::OverlayImage> activityIndicatorView;
  std::shared_ptr<lb::OverlayLabel> pageTitleLabel, addressLabel;
  // None: taken from the page once it has loaded.
  std::optional<std::string> webTitle;
  std::string requestURLStr;
  std::optional<KarvaneError> error;
  bool finished = false;
  bool fullScreenLayout = false;

 private:
  void Report();
  void ShowPageFacts();
  void SpinnerOn(bool on);
  KarvaneWeak<RWWebViewControllerDelegate> delegate_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// [SECTION] RWWebNavigationController

// The bar above the page: its title and the close button on the left.
class RWWebNavigationController {
 public:
  static constexpr double kBarHeight = 56;
  // The bar button's name for scripts.
  static constexpr const char* kCloseName = "btnLumoWebClose";

  explicit RWWebNavigationController(std::shared_ptr<RWWebViewController> root);
  // Builds the bar and the root's page area into `view`, `size` big; the
  // bar's picture is the "NavigationBar" picture the SDK resource settings
  // name, when it exists.
  void viewDidLoad(lb::OverlaySize size);
  // That picture's file: the "NavigationBar" text of
  // RwApiTool::getAppDefinePath, a path in the bundle ("x.bundle/y.png" or
  // a file name); none without the setting or the file.
  static std::optional<std::string> BarPicture();

  std::shared_ptr<RWWebViewController> rootViewController;
  std::shared_ptr<lb::OverlayView> view, navigationBar;
  std::shared_ptr<lb::OverlayImage> barPicture;
  std::shared_ptr<lb::OverlayLabel> titleLabel;
  std::shared_ptr<lb::OverlayButton> closeButton;  // its action is set by the window's owner
};

// [SECTION] RWWebViewKit

class RWWebViewKit : public RWWebViewControllerDelegate {
 public:
  static constexpr uint32_t kMoveInMs = 200;
  static constexpr uint32_t kMoveOutMs = 300;
  static constexpr const char* kMoveIntoFrame = "moveIntoFrame";
  static constexpr const char* kMoveOutOfFrame = "moveOutOfFrame";

  RWWebViewKit() = default;
  RWWebViewKit(const std::string& url, const std::optional<std::string>& title,
               RWWebViewKitDelegate* delegate);  // initWithUrl:webTitle:delegate:
  ~RWWebViewKit() override;
  RWWebViewKit(const RWWebViewKit&) = delete;
  RWWebViewKit& operator=(const RWWebViewKit&) = delete;

  // Always true: any window still open is dropped first.
  virtual bool open();
  virtual void openWithUrl(const std::string& url, const std::optional<std::string>& title,
                           RWWebViewKitDelegate* delegate);
  // In the open window, else in a new one.
  virtual void loadURL(const std::string& url, const std::optional<std::string>& title, RWWebViewKitDelegate* delegate);
  // A page controller for the caller to show, without any window.
  std::shared_ptr<RWWebViewController> getViewControllerWithUrl(const std::string& url,
                                                                const std::optional<std::string>& title,
                                                                RWWebViewKitDelegate* delegate);
  void onClickClose();
  void doClose();
  void doCloseWithNotAnimation();
  void MoveOtherWindowOutOfFrame();
  void MoveOhterWindowIntoFrame(bool animated);
  void MoveWindowIntoFrame();
  void MoveWindowOutOfFrame(bool animated);
  void animationFinished(const std::string& name, bool finished);
  void closeWindow();

  // As the page controller's delegate.
  void webViewControllerDidCloseWithLastError(RWWebViewController* controller, const KarvaneError* error) override;
  void webViewControllerDidFailLoadWithError(RWWebViewController* controller, const KarvaneError& error) override;
  bool webViewControllerShouldStartLoadWithRequest(RWWebViewController* controller, const std::string& url,
                                                   lb::WebNavigation type) override;
  bool webViewControllerShouldAutorotate(RWWebViewController* controller, int orientation) override;

  RWWebViewController* webViewController() const { return webViewController_.get(); }
  // The page's web view while a window or controller exists.
  lb::WebView* webview() const { return webViewController_ ? webViewController_->webview.get() : nullptr; }
  RWWebNavigationController* navigationController() const { return navigation_.get(); }
  const std::string& requestUrl() const { return requestUrl_; }
  void setRequestUrl(const std::string& url) { requestUrl_ = url; }
  const std::optional<std::string>& webTitle() const { return webTitle_; }
  void setWebTitle(const std::optional<std::string>& title) { webTitle_ = title; }
  RWWebViewKitDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(RWWebViewKitDelegate* delegate) { delegate_ = delegate; }
  bool isClosing() const { return isClosing_; }
  bool isStatusBarHidden() const { return isStatusBarHidden_; }
  // The window's root on the overlay stack; null while closed.
  const std::shared_ptr<lb::OverlayView>& window() const { return window_; }
  // The roots the other-window moves leave alone: the window itself and
  // the roots that were entirely off the screen.
  std::vector<const lb::OverlayView*> windowsArray() const;

 protected:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

 private:
  std::shared_ptr<RWWebViewController> MakeController();

  std::shared_ptr<RWWebViewController> webViewController_;
  std::unique_ptr<RWWebNavigationController> navigation_;
  bool isStatusBarHidden_ = false;
  bool isClosing_ = false;
  std::string requestUrl_;
  std::optional<std::string> webTitle_;
  KarvaneWeak<RWWebViewKitDelegate> delegate_;
  std::shared_ptr<lb::OverlayView> window_;
  std::vector<std::weak_ptr<lb::OverlayView>> kept_;   // windowsArray
  std::vector<std::weak_ptr<lb::OverlayView>> moved_;  // slid out by this window
};
