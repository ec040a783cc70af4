// The PVP level change popup (the window of stage 54): the old and new
// rank level panels, the level's name under a headline with the player's
// nickname, the current role's large picture (and its crying face after a
// fall), the rise's effects and its share button.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "app/share_handler.h"
#include "core/down_result_handler.h"
#include "screens/kit/share_toggle.h"
#include "ui/control_binding.h"
#include "ui/label.h"
#include "ui/window.h"

namespace MYUI {
class Button;
}  // namespace MYUI

// Layout class of "Tap/PvpLevelChange.uilayout".
class PvpLevelChangeUI : public MYUI::FixedWindow {
 public:
  MYUI::Picture* Picture1 = nullptr;
  MYUI::Panel* PanelLevelUp = nullptr;
  MYUI::MultiPicture* MulPicNewBadge = nullptr;
  MYUI::MultiPicture* MulPicNewLevel = nullptr;
  MYUI::Picture* Picture4 = nullptr;
  MYUI::MultiPicture* MulPicOldLevel = nullptr;
  MYUI::MultiPicture* MulPicOldBadge = nullptr;
  MYUI::Panel* PanelLevelDown = nullptr;
  MYUI::MultiPicture* MultiPicture2 = nullptr;
  MYUI::MultiPicture* MultiPicture1 = nullptr;
  MYUI::Button* btnRet = nullptr;
  MYUI::Button* BtnShare = nullptr;
  MYUI::Picture* LevelUpSfx2 = nullptr;
  MYUI::Picture* LevelUpSfx = nullptr;
  MYUI::Picture* BkgSfx = nullptr;
  MYUI::Picture* PicRole = nullptr;
  MYUI::Picture* PictureFace = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Picture* Picture2 = nullptr;
  MYUI::Picture* PictureShareSfx = nullptr;
  MYUI::Picture* picMask = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<PvpLevelChangeUI>> Bindings();
  static MYUI::Window* Create();
};

class PvpLevelChangeUIImp : public PvpLevelChangeUI,
                            public GamePlay::DownResultHandler,
                            public ScreenKit::ShareToggle {
 public:
  static constexpr int32_t kShareId = 121;
  static constexpr int32_t kLowestLevel = 1, kHighestLevel = 7;

  static PvpLevelChangeUIImp* Create();
  PvpLevelChangeUIImp();

  void Init();
  void Show();
  void Hide();
  void Update(int32_t deltaMs);
  void SetReturnStage(int32_t stageId) { returnStage_ = stageId; }
  int32_t ReturnStage() const { return returnStage_; }
  // Fills the popup for a change of `delta` levels to the level kept now.
  void ShowLevelChange(int32_t delta);
  // 0: the old panel falls away; 1: the new one drops in.
  void PlayStep(int32_t step);
  void SetRolePicture(int32_t roleId, MYUI::Picture* picture);
  void SetCryFace();
  void OnTouchUp(MYUI::UIEventArgs* args) override;

  // GamePlay::DownResultHandler
  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;
  void OnFileError(const std::string& name) override;

 private:
  ShareParts PartsOfShare() override;
  void ShowShareControls(bool shown) override;

  int32_t returnStage_ = 0;
};
