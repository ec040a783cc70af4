// [SECTION] index: the manager | the queue | styles and files | the alert
// | its layout | the content | the banner and labels
#include "sdk/game/announcement_manager.h"

#include <algorithm>
#include <mutex>

#include "platform/log.h"
#include "platform/note_center.h"
#include "platform/paths.h"
#include "platform/plist_file.h"
#include "sdk/game/lq_common_methods.h"
#include "sdk/game/lq_platform.h"

namespace {

// The pointer leads into dict and is good only while dict lives unchanged. A missing key and a
// value that is not a dictionary both give nullptr, so callers need one test.
const nlohmann::json* Entry(const nlohmann::json& dict, const char* key) {
  if (!dict.is_object()) return nullptr;
  auto it = dict.find(key);
  return it != dict.end() && it->is_object() ? &*it : nullptr;
}

// The text a notice shows: its content, or its link when it has none.
const std::string& ShownText(const PushMessageDataModel& m) { return m.msgContent.empty() ? m.msgUrl : m.msgContent; }

bool IsWebAddress(const std::string& url) {
  auto starts = [&](const char* p) {
    const size_t n = std::char_traits<char>::length(p);
    if (url.size() <= n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  return starts("http://") || starts("https://");
}

}  // namespace

// ---------------------------------------------------------------- [SECTION] the manager

AnnouncementManager* AnnouncementManager::sharedInstance() {
  static std::once_flag once;
  static AnnouncementManager* manager = nullptr;
  // The manager is never deleted, so the `this` held by the handlers from Subscribe stays valid
  // for the life of the process.
  std::call_once(once, [] { manager = new AnnouncementManager(); });
  return manager;
}

AnnouncementManager::AnnouncementManager() { Subscribe(); }

void AnnouncementManager::Subscribe() {
  lb::NoteCenter& notes = lb::NoteCenter::Default();
  // The old registrations go first, so calling this again does not leave two handlers answering
  // one note.
  for (int id : notes_) notes.Remove(id);
  notes_ = {notes.Add(kNoteAlertDismissed, [this](const std::string&) { alertViewDismissed(); }),
            notes.Add(kNoteAlertCanShowNext, [this](const std::string&) { canShowNextAlertView(); }),
            notes.Add(kNoteAlertDoNotShowNext, [this](const std::string&) { noShowNextAlertView(); })};
}

void AnnouncementManager::ResetForTesting() {
  // Another test may have cleared the notification centre.
  Subscribe();
  if (alertView_) alertView_->dismissWithStyle(AHAlertView::kDismissNow);
  if (scrollTextView_) scrollTextView_->hide();
  alertView_.reset();
  scrollTextView_.reset();
  popItemList_.clear();
  showNextAlertFlag_ = false;
}

// ---------------------------------------------------------------- [SECTION] the queue

void AnnouncementManager::showAlertWithModelList(const std::vector<PushMessageDataModel>& list) {
  std::string bannerText;
  int bannerStyle = 0;
  size_t bannerTexts = 0;
  bool wait = false;
  for (const PushMessageDataModel& model : list) {
    if (model.noticeType() != 0) {
      // All banner texts of the list join into one line, and the style of the last banner notice
      // is the one that counts.
      bannerStyle = getStyleByInt(model.showStyle);
      bannerText += ShownText(model) + kBannerGap;
      ++bannerTexts;
      continue;
    }
    // wait carries over from one window notice to the next: once one has been handled, the later
    // ones are queued. Of three such notices in a list, the first is tried and the other two wait
    // in popItemList_ in list order.
    wait = showAlertWithModel(model, wait);
  }
  if (bannerText.empty()) return;
  // An existing banner keeps its view and style and takes the new text; bannerStyle matters only
  // when a banner is built.
  if (scrollTextView_) {
    scrollTextView_->setText(bannerText);
  } else {
    scrollTextView_ = getBannerViewWithStyle(bannerStyle, bannerText);
  }
  if (!scrollTextView_) {
    LB_LOG("AnnouncementManager: banner style %d has no layout; %zu texts dropped", bannerStyle, bannerTexts);
    return;
  }
  LB_LOG("AnnouncementManager: banner style %d (%zu texts)", bannerStyle, bannerTexts);
  scrollTextView_->show();
}

bool AnnouncementManager::showAlertWithModel(const PushMessageDataModel& model, bool wait) {
  if (model.noticeType() != 0) return false;
  if (wait || AHAlertView::alreadyPopover()) {
    popItemList_.push_back(model);
    return true;
  }
  // The previous alert may still be held although it is no longer up. It is dismissed and released
  // before its replacement is built.
  if (alertView_) {
    alertView_->dismissWithStyle(AHAlertView::kDismissNow);
    alertView_.reset();
  }
  // Stays empty when the notice has no link. resizeAlertView takes an empty block to mean no
  // confirm button and gives the cancel button the full width.
  AlertBlock confirm;
  if (!model.msgUrl.empty()) {
    // Copied by value because the block runs when the button is pressed, when the model reference
    // may be gone.
    const std::string url = model.msgUrl, id = model.msgID;
    confirm = [url, id] {
      lb::NoteCenter::Default().Post(kNoteAlertDoNotShowNext);
      // The link comes from the server: only a web address reaches the
      // page window.
      if (IsWebAddress(url)) {
        LQPlatform::GetInstance()->LQOpenUrl(url.c_str());
      } else {
        LB_LOG("AnnouncementManager: notice %s link is not http or https; not opened", id.c_str());
      }
      // Reported whether or not the link passed the address test.
      LQCommonMethods::reportNoticeEvent(2, id);
    };
  }
  AlertBlock cancel = [] { lb::NoteCenter::Default().Post(kNoteAlertCanShowNext); };
  const int style = getStyleByInt(model.showStyle);
  alertView_ = getAlertViewWithStyle(style, CancelTitle(), cancel, ConfirmTitle(), confirm, model);
  if (!alertView_) {
    LB_LOG("AnnouncementManager: notice %s style %d has no layout; dropped", model.msgID.c_str(), style);
    return true;
  }
  alertView_->show();
  // Logs the style held by the view, which is 0 when the notice's own style has no layout file and
  // getConfigData fell back.
  LB_LOG("AnnouncementManager: notice %s style %d (%zu waiting)", model.msgID.c_str(), alertView_->style,
         popItemList_.size());
  return true;
}

void AnnouncementManager::showNextAlert() {
  // Testing for an open popover here keeps the order: otherwise the front notice would be taken
  // off and showAlertWithModel would push it to the back.
  if (popItemList_.empty() || AHAlertView::alreadyPopover()) return;
  // A copy, since erase destroys the front element and showAlertWithModel takes its model by
  // reference.
  PushMessageDataModel next = popItemList_.front();
  popItemList_.erase(popItemList_.begin());
  showAlertWithModel(next, false);
}

void AnnouncementManager::hideAlert(int which) {
  // Taken off at once: a notice hidden by the game does not linger.
  if (which != 1 && alertView_) alertView_->dismissWithStyle(AHAlertView::kDismissNow);
  if (which != 0 && scrollTextView_) scrollTextView_->hide();
  popItemList_.clear();
}

void AnnouncementManager::alertViewDismissed() {
  if (showNextAlertFlag_) showNextAlert();
}

// ---------------------------------------------------------------- [SECTION] styles and files

int AnnouncementManager::getStyleByInt(int showStyle) {
  // Maps the notice's number to the internal style, one lower: 1, 2 and 3 become 0, 1 and 2.
  // Anything else, 0 and negatives included, becomes 3, the custom folder.
  switch (showStyle) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    default: return 3;
  }
}

std::string AnnouncementManager::getPrefixPathByStyle(int style) {
  // Style 0 and any number outside 1 to 3 end at the white folder, so the result always names a
  // folder.
  const char* folder = style == 1 ? "BlueAlertImages" : style == 2 ? "BlackAlertImages" : style == 3 ? "CustomImages"
                                                                                                     : "WhiteAlertImages";
  return ResourceUtils::AnnouncementResourcePath() + "/" + folder;
}

std::optional<std::string> AnnouncementManager::getConfigPathByStyle(int style) {
  const std::string path = getPrefixPathByStyle(style) + "/" + kLayoutFile;
  return lb::IsRegularFile(path) ? std::optional<std::string>(path) : std::nullopt;
}

std::optional<std::string> AnnouncementManager::getPathByStyle(int style, const std::string& fileName) {
  if (fileName.empty()) return std::nullopt;
  // The name is joined to the style folder, so a separator or a dot name could lead out of it, and
  // a NUL would cut the path short once it is passed on as a C string. "icon.png" passes;
  // "a/icon.png" is refused.
  if (fileName.find('/') != std::string::npos || fileName.find('\\') != std::string::npos || fileName == "." ||
      fileName == ".." || fileName.find('\0') != std::string::npos) {
    LB_LOG("AnnouncementManager: picture name %s is not one file name; left out", fileName.c_str());
    return std::nullopt;
  }
  const std::string path = getPrefixPathByStyle(style) + "/" + fileName;
  return lb::IsRegularFile(path) ? std::optional<std::string>(path) : std::nullopt;
}

int AnnouncementManager::getConfigData(int style, std::optional<nlohmann::json>* result) {
  // Callers must go on with the returned style, so that pictures come from the same folder as the
  // layout. If style 2 has no layout file, the style 0 file is read and 0 is returned. The
  // fallback covers an absent file only: one that is there but is no dictionary leaves result
  // empty.
  std::optional<std::string> path = getConfigPathByStyle(style);
  if (!path) {
    style = 0;
    path = getConfigPathByStyle(0);
  }
  result->reset();
  if (!path) return style;
  *result = lb::ReadPlistFile(*path);
  if (*result && !(*result)->is_object()) {
    LB_LOG("AnnouncementManager: %s is no dictionary; no layout", path->c_str());
    result->reset();
  }
  return style;
}

// ---------------------------------------------------------------- [SECTION] the alert

std::shared_ptr<AnnouncementAlertView> AnnouncementManager::getAlertViewWithStyle(
    int style, const std::string& cancelTitle, AlertBlock cancelBlock, const std::string& confirmTitle,
    AlertBlock confirmBlock, const PushMessageDataModel& model) {
  std::optional<nlohmann::json> layout;
  const int used = getConfigData(style, &layout);
  if (!layout) return nullptr;
  const nlohmann::json* alert = Entry(*layout, "AlertView");
  if (alert == nullptr) return nullptr;
  // Passes the style actually used, not the one asked for, so picture names resolve beside the
  // layout that mentions them.
  return constructAlertView(*alert, used, cancelTitle, std::move(cancelBlock), confirmTitle, std::move(confirmBlock),
                            model);
}

std::shared_ptr<AnnouncementAlertView> AnnouncementManager::constructAlertView(
    const nlohmann::json& alertDict, int style, const std::string& cancelTitle, AlertBlock cancelBlock,
    const std::string& confirmTitle, AlertBlock confirmBlock, const PushMessageDataModel& model) {
  if (!alertDict.is_object()) return nullptr;
  auto alert = std::make_shared<AnnouncementAlertView>();
  alert->clipsToBounds = true;
  alert->cancelBlock = std::move(cancelBlock);
  alert->cancelTitle = cancelTitle;
  alert->model = model;
  alert->confirmBlock = std::move(confirmBlock);
  alert->confirmTitle = confirmTitle;
  alert->style = style;
  // Must come last: the layout reads the model, both titles and both blocks from the alert, and an
  // alert without its confirm block would get no confirm button.
  resizeAlertView(*alert, StatusBarOrientation(), style);
  return alert;
}

// ---------------------------------------------------------------- [SECTION] its layout

void AnnouncementManager::resizeAlertView(AnnouncementAlertView& alert, int, int style) {
  // Holds a reference so the content view outlives the clearing below; it is put back before the
  // content part is rebuilt.
  std::shared_ptr<lb::OverlayView> keptContent = alert.contentWebView;
  alert.RemoveAllSubviews();
  alert.contentViews.clear();
  alert.otherButtons.clear();
  alert.cancelButton.reset();
  std::optional<nlohmann::json> layout;
  style = getConfigData(style, &layout);
  const nlohmann::json* alertDict = layout ? Entry(*layout, "AlertView") : nullptr;
  if (alertDict == nullptr) return;
  // Static, so the reference bound on the next line stays valid for an alert that has no model.
  static const PushMessageDataModel kNoModel;
  const PushMessageDataModel& model = alert.model ? *alert.model : kNoModel;
  const bool portrait = IsPortrait(StatusBarOrientation());

  // Two sums run side by side. p and l gather the whole window's size for portrait and landscape:
  // the widest part's width and the heights added up. bottomEdge and width follow the views really
  // placed for the present orientation. Portrait parts of 300x40, 300x200 and 280x50 make p 300
  // wide and 290 high.
  lb::OverlayRect p, l;
  double bottomEdge = 0, width = 0;
  auto add = [&](const std::shared_ptr<lb::OverlayView>& v) {
    alert.AddSubview(v);
    alert.contentViews.push_back(v);
  };

  if (const nlohmann::json* titleDict = Entry(*alertDict, "title")) {
    AnnouncementViewConfig config(*titleDict, style);
    p = config.verticalViewFrame;
    l = config.horizontalViewFrame;
    auto title = std::make_shared<CustomizeView>(config);
    title->tag = kTitleTag;
    if (config.fontConfig) {
      std::shared_ptr<lb::OverlayLabel> label = getLabelByConfig(*config.fontConfig);
      label->text = config.contentString.empty() ? DefaultTitle() : config.contentString;
      title->AddSubview(label);
    }
    add(title);
    bottomEdge = title->frame.MaxY();
    width = title->frame.width;
  }

  if (const nlohmann::json* contentDict = Entry(*alertDict, "content")) {
    AnnouncementViewConfig config(*contentDict, style);
    alert.contentWebView = keptContent;
    // config goes in by reference and its heights may come back changed to suit the text or a
    // short screen, so p and l are added up only after this call.
    std::shared_ptr<CustomizeView> content = getContentViewbyConfig(*contentDict, model, style, alert, config);
    p.width = std::max(p.width, config.verticalViewFrame.width);
    l.width = std::max(l.width, config.horizontalViewFrame.width);
    // A page takes its height from the web view frames, matching the frame that
    // getContentViewbyConfig gives the view.
    if (model.contentType == 2) {
      p.height += config.webViewVerticalViewFrame.height;
      l.height += config.webViewHorizontalViewFrame.height;
    } else {
      p.height += config.verticalViewFrame.height;
      l.height += config.horizontalViewFrame.height;
    }
    add(content);
    bottomEdge = content->frame.MaxY();
    width = std::max(width, content->frame.width);
  }

  if (const nlohmann::json* bottomDict = Entry(*alertDict, "bottom")) {
    AnnouncementViewConfig config(*bottomDict, style);
    auto bottom = std::make_shared<CustomizeView>(config);
    bottom->tag = kBottomTag;
    p.width = std::max(p.width, config.verticalViewFrame.width);
    l.width = std::max(l.width, config.horizontalViewFrame.width);
    p.height += config.verticalViewFrame.height;
    l.height += config.horizontalViewFrame.height;
    // A strip with its own y stays there; one with y 0 goes right under the parts above. If the
    // content ends at 240, a strip 50 high lands at 240 and moves bottomEdge to 290.
    if (bottom->frame.y != 0) bottomEdge = bottom->frame.y;
    bottom->frame.y = bottomEdge;
    add(bottom);
    bottomEdge = bottom->frame.MaxY();
    width = std::max(width, bottom->frame.width);
  }

  // A button without its own y sits at the foot of what is above it.
  auto place = [&](CustomizeButton& b) {
    // With bottomEdge at 290, a button 44 high is placed at y 246. This needs the final
    // bottomEdge, so the buttons come after the title, content and bottom parts.
    if (b.frame.y == 0) b.place({b.frame.x, bottomEdge - b.frame.height, b.frame.width, b.frame.height});
  };
  std::shared_ptr<CustomizeButton> cancel;
  if (const nlohmann::json* cancelDict = Entry(*alertDict, "cancelButton")) {
    AnnouncementButtonConfig config(*cancelDict, style);
    cancel = std::make_shared<CustomizeButton>(config);
    cancel->tag = kCancelTag;
    cancel->name = kCancelName;
    place(*cancel);
    // A title in the layout file wins over the one handed to the alert.
    const std::string title = config.btnTitle.empty() ? alert.cancelTitle : config.btnTitle;
    if (!title.empty()) alert.setCancelButtonTitle(title, cancel, alert.cancelBlock);
    alert.AddSubview(cancel);
  }
  std::shared_ptr<CustomizeButton> confirm;
  if (const nlohmann::json* confirmDict = Entry(*alertDict, "confirmButton"); confirmDict && alert.confirmBlock) {
    AnnouncementButtonConfig config(*confirmDict, style);
    confirm = std::make_shared<CustomizeButton>(config);
    confirm->tag = kConfirmTag;
    confirm->name = kConfirmName;
    place(*confirm);
    const std::string title = config.btnTitle.empty() ? alert.confirmTitle : config.btnTitle;
    if (!title.empty()) alert.addButtonWithTitle(title, confirm, alert.confirmBlock);
    alert.AddSubview(confirm);
    // Buttons on the same y share the row in halves, whatever widths the layout gave them: in a
    // window 300 wide, cancel covers 0 to 150 and confirm 150 to 300. Confirm takes its x from
    // cancel's new width, so cancel must be placed first.
    if (cancel && cancel->frame.y == confirm->frame.y) {
      cancel->place({0, cancel->frame.y, width / 2, cancel->frame.height});
      confirm->place({cancel->frame.width, confirm->frame.y, width / 2, confirm->frame.height});
    }
  }
  if (!confirm && cancel) cancel->place({cancel->frame.x, cancel->frame.y, width, cancel->frame.height});
  // Runs after the last placing, as it depends on the final frames. Half a point of slack absorbs
  // rounding: at width 301, confirm ends at 301 and counts as the right edge, while cancel ends at
  // 150.5 and does not.
  for (CustomizeButton* b : {cancel.get(), confirm.get()})
    if (b) b->setAtRightEdge(b->frame.MaxX() >= width - 0.5);

  alert.frame = {0, 0, width, bottomEdge};
  alert.verticalViewFrame = p;
  alert.horizontalViewFrame = l;
  (void)portrait;
}

// ---------------------------------------------------------------- [SECTION] the content

std::shared_ptr<CustomizeView> AnnouncementManager::getContentViewbyConfig(const nlohmann::json& contentDict,
                                                                          const PushMessageDataModel& model,
                                                                          int style, AnnouncementAlertView& alert,
                                                                          AnnouncementViewConfig& config) {
  const bool portrait = IsPortrait(StatusBarOrientation());
  auto view = std::make_shared<CustomizeView>(config);
  view->tag = kContentTag;
  view->contentType = model.contentType;
  if (model.contentType == 2) {
    view->frame = portrait ? config.webViewVerticalViewFrame : config.webViewHorizontalViewFrame;
    // The alert's loader goes in and the view's loader is stored back on the alert, so the next
    // layout pass hands on the loader of this one.
    view->showPage(model.contentUrl, alert.contentLoader);
    // The page is the content of both the view and the alert: its script
    // bridge (made when the alert first shows) reaches the alert.
    alert.contentLoader = view->pageLoader;
    // Points at the loader's web view but shares ownership of the loader, so holding contentPage
    // keeps the loader alive too.
    alert.contentPage = std::shared_ptr<lb::WebView>(view->pageLoader, &view->pageLoader->web());
    alert.contentWebView = view->contentWebView;
  } else if (model.contentType == 1) {
    view->frame = portrait ? config.verticalViewFrame : config.horizontalViewFrame;
    // Pictures are marked by direction, 1 for portrait and 2 for landscape. Without a match the
    // view stays without a picture.
    const int wanted = portrait ? 1 : 2;
    auto picture = std::find_if(model.picArray.begin(), model.picArray.end(),
                                [&](const PicDataModel& pic) { return pic.screenDir == wanted; });
    if (picture != model.picArray.end() && view->showPicture(picture->picPath)) alert.contentWebView = view->contentWebView;
  } else {
    // h is the height the layout allows and y the running position downwards. With h 200, a title
    // at y 10 measuring 20 sets y to 50; a text of 100 then fits and ends at 170 with its margin.
    const double h = view->frame.height;
    double y = 0;
    if (const nlohmann::json* titleDict = Entry(contentDict, "contentTitle")) {
      // The font values may sit in a nested "font" dictionary or directly in the title's own; the
      // nested one is preferred.
      const AnnouncementFontConfig font(Entry(*titleDict, "font") ? *Entry(*titleDict, "font") : *titleDict);
      std::shared_ptr<lb::OverlayLabel> label = getLabelByConfig(font);
      label->text = model.msgTitle;
      label->frame.x = view->frame.width / 2 - label->frame.width / 2;
      view->AddSubview(label);
      const double titleHeight = lb::MeasureOverlayText(label->text, label->fontSize, label->frame.width, true).height;
      // The text starts under the whole title: a title longer than a line
      // shows whole in its lines, never cut over an empty gap.
      label->frame.height = std::max(label->frame.height, titleHeight);
      y = label->frame.y + titleHeight + 20;
    }
    const nlohmann::json* textDict = Entry(contentDict, "contentText");
    if (textDict != nullptr) {
      const AnnouncementFontConfig font(Entry(*textDict, "font") ? *Entry(*textDict, "font") : *textDict);
      std::shared_ptr<lb::OverlayLabel> label = getLabelByConfig(font);
      // The left margin is repeated on the right: x 15 in a view 300 wide leaves 270. The width
      // must be set before measuring, because it decides how the text wraps.
      label->frame.width = std::max(0.0, view->frame.width - 2 * label->frame.x);
      label->text = ShownText(model);
      const double t = lb::MeasureOverlayText(label->text, label->fontSize, label->frame.width, true).height;
      // A text too long for the rest of the view scrolls inside it. With y 50, h 200 and a text of
      // 180, the scroll area is 150 high and its content 180.
      if (y + t > h) {
        auto scroll = std::make_shared<lb::OverlayScroll>(lb::OverlayRect{label->frame.x, y, label->frame.width, h - y});
        scroll->tag = kScrollTag;
        // Inside the scroll view the label's position is relative to it, so x and y go back to 0.
        label->frame = {0, 0, label->frame.width, t};
        scroll->AddSubview(label);
        scroll->contentSize = {label->frame.width, t};
        view->AddSubview(scroll);
        y += scroll->frame.height;
      } else {
        label->frame = {label->frame.x, y, label->frame.width, t};
        view->AddSubview(label);
        // The last line keeps as clear of the buttons' strip as the title
        // keeps of the text: 10 left its descenders on the strip's edge.
        y = y + t + 20;
      }
      view->frame.height = y;
      // Passes the change on to the caller's sums: ending at 170 of 200 takes 30 off both
      // orientations. The difference can also be negative: a text that fits but ends at 210 with
      // its margin makes the window 10 higher.
      config.verticalViewFrame.height -= h - y;
      config.horizontalViewFrame.height -= h - y;
    }
  }
  // Text notices are left out, as their height already follows the text. The config frames shrink
  // along with the view so that the caller's sums agree with it. A landscape page of 250 has
  // already lost 20 in AnnouncementViewConfig and ends at 250 - 20 - 32 = 198.
  if ((IsShortScreen()) && (model.contentType == 1 || model.contentType == 2)) {
    const double cut = portrait ? 62 : 32;
    view->frame.height -= cut;
    if (portrait) {
      config.verticalViewFrame.height -= cut;
      config.webViewVerticalViewFrame.height -= cut;
    } else {
      config.horizontalViewFrame.height -= cut;
      config.webViewHorizontalViewFrame.height -= cut;
    }
  }
  (void)style;
  return view;
}

// ---------------------------------------------------------------- [SECTION] the banner and labels

std::shared_ptr<QLGameScrollTextView> AnnouncementManager::getBannerViewWithStyle(int style, const std::string& message) {
  std::optional<nlohmann::json> layout;
  const int used = getConfigData(style, &layout);
  if (!layout) return nullptr;
  // layout is known to be a dictionary here, since getConfigData empties the result otherwise. The
  // entry itself is checked in constructBannerView, and either failure makes the caller drop the
  // texts.
  auto it = layout->find("BannerView");
  if (it == layout->end()) return nullptr;
  return constructBannerView(*it, message, used);
}

std::shared_ptr<QLGameScrollTextView> AnnouncementManager::constructBannerView(const nlohmann::json& bannerDict,
                                                                               const std::string& message, int style) {
  if (!bannerDict.is_object()) return nullptr;
  std::shared_ptr<QLGameScrollTextView> banner = QLGameScrollTextView::Create(AnnouncementViewConfig(bannerDict, style));
  banner->tag = kBannerTag;
  banner->setText(message);
  return banner;
}

std::shared_ptr<lb::OverlayLabel> AnnouncementManager::getLabelByConfig(const AnnouncementFontConfig& config) {
  auto label = std::make_shared<lb::OverlayLabel>(config.viewFrame);
  // A colour absent from the layout, or a font size of 0, leaves the label's own default in place.
  if (config.fontColor) label->textColor = config.fontColor->ToArgb();
  if (config.fontShadowColor) label->shadowColor = config.fontShadowColor->ToArgb();
  label->align = getAlignByType(config.textAlign);
  if (config.fontSize > 0) label->fontSize = config.fontSize;
  label->lines = 0;
  return label;
}

int AnnouncementManager::getAlignByType(int type) {
  // The config holds the number to -1 to 8; apart from 1 and 2, all of these align left.
  switch (type) {
    case 1: return lb::OverlayLabel::kCentre;
    case 2: return lb::OverlayLabel::kRight;
    default: return lb::OverlayLabel::kLeft;
  }
}
