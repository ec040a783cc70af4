// What the key shop's popup tells its owner.
#pragma once

namespace GamePlay {

class KeyBuyUIImplEvent {
 public:
  virtual ~KeyBuyUIImplEvent() = default;
  // The player closed the popup.
  virtual void OnKeyBuyClose() = 0;
};

}  // namespace GamePlay
