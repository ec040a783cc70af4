// The game SDK's page window: a page address opened with the player's
// login attached (only for the first-party https hosts the information
// file names: the login travels enciphered but it is the player's), with
// back, forward, refresh, home, close and a share sheet that sends the page
// to the social platforms or to the desktop's browser.
//
// The page is drawn by the page library (its links and forms go through
// ShouldStartLoad like any load); the title bar shows the page's title, a
// thin bar under it the load's progress, and "浏览器打开" hands the page's
// address (never with the login parameters) to the desktop; a store link
// goes there too, one within StoreHandOff::kGapMs of the last not. While
// it is open its own observer replaces the game's, so that share results
// show up on the page as tips; closing ends the page (its scripts, timers
// and bridge), gives the game its observer back and lets the SDK's alert
// queue go on.
//
// [SECTION] addresses (request building, the login parameters)
// [SECTION] the window
// [SECTION] navigation
// [SECTION] sharing
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/captions.h"
#include "platform/overlay_view.h"
#include "platform/page/page_view.h"
#include "platform/web_view.h"
#include "sdk/game/action_sheet_item.h"
#include "sdk/game/aw_action_sheet.h"
#include "sdk/game/game_web_present_view_controller.h"
#include "sdk/game/game_web_view_observer.h"
#include "sdk/game/lq_records.h"

class LQGameWebViewController : public lb::WebViewDelegate,
                                public AWActionSheetDelegate,
                                public std::enable_shared_from_this<LQGameWebViewController> {
 public:
  static constexpr size_t kMaxUrlBytes = 4096;
  // The window's texts, in the locale's language.
  static const std::string& ShareTitleFallback() { return lb::CaptionText(lb::Caption::kSharedLink); }
  static const std::string& BrowserTip() { return lb::CaptionText(lb::Caption::kAddressNotOpenable); }
  static const std::string& RefusedTip() { return lb::CaptionText(lb::Caption::kAddressInvalid); }
  static const std::string& LoadFailedText() { return lb::CaptionText(lb::Caption::kPageLoadFailed); }
  static constexpr size_t kShareJpegLimit = 32768;
  static constexpr int64_t kTipMs = 3000;
  static constexpr int64_t kStoreDelayMs = 1000;
  static constexpr int64_t kShareDebounceMs = 300;
  static constexpr uint32_t kPresentMs = 300;
  // The bars hide (landscape) once a scroll has moved this far from where
  // its drag began, in this time.
  static constexpr double kBarsMoveThreshold = 5;
  static constexpr uint32_t kBarsAnimationMs = 300;
  // Information-file key of further first-party page hosts (the SDK
  // server's and the activity centre's always count); the store's web
  // host is GameWebPresentViewController's.
  static constexpr const char* kLoginHostsKey = "WebLoginHosts";

  // [SECTION] addresses
  static bool isLogin();
  // "acctype=…&appid=…&openid=…&access_token=…&platid=0"; none for a
  // platform other than NR, Lumo or guest.
  static std::optional<std::string> getParamStr(const LoginRet& ret);
  // The address a page is loaded from: trimmed, "http://" in front unless
  // it begins with "http" or "file:" (any case), and, for a stored login
  // on a first-party https page, signed with the login parameters
  // enciphered into "orvikEncodeParam". None for an empty text.
  static std::optional<std::string> getRequestByStr(const std::string& address);
  static const std::vector<std::string>& paramKeyList();
  // The address without the query parameters named in `keys`.
  static std::string removeParamsFromUrl(const std::string& url, const std::vector<std::string>& keys);
  // Whether the login may travel to the address.
  static bool IsFirstPartyPage(const std::string& url);
  // The page picture for a share: encode(scale, quality) gives JPEG bytes;
  // quality 0.6 first, then scale and quality 0.5 down to 0.1 while the
  // bytes exceed the limit, never more than those five steps.
  static std::string ShrinkJpeg(const std::function<std::string(double scale, double quality)>& encode,
                                int* encodes = nullptr);

  // [SECTION] the window
  static std::shared_ptr<LQGameWebViewController> initWithHome(const std::string& url, LQPlatformObserver* observer,
                                                               const std::string& openID);
  LQGameWebViewController();
  ~LQGameWebViewController() override;
  void setHome(const std::string& url, LQPlatformObserver* observer, const std::string& openID);
  void show();
  void dismiss();
  void close() { dismiss(); }
  // A short tip over the page for three seconds.
  virtual void showTips(const std::string& text);
  // The window on the screen (null before show and after closing).
  static LQGameWebViewController* Shown();

  // [SECTION] navigation
  void startLoad();
  void loadUrl(const std::string& address);
  void back();
  void forward();
  void refresh();
  void home();
  void showRecommandUrl();
  void openApp(const std::string& url);
  // The page in the desktop's browser, without any login parameter.
  void openInBrowser();

  bool ShouldStartLoad(lb::WebView& view, const std::string& url, lb::WebNavigation type) override;
  void DidStartLoad(lb::WebView& view) override;
  void DidFinishLoad(lb::WebView& view) override;
  void DidFailLoad(lb::WebView& view, const std::string& error) override;
  void DidChangeDocument(lb::WebView& view) override;
  // The page scrolled to `offsetY`: in portrait the bars show; in
  // landscape a move of more than kBarsMoveThreshold from where the drag
  // began shows them (back toward the top) or hides them.
  void scrollViewDidScroll(double offsetY);
  void showTabBar(bool show, bool animated);
  // The bars come back when the page shown cannot scroll.
  void ShowBarsWhenStuck();
  double lastPositionY = 0;

  // [SECTION] sharing
  void showMore();
  // The page's share data: its title (or "分享链接"), its address without
  // the login parameters, its picture.
  ActionSheetDict shareDictionary();
  int numberOfItemsInActionSheet() override;
  lb::OverlaySize cellSize() override { return {70, 70}; }
  std::shared_ptr<AWActionSheetCell> cellForActionAtIndex(int index) override;
  void DidTapOnItemAtIndex(int index) override;
  void sheetBeginPop() override;
  void sheetDidDismiss() override;

  std::unique_ptr<lb::WebView> webView;
  std::vector<std::string> urlList;
  bool isLoading = false;
  std::string homeUrl;
  std::vector<std::shared_ptr<ActionSheetItem>> moreItemList;
  bool moreItemsBuilt = false;
  LQPlatformObserver* orgObserver = nullptr;
  std::unique_ptr<GameWebViewObserver> webViewOb;
  std::unique_ptr<GameWebPresentViewController> presentCtl;
  bool isPresented = false;
  bool isPrensenting = false;
  bool appCtlPresented = false;
  bool canShowMore = false;
  std::shared_ptr<AWActionSheet> sheet;
  std::string tipText;  // the tip on screen; empty when none

  std::shared_ptr<lb::OverlayView> view;
  std::shared_ptr<lb::OverlayView> titleBar, toolBar, pageView, tipsView;
  std::shared_ptr<lb::OverlayLabel> titleLbl, addressLbl, tipsLbl;
  std::shared_ptr<lb::OverlayImage> refreshIcon;  // the load state: stop while loading, else refresh
  std::unique_ptr<lb::page::PageView> page;       // the page drawn in pageView
  std::shared_ptr<lb::OverlayView> progressBar;   // under the title, while loading
  std::shared_ptr<lb::OverlayButton> backBtn, forwardBtn, homeBtn, refreshBtn, recommandBtn, shareBtn, closeBtn,
      browserBtn;

 private:
  void BuildViews();
  void RegisterHandlers();
  void UpdateBars();
  void ShowPageFacts();
  void UpdateProgress();
  void BuildShareItems();
  void HideTip();
  std::string PageAddress() const;
  std::shared_ptr<LQGameWebViewController> self_;  // alive from show to dismiss
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  int tipTimer_ = 0;
  double barsHidden_ = 0;
  int progressTimer_ = 0;
  bool closed_ = false;
  StoreHandOff storeHandOff_;
};
