// The score offers' popup over the versus score window: one row per offer
// of the offer table (a song's cover and name, its days, the score it
// brings and its price). A row's buy button asks for a confirmation (alert
// 47), which stage 48 turns into the purchase (470); the answer (471)
// shows its result line here. The list is built once; each opening
// re-applies the covers. Rows keep the offer id and their cover the song
// id, and look the offer and the song up each time they are used.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "app/down_result_handler.h"
#include "ui/control_binding.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/window.h"

namespace MYUI {
class Button;
}  // namespace MYUI

namespace GamePlay {
struct ScoreBuyRow;
struct SongRecord;
}  // namespace GamePlay

// Layout class of "Tap/PvpScoreBuy.uilayout".
class PvpScoreBuyUI : public MYUI::PopupWindow {
 public:
  MYUI::Label* LabelResult = nullptr;
  MYUI::ListBoxAdv* ListBoxAdvPvpScoreBuy = nullptr;
  MYUI::Button* ButtonClose = nullptr;
  MYUI::Label* LabelTitle = nullptr;
  MYUI::Picture* PicMask = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<PvpScoreBuyUI>> Bindings();
  static MYUI::Window* Create();
};

class PvpScoreBuyUIImpl : public PvpScoreBuyUI, public GamePlay::DownResultHandler {
 public:
  static constexpr float kMaskAlpha = 0.7f;
  static constexpr float kResultAlpha = 0.6f;
  static constexpr int32_t kResultFadeMs = 3000;
  static constexpr int kBoughtSound = 18;

  static PvpScoreBuyUIImpl* Create();
  PvpScoreBuyUIImpl();
  ~PvpScoreBuyUIImpl() override;

  void Init();
  void Open();
  void Close();
  // Sends the purchase the player confirmed (alert 47), once.
  void ConfirmBuy();
  void ShowBuyResult(int32_t offerId);

  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnFinish(const std::string& name) override;

  int32_t PendingOfferId() const { return pendingOfferId_; }

 private:
  void BuildList();
  void RefreshRows();
  // First fill (all texts) or refresh (the cover only).
  void SetRow(MYUI::Control* item, const GamePlay::ScoreBuyRow& row, bool firstFill);
  void SetCover(MYUI::Picture* picture, const GamePlay::SongRecord* song, bool downloadAllowed);
  void PressBuy(MYUI::Control* button);

  int32_t pendingOfferId_ = 0;
};
