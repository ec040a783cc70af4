// Puts the stored notices on the screen: alert notices one at a time (the
// others wait, oldest first), banner notices joined into the one
// scrolling banner. Both are built from the layout file of the notice's
// style; the other notice views find their style folders and pictures
// here too.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/captions.h"
#include "sdk/game/ah_alert_view.h"
#include "sdk/game/customize_view.h"
#include "sdk/game/push_message_data_model.h"
#include "sdk/game/scroll_text_view.h"

class AnnouncementManager {
 public:
  static constexpr const char* kLayoutFile = "AnnouncementViewLayout.plist";
  // Captions in the system's language.
  static const std::string& CancelTitle() { return lb::CaptionText(lb::Caption::kClose); }
  static const std::string& ConfirmTitle() { return lb::CaptionText(lb::Caption::kDetails); }
  static const std::string& DefaultTitle() { return lb::CaptionText(lb::Caption::kSystemNotice); }
  static constexpr const char* kBannerGap = "     ";
  // Names scripts press the two buttons by.
  static constexpr const char* kCancelName = "btnNoticeClose";
  static constexpr const char* kConfirmName = "btnNoticeDetail";
  enum Tag : int {
    kTitleTag = 6001, kContentTag = 6002, kBottomTag = 6003, kCancelTag = 6004, kConfirmTag = 6005,
    kBannerTag = 6006, kScrollTag = CustomizeView::kScrollTag,
  };

  static AnnouncementManager* sharedInstance();

  void showAlertWithModelList(const std::vector<PushMessageDataModel>& list);
  // False for a banner notice; true otherwise (shown or queued).
  bool showAlertWithModel(const PushMessageDataModel& model, bool wait);
  void showNextAlert();
  // 0 the alert, 1 the banner, any other value both; the queue empties.
  void hideAlert(int which);
  // The notices waiting behind the open one are let go; the open one and
  // the banner stay.
  void dropWaitingAlerts() { popItemList_.clear(); }
  void alertViewDismissed();
  void canShowNextAlertView() { showNextAlertFlag_ = true; }
  void noShowNextAlertView() { showNextAlertFlag_ = false; }

  // --- styles, folders, layouts ---
  static int getStyleByInt(int showStyle);
  static std::string getPrefixPathByStyle(int style);
  static std::optional<std::string> getConfigPathByStyle(int style);
  // A file of the style folder; none for an empty name, a name that is not
  // one file name, or a missing file.
  static std::optional<std::string> getPathByStyle(int style, const std::string& fileName);
  // The style whose layout is used (falling back to style 0) and its root
  // dictionary; none when no layout reads.
  static int getConfigData(int style, std::optional<nlohmann::json>* result);

  // --- building ---
  static std::shared_ptr<AnnouncementAlertView> getAlertViewWithStyle(int style, const std::string& cancelTitle,
                                                                      AlertBlock cancelBlock,
                                                                      const std::string& confirmTitle,
                                                                      AlertBlock confirmBlock,
                                                                      const PushMessageDataModel& model);
  static std::shared_ptr<AnnouncementAlertView> constructAlertView(const nlohmann::json& alertDict, int style,
                                                                   const std::string& cancelTitle,
                                                                   AlertBlock cancelBlock,
                                                                   const std::string& confirmTitle,
                                                                   AlertBlock confirmBlock,
                                                                   const PushMessageDataModel& model);
  static void resizeAlertView(AnnouncementAlertView& alert, int orientation, int style);
  static std::shared_ptr<CustomizeView> getContentViewbyConfig(const nlohmann::json& contentDict,
                                                              const PushMessageDataModel& model, int style,
                                                              AnnouncementAlertView& alert,
                                                              AnnouncementViewConfig& config);
  static std::shared_ptr<QLGameScrollTextView> getBannerViewWithStyle(int style, const std::string& message);
  static std::shared_ptr<QLGameScrollTextView> constructBannerView(const nlohmann::json& bannerDict,
                                                                   const std::string& message, int style);
  static std::shared_ptr<lb::OverlayLabel> getLabelByConfig(const AnnouncementFontConfig& config);
  static int getAlignByType(int type);

  // --- what is up (tests and the facade) ---
  const std::shared_ptr<AnnouncementAlertView>& alertView() const { return alertView_; }
  const std::shared_ptr<QLGameScrollTextView>& scrollTextView() const { return scrollTextView_; }
  const std::vector<PushMessageDataModel>& popItemList() const { return popItemList_; }
  bool showNextAlertFlag() const { return showNextAlertFlag_; }
  // Tests: a fresh manager state (the views taken off the screen).
  void ResetForTesting();

 private:
  AnnouncementManager();
  void Subscribe();
  std::vector<int> notes_;
  std::shared_ptr<AnnouncementAlertView> alertView_;
  std::shared_ptr<QLGameScrollTextView> scrollTextView_;
  std::vector<PushMessageDataModel> popItemList_;
  bool showNextAlertFlag_ = false;
};
