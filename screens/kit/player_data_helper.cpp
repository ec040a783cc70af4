#include "screens/kit/player_data_helper.h"

#include "app/player_data_updater.h"
#include "net/message_manager.h"
#include "platform/gaps.h"
#include "screens/kit/screen_links.h"
#include "ui/label.h"
#include "ui/text_util.h"

namespace GamePlay {

PlayerDataHelper* PlayerDataHelper::GetInstance() {
  static PlayerDataHelper* instance = new PlayerDataHelper();
  return instance;
}

void PlayerDataHelper::SetSelfName(MYUI::Label* label, int32_t maxWidth) {
  if (label == nullptr) return;
  const std::string name = MessageManager::GetInstance()->GetNickname();
  TextUtil::GetInstance()->FitText(label, name.c_str(), maxWidth);
}

void PlayerDataHelper::SetSelfHead(MYUI::Picture* picture) {
  if (picture == nullptr) return;
  lb::LogNotBuilt("PlayerDataHelper::SetSelfHead", "the head picture downloads");
}

namespace {

class LabelHost : public PlayerDataUpdater::LabelHost {
 public:
  LabelHost() {
    // The class record is gone by then: unbind by address (a label is
    // its control at the same address).
    MYUI::AddControlDestroyedListener(
        [](MYUI::Control* c) { PlayerDataUpdater::GetInstance()->UnbindLabel(c); });
  }
  std::wstring ValueText(int32_t type) override {
    ScreenLinks& links = Links();
    switch (type) {
      case PlayerDataUpdater::kExtraEnergy:
        return links.GetEnergyCount() > 4 ? links.GetExtraEnergyText() : std::wstring();
      case PlayerDataUpdater::kEnergyCountdown:
        return links.GetEnergyCount() > 5 ? std::wstring() : links.GetEnergyCountdownText();
      case PlayerDataUpdater::kLevel: {
        const int32_t level = links.GetPlayerLevel();
        return level < 0 ? std::wstring() : L"Lv " + TextUtil::IntToWString(level);
      }
      default:
        return {};
    }
  }
  void SetLabelText(MYUI::Label* label, const std::wstring& text) override {
    if (label) label->SetText(text);
  }
};

}  // namespace

void InstallPlayerLabelHost() {
  static LabelHost host;
  PlayerDataUpdater::GetInstance()->SetLabelHost(&host);
}

}  // namespace GamePlay
