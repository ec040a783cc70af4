// The versus rank ladder (the window of stage 49): the seven rank levels as
// panels with their badges, and over the player's own level a marker with
// the player's head and points.
#pragma once

#include <cstdint>
#include <span>

#include "ui/control_binding.h"
#include "ui/label.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class MultiPicture;
class Panel;
class Picture;
}  // namespace MYUI

// Layout class of "Tap/PvpRankLevel.uilayout".
class PvpRankLevelUI : public MYUI::FixedWindow {
 public:
  MYUI::Label* Label1 = nullptr;
  MYUI::Panel* pnlProfile = nullptr;
  MYUI::Label* Label10 = nullptr;
  MYUI::Picture* Picture17 = nullptr;
  MYUI::Panel* Panel5 = nullptr;
  MYUI::Panel* Panel4 = nullptr;
  MYUI::Panel* Panel3 = nullptr;
  MYUI::Panel* Panel2 = nullptr;
  MYUI::Panel* Panel1 = nullptr;
  MYUI::Panel* pnlLevel2 = nullptr;
  MYUI::Panel* pnlLevel1 = nullptr;
  MYUI::MultiPicture* MultiPicture7 = nullptr;
  MYUI::MultiPicture* MultiPicture6 = nullptr;
  MYUI::MultiPicture* MultiPicture5 = nullptr;
  MYUI::MultiPicture* MultiPicture4 = nullptr;
  MYUI::MultiPicture* MultiPicture3 = nullptr;
  MYUI::MultiPicture* MultiPicture2 = nullptr;
  MYUI::MultiPicture* MultiPicture1 = nullptr;
  MYUI::Button* btnBack = nullptr;
  MYUI::Picture* BgSfx = nullptr;
  MYUI::Picture* picMask = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<PvpRankLevelUI>> Bindings();
  static MYUI::Window* Create();
};

class PvpRankLevelUIImpl : public PvpRankLevelUI {
 public:
  static constexpr int32_t kLowestLevel = 1, kHighestLevel = 7;

  static PvpRankLevelUIImpl* Create();
  PvpRankLevelUIImpl();

  // Once after creation: the badges and the title.
  void Init();
  // The head always; the points and the marker only for a level of the
  // ladder, else they keep what they showed.
  void SetRankLevel(int32_t level, int32_t points);
  void Show();
  void Hide();
  void Update(int32_t deltaMs);
  void OnTouchUp(MYUI::UIEventArgs* args) override;

  // The level's panel on the ladder; null outside 1-7 or when missing.
  MYUI::Panel* LevelPanel(int32_t level) const;
};
