// The popup that praises a guild member ("Tap/GuildPraise.uilayout"): two
// kinds side by side, each with its button, price, gain and daily limit
// from the system parameters. The heroes panel opens it for one member,
// handles the answer and closes it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class Picture;
}  // namespace MYUI

class GuildPraiseUIImpl;

// Layout class; members in binding order.
class GuildPraiseUI : public MYUI::PopupWindow {
 public:
  MYUI::Button* ButtonPraise1 = nullptr;
  MYUI::Label* LabelPrice1 = nullptr;
  MYUI::Label* LabelTip1 = nullptr;
  MYUI::Label* LabelPraise1 = nullptr;
  MYUI::Label* LabelPraiseDesc = nullptr;
  MYUI::Button* ButtonPraise0 = nullptr;
  MYUI::Label* LabelPrice0 = nullptr;
  MYUI::Label* LabelTip0 = nullptr;
  MYUI::Label* LabelActive0 = nullptr;
  MYUI::Label* LabelActiveDesc0 = nullptr;
  MYUI::Button* ButtonClose = nullptr;
  MYUI::Label* LabelTitle = nullptr;
  MYUI::Picture* PicMask = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<GuildPraiseUI>> Bindings();
  // The popup, loaded, on the UI root and hidden.
  static GuildPraiseUIImpl* Create();
};

class GuildPraiseUIImpl : public GuildPraiseUI {
 public:
  // System parameters: the gift's price, each kind's gain and daily limit.
  static constexpr int32_t kGiftPriceParam = 164;
  static constexpr int32_t kPlainGainParam = 165;
  static constexpr int32_t kPlainLimitParam = 166;
  static constexpr int32_t kGiftGainParam = 167;
  static constexpr int32_t kGiftLimitParam = 168;
  // Praise kinds on the wire.
  static constexpr int32_t kPlainPraise = 1;
  static constexpr int32_t kGiftPraise = 2;
  // Room for a daily limit line, in bytes with its end.
  static constexpr size_t kTipBytes = 256;

  static GuildPraiseUIImpl* Create();

  // The texts, once: later table changes are not followed.
  void Init();
  void Show(const std::string& openId);
  void Hide();
  const std::string& OpenId() const { return openId_; }

  void OnTouchUp(MYUI::UIEventArgs* args) override;

 private:
  void Praise(int32_t kind);

  std::string openId_;
};
