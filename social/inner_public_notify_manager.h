// In-game notices: the notices of table 9, rebuilt whenever the data tables
// have been loaded. The manager tells the main page whether a notice has
// not been seen yet, queues the notice popup among the main page's popups
// when a notice asks for it, and keeps the picture notices' downloads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/down_result_handler.h"
#include "core/event_manager.h"
#include "core/msg_hander.h"
#include "screens/popup_queue.h"

namespace MYUI {
class Control;
}

class InnerPublicNotifyImpl;

namespace GamePlay {

// One listed notice. The controls belong to the popup; a notice only
// points to them while its page exists.
struct InnerNotice {
  int32_t id = 0;
  int32_t order = 0;
  int32_t jumpAction = 0;  // 1: open the link; else an action of the router
  int32_t contentKind = 0;  // 1 a text page, else a picture page
  std::string title;
  std::string content;  // the text, or the picture's address
  std::string link;
  int32_t popupFlag = 0;
  MYUI::Control* itemButton1 = nullptr;
  MYUI::Control* itemButton2 = nullptr;
  MYUI::Control* page = nullptr;
};

class InnerPublicNotifyManager : public MsgHander,
                                 public DownResultHandler,
                                 public EventManagerHandler,
                                 public IMutex {
 public:
  static constexpr int kOpenLink = 1;
  static constexpr int kTextNotice = 1;
  static constexpr int kWithdrawn = 2;
  static constexpr int kPopupPriority = 1;
  // The popup has five page dots, five picture names and five seen-list
  // slots: a longer table is listed up to its first five.
  static constexpr size_t kMaxNotices = 5;

  static InnerPublicNotifyManager* GetInstance();
  int Init();
  void Update(float elapsedMs);
  void HanderMessage(const MessageRecord*) override {}
  void OnEvent(int eventId) override;
  void LoadNotices();

  // The popup, made on first use with its sprite sets released.
  InnerPublicNotifyImpl* GetNotifyWindow();
  // Opens the popup on the notices (the main page's notice button).
  void ShowNotices();
  // Hides the popup (the main page is left).
  void Close();
  void ShowPopup() override;
  int GetPopupPriority() override { return kPopupPriority; }

  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;
  void OnFileError(const std::string& name) override;

  InnerNotice* FindNoticeByButton(const MYUI::Control* control);
  bool IsNewNotice(int32_t id) const;
  void RecordSeenNotices();
  void ClearPageRefs();

  bool HasNotices() const { return !notices.empty(); }
  // The picture of the notice at 1-based position p ("innerpublicnotify1.png"...).
  static std::string PictureName(int position);
  // The download address of a picture notice's content, or empty when the
  // content is no address the game may fetch (logged).
  static std::string PictureUrl(const std::string& content);
  // The address a link notice opens: a page's path ("pages/x.html") below
  // the game's page host ("WebPageHost") made whole; anything else as it
  // is.
  static std::string LinkAddress(const std::string& link);

  std::vector<InnerNotice> notices;
  bool downloadFlag = false;
  bool newFlag = false;
  bool popupPending = false;
  int32_t picturesRequested = 0;
  int32_t picturesFinished = 0;

 private:
  InnerPublicNotifyManager();
  InnerPublicNotifyImpl* window_ = nullptr;
};

}  // namespace GamePlay
