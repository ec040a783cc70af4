// The versus score exchange (stage 48): the score window, opened on every
// entry with the item list asked for again (418), and the score offers'
// popup. The stage stays registered for the life of the process: it turns
// the exchange answer (439) into the reward box, the purchase answer (471)
// into the popup's result line, and the confirmations of the alerts its
// window and popup raise (46 exchange, 47 purchase, 48 not enough score)
// into requests, whichever stage is current.
#pragma once

#include <cstdint>

#include "core/stage.h"

class PvpScoreUIImpl;
class PvpScoreBuyUIImpl;

namespace GamePlay {

class PvpScoreStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPvpScore;
  static constexpr int32_t kExchangeAlert = 46, kBuyAlert = 47, kScoreTooLowAlert = 48;

  explicit PvpScoreStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int eventId) override;

  // The score offers' popup, made on first use; opened each time.
  void OpenScoreBuy();

  PvpScoreUIImpl* Screen() const;
  PvpScoreBuyUIImpl* BuyPopup() const { return buyPopup_; }

 private:
  PvpScoreBuyUIImpl* buyPopup_ = nullptr;
};

}  // namespace GamePlay
