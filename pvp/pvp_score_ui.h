// The versus score window (the window of stage 48): the player's score in
// digit pictures, the exchange list (one row per row of the exchange table:
// a song or a role, its price and whether the player owns it), the lottery
// tickets that open the versus reward box, and the way to the score offers.
// Rows keep the exchange id and their cover the song id; the table row and
// the song record are looked up each time they are used, so a reload of the
// tables or the catalogue leaves nothing pointing at freed rows.
//
// [SECTION] layout class
// [SECTION] behaviour class
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/down_result_handler.h"
#include "core/event_manager.h"
#include "ui/control_binding.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/window.h"

namespace MYUI {
class Button;
}  // namespace MYUI

namespace GamePlay {
struct ScoreExchangeRow;
struct SongRecord;
}  // namespace GamePlay

// [SECTION] layout class

// Layout class of "Tap/PvpScore.uilayout".
class PvpScoreUI : public MYUI::FixedWindow {
 public:
  static constexpr int kDigits = 7;

  MYUI::Picture* PictureScoreEffect = nullptr;
  MYUI::Button* ButtonReward = nullptr;
  MYUI::Button* ButtonLotteryNum = nullptr;
  MYUI::Label* LabelCost = nullptr;
  MYUI::Button* ButtonGetScore = nullptr;
  MYUI::ListBoxAdv* ListBoxAdvExchange = nullptr;
  MYUI::Label* LabelTitle = nullptr;
  MYUI::MultiPicture* MultiPicScore0 = nullptr;
  MYUI::MultiPicture* MultiPicScore1 = nullptr;
  MYUI::MultiPicture* MultiPicScore2 = nullptr;
  MYUI::MultiPicture* MultiPicScore3 = nullptr;
  MYUI::MultiPicture* MultiPicScore4 = nullptr;
  MYUI::MultiPicture* MultiPicScore5 = nullptr;
  MYUI::MultiPicture* MultiPicScore6 = nullptr;
  MYUI::Label* LabelScore = nullptr;
  MYUI::Label* LabelTip = nullptr;
  MYUI::Picture* PictureBgSfx = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<PvpScoreUI>> Bindings();
  static MYUI::Window* Create();
  // The digit pictures, most significant first.
  MYUI::MultiPicture* Digit(int i) const;
};

// [SECTION] behaviour class

class PvpScoreUIImpl : public PvpScoreUI, public EventManagerHandler, public GamePlay::DownResultHandler {
 public:
  static constexpr int32_t kLotteryItem = 402;
  static constexpr int32_t kLargestScore = 9999999;
  // Exchange kinds: songs (8 for a time) and roles (10 for a time).
  static constexpr int32_t kSong = 3, kTimeSong = 8, kRole = 9, kTimeRole = 10;

  static PvpScoreUIImpl* Create();
  PvpScoreUIImpl();
  ~PvpScoreUIImpl() override;

  void Init();
  void Open();
  void Refresh();
  void Close();
  // Sends the exchange the player confirmed (alert 46), once.
  void ConfirmExchange();
  void ShowScore(int32_t score);
  void RefreshLottery();
  void RefreshExchangeList();

  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnEvent(int eventId) override;
  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;
  void OnFileError(const std::string& name) override;

  int32_t PendingExchangeId() const { return pendingExchangeId_; }
  bool ListBuilt() const { return listBuilt_; }

 private:
  void AddExchangeRow(const GamePlay::ScoreExchangeRow& row);
  void RefreshExchangeRow(MYUI::Control* item, const GamePlay::ScoreExchangeRow& row);
  // Owned marker and exchange button of a row.
  void ShowOwned(MYUI::Control* item, bool owned);
  void ShowRolePicture(MYUI::Control* item, int32_t roleId);
  void SetCoverHD(MYUI::Picture* picture, const GamePlay::SongRecord* song, bool downloadAllowed);
  void AskMoreScore();
  void PressExchange(MYUI::Control* button);

  int32_t pendingExchangeId_ = 0;
  bool listBuilt_ = false;
};
