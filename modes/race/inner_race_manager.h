// In-game race notices: the notices of table 13 (rebuilt whenever the data
// tables have been loaded), whether the player has notices not yet seen,
// the paged popup that shows them and its picture downloads. A notice's
// id is the division id of the race it leads to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/down_result_handler.h"
#include "core/event_manager.h"
#include "core/msg_hander.h"

namespace MYUI {
class Control;
}

class InnerRaceImpl;

namespace GamePlay {

// One listed notice. The controls belong to the popup; a notice only
// points to them while its row exists.
struct InnerRaceInfo {
  int32_t id = 0;
  int32_t order = 0;
  int32_t kind = 0;  // 1 text notice, else a picture notice
  int32_t state = 0;
  std::string title;
  std::string content;  // the text, or the picture's address
  MYUI::Control* firstButton = nullptr;
  MYUI::Control* secondButton = nullptr;
  MYUI::Control* row = nullptr;
};

class InnerRaceManager : public MsgHander, public DownResultHandler, public EventManagerHandler {
 public:
  static constexpr int kTextNotice = 1;
  static constexpr int kHiddenState = 2;
  // The popup has five page dots, five seen-list slots and five picture
  // names: a longer table is listed up to its first five.
  static constexpr size_t kMaxNotices = 5;

  static InnerRaceManager* GetInstance();
  int Init();
  void OnEvent(int eventId) override;
  void RebuildNotices();
  // The popup, made on first use with its sprite sets released.
  InnerRaceImpl* GetRaceWindow();
  // Advances an open popup's page slide.
  void Update(float elapsedMs);
  void HanderMessage(const MessageRecord*) override {}

  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;
  void OnFileError(const std::string& name) override;

  InnerRaceInfo* FindNoticeByButton(const MYUI::Control* control);
  bool IsNewNotice(int32_t id) const;
  void StoreSeenNotices();
  void ClearNoticeRows();

  bool HasNotices() const { return !notices.empty(); }
  // The picture of the notice at 1-based position p ("innerrace1.png"...).
  static std::string PictureName(int position);
  // The download address of a picture notice's content, or empty when the
  // content is no address the game may fetch (logged).
  static std::string PictureUrl(const std::string& content);

  std::vector<InnerRaceInfo> notices;
  bool newNotice = false;
  int32_t pendingDownloads = 0;
  int32_t finishedDownloads = 0;

 private:
  InnerRaceManager();
  InnerRaceImpl* window_ = nullptr;
};

}  // namespace GamePlay
