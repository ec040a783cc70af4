// Keeps the player's values (gold, diamonds, energy texts, level) on the
// labels bound to them, and those values in step with the server.
//
// A screen binds a label to a value type once; the updater sets its text
// at once and again whenever that value changes (RefreshLabels). The
// updater sits below the toolkit and the features that own some of the
// values, so a layer above installs a LabelHost that makes the texts of
// those values and puts a text on a label.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/msg_hander.h"

namespace MYUI {
class Label;
}

namespace GamePlay {

class PlayerDataUpdater : public MsgHander {
 public:
  enum ValueType : int32_t {
    kGold = 0,             // gold less the pending amount
    kExtraEnergy = 1,      // energy above five, shown while full
    kEnergyCountdown = 2,  // time to the next energy, empty with extra energy
    kLevel = 3,            // "Lv " and the level
    kDiamonds = 4,
  };

  class LabelHost {
   public:
    virtual ~LabelHost() = default;
    // The text of a value type the updater does not hold itself (1 to 3).
    virtual std::wstring ValueText(int32_t type) = 0;
    virtual void SetLabelText(MYUI::Label* label, const std::wstring& text) = 0;
  };

  static PlayerDataUpdater* GetInstance();
  void HanderMessage(const MessageRecord* record) override;
  // Per frame, with the frame time.
  void Update(int elapsedMs);

  // Not owned; null: labels keep their texts.
  void SetLabelHost(LabelHost* host) { host_ = host; }
  // Binds once (a second bind of the same label to the same type keeps one
  // entry; a null label is ignored) and sets the text at once.
  void BindLabel(int32_t type, MYUI::Label* label);
  // Forgets every binding of the label (called as any control is
  // destroyed, with the control's address).
  void UnbindLabel(const void* label);
  void RefreshLabels(int32_t type);
  std::wstring ValueText(int32_t type);

  // The balance the server last sent.
  int32_t gold = 0;
  int32_t diamonds = 0;
  int32_t pendingGold = 0;  // spent, not yet confirmed by the server

 private:
  PlayerDataUpdater() = default;
  LabelHost* host_ = nullptr;
  std::vector<std::pair<int32_t, MYUI::Label*>> bound_;
};

}  // namespace GamePlay
