// Names cut to a width, and pictures that may have to be downloaded first:
// players' head pictures, item pictures and song pictures on a screen's
// picture controls.
//
// For a head picture only the player's open id is known: the control shows
// the default head, the request waits, the game server is asked for the
// addresses of the waiting heads in batches of up to 20 (message 140,
// answered by 141), the pictures are downloaded, and whenever a download
// finishes every picture whose file has arrived goes into its control. A
// screen calls SetHeadPicture for each row and then RequestPendingHeads
// once; it cancels the requests of the controls it destroys or refills.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/down_result_handler.h"
#include "core/msg_hander.h"
#include "screenbase/pic_download.h"

namespace MYUI {
class Control;
class Label;
}  // namespace MYUI

namespace GamePlay {

class PlayerDataHelper : public MsgHander, public DownResultHandler {
 public:
  static constexpr size_t kHeadsPerRequest = 20;
  static constexpr const char* kDefaultHead = "ui/nricon.png";
  static constexpr const char* kDefaultSurviveHead = "ui/surviveicon.png";

  static PlayerDataHelper* GetInstance();

  // The nickname the connection manager keeps, cut to `maxWidth` and ended
  // with "..." when cut.
  void SetSelfName(MYUI::Label* label, int32_t maxWidth);
  // FitText's answer.
  int32_t SetName(MYUI::Label* label, const char* utf8, int32_t maxWidth);
  // The logged-in player's head; never asks the server by itself.
  int32_t SetSelfHead(MYUI::Control* picture);
  // 1 when the picture was on disk and is shown; otherwise the default
  // head shows, the request waits (and with requestNow 1 the waiting heads
  // are asked for at once) and the answer is 0. 0 for a null picture.
  int32_t SetHeadPicture(const std::string& openId, MYUI::Control* picture, int32_t requestNow);
  // An item picture by its name; no default is shown meanwhile.
  void SetTitlePicture(const std::string& name, MYUI::Control* picture);
  void SetDefaultHead(MYUI::Control* picture);
  void SetDefaultSurviveHead(MYUI::Control* picture);

  // A request whose file is on disk (or can never be) is shown at once and
  // answers whether it was; any other waits, and 0.
  int32_t QueuePicture(const PicDownload& request, int32_t requestNow);
  void AddPending(const PicDownload& request);
  // Starts the song and item downloads and asks the server for the heads
  // without an address, 20 at a time; asks once with none when none wait.
  void RequestPendingHeads();
  // Message 140 for the first 20 ids, while logged in.
  void SendHeadUrlRequest(const std::vector<std::string>& openIds);
  // Forgets the requests of the control (withDescendants 1: of the control
  // and everything inside it).
  void CancelPicture(const MYUI::Control* control, int32_t withDescendants);

  // A player's head address, from 141 or from a rank answer's entry: the
  // waiting requests for that open id download it and show it. Anything
  // but http and https is refused (false).
  bool TakeHeadAddress(const std::string& openId, const std::string& url);

  void HanderMessage(const MessageRecord* record) override;
  void OnFinish(const std::string& name) override;

  const std::vector<PicDownload>& Pending() const { return pending_; }
  // Tests start from an empty list.
  void ClearPending() { pending_.clear(); }

 private:
  PlayerDataHelper();

  std::vector<PicDownload> pending_;
};

}  // namespace GamePlay
