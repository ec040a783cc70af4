// Public notices: the operator's posts that the server sends once a launch
// before the automatic login (1502). Which are due follows each notice's
// display mode and the states kept between runs; the due ones go to the
// notice popup, and the login goes on once nothing is left to show.
// Registered at start-up ahead of the stages, the manager also reads the
// race information answer (317) whatever stage is current: it stores the
// race, signs up an automatic race, and brings the player to the race
// screen.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/down_result_handler.h"
#include "core/msg_hander.h"

namespace MYUI {
class Control;
class Window;
}  // namespace MYUI

class PublicNotifyImpl;
struct PostInfo;

namespace GamePlay {

struct PublicNotice {
  static constexpr int kOnce = 1;
  static constexpr int kEveryLaunch = 2;
  static constexpr int kUntilLinkOpened = 3;
  static constexpr int kTextNotice = 1;
  static constexpr int kDownloadedPicture = 2;

  int32_t id = 0;
  int32_t value = 0;  // a race invitation's race id
  int32_t displayMode = 0;
  int32_t order = 0;
  int32_t raceFlag = 0;  // 1: a race invitation
  int32_t contentKind = 0;
  std::string title;
  std::string content;  // a text notice's text, or the picture's address
  std::string link;
  // The page's controls, set by the popup's layout.
  MYUI::Control* itemButton1 = nullptr;
  MYUI::Control* itemButton2 = nullptr;

  bool IsRaceInvitation() const { return raceFlag == 1; }
};

class PublicNotifyManager : public MsgHander, public DownResultHandler {
 public:
  static constexpr int kWithdrawn = 2;

  static PublicNotifyManager* GetInstance();
  // Registers with the message dispatcher (once) and empties the due list.
  int Init();
  // Ticks the popup, made on the first call.
  void Update(float elapsedMs);
  void HanderMessage(const MessageRecord* record) override;
  // The public notice popup, made on first use with its sprite sets
  // released.
  MYUI::Window* GetWindow();
  PublicNotifyImpl* GetPopup();

  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;
  void OnFileError(const std::string& name) override;

  PublicNotice* FindNoticeByButton(const MYUI::Control* control);
  // A notice shown once is seen from now on (it is due no more).
  void MarkNoticeShown(const PublicNotice& notice);
  // A notice due until its link is opened is read once it is.
  void MarkNoticeRead(const PublicNotice& notice);

  const std::vector<PublicNotice>& DueNotices() const { return due_; }
  std::vector<PublicNotice>& DueNotices() { return due_; }
  const std::map<int32_t, int32_t>& States() const { return states_; }
  // The done flag the login waits for.
  static void SetNoticesDone();
  // As at a new launch: no states decided, nothing due, the popup made
  // anew at its next use (the old one hidden).
  void ResetForTesting();

 private:
  PublicNotifyManager();
  void OnNoticeList(const MessageRecord* record);
  void OnRaceInformation(const MessageRecord* record);
  void SaveStates();

  std::vector<PublicNotice> due_;
  std::map<int32_t, int32_t> states_;
  PublicNotifyImpl* popup_ = nullptr;
};

}  // namespace GamePlay
