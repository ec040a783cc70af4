// The noble window's owner, and the owner of the two noble tips.
#pragma once

#include <cstdint>

class NobleExpireTipImpl;
class NobleOpenTipImpl;
class NobleUIImpl;

namespace GamePlay {

class NobleUIManager {
 public:
  // The warning period of the expiry tip, in days (system parameter).
  static constexpr int32_t kWarningDaysParam = 188;

  static NobleUIManager* GetInstance();
  // Makes the noble window on first use and shows it.
  void ShowNobleUI();
  NobleUIImpl* GetNobleUI() const { return nobleUI_; }

  // After the login reward was received: the expiry tip for level 2, else
  // level 1, whichever first has between 1 second and the warning period
  // left; at most one tip.
  void CheckExpiry();
  // The tips for a level 1 or 2 (higher levels do nothing), each made on
  // first use with its texts.
  void ShowExpireTip(int32_t level);
  void ShowOpenTip(int32_t level);
  NobleExpireTipImpl* GetExpireTip() const { return expireTip_; }
  NobleOpenTipImpl* GetOpenTip() const { return openTip_; }

 private:
  NobleUIManager();
  NobleUIImpl* nobleUI_ = nullptr;
  NobleExpireTipImpl* expireTip_ = nullptr;
  NobleOpenTipImpl* openTip_ = nullptr;
};

}  // namespace GamePlay
