/*
 * An in-game browser window: it signs an address with the player's login, loads it through
 * lb::WebView, has lb::page::PageView draw it and offers the page for sharing. Addresses pass from
 * setHome or a button through loadUrl and getRequestByStr to the web view, whose delegate calls
 * then update the page area, the title and the bars. One window is shown at a time, named by
 * gShown; it owns itself through self_ from show() to dismiss(). While it is open its own observer
 * stands in for the game's, which dismiss() or the destructor puts back. Callbacks that may come
 * late hold a weak reference to alive_ and do nothing once the controller is gone.
 */
#include "sdk/game/lq_game_web_view_controller.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/app_info.h"
#include "platform/captions.h"
#include "platform/jpeg_writer.h"
#include "platform/log.h"
#include "platform/page/page_loader.h"
#include "platform/note_center.h"
#include "platform/services.h"
#include "platform/timers.h"
#include "platform/url_router.h"
#include "sdk/game/advertisement_store.h"
#include "sdk/game/ah_alert_view.h"
#include "sdk/game/announcement_config.h"
#include "sdk/game/lq_auth_record.h"
#include "sdk/game/lq_interface.h"
#include "sdk/game/lq_platform.h"
#include "sdk/game/openapi_common.h"
#include "sdk/game/orvik_logger.h"

namespace {

// Above the game and the SDK's alerts, under the share sheet.
constexpr int kWindowLevel = lb::kLevelAlert + 5;
// Shared by the title bar and the tool bar, so the page area starts at 56 and is 112 lower than
// the screen.
constexpr double kBarHeight = 56;
constexpr uint32_t kBackground = 0xFF11161D;
constexpr uint32_t kBand = 0xFF24375A;
constexpr uint32_t kAccent = 0xFF2F7DD1;
constexpr uint32_t kSecondary = 0xFF2A3340;
constexpr uint32_t kTipBack = 0xD0000000;

// Does not own the window. Both dismiss() and the destructor clear it, so it does not point at a
// window that is gone.
LQGameWebViewController* gShown = nullptr;

std::string Lower(std::string s) {
  // The cast matters: tolower is undefined for the negative values that a plain char can hold for
  // bytes above 127.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string& s) {
  const char* ws = " \t\r\n\v\f";
  const size_t a = s.find_first_not_of(ws);
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(ws) - a + 1);
}

// The host of an address (no user part, no port), lower case.
std::string HostOf(const std::string& url) {
  const size_t start = url.find("://");
  if (start == std::string::npos) return {};
  const size_t end = url.find_first_of("/?#", start + 3);
  std::string authority = url.substr(start + 3, end == std::string::npos ? std::string::npos : end - start - 3);
  // The user part may itself hold "@", so the host starts after the last one. For "me@Shop:8443"
  // the result is "shop".
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) authority = authority.substr(at + 1);
  // An IPv6 literal contains colons, so it is cut after its closing bracket; the search for a
  // port's colon below would stop inside it.
  if (!authority.empty() && authority[0] == '[') return Lower(authority.substr(0, authority.find(']') + 1));
  return Lower(authority.substr(0, authority.find(':')));
}

// The names of an address's query parameters, for log lines.
std::string ParamNames(const std::string& url) {
  const size_t q = url.find('?');
  if (q == std::string::npos) return {};
  std::string names;
  size_t i = q + 1;
  while (i <= url.size()) {
    size_t amp = url.find('&', i);
    if (amp == std::string::npos) amp = url.size();
    const std::string piece = url.substr(i, amp - i);
    // Cutting at "=" keeps the values, which may be login data, out of the log: "a=1&b=2" gives
    // "a,b".
    if (!piece.empty()) names += (names.empty() ? "" : ",") + piece.substr(0, piece.find('='));
    i = amp + 1;
  }
  return names;
}

// Two lower-case digits a byte, so the result needs no escaping inside a query.
std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char* kDigits = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

void SetEnabled(const std::shared_ptr<lb::OverlayButton>& button, bool enabled) {
  button->userInteraction = enabled;
  button->alpha = enabled ? 1.0f : 0.4f;
}

std::shared_ptr<lb::OverlayButton> Button(const char* name, const char* title, lb::OverlayRect frame, uint32_t colour) {
  auto b = std::make_shared<lb::OverlayButton>(frame);
  b->name = name;
  b->title = title;
  b->titleSize = 20;
  b->backgroundColor = colour;
  return b;
}

}  // namespace

// ---------------------------------------------------------------- [SECTION] addresses

bool LQGameWebViewController::isLogin() {
  LoginRet record;
  return LQPlatform::GetInstance()->LQGetLoginRecord(record) != ePlatform_None;
}

// Builds the plain text of the login that getRequestByStr encrypts. Each platform uses its own
// token type, and a record of another platform gives nullopt, so no login is attached.
std::optional<std::string> LQGameWebViewController::getParamStr(const LoginRet& ret) {
  const char* acctype = nullptr;
  int tokenType = 0;
  switch (ret.platform) {
    case ePlatform_NR: acctype = "palaver", tokenType = 3; break;
    case ePlatform_Lumo: acctype = "lumo", tokenType = 1; break;
    case ePlatform_Guest: acctype = "Guest", tokenType = 6; break;
    default: return std::nullopt;
  }
  // The pointer is null when the record has no token of that type; the text then carries "(null)"
  // in its place, as it does for a missing app id.
  const TokenRet* token = FindToken(ret, tokenType);
  return std::string("acctype=") + acctype + "&appid=" +
         OpenApiCommon::getAppIdByPlatform(ret.platform).value_or("(null)") + "&openid=" + ret.open_id +
         "&access_token=" + (token != nullptr ? token->value : std::string("(null)")) + "&platid=0";
}

// True for an https address whose host equals one of the configured login hosts or the host of a
// server named in the information file. The match is exact, so a subdomain of a listed host has to
// be listed itself. Both signing and the getInstallState handler rest on this answer.
bool LQGameWebViewController::IsFirstPartyPage(const std::string& url) {
  if (Lower(url.substr(0, 8)) != "https://") return false;
  const std::string host = HostOf(url);
  if (host.empty()) return false;
  std::vector<std::string> hosts = lb::AppInfo::Array(kLoginHostsKey).value_or(std::vector<std::string>{});
  for (const char* key : {"ORVIK_URL", "FETE_URL"}) {
    // HostOf answers an empty host for a setting without "://"; such entries are skipped in the
    // comparison below.
    if (std::optional<std::string> server = lb::AppInfo::String(key)) hosts.push_back(HostOf(*server));
  }
  return std::any_of(hosts.begin(), hosts.end(), [&](const std::string& h) { return !h.empty() && Lower(h) == host; });
}

// Turns what was typed or configured into the address to load. Without a login, for a page that is
// not ours, or when signing fails, the plain address is returned, so the page still opens but
// unsigned. Only an empty text gives nullopt.
std::optional<std::string> LQGameWebViewController::getRequestByStr(const std::string& text) {
  static const char* kName = "+[LQGameWebViewController getRequestByStr:]";
  if (text.empty()) return std::nullopt;
  std::string address = Trim(text);
  const std::string lower = Lower(address);
  // A bare host gets a scheme in front. As that is http, such an address is not a first-party page
  // and leaves here unsigned.
  if (lower.rfind("http", 0) != 0 && lower.rfind("file:", 0) != 0) address = "http://" + address;
  LoginRet record;
  if (LQPlatform::GetInstance()->LQGetLoginRecord(record) == ePlatform_None) return address;
  // The login is the player's: it goes only to our own https pages.
  if (!IsFirstPartyPage(address)) return address;
  std::optional<std::string> signedUrl = OpenApiCommon::getCommonUrlStringByUrl(address, record.platform, "v2");
  if (!signedUrl || signedUrl->empty()) return address;
  std::string url = *signedUrl;
  if (!record.open_id.empty()) url += "&openid=" + OpenApiCommon::EscapeQueryValue(record.open_id);
  if (std::optional<std::string> params = getParamStr(record)) {
    // The login text, access token included, travels encrypted and then as hex digits. If
    // encryption yields nothing the parameter is left out and the rest of the signed address is
    // used.
    std::optional<std::vector<uint8_t>> sealed =
        OpenApiCommon::cryptData(std::vector<uint8_t>(params->begin(), params->end()));
    if (sealed) {
      OrvikLogf("%s*** cryptData len:%ld", kName, static_cast<long>(sealed->size()));
      url += (url.find('?') != std::string::npos ? "&" : "?") + std::string("orvikEncodeParam=") + Hex(*sealed);
    }
  }
  // Host and parameter names only: the address now carries the login.
  OrvikLogf("%s*** request url = %s with %s", kName, HostOf(url).c_str(), ParamNames(url).c_str());
  return url;
}

// The parameters that removeParamsFromUrl takes out for PageAddress. "openid" and
// "orvikEncodeParam" are added by getRequestByStr, so a parameter newly added there belongs in
// this list too, or it would go along with shared addresses.
const std::vector<std::string>& LQGameWebViewController::paramKeyList() {
  static const std::vector<std::string> kKeys = {"version", "appid",  "openid",    "timestamp",
                                                 "sig",     "encode", "algorithm", "orvikEncodeParam"};
  return kKeys;
}

// Keeps the order of the remaining parameters and the fragment: "p?appid=1&x=2&sig=3#top" without
// "appid" and "sig" gives "p?x=2#top". Keys are compared as written, with case and without
// decoding. When nothing is kept the "?" goes as well.
std::string LQGameWebViewController::removeParamsFromUrl(const std::string& url, const std::vector<std::string>& keys) {
  if (url.empty()) return {};
  if (keys.empty()) return url;
  const size_t q = url.find('?');
  if (q == std::string::npos) return url;
  // The fragment is set aside first; otherwise it would count as part of the last parameter and
  // vanish with it.
  const size_t hash = url.find('#', q);
  const std::string query = url.substr(q + 1, hash == std::string::npos ? std::string::npos : hash - q - 1);
  const std::string fragment = hash == std::string::npos ? std::string() : url.substr(hash);
  std::string kept;
  size_t i = 0;
  while (i <= query.size()) {
    size_t amp = query.find('&', i);
    if (amp == std::string::npos) amp = query.size();
    const std::string piece = query.substr(i, amp - i);
    const std::string key = piece.substr(0, piece.find('='));
    if (!piece.empty() && std::find(keys.begin(), keys.end(), key) == keys.end())
      kept += (kept.empty() ? "" : "&") + piece;
    i = amp + 1;
  }
  return url.substr(0, q) + (kept.empty() ? "" : "?" + kept) + fragment;
}

std::string LQGameWebViewController::ShrinkJpeg(const std::function<std::string(double, double)>& encode,
                                                int* encodes) {
  int count = 1;
  std::string jpeg = encode(1.0, 0.6);
  for (double s : {0.5, 0.4, 0.3, 0.2, 0.1}) {
    if (jpeg.size() <= kShareJpegLimit) break;
    jpeg = encode(s, s);
    ++count;
  }
  if (encodes != nullptr) *encodes = count;
  return jpeg;
}

// ---------------------------------------------------------------- [SECTION] the window

std::shared_ptr<LQGameWebViewController> LQGameWebViewController::initWithHome(const std::string& url,
                                                                              LQPlatformObserver* observer,
                                                                              const std::string& openID) {
  // The object is held by a shared_ptr from the start because show() calls shared_from_this(),
  // which needs such an owner. setHome starts loading at once, before the window is shown.
  auto controller = std::make_shared<LQGameWebViewController>();
  controller->setHome(url, observer, openID);
  return controller;
}

// The web view comes first: BuildViews ends in UpdateBars, which asks it for its history, and
// RegisterHandlers needs its bridge.
LQGameWebViewController::LQGameWebViewController() {
  webView = lb::WebView::Create();
  webView->SetDelegate(this);
  BuildViews();
  RegisterHandlers();
}

// Runs again in show() for a window that was closed, since closing the web view drops its
// handlers.
void LQGameWebViewController::RegisterHandlers() {
  // Every page gets the plain answer; only what is installed on the
  // player's machine is kept to our own pages (nobody else's business).
  static const char* kName = "-[LQGameWebViewController viewDidLoad]";
  // The handlers capture the web view and not the controller, so they touch no member of a window
  // that may be gone.
  lb::WebView* page = webView.get();
  // A page may send as often as its bridge lets it: the lines it causes
  // share the page's budget.
  webView->bridge().SetDefaultHandler([page](const std::string& data) {
    if (page->pageLog().Allow()) OrvikLogf("%s*** Received message from javascript: %zu bytes", kName, data.size());
    return std::string("Right back atcha");
  });
  // A page's test message: logged (by size: it is the page's) and answered.
  webView->bridge().RegisterHandler("testObjcCallback", [page](const std::string& data) {
    if (page->pageLog().Allow()) OrvikLogf("%s*** testObjcCallback called: %zu bytes", kName, data.size());
    return std::string("Response from testObjcCallback");
  });
  webView->bridge().RegisterHandler("getInstallState", [page](const std::string& data) {
    // Tested on each message and not at registration, because the same web view moves from page to
    // page. A page that is not ours gets an empty answer, which says neither yes nor no.
    if (!IsFirstPartyPage(page->CurrentUrl())) {
      page->pageLog().Line("LQGameWebViewController: getInstallState refused to a page of %s",
                           HostOf(page->CurrentUrl()).c_str());
      return std::string();
    }
    // Parsing without exceptions gives a discarded value for bad JSON. That is no object, so
    // packageUrl stays empty and the answer is "no".
    const nlohmann::json message = nlohmann::json::parse(data, nullptr, false);
    std::string packageUrl;
    if (message.is_object() && message.contains("packageUrl") && message["packageUrl"].is_string())
      packageUrl = message["packageUrl"].get<std::string>();
    return std::string(!packageUrl.empty() && lb::UrlRouter::CanOpen(packageUrl) ? "get_install_state:yes"
                                                                                 : "get_install_state:no");
  });
}

// Also covers a window that was never shown or dismissed, so it undoes what setHome did as well as
// the timers and views.
LQGameWebViewController::~LQGameWebViewController() {
  *alive_ = false;
  if (tipTimer_ != 0) lb::Timers::Main().Cancel(tipTimer_);
  if (progressTimer_ != 0) lb::Timers::Main().Cancel(progressTimer_);
  if (gShown == this) gShown = nullptr;
  if (webView) {
    // The delegate goes before Stop(), so that stopping the load cannot call back into an object
    // being destroyed.
    webView->SetDelegate(nullptr);
    webView->Stop();
  }
  if (view) lb::OverlayStack::Get().RemoveRoot(view.get());
  // The game's observer is put back only while ours is still installed; one that somebody else has
  // set since then stays.
  if (webViewOb && LQPlatform::GetInstance()->LQGetObserver() == webViewOb.get())
    LQPlatform::GetInstance()->LQSetObserver(orgObserver);
}

LQGameWebViewController* LQGameWebViewController::Shown() { return gShown; }

void LQGameWebViewController::setHome(const std::string& url, LQPlatformObserver* observer, const std::string&) {
  homeUrl = url;
  orgObserver = observer;
  // dismiss() lets the observer go, so opening an address in a closed window makes a new one;
  // otherwise the present one is used again.
  if (!webViewOb) {
    webViewOb = std::make_unique<GameWebViewObserver>();
    webViewOb->controller = this;
  }
  LQPlatform::GetInstance()->LQSetObserver(webViewOb.get());
  startLoad();
}

void LQGameWebViewController::BuildViews() {
  const lb::OverlaySize screen = lb::OverlayStack::Get().ScreenSize();
  const double W = screen.width, H = screen.height;
  view = std::make_shared<lb::OverlayView>(lb::OverlayRect{0, 0, W, H});
  view->backgroundColor = kBackground;
  // The back key closes the window, as its close button does.
  std::weak_ptr<bool> living = alive_;
  // The overlay stack shares ownership of the view, which can therefore outlive the controller.
  view->onBack = [this, living] {
    if (!living.expired()) dismiss();
  };

  titleBar = std::make_shared<lb::OverlayView>(lb::OverlayRect{0, 0, W, kBarHeight});
  titleBar->backgroundColor = kBand;
  titleLbl = std::make_shared<lb::OverlayLabel>(lb::OverlayRect{140, 0, W - 280, kBarHeight});
  titleLbl->name = "lblPageTitle";
  titleLbl->fontSize = 24;
  titleLbl->textColor = 0xFFFFFFFF;
  titleLbl->align = lb::OverlayLabel::kCentre;
  titleBar->AddSubview(titleLbl);
  closeBtn = Button("btnClose", lb::CaptionText(lb::Caption::kClose).c_str(), {W - 132, 6, 120, 44}, kSecondary);
  closeBtn->action = [this] { dismiss(); };
  titleBar->AddSubview(closeBtn);
  shareBtn = Button("btnShare", lb::CaptionText(lb::Caption::kShare).c_str(), {12, 6, 120, 44}, kAccent);
  shareBtn->action = [this] { showMore(); };
  titleBar->AddSubview(shareBtn);

  // As wide as its caption needs in the locale's language; the title keeps
  // the middle between the left buttons and the same room on the right.
  const std::string& browserTitle = lb::CaptionText(lb::Caption::kOpenInBrowser);
  // At least 150 wide, else the caption's width plus 24 for the margins.
  const double browserWidth = std::max(150.0, lb::MeasureOverlayText(browserTitle, 20, 0, false).width + 24);
  browserBtn = Button("btnBrowser", browserTitle.c_str(), {140, 6, browserWidth, 44}, kSecondary);
  browserBtn->action = [this] { openInBrowser(); };
  titleBar->AddSubview(browserBtn);
  // The title takes the whole free span between the left buttons and the
  // close button.
  const double titleX = browserBtn->frame.MaxX() + 10;
  // Replaces the frame given above once the browser button's width is known. On a screen 1280 wide
  // with a 150 wide button, the title starts at 300 and is 1148 - 10 - 300 = 838 wide. The lower
  // bound of 0 stops a long caption on a narrow screen from giving a negative width.
  titleLbl->frame = {titleX, 0, std::max(0.0, closeBtn->frame.x - 10 - titleX), kBarHeight};
  // A strip along the lower edge of the title bar. It starts hidden and without width;
  // UpdateProgress sets both.
  progressBar = std::make_shared<lb::OverlayView>(lb::OverlayRect{0, kBarHeight - 3, 0, 3});
  progressBar->backgroundColor = kAccent;
  progressBar->userInteraction = false;
  progressBar->hidden = true;
  titleBar->AddSubview(progressBar);

  // The page area: the page library draws the page there.
  pageView = std::make_shared<lb::OverlayView>(lb::OverlayRect{0, kBarHeight, W, H - 2 * kBarHeight});
  page = std::make_unique<lb::page::PageView>(pageView->bounds());
  // Held weakly by the page's callbacks. It expires with the controller, so a callback that comes
  // later finds that out before it touches a member.
  std::weak_ptr<bool> alive = alive_;
  page->onLink = [this, alive](const std::string& url) {
    if (!alive.expired()) webView->OpenFromPage(url, lb::WebNavigation::kLinkClicked);
  };
  page->onSubmit = [this, alive](const std::string& url, const std::string& body, bool post) {
    if (!alive.expired()) webView->SubmitForm(url, body, post);
  };
  page->onRetry = [this, alive] {
    if (alive.expired()) return;
    // With no current address there is nothing to reload, so the home address is signed and loaded
    // from the start.
    if (webView->CurrentUrl().empty())
      startLoad();
    else
      webView->Reload();
  };
  page->onChange = [this, alive] {
    if (alive.expired()) return;
    UpdateProgress();
    ShowBarsWhenStuck();
  };
  page->onScrollBegin = [this, alive] {
    // Where the drag began; scrollViewDidScroll measures its distance from here.
    if (!alive.expired()) lastPositionY = page->offsetY();
  };
  page->onScroll = [this, alive](double offsetY) {
    if (!alive.expired()) scrollViewDidScroll(offsetY);
  };
  pageView->AddSubview(page->view());
  addressLbl = std::make_shared<lb::OverlayLabel>();  // the address is the title's fallback only

  toolBar = std::make_shared<lb::OverlayView>(lb::OverlayRect{0, H - kBarHeight, W, kBarHeight});
  auto toolBack = std::make_shared<lb::OverlayImage>(toolBar->bounds());
  toolBack->picturePath = ResourceUtils::webResourcePath() + "/webview_toolbg.png";
  toolBack->stretch = true;
  toolBack->capTop = 10;
  toolBack->userInteraction = false;
  toolBar->backgroundColor = kBand;
  toolBar->AddSubview(toolBack);
  // Five equal slots with a 140 wide button centred in each. At a width of 1280 a slot is 256 and
  // the margin 58, so the second button starts at 314.
  const double step = W / 5;
  auto toolButton = [&](const char* name, const char* title, int slot) {
    auto b = Button(name, title, {slot * step + (step - 140) / 2, 6, 140, 44}, kSecondary);
    toolBar->AddSubview(b);
    return b;
  };
  backBtn = toolButton("btnBack", lb::CaptionText(lb::Caption::kBack).c_str(), 0);
  backBtn->action = [this] { back(); };
  forwardBtn = toolButton("btnForward", lb::CaptionText(lb::Caption::kForward).c_str(), 1);
  forwardBtn->action = [this] { forward(); };
  homeBtn = toolButton("btnHome", lb::CaptionText(lb::Caption::kHome).c_str(), 2);
  homeBtn->action = [this] { home(); };
  refreshBtn = toolButton("btnRefresh", lb::CaptionText(lb::Caption::kRefresh).c_str(), 3);
  refreshBtn->action = [this] { refresh(); };
  refreshIcon = std::make_shared<lb::OverlayImage>(lb::OverlayRect{10, 6, 32, 32});
  refreshIcon->userInteraction = false;
  refreshBtn->AddSubview(refreshIcon);
  recommandBtn = toolButton("btnRecommand", lb::CaptionText(lb::Caption::kRecommend).c_str(), 4);
  recommandBtn->action = [this] { showRecommandUrl(); };

  // Placed relative to the page area, so it moves with that area when the bars slide.
  tipsView = std::make_shared<lb::OverlayView>(lb::OverlayRect{80, pageView->frame.height - 100, W - 160, 40});
  tipsView->backgroundColor = kTipBack;
  tipsView->hidden = true;
  tipsView->userInteraction = false;
  tipsLbl = std::make_shared<lb::OverlayLabel>(tipsView->bounds());
  tipsLbl->fontSize = 20;
  tipsLbl->textColor = 0xFFFFFFFF;
  tipsLbl->align = lb::OverlayLabel::kCentre;
  tipsView->AddSubview(tipsLbl);
  pageView->AddSubview(tipsView);

  view->AddSubview(pageView);
  view->AddSubview(titleBar);
  view->AddSubview(toolBar);
  // Has to come after the buttons and the refresh icon exist, as it writes to all of them.
  UpdateBars();
}

// Brings the window up, also after a dismiss(). The web view may already be loading from setHome,
// and its progress appears as soon as the view is there.
void LQGameWebViewController::show() {
  // Closing the other window first lets it put its observer back and leave the overlay stack.
  if (gShown != nullptr && gShown != this) gShown->dismiss();
  // The window keeps itself alive while shown, so the caller may let go of its pointer. dismiss()
  // ends this.
  self_ = shared_from_this();
  gShown = this;
  if (closed_) {
    // Shown again after a close, which let its page and handlers go.
    webView->SetDelegate(this);
    RegisterHandlers();
  }
  closed_ = false;
  canShowMore = true;
  // The first load, made while opening, only filled the visit list when
  // the page was asked before the window existed.
  if (!webView->HasRequest() && !urlList.empty()) startLoad();
  // Without a recommended position showRecommandUrl would do nothing, so the button is dimmed.
  if (AdvertisementDBHelper::getWebRecommAdInfo().empty()) SetEnabled(recommandBtn, false);
  lb::OverlayStack::Get().AddRoot(view, kWindowLevel);
  // Stays set until the fade has ended. ShouldStartLoad holds store links back during that time.
  isPrensenting = true;
  lb::OverlayAnimation fade;
  fade.property = lb::OverlayAnimation::kAlpha;
  fade.from = 0;
  fade.to = 1;
  fade.durationMs = kPresentMs;
  std::weak_ptr<bool> alive = alive_;
  fade.completion = [this, alive](bool) {
    if (alive.expired()) return;
    isPrensenting = false;
    isPresented = true;
  };
  view->Animate(std::move(fade));
  ShowPageFacts();
}

// Takes the window down and gives back what it borrowed. It may be called more than once; calls
// after the first return at once until show() opens the window again.
void LQGameWebViewController::dismiss() {
  if (closed_) return;
  // Set before anything else, so that a dismiss() called from one of the steps below returns
  // immediately.
  closed_ = true;
  // self_ may be the last owner. This copy keeps the object alive until the function returns, past
  // the reset at its end.
  std::shared_ptr<LQGameWebViewController> keep = self_;
  // The share sheet points back at this controller, so it goes before the window does.
  if (sheet) {
    lb::OverlayStack::Get().RemoveRoot(sheet.get());
    sheet.reset();
  }
  view->RemoveAllAnimations();
  lb::OverlayStack::Get().RemoveRoot(view.get());
  if (gShown == this) gShown = nullptr;
  if (webViewOb) {
    if (LQPlatform::GetInstance()->LQGetObserver() == webViewOb.get()) LQPlatform::GetInstance()->LQSetObserver(orgObserver);
    webViewOb.reset();
  }
  orgObserver = nullptr;
  // Whoever still holds the window, its page runs no more.
  webView->Close();
  if (page) page->Clear();
  HideTip();
  // Posted once the window has left the stack and gShown is clear, so that whoever shows the next
  // alert does not find this window in the way.
  lb::NoteCenter::Default().Post(kNoteAlertCanShowNext);
  lb::NoteCenter::Default().Post(kNoteAlertDismissed);
  self_.reset();
}

// A new tip replaces the one on screen and restarts its time, so it is shown in full however
// recent the last one was.
void LQGameWebViewController::showTips(const std::string& text) {
  if (text.empty() || !webView) return;
  tipText = text;
  tipsLbl->text = text;
  tipsView->hidden = false;
  if (tipTimer_ != 0) lb::Timers::Main().Cancel(tipTimer_);
  std::weak_ptr<bool> alive = alive_;
  tipTimer_ = lb::Timers::Main().After(kTipMs, [this, alive] {
    if (alive.expired()) return;
    // The timer has fired, so its number is forgotten and is not cancelled later.
    tipTimer_ = 0;
    HideTip();
  });
  LB_LOG("LQGameWebViewController: tip \"%s\"", text.c_str());
}

void LQGameWebViewController::HideTip() {
  tipText.clear();
  if (tipsView) tipsView->hidden = true;
}

// The address for showing, sharing and the desktop's browser: the current page, else the first
// address asked for, else the home address. The login parameters are removed in each of these
// cases.
std::string LQGameWebViewController::PageAddress() const {
  std::string address = webView->CurrentUrl();
  if (address.empty()) address = urlList.empty() ? homeUrl : urlList.front();
  return removeParamsFromUrl(address, paramKeyList());
}

void LQGameWebViewController::ShowPageFacts() {
  const std::string title = webView->Title();
  // A page without a title (or one that failed before any page was shown)
  // is named by where it is; the share text is for shares only.
  const std::string address = PageAddress();
  const std::string host = HostOf(address);
  // In order of preference: the page's title, the loading caption, the host and, for an address
  // without a host such as a file, the address itself.
  titleLbl->text = !title.empty() ? title
                   : isLoading    ? lb::CaptionText(lb::Caption::kLoading)
                                  : (host.empty() ? address : host);
  addressLbl->text = PageAddress();
  UpdateProgress();
}

void LQGameWebViewController::UpdateProgress() {
  if (!progressBar || !page) return;
  // The page's bytes take the first part of the bar, its layout and its
  // pictures the rest.
  double done = 1;
  // Half the bytes read gives 0.7 * 0.5 = 0.35 of the width. Once loaded, two pictures still
  // missing give 0.7 + 0.3 / 3 = 0.8, and each one that arrives moves the bar further.
  if (isLoading)
    done = 0.7 * webView->Progress();
  else if (page->IsLayingOut() || page->PicturesPending() > 0)
    done = 0.7 + 0.3 / (1.0 + page->PicturesPending());
  progressBar->hidden = done >= 1;
  progressBar->frame.width = view ? view->frame.width * std::clamp(done, 0.0, 1.0) : 0;
  const bool busy = done < 1;
  // The timer runs only while there is progress to show. It calls this function again, which
  // cancels it as soon as everything is there.
  if (busy && progressTimer_ == 0) {
    std::weak_ptr<bool> alive = alive_;
    progressTimer_ = lb::Timers::Main().Every(100, [this, alive] {
      if (!alive.expired()) UpdateProgress();
    }, false);
  } else if (!busy && progressTimer_ != 0) {
    lb::Timers::Main().Cancel(progressTimer_);
    progressTimer_ = 0;
  }
}

void LQGameWebViewController::UpdateBars() {
  SetEnabled(backBtn, webView->CanGoBack());
  SetEnabled(forwardBtn, webView->CanGoForward());
  // One button serves both purposes; refresh() tests the same isLoading, so caption and effect
  // agree.
  refreshBtn->title = lb::CaptionText(isLoading ? lb::Caption::kStop : lb::Caption::kRefresh);
  refreshIcon->picturePath = ResourceUtils::webResourcePath() + (isLoading ? "/webview_stop.png" : "/refresh.png");
  // The icon stands left of the centred title, whose width is the
  // language's.
  constexpr double kIcon = 28, kGap = 2;
  const double titleWidth = lb::MeasureOverlayText(refreshBtn->title, refreshBtn->titleSize, 0, false).width;
  // For a 140 wide button and a 60 wide title the icon starts at 40 - 28 - 2 = 10. A title that
  // leaves no room puts it at 2, inside the button.
  refreshIcon->frame = {std::max(kGap, (refreshBtn->frame.width - titleWidth) / 2 - kIcon - kGap),
                        (refreshBtn->frame.height - kIcon) / 2, kIcon, kIcon};
}

// ---------------------------------------------------------------- [SECTION] navigation

void LQGameWebViewController::startLoad() { loadUrl(homeUrl); }

// Entry point for the home and recommended addresses. The visit list starts anew here, even when
// the address is then refused, and its first entry is the signed form.
void LQGameWebViewController::loadUrl(const std::string& address) {
  if (address.empty()) return;
  urlList.clear();
  std::optional<std::string> request = getRequestByStr(address);
  if (!request) return;
  const std::string scheme = lb::UrlRouter::SchemeOf(*request);
  // Checked after signing, because the parameters add to the length and the scheme may have been
  // supplied there. The log names the size and the scheme, not the address.
  if (request->size() > kMaxUrlBytes || (scheme != "http" && scheme != "https" && scheme != "file")) {
    LB_LOG("LQGameWebViewController: refused a %zu-byte %s address", request->size(),
           scheme.empty() ? "(none)" : scheme.c_str());
    showTips(RefusedTip());
    return;
  }
  urlList.push_back(*request);
  // Ends the load in progress. The "cancelled" failure this can cause is ignored by DidFailLoad,
  // so no failure page flashes up in between.
  webView->Stop();
  webView->Load(*request);
  if (view) ShowPageFacts();
}

void LQGameWebViewController::back() {
  // The button can lag behind the history, so the history is asked again; if there is nothing to
  // go back to, the button is dimmed instead.
  if (webView->CanGoBack())
    webView->GoBack();
  else
    SetEnabled(backBtn, false);
}

void LQGameWebViewController::forward() {
  if (webView->CanGoForward())
    webView->GoForward();
  else
    SetEnabled(forwardBtn, false);
}

void LQGameWebViewController::refresh() {
  if (isLoading)
    webView->Stop();
  else
    webView->Reload();
}

void LQGameWebViewController::home() {
  // The home address, signed afresh: the visit list's first entry already
  // carries the login parameters.
  if (!urlList.empty()) loadUrl(homeUrl);
}

void LQGameWebViewController::showRecommandUrl() {
  std::vector<AdvertisementPosInfo> positions = AdvertisementDBHelper::getWebRecommAdInfo();
  // The last position is the one used, and one without an address does nothing. loadUrl signs it
  // only if it points at our own pages.
  if (positions.empty() || !positions.back().adPosUrl) return;
  loadUrl(*positions.back().adPosUrl);
}

void LQGameWebViewController::openApp(const std::string& url) {
  // While a store page is open, further store links are ignored, so a page cannot stack several.
  if (url.empty() || appCtlPresented) return;
  appCtlPresented = true;
  if (GameWebPresentViewController::Available()) {
    // Made for the first store link and used again for later ones.
    if (!presentCtl) presentCtl = std::make_unique<GameWebPresentViewController>();
    presentCtl->openApp(url);
    return;
  }
  // No store page here: the desktop opens the link, and the next store
  // link of this window may open again, once a while.
  appCtlPresented = false;
  if (!storeHandOff_.Allow("LQGameWebViewController")) return;
  LB_LOG("LQGameWebViewController: a store link is handed to the desktop, not loaded");
  ::OpenUrl(url.c_str());
}

// Hands over the address without login parameters, so the desktop's browser shows the page without
// the player's login. File pages and addresses without a host get a tip instead.
void LQGameWebViewController::openInBrowser() {
  const std::string address = PageAddress();
  const std::string scheme = lb::UrlRouter::SchemeOf(address);
  if (HostOf(address).empty() || (scheme != "http" && scheme != "https")) {
    showTips(BrowserTip());
    return;
  }
  ::OpenUrl(address.c_str());
}

// Decides each navigation before it starts. Store links are taken out and go to openApp; answering
// false leaves the present page where it is.
bool LQGameWebViewController::ShouldStartLoad(lb::WebView&, const std::string& url, lb::WebNavigation type) {
  if (GameWebPresentViewController::IsStoreLink(url)) {
    if (isPrensenting) {
      std::weak_ptr<bool> alive = alive_;
      // The window is still fading in, so the store page waits. The address is copied into the
      // closure because the reference ends with this call.
      lb::Timers::Main().After(kStoreDelayMs, [this, alive, url] {
        if (!alive.expired()) openApp(url);
      });
    } else {
      openApp(url);
    }
    return false;
  }
  // Only links and forms that the page sends off join the visit list; other kinds of navigation
  // pass without being recorded.
  if ((type == lb::WebNavigation::kLinkClicked || type == lb::WebNavigation::kFormSubmitted ||
       type == lb::WebNavigation::kFormResubmitted) &&
      !url.empty())
    urlList.push_back(url);
  // Home leads to the page signed with the login, so the button needs one. It is looked up each
  // time, as the player may log in or out while the window is open.
  SetEnabled(homeBtn, isLogin());
  UpdateBars();
  return true;
}

void LQGameWebViewController::DidStartLoad(lb::WebView&) {
  isLoading = true;
  UpdateBars();
  ShowPageFacts();
}

void LQGameWebViewController::DidFinishLoad(lb::WebView&) {
  // Cleared before the bars and the title are brought up to date below, since both choose their
  // text by it.
  isLoading = false;
  // A new page starts with the bars: the player may have hidden them on
  // the page before.
  showTabBar(true, true);
  // The title only: the address may carry the login.
  LB_LOG("LQGameWebViewController: page \"%s\" loaded (%zu bytes)", webView->Title().c_str(), webView->Html().size());
  if (page) page->Show(webView->Html(), webView->CurrentUrl());
  UpdateBars();
  ShowPageFacts();
}

void LQGameWebViewController::DidChangeDocument(lb::WebView&) {
  // A change after loading refreshes the drawing and the title; unlike DidFinishLoad this does not
  // itself bring the bars back.
  if (page) page->Update(webView->Html());
  ShowPageFacts();
}

void LQGameWebViewController::DidFailLoad(lb::WebView&, const std::string& error) {
  OrvikLogf("%s*** Load failed,reson:%s", "-[LQGameWebViewController webView:didFailLoadWithError:]", error.c_str());
  isLoading = false;
  // A load stopped for the next one is no failure to show.
  if (page && error != "cancelled" && error != "redirect not followed") page->ShowFailure(lb::page::FailureText(error));
  UpdateBars();
  ShowPageFacts();
}

// ---------------------------------------------------------------- [SECTION] sharing

void LQGameWebViewController::BuildShareItems() {
  // The list is built at the first share and kept, so a permission that changes later has no
  // effect on this window.
  if (moreItemsBuilt) return;
  moreItemsBuilt = true;
  const std::string folder = ResourceUtils::webResourcePath() + "/";
  auto nr = [](int scene) {
    return [scene](const ActionSheetDict& d) {
      // The adapter is looked up at the tap and not when the list is built; without one the tap
      // does nothing.
      LQInterfaceImpl* adapter = LQInterfaceImpl::getLoginInstance(ePlatform_NR);
      if (adapter == nullptr) return;
      // The picture is binary and may contain zero bytes, so it is passed with its size. The
      // pointers belong to the dictionary, which lives until the call returns.
      const std::string& data = d.at("data");
      adapter->sendShareUrlContent(scene, d.at("title").c_str(), d.at("description").c_str(), d.at("url").c_str(),
                                   d.at("mediaTag").c_str(), reinterpret_cast<const unsigned char*>(data.data()),
                                   static_cast<int>(data.size()), nullptr);
    };
  };
  auto lumo = [](int scene) {
    return [scene](const ActionSheetDict& d) {
      int s = scene;
      const std::string& data = d.at("data");
      int length = static_cast<int>(data.size());
      LQPlatform::GetInstance()->LQSendToLumo(s, d.at("title").c_str(), d.at("description").c_str(),
                                              d.at("url").c_str(), reinterpret_cast<const unsigned char*>(data.data()),
                                              length);
    };
  };
  // Each platform's permission governs two entries, one for its feed and one for friends. With
  // both granted the list has 5 entries, with neither just the browser.
  if (LQAuthRecord::CheckPermission("LQSendToPalaver"))
    moreItemList.push_back(ActionSheetItem::getItemByTitle(lb::CaptionText(lb::Caption::kShareToTidepool), folder + "share_tidepool.png", nr(1)));
  if (LQAuthRecord::CheckPermission("LQSendToLumo"))
    moreItemList.push_back(ActionSheetItem::getItemByTitle(lb::CaptionText(lb::Caption::kShareToFenwick), folder + "share_fenwick.png", lumo(1)));
  if (LQAuthRecord::CheckPermission("LQSendToPalaver"))
    moreItemList.push_back(ActionSheetItem::getItemByTitle(lb::CaptionText(lb::Caption::kPalaverFriends), folder + "share_palaver.png", nr(0)));
  if (LQAuthRecord::CheckPermission("LQSendToLumo"))
    moreItemList.push_back(ActionSheetItem::getItemByTitle(lb::CaptionText(lb::Caption::kLumoFriends), folder + "share_lumo.png", lumo(2)));
  std::weak_ptr<bool> alive = alive_;
  const std::string& browserTitle = lb::CaptionText(lb::Caption::kOpenInBrowser);
  moreItemList.push_back(ActionSheetItem::getItemByTitle(browserTitle, folder + "share_browser.png",
                                                         [this, alive](const ActionSheetDict&) {
                                                           if (!alive.expired()) openInBrowser();
                                                         }));
}

// Taps that follow within the debounce time are dropped, so a double tap opens one sheet.
void LQGameWebViewController::showMore() {
  if (!canShowMore) return;
  canShowMore = false;
  std::weak_ptr<bool> alive = alive_;
  lb::Timers::Main().After(kShareDebounceMs, [this, alive] {
    if (!alive.expired()) canShowMore = true;
  });
  BuildShareItems();
  sheet = std::make_shared<AWActionSheet>(this, static_cast<int>(moreItemList.size()));
  sheet->showInView();
}

int LQGameWebViewController::numberOfItemsInActionSheet() { return static_cast<int>(moreItemList.size()); }

std::shared_ptr<AWActionSheetCell> LQGameWebViewController::cellForActionAtIndex(int index) {
  auto cell = std::make_shared<AWActionSheetCell>();
  cell->setIndex(index);
  // An index outside the list gives an empty cell instead of reading past the end.
  if (index >= 0 && index < static_cast<int>(moreItemList.size())) {
    cell->titleLabel->text = moreItemList[index]->title;
    cell->iconView->picturePath = moreItemList[index]->iconImg;
  }
  return cell;
}

ActionSheetDict LQGameWebViewController::shareDictionary() {
  // The page as the page area shows it, at the area's size, shrunk by the
  // steps of ShrinkJpeg.
  lb::picture::Rgba shown;
  if (page) {
    shown = page->Snapshot();
  } else {
    // With no page a single white pixel stands in, so the encoder still has a picture to work on.
    shown.width = shown.height = 1;
    shown.pixels.assign(4, 0xFF);
  }
  // A picture of one colour would mean the page was not drawn: the log
  // line says how many it has.
  std::set<uint32_t> colours;
  // Counting stops at 1001 colours, which is enough to tell "over 1000" without collecting every
  // pixel of a large page.
  for (size_t i = 0; i + 3 < shown.pixels.size() && colours.size() <= 1000; i += 4)
    colours.insert(uint32_t(shown.pixels[i]) << 16 | uint32_t(shown.pixels[i + 1]) << 8 | shown.pixels[i + 2]);
  LB_LOG("LQGameWebViewController: share picture of the page %dx%d, %s%zu colours", shown.width, shown.height,
         colours.size() > 1000 ? "over " : "", std::min<size_t>(colours.size(), 1000));
  auto encode = [&](double scale, double quality) {
    // Rounding down could reach 0 for a very small picture, so each side keeps at least one pixel.
    // A picture of 1280x608 at 0.5 becomes 640x304.
    const int w = std::max(1, static_cast<int>(shown.width * scale));
    const int h = std::max(1, static_cast<int>(shown.height * scale));
    const lb::picture::Rgba scaled = scale >= 1 ? shown : lb::picture::ScaleTo(shown, w, h);
    std::vector<uint8_t> out;
    if (!lb::EncodeJpeg(scaled.pixels.data(), scaled.width, scaled.height, static_cast<int>(quality * 100), &out))
      return std::string();
    return std::string(out.begin(), out.end());
  };
  std::string title = webView->Title();
  if (title.empty()) title = ShareTitleFallback();
  const std::string address = PageAddress();
  return {{"title", title},     {"description", title}, {"summary", title},        {"url", address},
          {"share_url", address}, {"data", ShrinkJpeg(encode)}, {"mediaTag", "MSG_INVITE"}};
}

void LQGameWebViewController::DidTapOnItemAtIndex(int index) {
  if (index < 0 || index >= static_cast<int>(moreItemList.size())) return;
  // The copy keeps the entry alive while its action runs.
  const std::shared_ptr<ActionSheetItem> item = moreItemList[index];
  if (!item->block) return;
  // The picture is taken and shrunk here, at the tap, so it shows the page as it is now; this is
  // the costly step of sharing.
  item->block(shareDictionary());
}

void LQGameWebViewController::scrollViewDidScroll(double offsetY) {
  // In portrait the bars stay; they give way to the page in landscape only.
  if (IsPortrait(StatusBarOrientation())) {
    showTabBar(true, true);
    return;
  }
  // Measured from where the drag began, so small movements leave the bars alone. Beyond the
  // threshold, an offset above the start hides them and one below it shows them.
  if (std::abs(offsetY - lastPositionY) <= kBarsMoveThreshold) return;
  showTabBar(offsetY <= lastPositionY, true);
}

void LQGameWebViewController::ShowBarsWhenStuck() {
  if (!view || !page || titleBar->frame.y >= 0) return;
  const std::shared_ptr<const lb::page::PageLayout> layout = page->layout();
  // A page shorter than the area the bars leave cannot be dragged to bring
  // them back.
  const double shownArea = view->frame.height - titleBar->frame.height - toolBar->frame.height;
  // With a height of 720 the bars leave 608, so a page 500 high brings them back.
  if (layout && layout->height <= shownArea) showTabBar(true, true);
}

// Slides both bars out or in and gives the page area the space. A single fraction, barsHidden_,
// describes the position, so a slide reversed halfway starts from where the bars are.
void LQGameWebViewController::showTabBar(bool show, bool animated) {
  if (!view) return;
  const double H = view->frame.height;
  const double titleH = titleBar->frame.height, toolH = toolBar->frame.height;
  // 0: the bars shown, 1: hidden.
  const double from = barsHidden_;
  const double to = show ? 0.0 : 1.0;
  // The title bar's y already holds the target of a running slide, so repeated scroll events for
  // the same direction do not restart it.
  if (show ? titleBar->frame.y >= 0 : titleBar->frame.y < 0) return;
  // Sets all frames from one fraction so that they stay flush. With H 720, bars of 56 and t 0.5
  // the title bar is at -28, the tool bar at 692, and the page area at 28 with a height of 664.
  auto place = [this, H, titleH, toolH](double t) {
    barsHidden_ = t;
    titleBar->frame.y = -titleH * t;
    toolBar->frame.y = H - toolH * (1 - t);
    pageView->frame.y = titleH * (1 - t);
    pageView->frame.height = H - (titleH + toolH) * (1 - t);
    if (page) page->Resize(pageView->frame.height);
  };
  view->RemoveAllAnimations();
  if (!animated) {
    place(to);
    return;
  }
  // The end state is set at once (the bars' tests and a second scroll see
  // it); the frames between are drawn by the animation.
  titleBar->frame.y = show ? 0 : -titleH;
  lb::OverlayAnimation move;
  move.property = lb::OverlayAnimation::kCustom;
  move.from = from;
  move.to = to;
  move.durationMs = kBarsAnimationMs;
  std::weak_ptr<bool> alive = alive_;
  move.onValue = [alive, place](double t) {
    if (!alive.expired()) place(t);
  };
  // Puts everything exactly at the end position, whatever the last frame drawn was.
  move.completion = [alive, place, to](bool) {
    if (!alive.expired()) place(to);
  };
  view->Animate(std::move(move));
}

// The tool bar slides off the lower edge in the same time as the sheet's own slide, so the two
// move together.
void LQGameWebViewController::sheetBeginPop() {
  lb::OverlayAnimation down;
  down.property = lb::OverlayAnimation::kY;
  down.from = toolBar->frame.y;
  down.to = view->frame.height;
  down.durationMs = AWActionSheet::kSlideMs;
  toolBar->Animate(std::move(down));
}

void LQGameWebViewController::sheetDidDismiss() {
  // The sheet is let go first; the tool bar then returns to its place at the lower edge.
  sheet.reset();
  lb::OverlayAnimation up;
  up.property = lb::OverlayAnimation::kY;
  up.from = toolBar->frame.y;
  up.to = view->frame.height - toolBar->frame.height;
  up.durationMs = AWActionSheet::kSlideMs;
  toolBar->Animate(std::move(up));
}
