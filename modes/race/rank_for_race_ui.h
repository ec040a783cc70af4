// The race ranking screen (the window of stage 23): the shown division's
// title, the ranking rows (rank in four digit pictures, head, nickname,
// score; 105 high), the player's own head, name and rank, the current
// song's title picture, the two ranking kinds' buttons, the division
// popup's button, a jump to the player's own row and the way back.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "net/protocol/shared_structs.h"
#include "screens/kit/screen_kit.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class MultiPicture;
class Picture;
}  // namespace MYUI

namespace GamePlay {
class RankForRaceStage;
}

// Layout class of "Tap/RankForRace.uilayout".
class RankForRaceUI : public MYUI::FixedWindow {
 public:
  MYUI::Button* Button4 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::ListBoxAdv* ListBoxAdv1 = nullptr;
  MYUI::Label* Label4 = nullptr;
  MYUI::Picture* Picture3 = nullptr;
  MYUI::Picture* Picture1 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::MultiPicture* MultiPicture1 = nullptr;
  MYUI::MultiPicture* MultiPicture2 = nullptr;
  MYUI::MultiPicture* MultiPicture3 = nullptr;
  MYUI::MultiPicture* MultiPicture4 = nullptr;
  MYUI::Label* Label10 = nullptr;
  MYUI::Label* Label15 = nullptr;
  MYUI::Label* Label12 = nullptr;
  MYUI::Picture* Picture2 = nullptr;
  MYUI::Picture* Picture6 = nullptr;
  MYUI::Picture* Picture8 = nullptr;
  MYUI::Button* Button2 = nullptr;
  MYUI::Button* Button5 = nullptr;
  MYUI::Button* Button7 = nullptr;
  MYUI::Button* Button8 = nullptr;
  MYUI::Label* Label6 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Picture* Picture7 = nullptr;
  MYUI::Button* btnChangePlace = nullptr;
  MYUI::Picture* Picture22 = nullptr;
  MYUI::Picture* Picture20 = nullptr;
  // Bound, not driven.
  MYUI::Label* Label7 = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Button* Button1 = nullptr;
  MYUI::Button* Button3 = nullptr;
  MYUI::Button* Button16to8 = nullptr;
  MYUI::Picture* Picture21 = nullptr;
  MYUI::Picture* Picture24 = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<RankForRaceUI>> Bindings();
  static MYUI::Window* Create();
};

class RankForRaceUIImpl : public RankForRaceUI {
 public:
  static constexpr int32_t kRowHeight = 105;

  static RankForRaceUIImpl* CreateImpl();
  static RankForRaceUIImpl* Create() { return CreateImpl(); }
  RankForRaceUIImpl();

  void InitScreen();
  void ClearRankList();
  void ShowEmptyLine(bool empty);
  void AddRankRows(const std::vector<RankPlayerInfo>& entries, int32_t first);
  void ShowOwnRank(int32_t rank);
  void ShowDivisionTitle(int32_t raceKey);
  void ShowSongTitle();

  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs* args) override;

  GamePlay::RankForRaceStage* stage = nullptr;
};
